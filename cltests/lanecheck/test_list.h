// lanecheck's tables of element types and vector sizes, and the list of its
// tests built from them once per run.
#pragma once

#include <CL/cl.h>

constexpr int typeCount = 7;
constexpr int baseCount = 2;
constexpr int illegalCount = 10;
constexpr int titleCapacity = 100;

extern const char typeNames[typeCount][10];
extern const cl_uint baseSizes[baseCount];
extern const cl_uint illegalSizes[illegalCount];
// Byte size of a base vector, indexed by type index * 2 + base index.
extern const cl_ulong baseVectorBytes[typeCount * baseCount];

struct TestItem {
    cl_ulong byteSize;
    char typeName[10];
    cl_uint baseSize;
    cl_uint illegalSize;
};

typedef int (*TestFunction)(cl_device_id, cl_context, cl_command_queue, int);

extern int sizesBelowBase[baseCount];
extern int testsPerType;

// The test list, one entry per test in run order.
extern TestItem* testItems;
extern int* testTypeIndex;
extern int* testBaseIndex;
extern TestFunction* testFunctions;
extern char (*testTitles)[titleCapacity];

// The test that RunTest runs next.
extern int currentTest;

// Fills sizesBelowBase and testsPerType; returns the number of tests (91).
int CountTests();

void AllocateTestList(int count);
void FreeTestList();

// Sets entry `index` of the list to the test of that type, base vector and
// illegal size, run by RunTest.
void FillTestItem(int index, int typeIndex, int baseIndex, cl_uint illegalSize);

// Fills entries 0 to count - 1 in run order: per type, the 8-lane tests and
// then the 16-lane tests, each over the illegal sizes below the base size.
// CountTests must have run first.
void FillTestList(int count);
