// Standard error as the end-to-end tests read it: the OpenCL compiler's own
// summary lines go, every line of the program stays in its place.
#include "run_program.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* what;
    const char* err;
    const char* kept;
};

const Case cases[] = {
    {"nothing", "", ""},
    {"warnings alone", "1 warning generated.\n3 warnings generated.\n", ""},
    {"errors alone", "1 error generated.\n2 errors generated.\n", ""},
    {"both counts", "1 warning and 2 errors generated.\n", ""},
    {"between the program's lines",
     "1 warning generated.\nERROR: clBuildProgram(-11)\n2 errors generated.\n<kernel>:1:2: error\n",
     "ERROR: clBuildProgram(-11)\n<kernel>:1:2: error\n"},
    {"a last line without its end", "OpenCL program not found.\n1 warning generated.",
     "OpenCL program not found.\n"},
    {"empty lines stay", "\n\nERROR: clBuildProgram(-11)\n", "\n\nERROR: clBuildProgram(-11)\n"},
    {"only whole lines go", "build: 1 warning generated.\n1 warning generated. twice\n",
     "build: 1 warning generated.\n1 warning generated. twice\n"},
    {"no count, no line", "warnings generated.\n", "warnings generated.\n"},
};

TEST(CompilerLines, LeaveOnlyTheProgramsOwnLines) {
    for (const Case& c : cases)
        EXPECT_EQ(e2e::withoutCompilerLines(c.err), c.kept) << c.what;
}

} // namespace
