// GridScout's fatal error report.
#include "fatal_error.h"

#include <cstdio>
#include <cstdlib>

void FatalError(int error, const char* file, int line) {
    std::printf("\n !!! Error # %i at line %i , in file %s !!!\n\n", error, line, file);
    std::printf("Exiting...\n");
    std::exit(1);
}

void CheckError(int value, int expected, const char* file, int line) {
    if (value != expected)
        FatalError(value, file, line);
}
