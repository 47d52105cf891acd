// Power runners on PoCL through the stand-in, with read-backs disturbed by
// it: the RUN word of each iteration, the mismatch lines, the verdicts and
// the elements each test compares.
#include "run_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

// Each test's lines after its banner.
std::map<std::string, std::vector<std::string>> byTest(const std::string& out) {
    std::map<std::string, std::vector<std::string>> tests;
    std::vector<std::string>* current = nullptr;
    const std::regex banner(R"(Running test (power_union_\w+)\.\.\.)");
    for (const std::string& line : e2e::lines(out)) {
        std::smatch m;
        if (std::regex_match(line, m, banner))
            current = &tests[m[1]];
        else if (current)
            current->push_back(line);
        else
            ADD_FAILURE() << "line before any banner: " << line;
    }
    return tests;
}

std::string runLine(int iteration, bool passed) {
    return "RUN " + std::to_string(iteration) + ": " + (passed ? "PASSED" : "FAILED!");
}

// RUN lines 1 to `iterations`, each failed one after the given mismatch line.
std::vector<std::string> expectedLines(int iterations,
                                       const std::map<int, std::string>& mismatches) {
    std::vector<std::string> lines;
    for (int i = 1; i <= iterations; ++i) {
        const auto failed = mismatches.find(i);
        if (failed != mismatches.end())
            lines.push_back(failed->second);
        lines.push_back(runLine(i, failed == mismatches.end()));
    }
    return lines;
}

// The parts of a mismatch line that depend on the data: x, e and o.
struct Numbers {
    double x, e;
};

// Replaces x and e of a mismatch line with "X" and "E" and returns them.
std::string masked(const std::string& line, Numbers& numbers) {
    const std::regex pattern(R"((  x: ?)(\S+)(  y: ?\d+  c:)(\S+)( ocl:.*))");
    std::smatch m;
    if (!std::regex_match(line, m, pattern))
        return line;
    numbers = {std::atof(m.str(2).c_str()), std::atof(m.str(4).c_str())};
    return m.str(1) + "X" + m.str(3) + "E" + m.str(5);
}

TEST(PowerRunnersDisturbed, EachIterationShowsItsOwnResult) {
    // Read-backs are counted over the run: arrays_1 makes reads 1 to 10,
    // vector3_3 11 to 20, vector3_6 21 to 30, vector4_6 31 to 40 and
    // vector3_4 41 to 49. Lane k of element j lies at byte 32j + 4k; the
    // bytes are -1.0, NaN and +inf.
    std::string corrupt = "3:232:000080bf,"  // arrays_1: element 7, lane 2
                          "6:36:0000c07f,"   // arrays_1: element 1, lane 1
                          "8:76:0000807f,"   // arrays_1: element 2, lane 3, passes
                          "12:256:000080bf," // vector3_3: element 8
                          "21:288:000080bf," // vector3_6: element 9
                          "22:300:000080bf," // vector3_6: element 9's unused fourth lane
                          "35:164:000080bf"; // vector4_6: element 5, lane 1
    for (int read = 11; read <= 20; ++read)  // vector3_3: element 9 in every iteration
        corrupt += "," + std::to_string(read) + ":288:000080bf";
    e2e::RunOptions options;
    options.setEnv = {{"CL_STANDIN_CORRUPT_READ", corrupt}};
    const e2e::RunResult r =
        e2e::run({POWER_RUNNERS_PATH, "power_union_arrays_1", "power_union_vector3_3",
                  "power_union_vector3_6", "power_union_vector4_6", "power_union_vector3_4"},
                 options);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "power_union_arrays_1 returned 0\n"
                     "power_union_vector3_3 returned 0\n"
                     "power_union_vector3_6 returned 0\n"
                     "power_union_vector4_6 returned 0\n"
                     "power_union_vector3_4 returned 1\n");

    std::map<std::string, std::vector<std::string>> tests = byTest(r.out);
    ASSERT_EQ(tests.size(), 5u) << r.out;
    std::map<std::string, std::vector<Numbers>> numbers;
    for (auto& [name, lines] : tests)
        for (std::string& line : lines) {
            Numbers n{};
            const std::string plain = masked(line, n);
            if (plain != line)
                numbers[name].push_back(n);
            line = plain;
        }

    EXPECT_EQ(tests["power_union_arrays_1"], expectedLines(10, {{3, "  x: X  y: 7  c:E ocl:-1"},
                                                                {6, "  x: X  y: 1  c:E ocl:nan"}}));
    EXPECT_EQ(tests["power_union_vector3_3"], expectedLines(10, {{2, "  x: X  y: 8  c:E ocl:-1"}}));
    EXPECT_EQ(tests["power_union_vector3_6"], expectedLines(10, {{1, "  x: X  y: 9  c:E ocl:-1"}}));
    EXPECT_EQ(tests["power_union_vector4_6"], expectedLines(10, {{5, "  x:X  y:5  c:E ocl:-1"}}));
    EXPECT_EQ(tests["power_union_vector3_4"], expectedLines(9, {}));

    // x is the failing lane's input and e its power: lane 2 on arrays
    // (squares), element 1 (x itself), element 9 (ninth power).
    const std::vector<Numbers>& arrays = numbers["power_union_arrays_1"];
    ASSERT_EQ(arrays.size(), 2u);
    EXPECT_NEAR(arrays[0].e, arrays[0].x * arrays[0].x, 1e-4 * arrays[0].e);
    EXPECT_EQ(arrays[1].e, arrays[1].x);
    const std::vector<Numbers>& uchars = numbers["power_union_vector3_6"];
    ASSERT_EQ(uchars.size(), 1u);
    EXPECT_NEAR(uchars[0].e, std::pow(uchars[0].x, 9), 1e-4 * uchars[0].e);
}

} // namespace
