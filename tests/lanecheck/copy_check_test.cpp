// lanecheck's input vectors for each test kind and the byte-wise check of a
// kernel's copy.
#include "copy_check.h"
#include "scripted_draws.h"
#include "test_list.h"

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The largest value the scripted source hands out; the scalar generators map it to the top of
// their range, and RandomUnit turns it into exactly 1.
constexpr int maxDraw = 2147483647;
// A draw of one half: with the range taken as 2^31, a draw of 2^30 gives 0.5.
constexpr int half = 1 << 30;

// A test list of one entry per vector kind, in generator order.
class VectorKinds : public ScriptedDraws {
  protected:
    // Builds one entry per type and base. Entry k gets type index k/2, base index k%2 and an
    // illegal size of 5, so kind 0 is int8, 1 is int16, 8 is char8 and 13 is float16.
    void SetUp() override {
        ScriptedDraws::SetUp();
        AllocateTestList(typeCount * baseCount);
        for (int kind = 0; kind < typeCount * baseCount; ++kind)
            FillTestItem(kind, kind / 2, kind % 2, 5);
    }
    // Frees the list and puts currentTest back to 0 before the base TearDown restores the draw
    // function and checks that every scripted draw was taken.
    void TearDown() override {
        FreeTestList();
        currentTest = 0;
        ScriptedDraws::TearDown();
    }

    // MakeInput builds the vector for the global currentTest, so that is set first. Stdout is
    // captured because some kinds print while generating. The new[] result is copied out for its
    // item's byteSize bytes and then deleted here.
    static std::vector<unsigned char> Input(int kind, std::string* printed) {
        currentTest = kind;
        testing::internal::CaptureStdout();
        unsigned char* vector = MakeInput();
        *printed = testing::internal::GetCapturedStdout();
        std::vector<unsigned char> bytes(vector, vector + testItems[kind].byteSize);
        delete[] vector;
        return bytes;
    }

    // Uses the same global selection as Input. CompareValues returns 1 when every compared lane
    // matches and 0 otherwise. Its output is always captured so it never reaches the test log, and
    // it is handed back only when printed is given.
    static int Compare(int kind, const void* input, const void* output,
                       const cl_uint* map = identity, std::string* printed = nullptr) {
        currentTest = kind;
        testing::internal::CaptureStdout();
        int same = CompareValues(static_cast<const unsigned char*>(input),
                                 static_cast<const unsigned char*>(output), map);
        std::string out = testing::internal::GetCapturedStdout();
        if (printed != nullptr)
            *printed = out;
        return same;
    }

    // Sixteen entries cover the widest base vector, so it serves as the default map for every
    // kind.
    static const cl_uint identity[16];
};

const cl_uint VectorKinds::identity[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// Lays the given lanes at the front of a zeroed buffer of count lanes, matching generators whose
// other lanes come out 0; lanes must not outnumber count. For example, Bytes<cl_int>({1,2},8) is
// 32 bytes with 24 trailing zeros.
template <typename T> std::vector<unsigned char> Bytes(std::initializer_list<T> lanes, int count) {
    std::vector<unsigned char> bytes(count * sizeof(T), 0);
    std::memcpy(bytes.data(), lanes.begin(), lanes.size() * sizeof(T));
    return bytes;
}

TEST_F(VectorKinds, EachKindFillsItsLanesFromItsGenerator) {
    // Lane 0 draws the top of the range, lane 1 a low or negative value, the
    // other lanes draw 0.
    const std::vector<int> signedScript = {maxDraw, 0, maxDraw, maxDraw};
    const std::vector<int> unsignedScript = {maxDraw, half};
    // Signed kinds take two draws a lane and unsigned kinds one, so the script depends on
    // signedness. The expected lanes follow the scalar generators: signed char's negative lane 1
    // becomes 0, and short's becomes -32767.
    struct Case {
        bool isSigned;
        std::vector<unsigned char> expected8, expected16;
    } cases[typeCount] = {
        {true, Bytes<cl_int>({INT32_MAX, INT32_MIN}, 8), Bytes<cl_int>({INT32_MAX, INT32_MIN}, 16)},
        {false, Bytes<cl_uint>({UINT32_MAX, 0x80000000u}, 8),
         Bytes<cl_uint>({UINT32_MAX, 0x80000000u}, 16)},
        {true, Bytes<cl_short>({32767, -32767}, 8), Bytes<cl_short>({32767, -32767}, 16)},
        {false, Bytes<cl_ushort>({65535, 32767}, 8), Bytes<cl_ushort>({65535, 32767}, 16)},
        {true, Bytes<cl_uchar>({255, 0}, 8), Bytes<cl_uchar>({255, 0}, 16)},
        {false, Bytes<cl_uchar>({255, 127}, 8), Bytes<cl_uchar>({255, 127}, 16)},
        {true, Bytes<float>({FLT_MAX, -FLT_MAX}, 8), Bytes<float>({FLT_MAX, -FLT_MAX}, 16)},
    };
    for (int kind = 0; kind < typeCount * baseCount; ++kind) {
        const Case& c = cases[kind / 2];
        for (int draw : c.isSigned ? signedScript : unsignedScript)
            Script({draw});
        int lanes = kind % 2 == 0 ? 8 : 16;
        // After the two scripted lanes, the rest draw 0. For example, int8 needs (8-2)*2 = 12 zero
        // draws and uchar16 needs (16-2)*1 = 14.
        int zeroDraws = (lanes - 2) * (c.isSigned ? 2 : 1);
        for (int i = 0; i < zeroDraws; ++i)
            Script({0});
        Script({12345}); // must be left for the next kind
        std::string printed;
        EXPECT_EQ(Input(kind, &printed), kind % 2 == 0 ? c.expected8 : c.expected16)
            << testTitles[kind];
        // One draw left proves the generator took exactly the draws counted above, no more and no
        // fewer. The randomDraw call below then takes it, so the next kind starts from an empty
        // script.
        EXPECT_EQ(Left(), 1u) << testTitles[kind];
        EXPECT_EQ(printed, kind == 4 ? "\n" : "") << testTitles[kind]; // short8 prints a line
        randomDraw();
    }
}

// The bytes count down from 0xff, so the float lanes hold bit patterns that would fail a value
// compare; equality here shows the check works on bytes.
TEST_F(VectorKinds, AnExactCopyComparesEqualWhateverTheBits) {
    unsigned char input[64];
    for (int i = 0; i < 64; ++i)
        input[i] = static_cast<unsigned char>(0xff - i); // NaN patterns in float lanes
    unsigned char output[64];
    std::memcpy(output, input, sizeof output);
    std::string printed;
    EXPECT_EQ(Compare(13, input, output, identity, &printed), 1); // float16
    // The float16 path prints this exact line even when the copy matches, and the test pins its
    // text.
    EXPECT_EQ(printed, "FATAL ERROR , sizeof(size_t) is not equal to sizeof(int)");
    EXPECT_EQ(Compare(8, input, output), 1); // char8
}

// The first and last byte of each kind's byteSize are set in turn, so a mismatch at either end
// shows the compare spans the whole vector. The 64-byte buffers fit the largest kinds, 16 lanes of
// 4 bytes.
TEST_F(VectorKinds, OneDifferentByteInAnyLaneIsAMismatch) {
    unsigned char input[64] = {};
    for (int kind = 0; kind < typeCount * baseCount; ++kind) {
        size_t bytes = testItems[kind].byteSize;
        for (size_t at : {size_t{0}, bytes - 1}) {
            unsigned char output[64] = {};
            output[at] = 1;
            EXPECT_EQ(Compare(kind, input, output), 0) << testTitles[kind] << " byte " << at;
        }
    }
}

// The same two buffers compare equal as int8 and unequal as int16, so the compared length comes
// from the kind, not from the buffer.
TEST_F(VectorKinds, OnlyTheLanesOfTheBaseVectorAreCompared) {
    unsigned char input[64] = {};
    unsigned char output[64] = {};
    output[32] = 1; // past int8's 32 bytes
    EXPECT_EQ(Compare(0, input, output), 1);
    EXPECT_EQ(Compare(1, input, output), 0); // int16
}

// Lanes are paired through the map. With lanes 0 and 1 swapped, output lane 0 holds 11, which is
// input[map[0]] = input[1]. So the swap map matches and the identity map does not.
TEST_F(VectorKinds, LanesAreComparedThroughTheElementMap) {
    const cl_int input[8] = {10, 11, 12, 13, 14, 15, 16, 17};
    const cl_int swapped[8] = {11, 10, 12, 13, 14, 15, 16, 17};
    const cl_uint map[8] = {1, 0, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(Compare(0, input, swapped, map), 1);
    EXPECT_EQ(Compare(0, input, swapped), 0);
}

} // namespace
