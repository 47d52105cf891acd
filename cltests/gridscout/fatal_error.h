// GridScout's report of a failed OpenCL call, which ends the run.
#pragma once

// Prints the error code, line and file on standard output followed by
// "Exiting...", and ends the process with status 1 through
// ExitAfterFatalReport.
[[noreturn]] void FatalError(int error, const char* file, int line);

// Calls FatalError with `value` when it differs from `expected`.
void CheckError(int value, int expected, const char* file, int line);
