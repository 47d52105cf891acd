// Kernel texts produced from the template: lengths of every member against
// the published table, and byte-exact lines of the notable members.
#include "add_family.h"
#include "copy_family.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using unionsuite::Shape;

// Listed in the driver's shape order, so index s here matches index s of the guard names in
// GuardsPerShape.
const Shape allShapes[] = {Shape::arrays,  Shape::scalar,  Shape::vector16, Shape::vector2,
                           Shape::vector3, Shape::vector4, Shape::vector8};

// Lines without their line feeds; the text must end with one.
std::vector<std::string> linesOf(const std::string& text) {
    // Splits at each line feed. For "a\nb\n" the result is {"a", "b"} and start ends at 4, the
    // text's size.
    std::vector<std::string> lines;
    std::string::size_type start = 0, end;
    while ((end = text.find('\n', start)) != std::string::npos) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Any text after the last line feed is dropped from the result, so this check is the only sign
    // of it.
    EXPECT_EQ(start, text.size()) << "text does not end with a line feed";
    return lines;
}

// Unlike the floor test's helper, no line feed is appended, since linesOf has already stripped
// them. Each template line is its content followed by trailing blanks.
std::string padded(const std::string& content, int blanks) {
    return content + std::string(blanks, ' ');
}

// Length of variant 1 for each shape, and of the scalar variant 2.
struct LengthRow {
    Shape shape;
    // Character count of the whole text of variant 1, line feeds included.
    std::size_t variant1;
};

// Every other variant adds three characters per character its type word
// has beyond "int" (uint +3, short +6, ushort +9, char +3, uchar +6).
const std::size_t variantGrowth[] = {0, 3, 6, 9, 3, 6};

// rows must hold all seven shapes. Scalar variant 2 is taken separately because it declares extra
// union members rather than just a longer type word. For add vector4 variant 3 (short), the
// expected length is 4735 + 6 = 4741.
template <class Family> void expectLengths(const LengthRow (&rows)[7], std::size_t scalarVariant2) {
    for (const LengthRow& row : rows)
        for (int variant = 1; variant <= 6; ++variant) {
            const std::size_t expected = row.shape == Shape::scalar && variant == 2
                                             ? scalarVariant2
                                             : row.variant1 + variantGrowth[variant - 1];
            EXPECT_EQ(unionsuite::familyKernelSource<Family>(row.shape, variant).size(), expected)
                << unionsuite::shapeInfo(row.shape).word << " variant " << variant;
        }
}

TEST(KernelSource, AddLengthsOfEveryMember) {
    const LengthRow rows[] = {{Shape::arrays, 4728},   {Shape::scalar, 4713},
                              {Shape::vector16, 4742}, {Shape::vector2, 4735},
                              {Shape::vector3, 4735},  {Shape::vector4, 4735},
                              {Shape::vector8, 4735}};
    // Scalar variant 2 is 5238, against 4713 + 3 = 4716 if only its type word grew.
    expectLengths<unionsuite::AddFamily>(rows, 5238);
}

TEST(KernelSource, CopyLengthsOfEveryMember) {
    const LengthRow rows[] = {{Shape::arrays, 4698},   {Shape::scalar, 4639},
                              {Shape::vector16, 4699}, {Shape::vector2, 4692},
                              {Shape::vector3, 4692},  {Shape::vector4, 4692},
                              {Shape::vector8, 4692}};
    // Copy texts are shorter than add's because the kernel takes no second input. Scalar still
    // differs from the vector shapes by its own line layout.
    expectLengths<unionsuite::CopyFamily>(rows, 5164);
}

TEST(KernelSource, AddArraysIntIsTheTemplateLineByLine) {
    // Thirty-six lines: the 25-line type header, then the kernel line, which alone carries no
    // trailing blanks, then the ten body lines.
    const std::vector<std::string> expected = {
        padded("#ifndef _TYPES_H_", 113),
        padded("#define _TYPES_H_", 115),
        padded("", 131),
        padded("#ifdef __OPENCL_VERSION__", 107),
        padded("#define ALIGNED_STRUCT(structureType, alignBytes) structureType __attribute__ "
               "((aligned(alignBytes)))",
               31),
        padded("#else // __OPENCL_VERSION__", 103),
        padded("#define ALIGNED_STRUCT(structureType, alignBytes) __declspec(align(alignBytes)) "
               "structureType",
               39),
        padded("#endif // __OPENCL_VERSION__", 103),
        padded("", 131),
        padded("ALIGNED_STRUCT(union, 32) InputA {", 99),
        padded("    int a[4];", 119),
        padded("    float h[4];", 115),
        padded("};", 128),
        padded("", 130),
        padded("ALIGNED_STRUCT(union, 32) InputB {", 96),
        padded("    int k[4];", 117),
        padded("    float b[4];", 115),
        padded("};", 128),
        padded("", 130),
        padded("ALIGNED_STRUCT(union, 32) Result {", 96),
        padded("    int z[4];", 117),
        padded("    float r[4];", 115),
        padded("};", 128),
        padded("", 130),
        padded("#endif // _TYPES_H_", 111),
        "__kernel void sum(__global const union InputA* a, __global const union InputB* b, "
        "__global union Result* c, int iNumElements)",
        padded("{", 129),
        padded("    // get index into global data array", 91),
        padded("    int tid = get_global_id(0);", 99),
        padded("", 130),
        padded("    // bound check (equivalent to the limit on a 'for' loop for standard/serial C "
               "code",
               44),
        padded("", 130),
        padded("    for (int i = 0; i < sizeof(c[tid].r) / sizeof(c[tid].r[0]); ++i) {", 60),
        padded("        c[tid].r[i] = a[tid].a[i] + b[tid].b[i];", 83),
        padded("    }", 125),
        padded("}", 129),
    };
    const std::string text =
        unionsuite::familyKernelSource<unionsuite::AddFamily>(Shape::arrays, 1);
    EXPECT_EQ(linesOf(text), expected);
    // The length check also counts the 36 line feeds that linesOf strips.
    EXPECT_EQ(text.size(), 4728u);
}

// Variant 3 writes short4 in the integer members a, k and z, while the float members stay float4.
// The kernel line's iNumElements and the int tid keep "int".
TEST(KernelSource, TypeWordStandsOnlyInTheIntegerMembers) {
    const std::vector<std::string> lines =
        linesOf(unionsuite::familyKernelSource<unionsuite::AddFamily>(Shape::vector4, 3));
    EXPECT_EQ(lines.at(10), padded("    short4 a;", 119));
    EXPECT_EQ(lines.at(11), padded("    float4 h;", 115));
    EXPECT_EQ(lines.at(15), padded("    short4 k;", 117));
    EXPECT_EQ(lines.at(20), padded("    short4 z;", 117));
    EXPECT_NE(lines.at(25).find("int iNumElements)"), std::string::npos);
    EXPECT_EQ(lines.at(28), padded("    int tid = get_global_id(0);", 99));
    // Only input a is converted; b is already float4.
    EXPECT_EQ(lines.at(33), padded("        c[tid].r = convert_float4(a[tid].a) + b[tid].b;", 92));
}

// Each union gains an int and a short member, giving 42 lines instead of 36.
TEST(KernelSource, ScalarVariant2DeclaresTheWiderUnions) {
    const std::string text =
        unionsuite::familyKernelSource<unionsuite::AddFamily>(Shape::scalar, 2);
    const std::vector<std::string> lines = linesOf(text);
    ASSERT_EQ(lines.size(), 42u);
    // The opening guard is _TYPES4_H_ while its #endif comment on line index 30 still names
    // _TYPES_H_.
    EXPECT_EQ(lines[0], padded("#ifndef _TYPES4_H_", 113));
    const std::vector<std::string> inputA(lines.begin() + 9, lines.begin() + 16);
    EXPECT_EQ(inputA,
              (std::vector<std::string>{padded("ALIGNED_STRUCT(union, 32) InputA {", 99),
                                        padded("    uint a;", 119), padded("    float h;", 115),
                                        padded("     int z;", 74), padded("     short q;", 74),
                                        padded("};", 128), padded("", 130)}));
    EXPECT_EQ(lines[19], padded("     int w;", 74));
    EXPECT_EQ(lines[20], padded("     short p;", 74));
    EXPECT_EQ(lines[26], padded("     int x;", 74));
    EXPECT_EQ(lines[27], padded("     short l;", 74));
    EXPECT_EQ(lines[30], padded("#endif // _TYPES_H_", 111));
    // Plain addition, as variant 2's a is uint with no convert_float call shown.
    EXPECT_EQ(lines[39], padded("        c[tid].r = a[tid].a + b[tid].b;", 92));
    EXPECT_EQ(text.size(), 5238u);
}

// In copy scalar variant 1, line indices 2 and 8 hold "#" where other texts have a blank line. The
// blank after the first parameter's comma stays, as for the floor arrays and scalar texts.
TEST(KernelSource, CopyScalarMarksLines3And9AndKeepsTheBlankAfterTheFirstParameter) {
    const std::vector<std::string> lines =
        linesOf(unionsuite::familyKernelSource<unionsuite::CopyFamily>(Shape::scalar, 1));
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_EQ(lines[2], padded("#", 131));
    EXPECT_EQ(lines[8], padded("#", 123));
    EXPECT_EQ(lines[25],
              "__kernel void copy(__global const union InputA* a, __global union Result* "
              "c, int iNumElements)");
    // This blank line is padded to 99 rather than the 130 its neighbours use.
    EXPECT_EQ(lines[32], padded("", 99));
    EXPECT_EQ(lines[33], padded("        c[tid].r = convert_float(a[tid].a);", 83));
    EXPECT_EQ(lines[34], padded("", 130));
}

// Here line index 2 is an ordinary blank line, so the "#" marks are scalar's only, among the
// members shown.
TEST(KernelSource, CopyVectorKernelLineHasNoBlankAfterTheFirstParameter) {
    const std::vector<std::string> lines =
        linesOf(unionsuite::familyKernelSource<unionsuite::CopyFamily>(Shape::vector16, 1));
    EXPECT_EQ(lines.at(2), padded("", 131));
    EXPECT_EQ(lines.at(10), padded("    int16 a;", 119));
    EXPECT_EQ(lines.at(11), padded("    float16 h;", 115));
    // Vector shapes join the first two parameters with no blank after the comma.
    EXPECT_EQ(lines.at(25), "__kernel void copy(__global const union InputA* a,__global union "
                            "Result* c, int iNumElements)");
    EXPECT_EQ(lines.at(33), padded("        c[tid].r = convert_float16(a[tid].a);", 92));
}

// Variant 6's type word is uchar, so the arrays member declares uchar a[4] and converts lane by
// lane inside the loop.
TEST(KernelSource, CopyArraysConvertsLaneByLane) {
    const std::vector<std::string> lines =
        linesOf(unionsuite::familyKernelSource<unionsuite::CopyFamily>(Shape::arrays, 6));
    EXPECT_EQ(lines.at(10), padded("    uchar a[4];", 119));
    EXPECT_EQ(lines.at(32),
              padded("    for (int i = 0; i < sizeof(c[tid].r) / sizeof(c[tid].r[0]); ++i) {", 60));
    EXPECT_EQ(lines.at(33), padded("        c[tid].r[i] = convert_float(a[tid].a[i]);", 83));
    EXPECT_EQ(lines.at(34), padded("    }", 125));
}

// The guards are listed in allShapes order, so their numbers do not follow the shapes' positions;
// vector16 gets _TYPES8_H_. Only variant 1 is checked; scalar variant 2's own guard is covered by
// ScalarVariant2DeclaresTheWiderUnions.
TEST(KernelSource, GuardsPerShape) {
    const char* guards[] = {"_TYPES_H_",  "_TYPES2_H_", "_TYPES8_H_", "_TYPES3_H_",
                            "_TYPES5_H_", "_TYPES6_H_", "_TYPES7_H_"};
    for (int s = 0; s < 7; ++s) {
        const std::vector<std::string> lines =
            linesOf(unionsuite::familyKernelSource<unionsuite::AddFamily>(allShapes[s], 1));
        EXPECT_EQ(lines.at(1), padded(std::string("#define ") + guards[s], 115)) << guards[s];
    }
}

} // namespace
