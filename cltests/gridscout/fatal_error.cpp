// GridScout's fatal error report.
#include "fatal_error.h"
#include "fatal_exit.h"

#include <cstdio>

void FatalError(int error, const char* file, int line) {
    std::printf("\n !!! Error # %i at line %i , in file %s !!!\n\n", error, line, file);
    std::printf("Exiting...\n");
    ExitAfterFatalReport();
}

// A mismatch is reported with the returned value as the error number, so the printed code is the
// failing call's own result.
void CheckError(int value, int expected, const char* file, int line) {
    if (value != expected)
        FatalError(value, file, line);
}
