// Host reference helpers and the three ways a test judges a device element:
// the ULP test, the exact test and the any-lane test.
#pragma once

#include <cstdint>

namespace unionsuite {

// +0.0 for a magnitude below the smallest normal float (so -0.0 and every
// denormal), else the value unchanged (NaN included).
float flushDenormal(float value);

// Whether the references pass their operands through flushDenormal: only
// when the device lacks denormals. The driver decides once from its probe.
void setReferenceFlushesDenormals(bool flush);
// flushDenormal(value) when the references flush, else value.
float referenceFlush(float value);

// The float whose bit pattern is value's plus `steps`, modulo 2^32.
float ulpStep(float value, std::int32_t steps);

// ULP test of one lane with bound `ulps`: true when device value `o` fails
// against expected value `e`. A NaN or infinite e never fails. A NaN o fails,
// and so does an o whose sign differs from a non-zero e; in the finite form
// (`finiteOnly`) an infinite o never fails.
bool ulpLaneFails(float e, float o, int ulps, bool finiteOnly);

enum class Comparison {
    ulp,     // every lane within the bound, the first failing lane reported
    exact,   // every lane equal, the first differing lane reported
    anyLane, // one equal lane is enough; a failing element reports lane 0
};

struct CompareRule {
    Comparison kind;
    int ulps;        // ULP test only
    bool finiteOnly; // ULP test only
};

// The lane of one element to report as failed, or -1 when the element passes.
int failingLane(const CompareRule& rule, const float* expected, const float* device, int lanes);

} // namespace unionsuite
