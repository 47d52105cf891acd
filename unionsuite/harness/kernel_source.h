// The kernel-source template that every test's text is an instance of: a
// header declaring the unions InputA, InputB and Result, the kernel line, a
// fixed preamble and the family's three body lines. Every line carries a
// fixed number of trailing blanks; the bytes are part of the text.
#pragma once

#include "layout.h"

#include <string>

namespace unionsuite {

// One line: indent blanks, content, trailing blanks, then a line feed.
struct TemplateLine {
    int indent;
    std::string content;
    int blanks;
};

// What a family fills into the template for one shape.
struct KernelFill {
    TemplateLine line3{0, "", 131}; // the copy scalar tests put "#" here
    TemplateLine line9{0, "", 131}; // and here
    TemplateLine body[3];           // lines 33 to 35
};

// "convert_float" followed by the shape's lane count ("convert_float8").
std::string convertFloat(Shape shape);

// Body of the arrays shape: a loop over the four lanes around `statement`.
KernelFill loopBody(const std::string& statement, int blanks);
// Body of the scalar and vector shapes: `statement` between two empty lines.
KernelFill statementBody(const std::string& statement, int blanks, int firstLineBlanks = 131);

// The whole text of one test.
std::string kernelSource(Shape shape, int variant, const char* kernelName, int inputs,
                         const KernelFill& fill);

} // namespace unionsuite
