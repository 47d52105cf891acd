// The host floating-point environment.
#include "host_fp.h"

#include <cfenv>
#include <cstdlib>

namespace unionsuite {

namespace {

// Indexed by mode code 0 to 4, so code 0 (the output type's default) picks toward zero here for
// integer outputs; floatModes below picks to nearest for it instead.
const int integerModes[5] = {FE_TOWARDZERO, FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
const int floatModes[5] = {FE_TONEAREST, FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};

int modeCode(int mode) {
    switch (mode) {
    case FE_TONEAREST:
        return 1;
    case FE_UPWARD:
        return 2;
    case FE_DOWNWARD:
        return 3;
    case FE_TOWARDZERO:
        return 4;
    default:
        return 0;
    }
}

} // namespace

int setHostRounding(int mode, int outputType) {
    const int before = std::fegetround();
    const int* table = outputType == 6 || outputType == 7 ? floatModes : integerModes;
    // The table has five entries, so mode must lie in 0 to 4.
    std::fesetround(table[mode]);
    // The previous mode was read before the change, and the abort comes after it, so the new mode
    // is already in force when an unknown old mode aborts.
    const int code = modeCode(before);
    if (code == 0)
        std::abort();
    return code;
}

int getHostRounding() {
    return modeCode(std::fegetround());
}

void* enableHostFlushToZero() {
    return nullptr;
}

void restoreHostFlushToZero(void*) {}

} // namespace unionsuite
