// The suite: device probe, host set-up, the fixed sequence of test runners
// and the totals.
#pragma once

#include "members.h"

#include <CL/cl.h>

#include <iosfwd>

namespace unionsuite {

// The first platform's first GPU device and its single-precision
// capabilities (0 when the query fails); false when there is no such device.
bool probeGpu(cl_device_fp_config& config);

// Without round to nearest the host rounds toward zero from here on; without
// denormals the references flush denormal operands.
void matchDeviceFloatingPoint(cl_device_fp_config config);

// Calls every runner of the sequence in order; the sum of their results.
int runSequence();

// The power family's runners, held but never called.
extern const FamilyRunners& heldNotRun;

// The three totals lines, the power family counted as passed.
void writeTotals(std::ostream& out, int sequencePassed);

} // namespace unionsuite
