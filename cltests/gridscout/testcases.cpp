// GridScout's testcases, its command line and its output forms.
#include "testcases.h"
#include "testcase_number.h"

#include <cstdio>

namespace {

// clang-format off
const char sourceGlobalLocalGroup[] =
    "__kernel void gridscout(     __global int *pdst     ) {     pdst[0] = get_global_id(0);     "
    "pdst[1] = get_global_id(1);     pdst[2] = get_local_id(0);     pdst[3] = get_local_id(1);     "
    "pdst[4] = get_group_id(0);     pdst[5] = get_group_id(1); }";
// Each work-item stores its group ids packed as (y << 16) | x at index 3 * (global y & 15) +
// (global x & 15). With testcase 1's offset (16, 32) and 3x2 global size, global x runs 16 to 18
// and global y 32 to 33, so indices 0 to 5 are written.
const char sourceGroupsByPosition[] =
    "__kernel void gridscout(     __global int *pdst     ) {     int i0 = get_global_id(0);     "
    "int j0 = get_global_id(1);     int i1 = get_local_id(0);     int j1 = get_local_id(1);     "
    "int i = get_group_id(0);     int j = get_group_id(1);     int v = j << 16 | i;     "
    "int k = (j0 & 0xf);     k = k + k + k + (i0 & 0xf);     pdst[k] = v; }";
// Each work-item writes its global x at that index; 8 work-items fill all 8 results. Testcases 2
// and 3 differ only in local size, 1 against 2.
const char sourceGlobalX[] =
    "__kernel void gridscout(     __global int *pdst     ) {     int i = get_global_id(0);     "
    "pdst[i] = get_global_id(0); }";
// Index 2 * (2y + x) gives each work-item of a 2x2 grid its own pair: (1, 1) writes results 6 and
// 7.
const char sourceGlobalXY[] =
    "__kernel void gridscout(     __global int *pdst     ) {     "
    "int i = 2 * (2*get_global_id(1) + get_global_id(0));     pdst[i] = get_global_id(0);     "
    "pdst[i+1] = get_global_id(1); }";
// clang-format on

unsigned Hex(cl_int value) {
    // %08x needs an unsigned value; -1 prints as ffffffff.
    return static_cast<unsigned>(value);
}

} // namespace

const char* const testcaseSources[testcaseCount] = {
    sourceGlobalLocalGroup, sourceGroupsByPosition, sourceGlobalX,
    sourceGlobalX,          sourceGlobalXY,         sourceGlobalXY,
};

// Each row is {dimensions, offset, global size, local size}; testcase 1 runs 3x2 work-items from
// offset (16, 32) in 1x1 groups.
const WorkSizes testcaseWorkSizes[testcaseCount] = {
    {2, {16, 32}, {1, 1}, {1, 1}}, {2, {16, 32}, {3, 2}, {1, 1}}, {1, {0, 0}, {8, 0}, {1, 0}},
    {1, {0, 0}, {8, 0}, {2, 0}},   {2, {0, 0}, {2, 2}, {1, 1}},   {2, {0, 0}, {2, 2}, {2, 2}},
};

int ChooseTestcase(int argc, const char* const* argv, int* testcase) {
    if (argc != 2) {
        *testcase = 3;
        return 1;
    }
    *testcase = ReadTestcaseNumber(argv[1]);
    return *testcase >= 0 && *testcase < testcaseCount;
}

void PrintResults(int testcase, const cl_int* r) {
    switch (testcase) {
    case 0:
        std::printf("global_id=%08x %08x\n", Hex(r[0]), Hex(r[1]));
        std::printf("local_id =%08x %08x\n", Hex(r[2]), Hex(r[3]));
        std::printf("group_id =%08x %08x\n", Hex(r[4]), Hex(r[5]));
        break;
    case 1:
        // Rows of three match the three-wide index layout of sourceGroupsByPosition.
        for (int row = 0; row < 2; ++row)
            std::printf("dst=%08x %08x %08x\n", Hex(r[3 * row]), Hex(r[3 * row + 1]),
                        Hex(r[3 * row + 2]));
        break;
    case 2:
    case 3:
        for (int i = 0; i < resultCount; ++i)
            std::printf("[%d] %08x \n", i, Hex(r[i]));
        break;
    case 4:
    case 5:
        // pair is 2y + x, so pair % 2 is x and pair / 2 is y, matching where sourceGlobalXY put
        // that work-item's ids.
        for (int pair = 0; pair < 4; ++pair)
            std::printf("[%d,%d] %08x %08x\n", pair % 2, pair / 2, Hex(r[2 * pair]),
                        Hex(r[2 * pair + 1]));
        break;
    }
}
