// unionsuite: runs the union tests on the first GPU device and prints totals.
#include "sequence.h"

#include <iostream>

int main() {
    cl_device_fp_config config = 0;
    if (!unionsuite::probeGpu(config))
        return 0;
    unionsuite::matchDeviceFloatingPoint(config);
    unionsuite::writeTotals(std::cout, unionsuite::runSequence());
    return 0;
}
