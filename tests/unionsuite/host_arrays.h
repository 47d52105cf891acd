// For the unit tests: test objects of any family with zeroed host arrays and
// no device, for the steps that need none (fill, reference, comparison), and
// float bit patterns.
#pragma once

#include "union_test.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace unionsuite_test {

inline std::uint32_t patternOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float floatOf(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A test object (a UnionTest) with the host arrays that setup would make,
// all lanes zero: every element matches until a case sets some.
template <class Test> struct HostArrays {
    Test test{cl::Program(), cl::Context(), nullptr};

    HostArrays() {
        test.inputA = unionsuite::zeroedArray<typename Test::InputA>(256);
        if constexpr (Test::inputs == 2)
            test.inputB = unionsuite::zeroedArray<typename Test::InputB>(256);
        test.output = unionsuite::zeroedArray<typename Test::Result>(256);
        test.expected = unionsuite::zeroedArray<typename Test::Result>(10);
    }
    // Integer lane of inputA, as the fill would leave it.
    void setX(int element, int lane, int x) {
        unionsuite::storeIntLane(test.inputA[element].bytes, unionsuite::elementType(Test::variant),
                                 lane, x);
    }
    // One lane of one element: expected and device values.
    void set(int element, int lane, float expected, float device) {
        unionsuite::storeFloatLane(test.expected[element].bytes, lane, expected);
        unionsuite::storeFloatLane(test.output[element].bytes, lane, device);
    }
    // Lanes 0 on of one element.
    void set(int element, const std::vector<float>& expected, const std::vector<float>& device) {
        for (std::size_t lane = 0; lane < expected.size(); ++lane)
            set(element, static_cast<int>(lane), expected[lane], device[lane]);
    }
    // The mismatch line written, "" when the iteration passed.
    std::string compare() {
        testing::internal::CaptureStdout();
        const bool passed = unionsuite::compareStep(test);
        const std::string line = testing::internal::GetCapturedStdout();
        EXPECT_EQ(passed, line.empty()) << line;
        return line;
    }
};

// The same for a family member named by family, shape and variant.
template <class Family, unionsuite::Shape S, int V>
using FamilyCase = HostArrays<unionsuite::UnionTest<Family, S, V>>;

} // namespace unionsuite_test
