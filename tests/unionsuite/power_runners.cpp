// Test helper: calls the power runners named on the command line, in that
// order, after the same device probe and host set-up as the suite; each
// runner writes as it does in the suite, and its verdict goes to standard
// error as "<name> returned <verdict>".
#include "power.h"
#include "sequence.h"

#include <iostream>
#include <string>

namespace {

// The runner of "power_union_<shape>_<variant>", or null.
unionsuite::Runner runnerNamed(const std::string& name) {
    for (int s = 0; s < 7; ++s)
        for (int variant = 1; variant <= 6; ++variant) {
            const auto shape = static_cast<unionsuite::Shape>(s);
            if (name == std::string("power_union_") + unionsuite::shapeInfo(shape).word + "_" +
                            std::to_string(variant))
                return unionsuite::powerRunners[unionsuite::memberIndex(shape, variant)];
        }
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    cl_device_fp_config config;
    if (!unionsuite::probeGpu(config)) {
        std::cerr << "no GPU device" << std::endl;
        return 2;
    }
    unionsuite::matchDeviceFloatingPoint(config);
    for (int i = 1; i < argc; ++i) {
        const unionsuite::Runner runner = runnerNamed(argv[i]);
        if (!runner) {
            std::cerr << "no power test " << argv[i] << std::endl;
            return 2;
        }
        const int verdict = runner();
        std::cerr << argv[i] << " returned " << verdict << std::endl;
    }
    return 0;
}
