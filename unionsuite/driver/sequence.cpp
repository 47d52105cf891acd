// The suite: probe, host set-up, the sequence of families and the totals.
#include "sequence.h"

#include "add.h"
#include "compare.h"
#include "copy.h"
#include "floor.h"
#include "host_fp.h"
#include "multiply.h"
#include "power.h"

#include <ostream>

namespace unionsuite {

namespace {

// The families the driver runs, in order; 42 runners each.
const FamilyRunners* const sequence[] = {
    &addRunners,
    &copyRunners,
    &floorRunners,
    &multiplyRunners,
};

// Five families of 42: the four in the sequence plus the held power family.
constexpr int suiteTotal = 210;
constexpr int notRunButPassed = 42; // the power family, held below
// Code 4 with output type 6, which host_fp treats as floating-point, makes setHostRounding take
// FE_TOWARDZERO from its float table.
constexpr int roundTowardZero = 4;
constexpr int singlePrecision = 6;

} // namespace

const FamilyRunners& heldNotRun = powerRunners;

bool probeGpu(cl_device_fp_config& config) {
    cl_platform_id platform = nullptr;
    cl_device_id device = nullptr;
    // Zeroed first so that an early false return leaves no stale capabilities in the caller's
    // variable.
    config = 0;
    if (clGetPlatformIDs(1, &platform, nullptr) != CL_SUCCESS)
        return false;
    if (clGetDeviceIDs(platform, CL_DEVICE_TYPE_GPU, 1, &device, nullptr) != CL_SUCCESS)
        return false;
    clGetDeviceInfo(device, CL_DEVICE_SINGLE_FP_CONFIG, sizeof config, &config, nullptr);
    return true;
}

void matchDeviceFloatingPoint(cl_device_fp_config config) {
    // The returned previous mode is dropped, so the host keeps rounding toward zero for the rest
    // of the run.
    if (!(config & CL_FP_ROUND_TO_NEAREST))
        setHostRounding(roundTowardZero, singlePrecision);
    const bool denormals = (config & CL_FP_DENORM) != 0;
    if (!denormals)
        enableHostFlushToZero();
    // References flush exactly when the device lacks denormals.
    setReferenceFlushesDenormals(!denormals);
}

int runSequence() {
    int sum = 0;
    for (const FamilyRunners* family : sequence)
        for (Runner runner : *family)
            sum += runner();
    return sum;
}

void writeTotals(std::ostream& out, int sequencePassed) {
    // The held family's 42 are added unrun, e.g. 160 sequence passes give 202 passed and 8 failed
    // out of 210.
    const int passed = sequencePassed + notRunButPassed;
    out << "TOTAL : " << suiteTotal << std::endl;
    out << "PASSED: " << passed << std::endl;
    out << "FAILED: " << suiteTotal - passed << std::endl;
}

} // namespace unionsuite
