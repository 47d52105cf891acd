// The end of a run after a fatal error report.
#include "fatal_exit.h"

#include <cstdio>
#include <cstdlib>

void ExitAfterFatalReport() {
    std::fflush(nullptr);
    std::_Exit(1);
}
