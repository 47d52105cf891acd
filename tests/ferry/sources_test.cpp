// Ferry's kernel sources: each one line of the exact length it must have.
#include "ferry.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Sources, OneLineEachOfItsLength) {
    // One strlen per testcase. A testcaseCount below 26 makes this initializer fail to compile,
    // and a larger one leaves the extra lengths at zero.
    const std::size_t lengths[testcaseCount] = {127, 140, 77,  346, 168, 101, 93,  165, 145,
                                                238, 238, 340, 239, 318, 180, 180, 192, 192,
                                                194, 97,  228, 204, 165, 197, 348, 855};
    for (int n = 0; n < testcaseCount; ++n) {
        EXPECT_EQ(std::strlen(testcaseSources[n]), lengths[n]) << n;
        // Each source must be one line without '\n' and must contain the ferry kernel's signature.
        EXPECT_EQ(std::strchr(testcaseSources[n], '\n'), nullptr) << n;
        EXPECT_NE(std::strstr(testcaseSources[n], "__kernel void ferry("), nullptr) << n;
    }
}
