// Host reference helpers and lane comparisons.
#include "compare.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace unionsuite {

namespace {

// Starts true, so references flush until the driver sets this from its probe.
bool flushing = true;

bool finite(float value) {
    // The NaN check comes first, and the FLT_MAX bound then excludes both infinities.
    return !std::isnan(value) && std::fabs(value) <= FLT_MAX;
}

} // namespace

float flushDenormal(float value) {
    // fabs(-0.0f) is below FLT_MIN, so -0.0f comes back as +0.0f; 1e-40f, a denormal, gives 0.
    return std::fabs(value) < FLT_MIN ? 0.0f : value;
}

void setReferenceFlushesDenormals(bool flush) {
    flushing = flush;
}

float referenceFlush(float value) {
    return flushing ? flushDenormal(value) : value;
}

float ulpStep(float value, std::int32_t steps) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Unsigned wrap-around: for either sign a positive step grows the magnitude, e.g. 1.0f plus 2
    // steps is about 1.00000024f.
    bits += static_cast<std::uint32_t>(steps);
    float result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

bool ulpLaneFails(float e, float o, int ulps, bool finiteOnly) {
    if (!finite(e))
        return false;
    if (finiteOnly && std::isinf(o))
        return false;
    if (std::isnan(o))
        return true;
    // A zero e skips the sign check. There ulpStep(0, -ulps) wraps to a NaN pattern, so only the
    // upper bound of ulps denormal steps applies.
    if (e != 0.0f && std::signbit(o) != std::signbit(e))
        return true;
    // Comparisons with a NaN bound are false: no limit on that side.
    const float m = std::fabs(o);
    return m > std::fabs(ulpStep(e, ulps)) || m < std::fabs(ulpStep(e, -ulps));
}

int failingLane(const CompareRule& rule, const float* expected, const float* device, int lanes) {
    switch (rule.kind) {
    case Comparison::ulp:
        for (int lane = 0; lane < lanes; ++lane)
            if (ulpLaneFails(expected[lane], device[lane], rule.ulps, rule.finiteOnly))
                return lane;
        return -1;
    case Comparison::exact:
        for (int lane = 0; lane < lanes; ++lane)
            if (!(device[lane] == expected[lane]))
                return lane;
        return -1;
    case Comparison::anyLane:
        // With zero lanes the loop never runs and the element fails at lane 0, whereas the ulp and
        // exact tests pass it.
        for (int lane = 0; lane < lanes; ++lane)
            if (device[lane] == expected[lane])
                return -1;
        return 0;
    }
    return -1;
}

} // namespace unionsuite
