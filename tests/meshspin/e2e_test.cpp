// meshspin end to end, off-screen: the saved frame, the turn between frames,
// the window's proportions, the command line, and set-up failures.
#include "meshspin_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>

namespace {

using meshtest::MeshspinRun;

// The whole of stderr after a run that gets through its frames; the set-up failures below expect
// it absent, and an unwritten screenshot's reports come before it.
const char* exitTrace = "main, 349 : \n\tProgram exits";

// A saved 32-bit frame, bottom row first.
struct Frame {
    // Not read from the file: the caller passes the size it asked for, so pixel offsets are right
    // only if the saved frame really has that size.
    int width, height;
    std::string bytes;

    // Blue, green, red, alpha of the pixel x from the left, y from the bottom.
    std::array<int, 4> pixel(int x, int y) const {
        // 54 header bytes, then 4 bytes per pixel in rows of width pixels with no padding, since
        // 32-bit rows are already whole multiples of four bytes; for example (320, 240) in a
        // 640-wide frame starts at 54 + 4 * (240 * 640 + 320) = 615734.
        const size_t at = 54 + 4 * (static_cast<size_t>(y) * width + x);
        std::array<int, 4> p{};
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<unsigned char>(bytes.at(at + i));
        return p;
    }

    // Left, bottom, right, top of the pixels that are not the clear colour.
    std::array<int, 4> meshBox() const {
        // Starts inverted so the first non-clear pixel sets all four edges; a frame with nothing
        // drawn returns {width, height, -1, -1} unchanged.
        std::array<int, 4> box = {width, height, -1, -1};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (pixel(x, y) != std::array<int, 4>{0, 0, 0, 0})
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x),
                           std::max(box[3], y)};
        // A pixel counts as mesh if any of its four bytes is non-zero, alpha included.
        return box;
    }
};

// Pairs the last run's result with the size the caller asked for; the size is not checked against
// the bytes here.
Frame saved(const MeshspinRun& run, int width, int height) {
    return Frame{width, height, run.result()};
}

// The mesh's colours: a binormal b shows as ((b + 1) / 2) ^ (1 / 2.2), here
// as blue, green, red, alpha.
const std::array<int, 4> frontWall = {186, 237, 106, 255}; // b = (-1, 1, 0) / sqrt 2
// x maps to red, y to green and z to blue: here z = -1 / sqrt 2 gives ((1 - 0.707) / 2) ^ (1 /
// 2.2) * 255, about 106, in blue, and y = 0.707 gives about 237 in green.
const std::array<int, 4> leftWall = {106, 237, 186, 255};  // b = (0, 1, -1) / sqrt 2
// A component of 1 gives ((1 + 1) / 2) ^ (1 / 2.2) * 255 = 255 and a component of 0 gives 0.5 ^ (1
// / 2.2) * 255, about 186.
const std::array<int, 4> roof = {186, 186, 255, 255};      // b = (1, 0, 0)
// A component of -1 gives (0 / 2) ^ (1 / 2.2) = 0, so the door has no green.
const std::array<int, 4> door = {186, 0, 186, 255};        // b = (0, -1, 0)
const std::array<int, 4> window = {186, 237, 237, 255};    // b = (1, 1, 0) / sqrt 2

// Each byte may be off by 3 to absorb rounding in the shader and the gamma step; a mismatch names
// the part, the pixel and which of the four bytes differs.
void expectColour(const Frame& frame, int x, int y, const std::array<int, 4>& colour,
                  const char* what) {
    const std::array<int, 4> p = frame.pixel(x, y);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(p[i], colour[i], 3) << what << " at (" << x << ", " << y << "), byte " << i;
}

// Planes and bit count are two 16-bit fields of the BMP header, so 1u | 32u << 16 writes one plane
// and 32 bits per pixel as a single 32-bit value; compression, resolution and palette fields stay
// zero.
std::string header(uint32_t width, uint32_t height) {
    std::string h = "BM";
    // The file size, header included: for 640 x 480 that is 54 + 4 * 640 * 480 = 1228854, the size
    // checked in the first test.
    meshtest::putU32(h, 54 + 4 * width * height);
    for (uint32_t field :
         {0u, 54u, 40u, width, height, 1u | 32u << 16, 0u, 4 * width * height, 0u, 0u, 0u, 0u})
        meshtest::putU32(h, field);
    return h;
}

TEST(Meshspin, SavesTheFirstFrame) {
    MeshspinRun run;
    // The arguments are the frame count, width, height and a save flag, so this draws one 640 x
    // 480 frame and saves it.
    const e2e::RunResult r = run.run({"1", "640", "480", "1"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, exitTrace);

    const Frame frame = saved(run, 640, 480);
    ASSERT_EQ(frame.bytes.size(), 1228854u);
    EXPECT_EQ(frame.bytes.substr(0, 54), header(640, 480));
    // The four corners must be fully clear, alpha too, so the mesh does not reach the window's
    // edges.
    for (const auto& [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}})
        EXPECT_EQ(frame.pixel(x, y), (std::array<int, 4>{0, 0, 0, 0})) << x << ", " << y;
    // The house from the front, roof up: the bottom row comes first.
    expectColour(frame, 320, 240, frontWall, "front wall");
    expectColour(frame, 320, 320, roof, "roof");
    expectColour(frame, 237, 120, door, "door");
    expectColour(frame, 358, 170, window, "window");

    // The whole sequence of kit calls: one set-up asking for 640 x 480 at (100, 100) that returns
    // 1 with an off-screen surface, then the window size, one show, one swap per frame and one
    // finish.
    const std::vector<std::string> expected = {
        "fenSetupEGL x=100 y=100 width=640 height=480 config=0x3024:8,0x3023:8,0x3022:8,"
        "0x3021:8,0x3025:24,0x3026:-1,0x3032:-1,0x3031:-1,0x3033:4 surface=null "
        "context=0x3098:2 -> 1 offscreen 640x480",
        "fenGetWindowInfo 640x480",
        "fenShowWindow",
        "fenSwapEGL",
        "fenFinishEGL",
    };
    // The trace is compared whole, so any extra, missing or reordered kit call fails the test.
    EXPECT_EQ(run.trace(), expected);
}

TEST(Meshspin, FramesTurnAboutTheVerticalAxis) {
    MeshspinRun run;
    ASSERT_EQ(run.run({"1", "640", "480", "1"}).status, 0);
    const Frame first = saved(run, 640, 480);
    // Frame 19 is 18 turns after frame 1, and the file saved is the last frame's, so it is
    // compared with the one-frame run above.
    const e2e::RunResult r = run.run({"19", "640", "480", "1"});
    ASSERT_EQ(r.status, 0);
    // The count is 19, not 20, so calls are counted for the latest run only.
    EXPECT_EQ(run.calls("fenSwapEGL"), 19);
    const Frame later = saved(run, 640, 480);
    // Same window, same file size; only the picture may differ.
    ASSERT_EQ(later.bytes.size(), first.bytes.size());
    EXPECT_NE(later.bytes, first.bytes);
    // 90 degrees on, the left side faces the viewer.
    expectColour(later, 320, 200, leftWall, "left wall");
}

TEST(Meshspin, NarrowWindowKeepsTheMeshProportions) {
    MeshspinRun run;
    ASSERT_EQ(run.run({"1", "640", "480", "1"}).status, 0);
    const std::array<int, 4> wide = saved(run, 640, 480).meshBox();
    ASSERT_EQ(run.run({"1", "320", "480", "1"}).status, 0);
    const Frame narrow = saved(run, 320, 480);
    // 54 + 320 * 480 * 4 = 614454 bytes: the saved frame follows the narrow window.
    ASSERT_EQ(narrow.bytes.size(), 54u + 320 * 480 * 4);
    EXPECT_EQ(narrow.bytes.substr(0, 54), header(320, 480));
    const std::array<int, 4> box = narrow.meshBox();
    // 140 units across either way: half the pixels per unit, both ways.
    const double wideWidth = wide[2] - wide[0], wideHeight = wide[3] - wide[1];
    const double width = box[2] - box[0], height = box[3] - box[1];
    // With the same 140 units across both widths, pixels per unit fall from 640 / 140 to 320 /
    // 140, a ratio of 0.5; the vertical scale must fall by the same ratio, which keeps the box's
    // shape at the last check, and 0.02 leaves room for rounding at the edges.
    EXPECT_NEAR(width / wideWidth, 0.5, 0.02);
    EXPECT_NEAR(height / wideHeight, 0.5, 0.02);
    EXPECT_NEAR(width / height, wideWidth / wideHeight, 0.02);
}

TEST(Meshspin, CommandLine) {
    const struct {
        std::vector<std::string> args;
        int frames;
        const char* asked; // width and height passed to the kit
        // The surface size the kit reports making; zero or negative asked sizes come back as 640
        // wide or 480 high.
        const char* window;
        // Whether meshspin_result.bmp exists after the run.
        bool saved;
        int status;
    } cases[] = {
        {{}, 1, "width=0 height=0", "640x480", false, 0},
        {{"10", "640"}, 1, "width=0 height=0", "640x480", false, 0},
        {{"3"}, 3, "width=0 height=0", "640x480", false, 0},
        {{"0"}, 0, "width=0 height=0", "640x480", false, 0},
        {{"-3", "64", "48", "1"}, 0, "width=64 height=48", "64x48", false, 0},
        {{"2", "64", "48", "0"}, 2, "width=64 height=48", "64x48", false, 0},
        {{"1", "64", "48", "1", "1"}, 1, "width=0 height=0", "640x480", false, 0},
        {{"  +2xyz", "64abc", "fifty", "-7"}, 2, "width=64 height=0", "64x480", true, 0},
        // Out of the range of int: clamped.
        {{"1", "-4294967196", "48", "1"}, 1, "width=-2147483648 height=48", "640x48", true, 0},
    };
    // From the cases: one argument sets only the frame count, and two or five fall back to one
    // frame at the default size. Numbers are read from their leading digits, so '  +2xyz' is 2,
    // '64abc' is 64 and 'fifty' is 0. Any non-zero fourth argument, even -7, saves, but a zero or
    // negative frame count draws nothing and saves nothing.
    for (const auto& c : cases) {
        MeshspinRun run;
        // The quoted arguments, added to every failure message so a broken case shows its input.
        std::string what;
        for (const auto& a : c.args)
            what += "'" + a + "' ";
        const e2e::RunResult r = run.run(c.args);
        EXPECT_EQ(r.status, c.status) << what;
        EXPECT_EQ(r.out, "") << what;
        EXPECT_EQ(r.err, exitTrace) << what;
        EXPECT_EQ(run.calls("fenSwapEGL"), c.frames) << what;
        // Show and finish happen once whatever the frame count, even when no frame is drawn.
        EXPECT_EQ(run.calls("fenShowWindow"), 1) << what;
        EXPECT_EQ(run.calls("fenFinishEGL"), 1) << what;
        // The first traced call must be the set-up; at throws if nothing was traced.
        const std::string setup = run.trace().at(0);
        EXPECT_NE(setup.find(c.asked), std::string::npos) << what << setup;
        EXPECT_NE(setup.find(std::string("-> 1 offscreen ") + c.window), std::string::npos)
            << what << setup;
        EXPECT_EQ(std::filesystem::exists(run.file("meshspin_result.bmp")), c.saved) << what;
    }
}

TEST(Meshspin, SetUpFailures) {
    // Used as outStart in the cases whose out is given whole; then only out is checked.
    const char* logged = nullptr; // the output starts with the expected text
    const struct {
        // The fixture name passed to MeshspinRun; the empty name is used for the runs that only
        // remove a file or pass arguments.
        const char* fixture;
        // A file deleted from the run's folder before the run, or nullptr to keep every file.
        const char* removed;
        std::vector<std::string> args;
        const char* out;
        const char* outStart;
        // A prefix of stderr; the empty prefix matches anything, so those cases rely on the
        // newline count below.
        const char* err;
    } cases[] = {
        {"",
         "triangles.txt",
         {},
         "FENS_ReadTriangle : failed to open file: ./triangles.txt\n",
         logged,
         ""},
        {"",
         "position.txt",
         {},
         "FENS_ReadFloats: failed to open file: ./position.txt",
         logged,
         ""},
        {"",
         "VertexShader.vert",
         {},
         "File could not be opened : ./VertexShader.vert\n",
         logged,
         ""},
        {"too_few_floats", nullptr, {}, "FENS_ReadFloats : No enough data.", logged, ""},
        {"bad_vertex_shader", nullptr, {}, nullptr, "Failed to compile shader\nLOG: ", ""},
        {"link_failure", nullptr, {}, nullptr, "Failed to link program object.LOG: ", ""},
        {"unknown_attribute",
         nullptr,
         {},
         "Error : the name query from GL is unknown : rm_Normal\n",
         logged,
         ""},
        {"positions_not_triplets",
         nullptr,
         {},
         "Error : the position data holds 7 floats, not a multiple of 3\n",
         logged,
         ""},
        {"short_binormals",
         nullptr,
         {},
         "Error : the binormal data holds 6 floats, fewer than the 9 of the positions\n",
         logged,
         ""},
        {"index_past_vertices",
         nullptr,
         {},
         "Error : the triangle index 3 is past the last of the 3 vertices\n",
         logged,
         ""},
        // Clamped to the range of int, then too large for the kit.
        {"",
         nullptr,
         {"1", "4294967396", "480", "1"},
         "",
         logged,
         "fenSetupEGL: a window of 2147483647 x 480 pixels exceeds the largest surface, "},
    };
    for (const auto& c : cases) {
        MeshspinRun run(c.fixture);
        if (c.removed != nullptr)
            std::filesystem::remove(run.file(c.removed));
        // Fixture and removed file together name each case, since both are empty for none of them.
        const std::string what = std::string(c.fixture) + (c.removed ? c.removed : "");
        const e2e::RunResult r = run.run(c.args);
        EXPECT_EQ(r.status, 1) << what;
        if (c.out != nullptr)
            EXPECT_EQ(r.out, c.out) << what;
        else
            EXPECT_EQ(r.out.rfind(c.outStart, 0), 0u) << what << ": " << r.out;
        // No exit trace; a kit message is one line.
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << what << ": " << r.err;
        // A kit message is exactly one newline-terminated line; an empty expected err turns this
        // into a check that stderr holds no newline at all.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), *c.err ? 1 : 0) << what;
        // Every failure, file and shader ones included, comes after fenSetupEGL was called once
        // and before the window is shown, so no frame is swapped, fenFinishEGL is not called and
        // nothing is saved.
        EXPECT_EQ(run.calls("fenSetupEGL"), 1) << what;
        EXPECT_EQ(run.calls("fenShowWindow"), 0) << what << ": no window shown";
        EXPECT_EQ(run.calls("fenSwapEGL"), 0) << what;
        EXPECT_EQ(run.calls("fenFinishEGL"), 0) << what;
        EXPECT_FALSE(std::filesystem::exists(run.file("meshspin_result.bmp"))) << what;
    }
}

TEST(Meshspin, UnwrittenScreenshotIsReportedAndFailsAfterTheFrames) {
    const std::string report =
        "FENS_Func_SaveScreen : could not write the screenshot ./meshspin_result.bmp\n";
    // Two ways to make the save fail: a directory in the file's place cannot be opened for
    // writing, while a link to /dev/full opens but its writes fail for lack of space.
    for (const bool fullDevice : {false, true}) {
        MeshspinRun run;
        if (fullDevice)
            std::filesystem::create_symlink("/dev/full", run.file("meshspin_result.bmp"));
        else
            std::filesystem::create_directory(run.file("meshspin_result.bmp"));
        // Two frames at 64 x 48 with saving on.
        const e2e::RunResult r = run.run({"2", "64", "48", "1"});
        EXPECT_EQ(r.status, 1) << fullDevice;
        EXPECT_EQ(r.out, "") << fullDevice;
        // One report per frame, so the screenshot is tried after each frame; the frames still
        // finish, the exit trace follows and the exit status is 1.
        EXPECT_EQ(r.err, report + report + exitTrace) << fullDevice;
        EXPECT_EQ(run.calls("fenSwapEGL"), 2) << fullDevice;
        EXPECT_EQ(run.calls("fenFinishEGL"), 1) << fullDevice;
    }
}

} // namespace
