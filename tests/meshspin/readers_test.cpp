// The text readers and the whole-file reader: counts, short data, extra
// numbers, index wrap, and malformed counts that must not allocate or read
// past the arrays (this test runs under AddressSanitizer).
#include "fens_files.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using meshtest::captureStdout;
using meshtest::ScratchDir;

// result is the expected return and out is the exact standard output. values is compared only when
// result is 1.
template <typename T> struct ReaderCase {
    const char* what;
    const char* content;
    int result;
    std::vector<T> values; // when the result is 1
    const char* out;
};

// Runs read(path, &array, &count) on each case's content.
template <typename T, typename Read>
void checkReader(const std::vector<ReaderCase<T>>& cases, Read read) {
    ScratchDir dir;
    for (const ReaderCase<T>& c : cases) {
        // Each case rewrites the same file, so no case sees another case's content.
        const std::string path = dir.write("data.txt", c.content);
        // The array starts out null, so the test can confirm that a refused read hands nothing
        // back.
        T* values = nullptr;
        uint64_t count = 0;
        int result = -1;
        const std::string out =
            captureStdout([&] { result = read(path.c_str(), &values, &count); });
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(out, c.out) << c.what;
        if (result == 1) {
            // A successful read must hand back an array that is not null, even when the count is
            // 0, as in the "empty" case.
            ASSERT_NE(values, nullptr) << c.what;
            EXPECT_EQ(count, c.values.size()) << c.what;
            EXPECT_EQ(std::vector<T>(values, values + count), c.values) << c.what;
        } else {
            EXPECT_EQ(values, nullptr) << c.what << ": nothing handed back";
        }
        // The array is freed after every case, whether or not the read filled it.
        std::free(values);
    }
}

TEST(ReadFloats, Table) {
    const char* noData = "FENS_ReadFloats : No enough data.";
    // The count comes first, and the numbers may be separated by any whitespace; numbers past the
    // count are ignored. A bad or too-large count returns 0 and prints the message without a
    // newline. At 2^62 floats, 4 bytes each, the byte size is 2^64 and wraps to 0 in 64 bits.
    checkReader<float>(
        {
            {"one line", "6\n0 0 0 1 0 0\n", 1, {0, 0, 0, 1, 0, 0}, ""},
            {"one number a line", "6\n0\n0\n0\n1\n0\n0\n", 1, {0, 0, 0, 1, 0, 0}, ""},
            {"tabs and blanks", " \t3\t-1.5   2e3\n\n+.25", 1, {-1.5f, 2000, 0.25f}, ""},
            {"extra numbers ignored", "2 1 2 3 4 garbage", 1, {1, 2}, ""},
            {"empty", "0\n", 1, {}, ""},
            {"one short", "6\n0 0 0 1 0\n", 0, {}, noData},
            {"not a number inside", "3\n1 x 3\n", 0, {}, noData},
            {"no count", "abc 1 2", 0, {}, noData},
            {"empty file", "", 0, {}, noData},
            {"negative count", "-1\n1 2 3", 0, {}, noData},
            {"count past 2^64", "184467440737095516160 1 2", 0, {}, noData},
            {"count larger than the file", "4000000000000 1 2 3", 0, {}, noData},
            {"count of 2^62 floats", "4611686018427387904 1", 0, {}, noData},
        },
        FENS_ReadFloats);
}

TEST(ReadTriangle, Table) {
    const char* noData = "FENS_ReadTriangle : No enough data.";
    // Indices are taken modulo 65536. For example, 70000 becomes 4464, -1 becomes 65535, 65536
    // becomes 0 and -65537 becomes 65535. The count is in triangles, so "1 3 4 5 6 7" keeps three
    // indices.
    checkReader<uint16_t>(
        {
            {"one triangle", "1\n0 1 2\n", 1, {0, 1, 2}, ""},
            {"indices modulo 65536",
             "2\n70000 -1 65536\n65535 +7 -65537",
             1,
             {4464, 65535, 0, 65535, 7, 65535},
             ""},
            {"extra indices ignored", "1 3 4 5 6 7", 1, {3, 4, 5}, ""},
            {"no triangle", "0", 1, {}, ""},
            {"one index short", "2\n0 1 2\n3 4\n", 0, {}, noData},
            {"a float index", "1\n0 1.5 2\n", 0, {}, noData},
            {"no count", "triangles", 0, {}, noData},
            // 3T would wrap to 2 in 64 bits.
            {"3T past 2^64", "6148914691236517206\n1 2", 0, {}, noData},
            {"count larger than the file", "1000000 1 2 3", 0, {}, noData},
        },
        FENS_ReadTriangle);
}

TEST(Readers, TriangleCountTurnsIntoTheIndexCountEvenWhenDataIsShort) {
    ScratchDir dir;
    const std::string path = dir.write("triangles.txt", "2\n0 1 2\n");
    uint16_t* indices = nullptr;
    uint64_t count = 0;
    captureStdout([&] { FENS_ReadTriangle(path.c_str(), &indices, &count); });
    // The count is set to 3 x 2 = 6 indices even though the read fails for want of data.
    EXPECT_EQ(count, 6u);
}

TEST(Readers, MissingFiles) {
    float* floats = nullptr;
    uint16_t* indices = nullptr;
    uint64_t count = 0;
    // The two text readers print differently shaped messages. FENS_ReadFloats has no space before
    // the colon and no closing newline; FENS_ReadTriangle has both.
    EXPECT_EQ(captureStdout(
                  [&] { EXPECT_EQ(FENS_ReadFloats("./no-such-file.txt", &floats, &count), 0); }),
              "FENS_ReadFloats: failed to open file: ./no-such-file.txt");
    EXPECT_EQ(captureStdout(
                  [&] { EXPECT_EQ(FENS_ReadTriangle("./no-such-file.txt", &indices, &count), 0); }),
              "FENS_ReadTriangle : failed to open file: ./no-such-file.txt\n");
    char* buffer = nullptr;
    int32_t length = -1;
    EXPECT_EQ(captureStdout([&] {
                  EXPECT_EQ(FENS_Func_BufferFile("./no-such-file.txt", &buffer, &length), 0);
              }),
              "File could not be opened : ./no-such-file.txt\n");
    // A failed buffer read leaves the buffer null.
    EXPECT_EQ(buffer, nullptr);
}

TEST(Readers, BufferFileHoldsTheBytesAndAClosingZero) {
    ScratchDir dir;
    const struct {
        std::string content;
    } cases[] = {{""}, {"void main() {}\n"}, {std::string("a\0b", 3)}};
    for (const auto& c : cases) {
        const std::string path = dir.write("file.bin", c.content);
        char* buffer = nullptr;
        int32_t length = -1;
        ASSERT_EQ(FENS_Func_BufferFile(path.c_str(), &buffer, &length), 1);
        // The length counts only the file's bytes. An embedded zero, as in "a\0b", is kept, and
        // one more zero byte follows the data, even for an empty file.
        EXPECT_EQ(length, static_cast<int32_t>(c.content.size()));
        EXPECT_EQ(std::string(buffer, length), c.content);
        EXPECT_EQ(buffer[length], '\0');
        std::free(buffer);
    }
    // A folder opens but has no length to read.
    char* buffer = nullptr;
    int32_t length = -1;
    captureStdout(
        [&] { EXPECT_EQ(FENS_Func_BufferFile(dir.path().c_str(), &buffer, &length), 0); });
    EXPECT_EQ(buffer, nullptr);
}

TEST(Readers, LittleEndianBytes) {
    ScratchDir dir;
    const std::string path = dir.file("bytes.bin");
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    FENS_WriteI32(out, -2);
    FENS_WriteU32(out, 0x04030201u);
    std::fputc(0x34, out);
    std::fputc(0x12, out);
    std::fputc(0x7F, out);
    std::fclose(out);

    FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    // -2 is written as FE FF FF FF, so it reads back unsigned as 0xFFFFFFFE. The bytes 01 02 03 04
    // read as 0x04030201, and 34 12 read as 0x1234.
    EXPECT_EQ(FENS_ReadU32(in), 0xFFFFFFFEu);
    EXPECT_EQ(FENS_ReadI32(in), 0x04030201);
    EXPECT_EQ(FENS_ReadU16(in), 0x1234);
    EXPECT_EQ(FENS_ReadU16(in), 0xFF7F) << "a byte past the end reads as 0xFF";
    std::fclose(in);
}

TEST(Readers, ResourceDirAndPrint) {
    char dir[8] = "xxxxxxx";
    FENS_Func_GetResourceDir(dir);
    // The resource folder is written as "./" with its closing zero, which overwrites the x's.
    EXPECT_STREQ(dir, "./");
    int result = -1;
    EXPECT_EQ(
        meshtest::captureStderr([&] { result = FENS_Print(0, "%s, %d : \n\t", "main", 349); }),
        "main, 349 : \n\t");
    EXPECT_EQ(result, 0);
    EXPECT_EXIT(FENS_Print(1, "bye %d", 7), testing::ExitedWithCode(255), "bye 7");
}

} // namespace
