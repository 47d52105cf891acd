// The unit-test header of the OpenCL test programs: the verbose flag, the
// fatal error report, the command line and the device extension query.
#pragma once

#include <CL/cl.h>

// 1 once any command-line argument has been read.
extern int verbose;

// Writes the fatal error report for `error` at `line` of `file` to standard
// error and ends the process with status 1 through ExitAfterFatalReport.
[[noreturn]] void FatalError(int error, const char* file, int line);

// Returns when `value` equals `expected`, else reports `value` through
// FatalError.
void CheckError(int value, int expected, const char* file, int line);

// Reads `-v` options and one testcase number (as ReadTestcaseNumber reads it)
// below `testcaseCount` into `verbose` and `*testcase` (-1 without a number).
// A bad argument is reported on standard error and ends the process with
// status 1.
int ParseCommandLine(int argc, char** argv, int testcaseCount, int* testcase);

// Sets `*supported` to 1 when `name` is one of the device's extensions, else
// to 0; returns an OpenCL result code.
cl_int IsExtensionSupported(cl_device_id device, const char* name, unsigned char* supported);

// Whether `name` is one of the blank-separated names in `extensions`.
bool ExtensionListHas(const char* extensions, const char* name);
