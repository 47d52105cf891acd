// The host-side checks of Ferry's testcases and their mismatch reports.
#include "results.h"

#include "common.h"
#include "ferry.h"

#include <initializer_list>

namespace {

// Walks elements 0 to count - 1: at the first one that mismatches calls
// head(), and for every one that mismatches each(i). True when one did.
template <typename Mismatch, typename Head, typename Each>
bool ReportEachMismatch(int count, Mismatch mismatch, Head head, Each each) {
    bool failed = false;
    for (int i = 0; i < count; ++i) {
        if (!mismatch(i))
            continue;
        // head() runs only before the first mismatching element, so the fail line appears once
        // however many elements differ.
        if (!failed)
            head();
        failed = true;
        each(i);
    }
    // Every element is visited even after a failure, so each mismatch gets listed.
    return failed;
}

// The float vector testcases, which differ only in what they expect and in
// how they report.
enum class Expect { SourcePlusAddend, Fexpected, Addend };
// Which offset line head prints after the fail line. It prints a fixed value, 1.0 for Float and 5
// for Int, and does not read HostData's offsets.
enum class OffsetLine { None, Float, Int };
enum class Listing {
    EachPair,        // fsrc (at the source index) and fdst of each mismatch
    EachDestination, // fdst of each mismatch
    AllPairs,        // fsrc[i] and fdst[i] of elements 0 to 7 once anything fails
};

// One row of floatCases per testcase, indexed by testcase number. A row left as {} has count 0 and
// sends CheckResults to OtherFails.
struct FloatCase {
    int count; // elements compared; 0: not a float vector testcase
    const char* failLine;
    Expect expect;
    float addend;
    const int* sourceIndex; // the fsrc element fdst[i] comes from; null: i
    OffsetLine offsetLine;
    Listing listing;
};

// For testcases 14 and 15, .s76543210 reverses the lanes. fdst[0] must therefore be fsrc[7] + 1,
// which is 9 + 1 = 10.
const int reversed[8] = {7, 6, 5, 4, 3, 2, 1, 0};
// Testcases 16 and 17 both move lane 7 to 0, 4 to 1, 3 to 2, 2 to 3, 1 to 4 and 0 to 7, and keep 5
// and 6. So fdst[1] must be fsrc[4] + 1 = 7.
const int swizzled8[8] = {7, 4, 3, 2, 1, 5, 6, 0};
// Testcase 18 reads from a float16, so destination lanes 0 to 3 come from source lanes 11 to 8.
// For example, fdst[0] must be fsrc[11] + 1 = 6. Only fdst[0..7] are compared.
const int swizzled16[8] = {11, 10, 9, 8, 1, 5, 6, 0};

constexpr Expect add = Expect::SourcePlusAddend;
constexpr OffsetLine noOffset = OffsetLine::None;
constexpr OffsetLine floatOffset = OffsetLine::Float;
constexpr OffsetLine intOffset = OffsetLine::Int;
constexpr Listing pairs = Listing::EachPair;
constexpr Listing allPairs = Listing::AllPairs;

// clang-format off
const FloatCase floatCases[testcaseCount] = {
    {}, {}, {}, {},
    /* 4 */ {8, "test 4 fails.", add, 1.0f, nullptr, floatOffset, pairs},
    /* 5 */ {8, "test 5 fails.", add, 0.0f, nullptr, noOffset, pairs},
    /* 6 */ {8, "Test 6 fails.", Expect::Addend, 5.0f, nullptr, noOffset, Listing::EachDestination},
    {},
    /* 8 */ {8, "test 8 fails.", add, 5.0f, nullptr, intOffset, pairs},
    /* 9 */ {8, "test 9 fails.", add, 5.0f, nullptr, intOffset, pairs},
    /* 10 */ {16, "test 10 fails.", add, 5.0f, nullptr, intOffset, pairs},
    /* 11 */ {16, "test 11 fails.", Expect::Fexpected, 0.0f, nullptr, intOffset, pairs},
    /* 12 */ {8, "test 12 fails.", add, 5.0f, nullptr, intOffset, pairs},
    /* 13 */ {8, "test 13 fails.", add, 5.0f, nullptr, intOffset, pairs},
    /* 14 */ {8, "test 14 fails.", add, 1.0f, reversed, floatOffset, pairs},
    /* 15 */ {8, "test 15 fails.", add, 1.0f, reversed, floatOffset, pairs},
    /* 16 */ {8, "test 16 fails.", add, 1.0f, swizzled8, floatOffset, allPairs},
    /* 17 */ {8, "test 17 fails.", add, 1.0f, swizzled8, floatOffset, allPairs},
    /* 18 */ {8, "test 18 fails.", add, 1.0f, swizzled16, floatOffset, allPairs},
    {}, {}, {}, {}, {}, {}, {},
};
// clang-format on

void PrintFloatPair(std::FILE* out, const HostData& d, int source, int i) {
    // source and i differ for the swizzled testcases, so each line carries its own index.
    std::fprintf(out, "fsrc[%d]=%f\n", source, d.fsrc[source]);
    std::fprintf(out, "fdst[%d]=%f\n", i, d.fdst[i]);
}

bool FloatsFail(const FloatCase& c, const HostData& d, std::FILE* out) {
    auto source = [&](int i) { return c.sourceIndex ? c.sourceIndex[i] : i; };
    auto expected = [&](int i) {
        switch (c.expect) {
        case Expect::SourcePlusAddend:
            return d.fsrc[source(i)] + c.addend;
        case Expect::Fexpected:
            return d.fexpected[i];
        case Expect::Addend:
            break;
        }
        // Expect::Addend breaks out of the switch to here, so every fdst element is compared with
        // the addend alone: 5.0 for testcase 6.
        return c.addend;
    };
    auto head = [&] {
        std::fprintf(out, "%s\n", c.failLine);
        if (c.offsetLine == OffsetLine::Float)
            std::fprintf(out, "offset=%f\n", 1.0);
        else if (c.offsetLine == OffsetLine::Int)
            std::fprintf(out, "offset=%d\n", 5);
    };
    // AllPairs prints nothing per element here; its listing follows the loop.
    auto each = [&](int i) {
        if (c.listing == Listing::EachPair)
            PrintFloatPair(out, d, source(i), i);
        else if (c.listing == Listing::EachDestination)
            std::fprintf(out, "fdst[%d]=%f\n", i, d.fdst[i]);
    };
    bool failed = ReportEachMismatch(
        c.count, [&](int i) { return d.fdst[i] != expected(i); }, head, each);
    // This listing pairs fsrc[i] with fdst[i] by the same index, not through sourceIndex, and
    // never shows fsrc[8] to fsrc[15].
    if (failed && c.listing == Listing::AllPairs)
        for (int i = 0; i < 8; ++i)
            PrintFloatPair(out, d, i, i);
    return failed;
}

bool StructFails(int testcase, const HostData& d, std::FILE* out) {
    const MyStruct& src = d.structsrc;
    const MyStruct& dst = d.structdst;
    // Only the two fields are compared, so padding bytes after b never affect the verdict.
    // structdst starts as {0, '0'} so that an unwritten result fails.
    if (dst.a == src.a && dst.b == src.b)
        return false;
    std::fprintf(out, "Testcase %d fails.\n", testcase);
    std::fprintf(out, "src.a=%08x, src.b=%08x \n", static_cast<unsigned>(src.a),
                 static_cast<unsigned>(static_cast<unsigned char>(src.b)));
    std::fprintf(out, "dst.a=%08x, dst.b=%08x \n", static_cast<unsigned>(dst.a),
                 static_cast<unsigned>(static_cast<unsigned char>(dst.b)));
    return true;
}

bool ArraysFail(const HostData& d, std::FILE* out) {
    // Kernel 24 doubles each element in local memory and halves it back, so arrdst must equal
    // arrsrc, {4, 3, 2, 1}.
    bool failed = false;
    for (int i = 0; i < 4; ++i)
        failed = failed || d.arrdst[i] != d.arrsrc[i];
    if (!failed)
        return false;
    std::fprintf(out, "Testcase %d fails.\n", 24);
    for (int i = 0; i < 4; ++i) {
        std::fprintf(out, "arrsrc[%d]=%d\n", i, d.arrsrc[i]);
        std::fprintf(out, "arrdst[%d]=%d\n", i, d.arrdst[i]);
    }
    return true;
}

// Testcase 25: char8 lanes picked from char16 vectors. Each destination byte
// with the source byte it must hold.
bool PickedCharsFail(const HostData& d, std::FILE* out) {
    // Kernel 25 writes six char8 blocks, and block k covers dest bytes 8k to 8k+7. Block 3 sets
    // lane s2 from src.S3, so chardst[3*8+2] = chardst[26] must equal charsrc[3]. Blocks 4 and 5
    // each set two lanes from byte 17. The zeroed lanes are not checked.
    const int picks[8][2] = {{5, 0},   {12, 1},  {16, 2},  {26, 3},
                             {33, 17}, {35, 17}, {42, 17}, {43, 17}};
    bool failed = false;
    for (const auto& pick : picks)
        failed = failed || d.chardst[pick[0]] != d.charsrc[pick[1]];
    if (!failed)
        return false;
    std::fprintf(out, "Testcase %d fails.\n", 25);
    for (int i = 0; i < 4; ++i) {
        std::fprintf(out, "charsrc[%d]=%c\n", i, d.charsrc[i]);
        for (int index : {5, 12, 16, 26})
            std::fprintf(out, "chardst[%d]=%c\n", index, d.chardst[index]);
    }
    std::fprintf(out, "charsrc[17]=%c\n", d.charsrc[17]);
    for (int index : {35, 33, 42, 43})
        std::fprintf(out, "chardst[%d]=%c\n", index, d.chardst[index]);
    return true;
}

// The testcases outside the float vector table.
bool OtherFails(int testcase, const HostData& d, std::FILE* out) {
    switch (testcase) {
    case 0:
        // fsrc[0] is 2, so the kernel's sum with offset 1 must give 3.
        if (d.fdst[0] == d.fsrc[0] + 1.0f)
            return false;
        std::fprintf(out, "Testcase 0 fails.\nsrc=%f\ndst=%f\noffset=%f\n", d.fsrc[0], d.fdst[0],
                     1.0);
        return true;
    case 1:
        // usrc[0] is 2, so udst[0] must become 3.
        if (d.udst[0] == d.usrc[0] + 1u)
            return false;
        std::fprintf(out, "Testcase 1 fails.\nsrc=%08x\ndst=%08x\noffset=%08x\n", d.usrc[0],
                     d.udst[0], 1u);
        return true;
    case 2:
        if (d.udst[0] == 5u)
            return false;
        std::fprintf(out, "Testcase 2 fails.\ndst=%08x\n", d.udst[0]);
        return true;
    case 3:
        return ReportEachMismatch(
            2, [&](int i) { return d.cdst[i] != d.csrc[i]; },
            [&] { std::fputs("Testcase 3 fails.\n", out); },
            [&](int i) { std::fprintf(out, "csrc=%c\ncdst=%c\n", d.csrc[i], d.cdst[i]); });
    case 7:
        // Each of the first 16 bytes must be one more than its source byte. The sum is computed in
        // int, so a source byte of 127 can never match.
        return ReportEachMismatch(
            16, [&](int i) { return d.chardst[i] != d.charsrc[i] + 1; },
            [&] { std::fputs("test 7 fails.\n", out); },
            [&](int i) {
                std::fprintf(out, "charsrc[%d]=%c\nchardst[%d]=%c\n", i, d.charsrc[i], i,
                             d.chardst[i]);
            });
    case 19:
        // Kernel 19 converts the float 5.0f to a char, which must give 5.
        if (d.cdst[0] == 5)
            return false;
        // The byte widened as a signed value.
        std::fprintf(out, "Testcase 19 fails.\ndst=%08x\n",
                     static_cast<unsigned>(static_cast<int>(d.cdst[0])));
        return true;
    case 20:
    case 21:
        return StructFails(testcase, d, out);
    case 24:
        return ArraysFail(d, out);
    case 25:
        return PickedCharsFail(d, out);
    }
    // Reached only by testcase numbers outside 0 to 25 that have no table row, since table
    // testcases and 22 and 23 never get here.
    return false;
}

} // namespace

int CheckResults(int testcase, const HostData& data, std::FILE* out) {
    // Testcases 22 and 23 only show whether their kernels build and run.
    if (testcase == 22 || testcase == 23)
        return testcasePassed;
    // testcase must lie in 0 to 25. A nonzero count selects the float table and its row; otherwise
    // the switch in OtherFails takes over.
    const FloatCase& floatCase = floatCases[testcase];
    const bool failed =
        floatCase.count ? FloatsFail(floatCase, data, out) : OtherFails(testcase, data, out);
    if (failed)
        return testcaseMismatch;
    if (verbose)
        std::fprintf(out, "Testcase %d passes.\n", testcase);
    return testcasePassed;
}
