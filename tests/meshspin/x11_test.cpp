// Under Xvfb: meshspin draws into a real X11 window, and its saved frames
// equal those drawn off-screen pixel for pixel.
#include "meshspin_run.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(MeshspinX11, WindowAndOffScreenFramesAreTheSame) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run this test under under_xvfb.sh";
    for (const char* frames : {"1", "4"}) {
        meshtest::MeshspinRun windowed, offScreen;
        const e2e::RunResult shown = windowed.run({frames, "640", "480", "1"}, true);
        ASSERT_EQ(shown.status, 0) << shown.err;
        ASSERT_EQ(offScreen.run({frames, "640", "480", "1"}).status, 0);
        EXPECT_NE(windowed.trace().at(0).find("-> 1 x11 640x480"), std::string::npos)
            << windowed.trace().at(0);
        EXPECT_NE(offScreen.trace().at(0).find("-> 1 offscreen 640x480"), std::string::npos);
        EXPECT_EQ(windowed.calls("fenShowWindow"), 1);
        const std::string a = windowed.result(), b = offScreen.result();
        EXPECT_EQ(a.size(), 1228854u);
        EXPECT_TRUE(a == b) << "frame " << frames << " differs between the window and off-screen";
    }
}

} // namespace
