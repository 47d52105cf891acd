// The two kernel templates of lanecheck and the generation of a test's kernel
// source from them.
#include "kernel_source.h"

#include <cstdio>
#include <cstring>

// Every template line is padded with spaces after its text; the padding is
// part of the kernels that the compiler sees.
// clang-format off
const char templateK1[] =
    "__kernel void illegal_vector_size_k1_%type%vectorSize(__global const %type%vectorSize *input,    \n"
    "                                            __global %type%vectorSize *result) {                \n"
    "    %type%vectorSize a = input[0];                                                                \n"
    "    %type%vectorSize b;                                                                            \n"
    "    b.s%copyElements = a.s%copyElements;                                                        \n"
    "    %copyRest                                                                                    \n"
    "    result[0] = b;                                                                                \n"
    "}                                                                                                \n";

// Unlike K1, this template has no separate %copyRest line: the remaining lanes become the second
// swizzle of the vector constructor.
const char templateK2[] =
    "__kernel void illegal_vector_size_k2_%type%vectorSize(__global const %type%vectorSize *input,    \n"
    "                                            __global %type%vectorSize *result) {                \n"
    "    %type%vectorSize a = input[0];                                                                \n"
    "    %type%vectorSize b;                                                                            \n"
    "    b = (%type%vectorSize)(a.s%copyElements, a.s%copyRest);                                        \n"
    "    result[0] = b;                                                                                \n"
    "}                                                                                                \n";
// clang-format on

const char elementCopyLine[] = "b.s%c = a.s%c;\n\t";

namespace {

// Character i is the swizzle digit of lane i, for lanes 0 to 15.
const char laneDigits[] = "0123456789abcdef";
constexpr int maxLanes = 16;
// Enough for variant 1's lane copy lines: each expands to 14 characters, at most 224 for 16 lanes.
constexpr int restCapacity = 400;

} // namespace

char HexDigit(cl_uint lane) {
    // Lanes 16 and above get the byte 0xFF instead of a digit.
    return lane < maxLanes ? laneDigits[lane] : static_cast<char>(0xFF);
}

// Scans the input once: at a match it copies the replacement and skips the placeholder, so
// replaced text is never rescanned. The output buffer must hold the result and its zero byte.
void ReplaceAll(const char* replacement, const char* placeholder, const char* input, char* output,
                cl_uint* length) {
    size_t placeholderLength = std::strlen(placeholder);
    size_t replacementLength = std::strlen(replacement);
    size_t written = 0;
    while (*input != '\0') {
        if (std::strncmp(input, placeholder, placeholderLength) == 0) {
            std::memcpy(output + written, replacement, replacementLength);
            written += replacementLength;
            input += placeholderLength;
        } else {
            output[written++] = *input++;
        }
    }
    output[written] = '\0';
    *length = static_cast<cl_uint>(written);
}

void GenerateKernelSource(char* source, cl_uint* length, const char* typeName, cl_uint baseSize,
                          cl_uint illegalSize, int variant, cl_uint* elementMap) {
    // Other variants return before anything is written, including the length and elementMap.
    if (variant != 1 && variant != 2)
        return;
    char text[kernelSourceCapacity];
    char replaced[kernelSourceCapacity];
    // The chosen template and each pass below must fit in kernelSourceCapacity.
    std::strcpy(text, variant == 1 ? templateK1 : templateK2);

    // With the identity map, CompareValues expects output lane i to equal input lane i.
    for (cl_uint lane = 0; lane < baseSize; ++lane)
        elementMap[lane] = lane;

    char elements[maxLanes + 1];
    // The digits of lanes 0 to illegalSize - 1: illegalSize 3 gives "012", so the swizzle reads
    // a.s012.
    for (cl_uint lane = 0; lane < illegalSize; ++lane)
        elements[lane] = HexDigit(lane);
    elements[illegalSize] = '\0';

    char rest[restCapacity];
    size_t restLength = 0;
    // Each remaining lane adds a copy line in variant 1 or one digit in variant 2. For example,
    // base size 8 with illegal size 3 gives the rest "34567", so variant 2 builds (a.s012,
    // a.s34567).
    for (cl_uint lane = illegalSize; lane < baseSize; ++lane) {
        char digit = HexDigit(lane);
        if (variant == 1)
            restLength += std::snprintf(rest + restLength, restCapacity - restLength,
                                        elementCopyLine, digit, digit);
        else
            rest[restLength++] = digit;
    }
    rest[restLength] = '\0';

    char size[16];
    std::snprintf(size, sizeof size, "%u", baseSize);

    // The passes alternate between text and replaced so each reads the last one's output, and only
    // the final pass writes to source; *length ends as that pass's count. %type goes first, so
    // "%type%vectorSize" becomes, for example, "float%vectorSize" and then "float8".
    ReplaceAll(typeName, "%type", text, replaced, length);
    ReplaceAll(size, "%vectorSize", replaced, text, length);
    ReplaceAll(elements, "%copyElements", text, replaced, length);
    ReplaceAll(rest, "%copyRest", replaced, source, length);
}
