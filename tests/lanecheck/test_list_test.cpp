// lanecheck's test list: its count, order, titles and vector byte sizes.
#include "run_test.h"
#include "test_list.h"

#include <gtest/gtest.h>

namespace {

// Three illegal sizes below base 8 and ten below base 16 give 13 tests per type, and with 7 types
// that makes 91.
TEST(TestList, HoldsThe91TestsInRunOrder) {
    ASSERT_EQ(CountTests(), 91);
    EXPECT_EQ(sizesBelowBase[0], 3);
    EXPECT_EQ(sizesBelowBase[1], 10);
    EXPECT_EQ(testsPerType, 13);
    AllocateTestList(91);
    FillTestList(91);
    struct Case {
        int index;
        const char* title;
    } cases[] = {
        {0, "Base Vector:int8, Illegal Vector Size:5"},
        {2, "Base Vector:int8, Illegal Vector Size:7"},
        {3, "Base Vector:int16, Illegal Vector Size:5"},
        {6, "Base Vector:int16, Illegal Vector Size:9"},
        {12, "Base Vector:int16, Illegal Vector Size:15"},
        {13, "Base Vector:uint8, Illegal Vector Size:5"},
        {90, "Base Vector:float16, Illegal Vector Size:15"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(testTitles[c.index], c.title);

    // Bytes per lane in type order: int, uint, short, ushort, char, uchar, float. byteSize is this
    // times the base lanes, so short16 is 32 bytes.
    const cl_ulong laneBytes[typeCount] = {4, 4, 2, 2, 1, 1, 4};
    for (int i = 0; i < 91; ++i) {
        const TestItem& item = testItems[i];
        EXPECT_EQ(testTypeIndex[i], i / 13) << i;
        // Within each type's 13 entries, the first three use base 8 and the other ten use base 16.
        EXPECT_EQ(testBaseIndex[i], i % 13 < 3 ? 0 : 1) << i;
        EXPECT_STREQ(item.typeName, typeNames[i / 13]) << i;
        EXPECT_EQ(item.byteSize, item.baseSize * laneBytes[i / 13]) << i;
        EXPECT_LT(item.illegalSize, item.baseSize) << i;
        EXPECT_EQ(testFunctions[i], RunTest) << i;
    }
    FreeTestList();
}

} // namespace
