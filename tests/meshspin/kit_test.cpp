// The window kit stand-in off-screen, through the library's set-up: the
// size rules, the window information and tear-down.
#include "fens_gl_setup.h"
#include "test_support.h"

#include <fen.h>

#include <gtest/gtest.h>

namespace {

// The largest surface of the config that the kit chose for a default window.
std::pair<int, int> largestSurface() {
    FENS_EglState state;
    // Zero sizes ask setup for its default window, which the table in SizeRules expects to become
    // 640 x 480.
    FENS_WindowWidth = FENS_WindowHeight = 0;
    EXPECT_EQ(FENS_Func_SetupEGL(&state), 1);
    EGLint width = 0, height = 0;
    // Words 0 and 1 of the record are the kit's display and config.
    eglGetConfigAttrib(state.word[0], state.word[1], EGL_MAX_PBUFFER_WIDTH, &width);
    eglGetConfigAttrib(state.word[0], state.word[1], EGL_MAX_PBUFFER_HEIGHT, &height);
    // The record is torn down once its limits are read, so the set-ups in SizeRules each start
    // from a fresh kit.
    fenFinishEGL(state.word);
    return {width, height};
}

TEST(Kit, SizeRules) {
    // The boundary cases are built from the config's own pbuffer limits, so they follow whatever
    // largest surface the kit reports.
    const auto [maxWidth, maxHeight] = largestSurface();
    // Both limits must exceed 640 x 480, or the default-size cases below could not be accepted.
    ASSERT_GT(maxWidth, 640);
    ASSERT_GT(maxHeight, 480);
    // ok is the expected return of setup; the expected sizes are what setup leaves in the globals.
    // A width or height of zero or less is replaced on its own, so -5 x 100 becomes 640 x 100. A
    // size equal to the limit is accepted, and one pixel more is refused.
    const struct {
        int width, height;
        int ok, expectedWidth, expectedHeight;
    } cases[] = {
        {0, 0, 1, 640, 480},
        {-5, 100, 1, 640, 100},
        {320, 0, 1, 320, 480},
        {INT32_MIN, -1, 1, 640, 480},
        {1, 1, 1, 1, 1},
        {maxWidth, maxHeight, 1, maxWidth, maxHeight},
        {maxWidth + 1, 480, 0, 0, 0},
        {640, maxHeight + 1, 0, 0, 0},
        {INT32_MAX, INT32_MAX, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Each case gets its own record, so a refused set-up can be checked for an unset window
        // word.
        FENS_EglState state;
        FENS_WindowWidth = c.width;
        FENS_WindowHeight = c.height;
        int result = -1;
        // Standard error is captured so accepted sizes can be shown to print nothing and refused
        // ones to print exactly one line.
        const std::string err =
            meshtest::captureStderr([&] { result = FENS_Func_SetupEGL(&state); });
        EXPECT_EQ(result, c.ok) << c.width << " x " << c.height;
        if (c.ok) {
            EXPECT_EQ(err, "");
            EXPECT_EQ(FENS_WindowWidth, c.expectedWidth);
            EXPECT_EQ(FENS_WindowHeight, c.expectedHeight);
            int x = 0, y = 0;
            // Only the position is asked for; the null pointers leave the other outputs
            // unrequested.
            fenGetWindowInfo(state.word[FEN_WINDOW_WORD], &x, &y, nullptr, nullptr, nullptr,
                             nullptr);
            EXPECT_EQ(x, 100);
            EXPECT_EQ(y, 100);
            // Show, swap and finish are each expected to return 1 on a set-up record, in this
            // order.
            EXPECT_EQ(fenShowWindow(state.word[FEN_WINDOW_WORD]), 1);
            EXPECT_EQ(fenSwapEGL(state.word), 1);
            EXPECT_EQ(fenFinishEGL(state.word), 1);
            for (void* word : state.word)
                EXPECT_EQ(word, nullptr) << "the record is zeroed after tear-down";
        } else {
            // One line, and the size variables left as they were.
            EXPECT_EQ(err, "fenSetupEGL: a window of " + std::to_string(c.width) + " x " +
                               std::to_string(c.height) + " pixels exceeds the largest surface, " +
                               std::to_string(maxWidth) + " x " + std::to_string(maxHeight) + "\n");
            // A refused size leaves the globals unchanged, while an accepted one has its defaults
            // written back into them.
            EXPECT_EQ(FENS_WindowWidth, c.width);
            EXPECT_EQ(FENS_WindowHeight, c.height);
            EXPECT_EQ(state.word[FEN_WINDOW_WORD], nullptr);
        }
    }
}

TEST(Kit, NullWindowHandle) {
    int width = 7;
    // On a null handle the info call returns 0 and leaves its outputs alone, so width keeps its 7.
    EXPECT_EQ(fenGetWindowInfo(nullptr, nullptr, nullptr, &width, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(fenShowWindow(nullptr), 0);
}

} // namespace
