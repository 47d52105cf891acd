// readSourceFile, which the multiply arrays unit carries: the text it makes
// and the files it makes none from.
#include "read_source_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>

namespace {

class ReadSourceFile : public testing::Test {
  protected:
    const e2e::TempDir dir{"read-source-"};
};

TEST_F(ReadSourceFile, PreambleThenTheWholeFileThenAZeroByte) {
    const std::string content("__kernel void k() {}\n\0tail", 26);
    const std::string path = dir.write("k.cl", content);
    std::size_t length = 0;
    const std::unique_ptr<char[]> text =
        unionsuite::readSourceFile(path.c_str(), "#define N 4\n", &length);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(length, 12u + content.size());
    EXPECT_EQ(std::string(text.get(), length), "#define N 4\n" + content);
    EXPECT_EQ(text[length], '\0');

    const std::unique_ptr<char[]> bare = unionsuite::readSourceFile(path.c_str(), "");
    ASSERT_NE(bare, nullptr);
    EXPECT_STREQ(bare.get(), "__kernel void k() {}\n");
}

TEST_F(ReadSourceFile, NoTextWithoutAWholeFile) {
    const std::string paths[] = {
        dir.file("absent.cl"),
        dir.write("empty.cl", ""),
        // Directories, whose end a seek can place near LONG_MAX.
        dir.path(),
        ".",
    };
    for (const std::string& path : paths) {
        std::size_t length = 99;
        EXPECT_EQ(unionsuite::readSourceFile(path.c_str(), "x", &length), nullptr) << path;
        EXPECT_EQ(length, 99u) << path;
    }
}

// A pipe has no size to seek to: nothing is read into a buffer sized from it.
TEST_F(ReadSourceFile, NoTextFromAStreamWithoutASize) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(::write(fds[1], "abc", 3), 3);
    const std::string path = "/dev/fd/" + std::to_string(fds[0]);
    EXPECT_EQ(unionsuite::readSourceFile(path.c_str(), "x"), nullptr);
    close(fds[0]);
    close(fds[1]);
}

} // namespace
