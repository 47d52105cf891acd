// The host checks of Ferry's testcases and every form of their mismatch
// reports, on made-up results.
#include "common.h"
#include "ferry.h"
#include "host_data.h"
#include "results.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace std::string_literals;

struct Outcome {
    int result;
    std::string out;
};

Outcome Check(int testcase, const HostData& data) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    const int result = CheckResults(testcase, data, out);
    std::fclose(out);
    // Builds the text from size rather than stopping at the first NUL, so the \000 bytes that
    // testcase 25's report prints stay in the compared string.
    std::string text(buffer, size);
    std::free(buffer);
    return {result, text};
}

// verbose is a global that CheckResults reads. It is set to 1 before each test and reset to 0
// after, so one test's setting never leaks into the next.
class Results : public testing::Test {
  protected:
    void SetUp() override { verbose = 1; }
    void TearDown() override { verbose = 0; }
};

// What every testcase reports when its kernel wrote nothing: the destination
// still holds its initial values.
TEST_F(Results, KernelThatWroteNothing) {
    // Each row holds the full report for default HostData, where fsrc holds 2..9, fdst holds 1..8
    // and offset is 1. The s suffix keeps embedded \000 bytes as part of the std::string. Headings
    // differ between "Testcase", "test" and "Test", and some indices are left out (fdst[4] in 6,
    // index 12 in 11, index 2 in 7), so each text must match exactly.
    const struct {
        int testcase;
        std::string report;
    } cases[] = {
        {0, "Testcase 0 fails.\nsrc=2.000000\ndst=1.000000\noffset=1.000000\n"s},
        {1, "Testcase 1 fails.\nsrc=00000002\ndst=00000001\noffset=00000001\n"s},
        {2, "Testcase 2 fails.\ndst=00000001\n"s},
        {3, "Testcase 3 fails.\ncsrc=\002\ncdst=\001\ncsrc=\001\ncdst=\002\n"s},
        {4, "test 4 fails.\noffset=1.000000\nfsrc[0]=2.000000\nfdst[0]=1.000000\n"
            "fsrc[1]=3.000000\nfdst[1]=2.000000\nfsrc[2]=4.000000\nfdst[2]=3.000000\n"
            "fsrc[3]=5.000000\nfdst[3]=4.000000\nfsrc[4]=6.000000\nfdst[4]=5.000000\n"
            "fsrc[5]=7.000000\nfdst[5]=6.000000\nfsrc[6]=8.000000\nfdst[6]=7.000000\n"
            "fsrc[7]=9.000000\nfdst[7]=8.000000\n"s},
        {5, "test 5 fails.\nfsrc[0]=2.000000\nfdst[0]=1.000000\nfsrc[1]=3.000000\n"
            "fdst[1]=2.000000\nfsrc[2]=4.000000\nfdst[2]=3.000000\nfsrc[3]=5.000000\n"
            "fdst[3]=4.000000\nfsrc[4]=6.000000\nfdst[4]=5.000000\nfsrc[5]=7.000000\n"
            "fdst[5]=6.000000\nfsrc[6]=8.000000\nfdst[6]=7.000000\nfsrc[7]=9.000000\n"
            "fdst[7]=8.000000\n"s},
        {6, "Test 6 fails.\nfdst[0]=1.000000\nfdst[1]=2.000000\nfdst[2]=3.000000\n"
            "fdst[3]=4.000000\nfdst[5]=6.000000\nfdst[6]=7.000000\nfdst[7]=8.000000\n"s},
        {7, "test 7 fails.\ncharsrc[0]=d\nchardst[0]=c\ncharsrc[1]=u\nchardst[1]=r\n"
            "charsrc[3]=g\nchardst[3]=u\ncharsrc[4]=e\nchardst[4]=c\ncharsrc[5]=o\n"
            "chardst[5]=h\ncharsrc[6]=n\nchardst[6]=i\ncharsrc[7]= \nchardst[7]=n\n"
            "charsrc[8]=&\nchardst[8]=g\ncharsrc[9]= \nchardst[9]=-\ncharsrc[10]=d\n"
            "chardst[10]=t\ncharsrc[11]=r\nchardst[11]=i\ncharsrc[12]=a\nchardst[12]=g\n"
            "charsrc[13]=g\nchardst[13]=e\ncharsrc[14]=o\nchardst[14]=r\ncharsrc[15]=n\n"
            "chardst[15]=s\n"s},
        {8, "test 8 fails.\noffset=5\nfsrc[0]=2.000000\nfdst[0]=1.000000\nfsrc[1]=3.000000\n"
            "fdst[1]=2.000000\nfsrc[2]=4.000000\nfdst[2]=3.000000\nfsrc[3]=5.000000\n"
            "fdst[3]=4.000000\nfsrc[4]=6.000000\nfdst[4]=5.000000\nfsrc[5]=7.000000\n"
            "fdst[5]=6.000000\nfsrc[6]=8.000000\nfdst[6]=7.000000\nfsrc[7]=9.000000\n"
            "fdst[7]=8.000000\n"s},
        {9, "test 9 fails.\noffset=5\nfsrc[0]=2.000000\nfdst[0]=1.000000\nfsrc[1]=3.000000\n"
            "fdst[1]=2.000000\nfsrc[2]=4.000000\nfdst[2]=3.000000\nfsrc[3]=5.000000\n"
            "fdst[3]=4.000000\nfsrc[4]=6.000000\nfdst[4]=5.000000\nfsrc[5]=7.000000\n"
            "fdst[5]=6.000000\nfsrc[6]=8.000000\nfdst[6]=7.000000\nfsrc[7]=9.000000\n"
            "fdst[7]=8.000000\n"s},
        {10, "test 10 fails.\noffset=5\nfsrc[0]=2.000000\nfdst[0]=1.000000\nfsrc[1]=3.000000\n"
             "fdst[1]=2.000000\nfsrc[2]=4.000000\nfdst[2]=3.000000\nfsrc[3]=5.000000\n"
             "fdst[3]=4.000000\nfsrc[4]=6.000000\nfdst[4]=5.000000\nfsrc[5]=7.000000\n"
             "fdst[5]=6.000000\nfsrc[6]=8.000000\nfdst[6]=7.000000\nfsrc[7]=9.000000\n"
             "fdst[7]=8.000000\nfsrc[8]=2.000000\nfdst[8]=1.000000\nfsrc[9]=3.000000\n"
             "fdst[9]=2.000000\nfsrc[10]=4.000000\nfdst[10]=3.000000\nfsrc[11]=5.000000\n"
             "fdst[11]=4.000000\nfsrc[12]=6.000000\nfdst[12]=5.000000\nfsrc[13]=7.000000\n"
             "fdst[13]=6.000000\nfsrc[14]=8.000000\nfdst[14]=7.000000\nfsrc[15]=9.000000\n"
             "fdst[15]=8.000000\n"s},
        {11, "test 11 fails.\noffset=5\nfsrc[0]=2.000000\nfdst[0]=1.000000\nfsrc[1]=3.000000\n"
             "fdst[1]=2.000000\nfsrc[2]=4.000000\nfdst[2]=3.000000\nfsrc[3]=5.000000\n"
             "fdst[3]=4.000000\nfsrc[4]=6.000000\nfdst[4]=5.000000\nfsrc[5]=7.000000\n"
             "fdst[5]=6.000000\nfsrc[6]=8.000000\nfdst[6]=7.000000\nfsrc[7]=9.000000\n"
             "fdst[7]=8.000000\nfsrc[8]=2.000000\nfdst[8]=1.000000\nfsrc[9]=3.000000\n"
             "fdst[9]=2.000000\nfsrc[10]=4.000000\nfdst[10]=3.000000\nfsrc[11]=5.000000\n"
             "fdst[11]=4.000000\nfsrc[13]=7.000000\nfdst[13]=6.000000\nfsrc[14]=8.000000\n"
             "fdst[14]=7.000000\nfsrc[15]=9.000000\nfdst[15]=8.000000\n"s},
        {12, "test 12 fails.\noffset=5\nfsrc[0]=2.000000\nfdst[0]=1.000000\nfsrc[1]=3.000000\n"
             "fdst[1]=2.000000\nfsrc[2]=4.000000\nfdst[2]=3.000000\nfsrc[3]=5.000000\n"
             "fdst[3]=4.000000\nfsrc[4]=6.000000\nfdst[4]=5.000000\nfsrc[5]=7.000000\n"
             "fdst[5]=6.000000\nfsrc[6]=8.000000\nfdst[6]=7.000000\nfsrc[7]=9.000000\n"
             "fdst[7]=8.000000\n"s},
        {13, "test 13 fails.\noffset=5\nfsrc[0]=2.000000\nfdst[0]=1.000000\nfsrc[1]=3.000000\n"
             "fdst[1]=2.000000\nfsrc[2]=4.000000\nfdst[2]=3.000000\nfsrc[3]=5.000000\n"
             "fdst[3]=4.000000\nfsrc[4]=6.000000\nfdst[4]=5.000000\nfsrc[5]=7.000000\n"
             "fdst[5]=6.000000\nfsrc[6]=8.000000\nfdst[6]=7.000000\nfsrc[7]=9.000000\n"
             "fdst[7]=8.000000\n"s},
        {14, "test 14 fails.\noffset=1.000000\nfsrc[7]=9.000000\nfdst[0]=1.000000\n"
             "fsrc[6]=8.000000\nfdst[1]=2.000000\nfsrc[5]=7.000000\nfdst[2]=3.000000\n"
             "fsrc[4]=6.000000\nfdst[3]=4.000000\nfsrc[3]=5.000000\nfdst[4]=5.000000\n"
             "fsrc[2]=4.000000\nfdst[5]=6.000000\nfsrc[1]=3.000000\nfdst[6]=7.000000\n"
             "fsrc[0]=2.000000\nfdst[7]=8.000000\n"s},
        {15, "test 15 fails.\noffset=1.000000\nfsrc[7]=9.000000\nfdst[0]=1.000000\n"
             "fsrc[6]=8.000000\nfdst[1]=2.000000\nfsrc[5]=7.000000\nfdst[2]=3.000000\n"
             "fsrc[4]=6.000000\nfdst[3]=4.000000\nfsrc[3]=5.000000\nfdst[4]=5.000000\n"
             "fsrc[2]=4.000000\nfdst[5]=6.000000\nfsrc[1]=3.000000\nfdst[6]=7.000000\n"
             "fsrc[0]=2.000000\nfdst[7]=8.000000\n"s},
        {16, "test 16 fails.\noffset=1.000000\nfsrc[0]=2.000000\nfdst[0]=1.000000\n"
             "fsrc[1]=3.000000\nfdst[1]=2.000000\nfsrc[2]=4.000000\nfdst[2]=3.000000\n"
             "fsrc[3]=5.000000\nfdst[3]=4.000000\nfsrc[4]=6.000000\nfdst[4]=5.000000\n"
             "fsrc[5]=7.000000\nfdst[5]=6.000000\nfsrc[6]=8.000000\nfdst[6]=7.000000\n"
             "fsrc[7]=9.000000\nfdst[7]=8.000000\n"s},
        {17, "test 17 fails.\noffset=1.000000\nfsrc[0]=2.000000\nfdst[0]=1.000000\n"
             "fsrc[1]=3.000000\nfdst[1]=2.000000\nfsrc[2]=4.000000\nfdst[2]=3.000000\n"
             "fsrc[3]=5.000000\nfdst[3]=4.000000\nfsrc[4]=6.000000\nfdst[4]=5.000000\n"
             "fsrc[5]=7.000000\nfdst[5]=6.000000\nfsrc[6]=8.000000\nfdst[6]=7.000000\n"
             "fsrc[7]=9.000000\nfdst[7]=8.000000\n"s},
        {18, "test 18 fails.\noffset=1.000000\nfsrc[0]=2.000000\nfdst[0]=1.000000\n"
             "fsrc[1]=3.000000\nfdst[1]=2.000000\nfsrc[2]=4.000000\nfdst[2]=3.000000\n"
             "fsrc[3]=5.000000\nfdst[3]=4.000000\nfsrc[4]=6.000000\nfdst[4]=5.000000\n"
             "fsrc[5]=7.000000\nfdst[5]=6.000000\nfsrc[6]=8.000000\nfdst[6]=7.000000\n"
             "fsrc[7]=9.000000\nfdst[7]=8.000000\n"s},
        {19, "Testcase 19 fails.\ndst=00000001\n"s},
        {20, "Testcase 20 fails.\nsrc.a=00000002, src.b=00000032 \n"
             "dst.a=00000000, dst.b=00000030 \n"s},
        {21, "Testcase 21 fails.\nsrc.a=00000002, src.b=00000032 \n"
             "dst.a=00000000, dst.b=00000030 \n"s},
        {24, "Testcase 24 fails.\narrsrc[0]=4\narrdst[0]=0\narrsrc[1]=3\narrdst[1]=0\n"
             "arrsrc[2]=2\narrdst[2]=0\narrsrc[3]=1\narrdst[3]=0\n"s},
        {25, "Testcase 25 fails.\ncharsrc[0]=d\nchardst[5]=h\nchardst[12]=g\nchardst[16]= \n"
             "chardst[26]=g\ncharsrc[1]=u\nchardst[5]=h\nchardst[12]=g\nchardst[16]= \n"
             "chardst[26]=g\ncharsrc[2]=n\nchardst[5]=h\nchardst[12]=g\nchardst[16]= \n"
             "chardst[26]=g\ncharsrc[3]=g\nchardst[5]=h\nchardst[12]=g\nchardst[16]= \n"
             "chardst[26]=g\ncharsrc[17]=a\nchardst[35]=\000\nchardst[33]=r\n"
             "chardst[42]=\000\nchardst[43]=\000\n"s},

    };
    // Every listed testcase must return testcaseMismatch and print exactly its report; the
    // testcase number is streamed so a failure names its row.
    for (const auto& c : cases) {
        Outcome outcome = Check(c.testcase, HostData{});
        EXPECT_EQ(outcome.result, testcaseMismatch) << c.testcase;
        EXPECT_EQ(outcome.out, c.report) << c.testcase;
    }
    // Testcases 22 and 23 compare nothing.
    for (int testcase : {22, 23}) {
        // Even with verbose at 1, testcases 22 and 23 print no pass line, unlike the testcases in
        // PassLineOnlyWhenVerbose, and still return testcasePassed.
        Outcome outcome = Check(testcase, HostData{});
        EXPECT_EQ(outcome.result, testcasePassed);
        EXPECT_EQ(outcome.out, "");
    }
}

// The destination as correct kernels of testcases 14 and 15 leave it.
HostData Reversed() {
    // Starts from default data, so fdst[0] becomes fsrc[7] + 1 = 10 and fdst[7] becomes fsrc[0] +
    // 1 = 3.
    HostData d;
    for (int i = 0; i < 8; ++i)
        d.fdst[i] = d.fsrc[7 - i] + 1.0f;
    return d;
}

// ... of testcases 16 and 17.
HostData Swizzled() {
    HostData d;
    // A permutation of fsrc[i] + 1, that is of 3..10; testcase 16 accepts it, as
    // PassLineOnlyWhenVerbose shows.
    const float values[8] = {10, 7, 6, 5, 4, 8, 9, 3};
    std::memcpy(d.fdst, values, sizeof values);
    return d;
}

// ... of testcase 25, every byte it does not check set to 'x'.
HostData Picked() {
    HostData d;
    // Filling every byte with 'x' first means a pass shows testcase 25 reads only the eight
    // positions set below.
    std::memset(d.chardst, 'x', sizeof d.chardst);
    // Positions 5, 12, 16 and 26 take charsrc[0..3], which the reports above show as 'd', 'u',
    // 'n', 'g'.
    d.chardst[5] = 'd';
    d.chardst[12] = 'u';
    d.chardst[16] = 'n';
    d.chardst[26] = 'g';
    // Positions 33, 35, 42 and 43 all take charsrc[17], which is 'a' in testcase 25's report.
    for (int i : {33, 35, 42, 43})
        d.chardst[i] = 'a';
    return d;
}

// Each correct destination is checked twice. With verbose at 1 the only output is "Testcase N
// passes."; with verbose at 0 nothing is printed, yet the result is testcasePassed both times.
TEST_F(Results, PassLineOnlyWhenVerbose) {
    const struct {
        int testcase;
        HostData data;
    } cases[] = {{14, Reversed()}, {15, Reversed()}, {16, Swizzled()}, {25, Picked()}};
    for (const auto& c : cases) {
        verbose = 1;
        Outcome outcome = Check(c.testcase, c.data);
        EXPECT_EQ(outcome.result, testcasePassed);
        EXPECT_EQ(outcome.out, "Testcase " + std::to_string(c.testcase) + " passes.\n");
        // The next iteration sets verbose back to 1 at its start, and TearDown clears it after the
        // last.
        verbose = 0;
        outcome = Check(c.testcase, c.data);
        EXPECT_EQ(outcome.result, testcasePassed);
        EXPECT_EQ(outcome.out, "");
    }
}

TEST_F(Results, OneWrongElement) {
    // Testcase 14 names only the wrong pair, with its source index 7 - i.
    HostData d = Reversed();
    // Testcase 14 expects fsrc[4] + 1 = 7 at fdst[3]. Only that one pair is printed, with source
    // index 7 - 3 = 4.
    d.fdst[3] = 0.0f;
    Outcome outcome = Check(14, d);
    EXPECT_EQ(outcome.result, testcaseMismatch);
    EXPECT_EQ(outcome.out, "test 14 fails.\noffset=1.000000\nfsrc[4]=6.000000\nfdst[3]=0.000000\n");

    // Testcase 16 lists all eight pairs, source index i.
    d = Swizzled();
    // The report shows every Swizzled value, correct or not, with only fdst[2] replaced by 0.
    d.fdst[2] = 0.0f;
    outcome = Check(16, d);
    EXPECT_EQ(outcome.result, testcaseMismatch);
    EXPECT_EQ(outcome.out,
              "test 16 fails.\noffset=1.000000\n"
              "fsrc[0]=2.000000\nfdst[0]=10.000000\nfsrc[1]=3.000000\nfdst[1]=7.000000\n"
              "fsrc[2]=4.000000\nfdst[2]=0.000000\nfsrc[3]=5.000000\nfdst[3]=5.000000\n"
              "fsrc[4]=6.000000\nfdst[4]=4.000000\nfsrc[5]=7.000000\nfdst[5]=8.000000\n"
              "fsrc[6]=8.000000\nfdst[6]=9.000000\nfsrc[7]=9.000000\nfdst[7]=3.000000\n");

    // Floats compare exactly, though the report rounds.
    d = HostData{};
    // 3.0000002f is the float just above 3.0f, so it does not compare equal to 3.0f. The report
    // still prints it as 3.000000 because it shows six decimals.
    d.fdst[0] = 3.0000002f;
    outcome = Check(0, d);
    EXPECT_EQ(outcome.result, testcaseMismatch);
    EXPECT_EQ(outcome.out, "Testcase 0 fails.\nsrc=2.000000\ndst=3.000000\noffset=1.000000\n");
}

TEST_F(Results, BytesOutsideTheCheckAreIgnored) {
    // Testcase 18 checks fdst[0..7] only.
    HostData d;
    // Elements 8..15 are set to -1 so that any read past index 7 would meet a value unlike the
    // defaults; the pass shows none happens.
    const float values[8] = {6, 5, 4, 3, 4, 8, 9, 3};
    std::memcpy(d.fdst, values, sizeof values);
    for (int i = 8; i < 16; ++i)
        d.fdst[i] = -1.0f;
    EXPECT_EQ(Check(18, d).result, testcasePassed);

    // Testcase 25 checks 8 of the 48 bytes.
    EXPECT_EQ(Check(25, Picked()).result, testcasePassed);

    // Testcases 20 and 21 skip the record's padding.
    d = HostData{};
    // 0xaa fills the whole record, padding included. Only a = 2 and b = '2' (0x32, as in the src.b
    // shown in the reports) are then set, so the pass shows the padding bytes are not compared.
    std::memset(&d.structdst, 0xaa, sizeof d.structdst);
    d.structdst.a = 2;
    d.structdst.b = '2';
    EXPECT_EQ(Check(20, d).result, testcasePassed);
    EXPECT_EQ(Check(21, d).result, testcasePassed);
}

TEST_F(Results, BytesAreSigned) {
    // Testcase 19 widens the byte as a signed value.
    HostData d;
    // Sign extension turns -3 into fffffffd when printed as eight hex digits.
    d.cdst[0] = -3;
    EXPECT_EQ(Check(19, d).out, "Testcase 19 fails.\ndst=fffffffd\n");

    // Testcases 20 and 21 print b as an unsigned byte.
    d = HostData{};
    // 0xff is -1 as a signed char, yet the report prints 000000ff.
    d.structdst = {2, static_cast<signed char>(0xff)};
    EXPECT_EQ(Check(21, d).out, "Testcase 21 fails.\nsrc.a=00000002, src.b=00000032 \n"
                                "dst.a=00000002, dst.b=000000ff \n");

    // Testcase 7 adds one without wrapping: 127 + 1 is not the byte -128.
    d = HostData{};
    // The cast is needed because charsrc[i] + 1 is an int. For the default letters no wrap occurs,
    // so indices 1..15 pass and only index 0 is reported.
    for (int i = 0; i < 16; ++i)
        d.chardst[i] = static_cast<signed char>(d.charsrc[i] + 1);
    // Wrapping byte arithmetic would turn 127 + 1 into -128. The check rejects that, and the
    // report prints the raw bytes \177 and \200.
    d.charsrc[0] = 127;
    d.chardst[0] = -128;
    EXPECT_EQ(Check(7, d).out, "test 7 fails.\ncharsrc[0]=\177\nchardst[0]=\200\n");
}

} // namespace
