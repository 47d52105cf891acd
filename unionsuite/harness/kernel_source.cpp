// Produces kernel texts from the template, byte for byte.
#include "kernel_source.h"

namespace unionsuite {

namespace {

// A count of 0 for indent or blanks appends nothing, but the line feed is always written.
void put(std::string& text, const TemplateLine& line) {
    text.append(line.indent, ' ');
    text += line.content;
    text.append(line.blanks, ' ');
    text += '\n';
}

// One union's lines: the head and its trailing blanks, then the names of the integer and float
// members.
struct UnionLines {
    const char* head;
    int headBlanks;
    const char* intMember;
    int intBlanks;
    const char* floatMember;
    const char* extras[2]; // the wider unions of the scalar variant-2 tests
};

// Emitted in this order for every kernel, so one-input kernels still declare InputB.
const UnionLines unions[] = {
    {"ALIGNED_STRUCT(union, 32) InputA {", 99, "a", 119, "h", {"int z;", "short q;"}},
    {"ALIGNED_STRUCT(union, 32) InputB {", 96, "k", 117, "b", {"int w;", "short p;"}},
    {"ALIGNED_STRUCT(union, 32) Result {", 96, "z", 117, "r", {"int x;", "short l;"}},
};

// Any count other than 2 gets the one-input list.
std::string parameterList(int inputs, bool vector) {
    if (inputs == 2)
        return "__global const union InputA* a, __global const union InputB* b, "
               "__global union Result* c, int iNumElements";
    // The one-input vector kernels have no blank after the first comma.
    return std::string("__global const union InputA* a,") + (vector ? "" : " ") +
           "__global union Result* c, int iNumElements";
}

} // namespace

std::string convertFloat(Shape shape) {
    return std::string("convert_float") + shapeInfo(shape).width;
}

KernelFill loopBody(const std::string& statement, int blanks) {
    KernelFill fill;
    // The kernel itself computes the bound from sizeof, so the loop covers the whole member array.
    fill.body[0] = {4, "for (int i = 0; i < sizeof(c[tid].r) / sizeof(c[tid].r[0]); ++i) {", 60};
    fill.body[1] = {8, statement, blanks};
    fill.body[2] = {4, "}", 125};
    return fill;
}

KernelFill statementBody(const std::string& statement, int blanks, int firstLineBlanks) {
    KernelFill fill;
    // Floor passes 130 here instead of the default 131.
    fill.body[0] = {0, "", firstLineBlanks};
    fill.body[1] = {8, statement, blanks};
    fill.body[2] = {0, "", 130};
    return fill;
}

std::string kernelSource(Shape shape, int variant, const char* kernelName, int inputs,
                         const KernelFill& fill) {
    const ShapeInfo info = shapeInfo(shape);
    // Only scalar variant 2 is wide: it gets guard _TYPES4_H_ and two extra members in each union.
    const bool wide = shape == Shape::scalar && variant == 2;
    const std::string guard = wide ? "_TYPES4_H_" : info.guard;
    // Both member types carry the same width suffix, so the integer and float lanes pair up one to
    // one.
    const std::string intType = std::string(elementType(variant).word) + info.width;
    const std::string floatType = std::string("float") + info.width;

    std::string text;
    put(text, {0, "#ifndef " + guard, 113});
    put(text, {0, "#define " + guard, 115});
    put(text, fill.line3);
    put(text, {0, "#ifdef __OPENCL_VERSION__", 107});
    put(text, {0,
               "#define ALIGNED_STRUCT(structureType, alignBytes) structureType __attribute__ "
               "((aligned(alignBytes)))",
               31});
    put(text, {0, "#else // __OPENCL_VERSION__", 103});
    put(text, {0,
               "#define ALIGNED_STRUCT(structureType, alignBytes) __declspec(align(alignBytes)) "
               "structureType",
               39});
    put(text, {0, "#endif // __OPENCL_VERSION__", 103});
    put(text, fill.line9);
    for (const UnionLines& u : unions) {
        put(text, {0, u.head, u.headBlanks});
        put(text, {4, intType + " " + u.intMember + info.dimension + ";", u.intBlanks});
        put(text, {4, floatType + " " + u.floatMember + info.dimension + ";", 115});
        if (wide)
            for (const char* extra : u.extras)
                put(text, {5, extra, 74});
        put(text, {0, "};", 128});
        put(text, {0, "", 130});
    }
    put(text, {0, "#endif // _TYPES_H_", 111});
    // The kernel line carries no trailing blanks; its parameter list depends on the input count
    // and on whether the shape is a vector.
    put(text, {0,
               std::string("__kernel void ") + kernelName + "(" +
                   parameterList(inputs, info.vector) + ")",
               0});
    put(text, {0, "{", 129});
    put(text, {4, "// get index into global data array", 91});
    put(text, {4, "int tid = get_global_id(0);", 99});
    put(text, {0, "", 130});
    put(text,
        {4, "// bound check (equivalent to the limit on a 'for' loop for standard/serial C code",
         44});
    put(text, {0, "", 130});
    // The family's three lines go in order, just before the closing brace.
    for (const TemplateLine& line : fill.body)
        put(text, line);
    put(text, {0, "}", 129});
    return text;
}

} // namespace unionsuite
