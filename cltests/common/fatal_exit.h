// The end of a run after a fatal error report, shared by the OpenCL test
// programs.
#pragma once

// Flushes every output stream and ends the process with status 1 at once,
// without the exit-time teardown of the libraries. The OpenCL implementation
// may still be at work in threads of its own, for example compiling a kernel
// that was just launched, and tearing its libraries down under that work can
// crash the process after the report.
[[noreturn]] void ExitAfterFatalReport();
