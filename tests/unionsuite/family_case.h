// A family member's test object with zeroed host arrays, whose compare step
// the tests drive with chosen expected and device lanes.
#pragma once

#include "union_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

template <class Family, unionsuite::Shape S, int V> struct FamilyCase {
    using Test = unionsuite::UnionTest<Family, S, V>;
    Test test{cl::Program(), cl::Context(), nullptr};

    FamilyCase() {
        test.inputA = unionsuite::zeroedArray<typename Test::InputA>(256);
        if constexpr (Test::inputs == 2)
            test.inputB = unionsuite::zeroedArray<typename Test::InputB>(256);
        test.output = unionsuite::zeroedArray<typename Test::Result>(256);
        test.expected = unionsuite::zeroedArray<typename Test::Result>(10);
    }
    // Integer lane of inputA, as the fill would leave it.
    void setX(int element, int lane, int x) {
        unionsuite::storeIntLane(test.inputA[element].bytes, unionsuite::elementType(V), lane, x);
    }
    void set(int element, int lane, float expected, float device) {
        unionsuite::storeFloatLane(test.expected[element].bytes, lane, expected);
        unionsuite::storeFloatLane(test.output[element].bytes, lane, device);
    }
    // Lanes 0 onwards of one element.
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
