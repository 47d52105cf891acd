// The host floating-point environment: rounding mode by code, and the
// flush-to-zero hooks (which have nothing to switch on this target).
#pragma once

namespace unionsuite {

// Mode codes: 0 the default for the output type, 1 to nearest, 2 upward,
// 3 downward, 4 toward zero. Output types 6 and 7 are the floating-point ones.
// Sets the mode (codes 0 to 4) and returns the code of the mode in force
// before; aborts when that mode is none of the four.
int setHostRounding(int mode, int outputType);
// The code of the mode in force, or 0 when it is none of the four.
int getHostRounding();

void* enableHostFlushToZero();
void restoreHostFlushToZero(void* saved);

} // namespace unionsuite
