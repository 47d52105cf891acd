// lanecheck's kernel templates and generated sources, byte for byte.
#include "kernel_source.h"
#include "test_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// One padded kernel line: leading spaces, text, trailing spaces, line end.
std::string Line(int lead, const std::string& text, int trail) {
    // Trailing spaces are part of the expected text, so the padding counts must match the
    // templates byte for byte.
    return std::string(lead, ' ') + text + std::string(trail, ' ') + "\n";
}

// The four opening lines shared by both variants. The variant picks the kernel name suffix, and
// vector is the full type name, such as int8.
std::string Head(int variant, const std::string& vector) {
    return Line(0,
                "__kernel void illegal_vector_size_k" + std::to_string(variant) + "_" + vector +
                    "(__global const " + vector + " *input,",
                4) +
           Line(44, "__global " + vector + " *result) {", 16) +
           Line(4, vector + " a = input[0];", 64) + Line(4, vector + " b;", 76);
}

// The two closing lines, also shared by both variants.
std::string Tail() {
    return Line(4, "result[0] = b;", 80) + Line(0, "}", 96);
}

// A variant 1 source: one swizzle copy, then the copy lines of the rest.
std::string Variant1(const std::string& vector, const std::string& elements,
                     const std::string& copyLines) {
    // The copy lines arrive as one string already joined with line-end-and-tab separators, so
    // together they fill a single padded line.
    return Head(1, vector) + Line(4, "b.s" + elements + " = a.s" + elements + ";", 56) +
           Line(4, copyLines, 84) + Tail();
}

// A variant 2 source: the vector built from two swizzles.
std::string Variant2(const std::string& vector, const std::string& elements,
                     const std::string& rest) {
    return Head(2, vector) +
           Line(4, "b = (" + vector + ")(a.s" + elements + ", a.s" + rest + ");", 40) + Tail();
}

// Generates into a fixed buffer, checks the reported length against strlen, and returns a copy;
// the element map is written but not checked here.
std::string Generate(const char* type, cl_uint base, cl_uint illegal, int variant) {
    char source[kernelSourceCapacity];
    cl_uint length = 0;
    cl_uint map[16];
    GenerateKernelSource(source, &length, type, base, illegal, variant, map);
    EXPECT_EQ(length, std::strlen(source));
    return source;
}

// Building the expected templates from the same helpers, with placeholder text as the vector name,
// pins their padding; their sizes of 786 and 691 characters are pinned as well.
TEST(KernelTemplates, AreTheTwoPaddedTexts) {
    std::string k1 = Head(1, "%type%vectorSize") +
                     Line(4, "b.s%copyElements = a.s%copyElements;", 56) +
                     Line(4, "%copyRest", 84) + Tail();
    std::string k2 = Head(2, "%type%vectorSize") +
                     Line(4, "b = (%type%vectorSize)(a.s%copyElements, a.s%copyRest);", 40) +
                     Tail();
    EXPECT_EQ(templateK1, k1);
    EXPECT_EQ(k1.size(), 786u);
    EXPECT_EQ(templateK2, k2);
    EXPECT_EQ(k2.size(), 691u);
    // Each copy line names one lane twice through %c and ends in a line end plus a tab, which is
    // why Variant1's copyLines carry that separator.
    EXPECT_STREQ(elementCopyLine, "b.s%c = a.s%c;\n\t");
}

// The copied part is lanes 0 to illegal-1, named by hex digits, and the rest is lanes illegal to
// base-1. For example, int8 with 5 lanes copies s01234, then s5 to s7 either as three copy lines
// (variant 1) or as the one swizzle s567 (variant 2).
TEST(GenerateKernelSource, WritesBothVariantsOfATest) {
    struct Case {
        const char* type;
        cl_uint base, illegal;
        int variant;
        std::string expected;
    } cases[] = {
        {"int", 8, 5, 1,
         Variant1("int8", "01234", "b.s5 = a.s5;\n\tb.s6 = a.s6;\n\tb.s7 = a.s7;\n\t")},
        {"int", 8, 5, 2, Variant2("int8", "01234", "567")},
        {"char", 8, 7, 1, Variant1("char8", "0123456", "b.s7 = a.s7;\n\t")},
        {"float", 16, 15, 1, Variant1("float16", "0123456789abcde", "b.sf = a.sf;\n\t")},
        {"float", 16, 15, 2, Variant2("float16", "0123456789abcde", "f")},
        {"ushort", 16, 9, 2, Variant2("ushort16", "012345678", "9abcdef")},
        {"uchar", 16, 14, 1,
         Variant1("uchar16", "0123456789abcd", "b.se = a.se;\n\tb.sf = a.sf;\n\t")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Generate(c.type, c.base, c.illegal, c.variant), c.expected)
            << c.type << c.base << " lanes " << c.illegal << " variant " << c.variant;
}

// Covers both variants of all 91 tests; shortest starts at the buffer capacity so that any
// generated length replaces it.
TEST(GenerateKernelSource, SourcesOfAllTestsSpan605To875Characters) {
    int count = CountTests();
    AllocateTestList(count);
    FillTestList(count);
    size_t shortest = kernelSourceCapacity, longest = 0;
    for (int i = 0; i < count; ++i)
        for (int variant = 1; variant <= 2; ++variant) {
            const TestItem& item = testItems[i];
            size_t length =
                Generate(item.typeName, item.baseSize, item.illegalSize, variant).size();
            shortest = std::min(shortest, length);
            longest = std::max(longest, length);
        }
    FreeTestList();
    EXPECT_EQ(shortest, 605u);
    EXPECT_EQ(longest, 875u);
}

// An unknown variant such as 3 leaves the source, the length and the map as they were. A known
// variant fills the map with the identity, one entry per base lane.
TEST(GenerateKernelSource, SetsTheIdentityMapAndIgnoresOtherVariants) {
    char source[kernelSourceCapacity] = "untouched";
    cl_uint length = 7;
    cl_uint map[16];
    std::fill(map, map + 16, 99u);
    GenerateKernelSource(source, &length, "int", 16, 5, 3, map);
    EXPECT_STREQ(source, "untouched");
    EXPECT_EQ(length, 7u);
    EXPECT_EQ(map[0], 99u);

    GenerateKernelSource(source, &length, "int", 16, 5, 1, map);
    for (cl_uint lane = 0; lane < 16; ++lane)
        EXPECT_EQ(map[lane], lane);
}

// Only whole placeholders are replaced: %typ and %ty stay as they are, an empty replacement
// deletes the placeholder, and the reported length always equals the output's strlen.
TEST(ReplaceAll, ReplacesEveryWholePlaceholder) {
    struct Case {
        const char *replacement, *placeholder, *input, *output;
    } cases[] = {
        {"int", "%type", "%type%type", "intint"},
        {"8", "%vectorSize", "a%vectorSize b %vectorSize", "a8 b 8"},
        {"X", "%type", "%typ %type %ty", "%typ X %ty"},
        {"", "%copyRest", "a%copyRestb", "ab"},
        {"long", "%t", "", ""},
        {"x", "%type", "no placeholder", "no placeholder"},
    };
    for (const Case& c : cases) {
        char output[64];
        // Starts at 99 so that a call which never sets the length shows up as a mismatch.
        cl_uint length = 99;
        ReplaceAll(c.replacement, c.placeholder, c.input, output, &length);
        EXPECT_STREQ(output, c.output) << c.input;
        EXPECT_EQ(length, std::strlen(c.output)) << c.input;
    }
}

// Lane numbers 0 to 15 map to 0-9 and then a-f, as in OpenCL swizzle names; 16 gives the byte
// 0xFF, which the test pins.
TEST(HexDigit, NamesLanesUpTo15) {
    EXPECT_EQ(HexDigit(0), '0');
    EXPECT_EQ(HexDigit(9), '9');
    EXPECT_EQ(HexDigit(10), 'a');
    EXPECT_EQ(HexDigit(15), 'f');
    EXPECT_EQ(static_cast<unsigned char>(HexDigit(16)), 0xFFu);
}

} // namespace
