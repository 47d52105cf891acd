// lanecheck's tables and the list of its tests.
#include "test_list.h"

#include "run_test.h"

#include <cstdio>
#include <cstring>

const char typeNames[typeCount][10] = {"int", "uint", "short", "ushort", "char", "uchar", "float"};
const cl_uint baseSizes[baseCount] = {8, 16};
const cl_uint illegalSizes[illegalCount] = {5, 6, 7, 9, 10, 11, 12, 13, 14, 15};
// Two entries per type in typeNames order, the 8-lane size then the 16-lane size, each lane count
// times the element size: int gives 8 x 4 = 32 and 16 x 4 = 64, char gives 8 and 16.
const cl_ulong baseVectorBytes[typeCount * baseCount] = {32, 64, 32, 64, 16, 32, 16,
                                                         32, 8,  16, 8,  16, 32, 64};

int sizesBelowBase[baseCount];
int testsPerType;

TestItem* testItems;
int* testTypeIndex;
int* testBaseIndex;
TestFunction* testFunctions;
char (*testTitles)[titleCapacity];

int currentTest;

// The count for each base is how many illegal sizes are below it. Base 8 gets 5, 6 and 7, so 3;
// base 16 gets all 10. That makes testsPerType 13 and the result 13 x 7 = 91.
int CountTests() {
    int sum = 0;
    for (int base = 0; base < baseCount; ++base) {
        // Reset first so that a second call recounts rather than adding to the earlier totals.
        sizesBelowBase[base] = 0;
        for (cl_uint size : illegalSizes)
            if (size < baseSizes[base])
                ++sizesBelowBase[base];
        sum += sizesBelowBase[base];
    }
    testsPerType = sum;
    return sum * typeCount;
}

// The five arrays run in parallel: entry i of each describes the same test.
void AllocateTestList(int count) {
    testItems = new TestItem[count];
    testTypeIndex = new int[count];
    testBaseIndex = new int[count];
    testFunctions = new TestFunction[count];
    testTitles = new char[count][titleCapacity];
}

void FreeTestList() {
    delete[] testItems;
    delete[] testTypeIndex;
    delete[] testBaseIndex;
    delete[] testFunctions;
    delete[] testTitles;
    // Nulling the pointers makes a repeated FreeTestList delete nothing.
    testItems = nullptr;
    testTypeIndex = nullptr;
    testBaseIndex = nullptr;
    testFunctions = nullptr;
    testTitles = nullptr;
}

void FillTestItem(int index, int typeIndex, int baseIndex, cl_uint illegalSize) {
    TestItem& item = testItems[index];
    // The 2 here is baseCount, which matches the pair layout of baseVectorBytes.
    item.byteSize = baseVectorBytes[typeIndex * 2 + baseIndex];
    // Copies all 10 bytes of the name, including its zero padding, because each typeNames row is
    // exactly that size.
    std::memcpy(item.typeName, typeNames[typeIndex], sizeof item.typeName);
    item.baseSize = baseSizes[baseIndex];
    item.illegalSize = illegalSize;
    testTypeIndex[index] = typeIndex;
    testBaseIndex[index] = baseIndex;
    testFunctions[index] = RunTest;
    // snprintf cuts the title to 99 characters plus the zero, for example "Base Vector:ushort16,
    // Illegal Vector Size:12".
    std::snprintf(testTitles[index], titleCapacity, "Base Vector:%s%u, Illegal Vector Size:%u",
                  item.typeName, item.baseSize, item.illegalSize);
}

void FillTestList(int count) {
    for (int i = 0; i < count; ++i) {
        int r = i % testsPerType;
        // Example: for i = 20, r = 20 % 13 = 7. Since 7 is not below 3, the base is 16. The size
        // is illegalSizes[7 - 3] = 9 and the type is 20 / 13 = 1, so "uint". The 8-lane case uses
        // illegalSizes[r] directly, which depends on the ascending table putting the sizes below 8
        // first.
        int baseIndex = r < sizesBelowBase[0] ? 0 : 1;
        cl_uint illegalSize = illegalSizes[baseIndex == 0 ? r : r - sizesBelowBase[0]];
        FillTestItem(i, i / testsPerType, baseIndex, illegalSize);
    }
}
