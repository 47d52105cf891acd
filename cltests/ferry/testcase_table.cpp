// The buffers, arguments and fatal-report lines of Ferry's 26 testcases.
#include "testcase_table.h"

namespace {

// Pairs an offset and a size into a HostBlock in the order its fields are declared, so HOST below
// can build one straight from offsetof.
constexpr HostBlock Block(std::size_t offset, std::size_t size) {
    return {offset, size};
}
// The offset comes from the named HostData member and the size is taken as given, so HOST(fsrc, 4)
// and HOST(fsrc, 64) both start at fsrc and differ only in how many bytes they cover.
#define HOST(member, size) Block(offsetof(HostData, member), size)

constexpr HostBlock none = {0, 0};
// src and dst refer to the testcase's source and destination buffers, so they need no host bytes
// of their own.
constexpr ArgSpec src = {ArgKind::Source, none};
constexpr ArgSpec dst = {ArgKind::Destination, none};
// A Value argument passes the bytes of its HostData block directly as the kernel argument.
constexpr ArgSpec Value(HostBlock block) {
    return {ArgKind::Value, block};
}

// In the table, foffset follows fsrc/fdst (testcases 0, 4 and 14 to 18), uoffset follows usrc/udst
// (1), coffset follows charsrc/chardst (7), and structsrc comes before structdst (21).
const ArgSpec foffset = Value(HOST(foffset, 4));
const ArgSpec uoffset = Value(HOST(uoffset, 4));
const ArgSpec coffset = Value(HOST(coffset, 1));
const ArgSpec structsrc = Value(HOST(structsrc, 8));
// Local memory takes a size and no value.
const ArgSpec local16 = {ArgKind::Local, Block(0, 16)};

} // namespace

// clang-format off
const TestcaseSpec testcaseSpecs[testcaseCount] = {
    /* 0 */ {HOST(fsrc, 4), 497, HOST(fdst, 4), 504, 3, {dst, src, foffset}, 1009},
    /* 1 */ {HOST(usrc, 4), 513, HOST(udst, 4), 520, 3, {dst, src, uoffset}, 1023},
    /* 2 */ {none, 0, HOST(udst, 4), 529, 1, {dst}, 1023},
    /* 3 */ {HOST(csrc, 2), 538, HOST(cdst, 2), 545, 2, {dst, src}, 1036},
    /* 4 */ {HOST(fsrc, 64), 554, HOST(fdst, 64), 561, 3, {dst, src, foffset}, 1049},
    /* 5 */ {HOST(fsrc, 64), 570, HOST(fdst, 64), 577, 2, {dst, src}, 1062},
    /* 6 */ {none, 0, HOST(fdst, 64), 586, 1, {dst}, 1075},
    /* 7 */ {HOST(charsrc, 48), 595, HOST(chardst, 48), 602, 3, {dst, src, coffset}, 1088},
    /* 8 */ {HOST(fsrc, 64), 611, HOST(fdst, 64), 618, 2, {dst, src}, 1101},
    /* 9 */ {HOST(fsrc, 64), 627, HOST(fdst, 64), 634, 2, {dst, src}, 1114},
    /* 10 */ {HOST(fsrc, 64), 643, HOST(fdst, 64), 650, 2, {dst, src}, 1127},
    /* 11 */ {HOST(fsrc, 64), 659, HOST(fdst, 64), 666, 2, {dst, src}, 1140},
    /* 12 */ {HOST(fsrc, 64), 675, HOST(fdst, 64), 682, 2, {dst, src}, 1153},
    /* 13 */ {HOST(fsrc, 64), 691, HOST(fdst, 64), 698, 2, {dst, src}, 1166},
    /* 14 */ {HOST(fsrc, 64), 707, HOST(fdst, 64), 714, 3, {dst, src, foffset}, 1179},
    /* 15 */ {HOST(fsrc, 64), 723, HOST(fdst, 64), 730, 3, {dst, src, foffset}, 1192},
    /* 16 */ {HOST(fsrc, 64), 739, HOST(fdst, 64), 746, 3, {dst, src, foffset}, 1205},
    /* 17 */ {HOST(fsrc, 64), 755, HOST(fdst, 64), 762, 3, {dst, src, foffset}, 1218},
    /* 18 */ {HOST(fsrc, 64), 771, HOST(fdst, 64), 778, 3, {dst, src, foffset}, 1231},
    /* 19 */ {none, 0, HOST(cdst, 2), 787, 1, {dst}, 1244},
    /* 20 */ {none, 0, HOST(structdst, 8), 797, 1, {dst}, 1258},
    /* 21 */ {none, 0, HOST(structdst, 8), 797, 2, {structsrc, dst}, 1258},
    /* 22 */ {none, 0, HOST(arrdst, 16), 807, 2, {local16, dst}, 1273},
    /* 23 */ {none, 0, HOST(arrdst, 16), 807, 2, {local16, dst}, 1273},
    /* 24 */ {HOST(arrsrc, 16), 817, HOST(arrdst, 16), 824, 2, {src, dst}, 1273},
    /* 25 */ {HOST(charsrc, 48), 833, HOST(chardst, 48), 840, 2, {src, dst}, 1286},
};
// clang-format on
