// Expected output of lanecheck for the end-to-end tests.
#include "lanecheck_output.h"

#include <cstdio>
#include <sstream>

namespace lanecheck_e2e {

// A marker piece: MatchesPieces recognises it by equality and never compares it with output text.
const std::string buildLog = "\x01(build log)";

// Walks one cursor through out. Text pieces must match exactly at the cursor. A build log piece
// needs at least one byte before the next blank line and skips past that pair of line ends, so the
// log itself cannot hold a blank line. All output must be used up. For example,
// "T\nlog\n\nPASSED\n" against {"T\n", buildLog, "PASSED\n"} moves the cursor 0, 2, 7, 14, which
// is the output size.
testing::AssertionResult MatchesPieces(const std::string& out,
                                       const std::vector<std::string>& pieces) {
    size_t at = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string& piece = pieces[i];
        if (piece == buildLog) {
            size_t end = out.find("\n\n", at);
            if (end == std::string::npos || end == at)
                return testing::AssertionFailure() << "piece " << i << ": no build log at byte "
                                                   << at << ": \"" << out.substr(at, 200) << "\"";
            at = end + 2;
        } else if (out.compare(at, piece.size(), piece) != 0) {
            return testing::AssertionFailure()
                   << "piece " << i << ": expected \"" << piece << "\"\nat byte " << at
                   << " found \"" << out.substr(at, piece.size() + 100) << "\"";
        } else {
            at += piece.size();
        }
    }
    if (at != out.size())
        return testing::AssertionFailure() << "more output: \"" << out.substr(at, 200) << "\"";
    return testing::AssertionSuccess();
}

// Seven types, each with base 8 (sizes 5 to 7) then base 16 (ten sizes), give 7 x 13 = 91 titles
// in the order the tests run.
std::vector<std::string> AllTitles() {
    const char* const types[] = {"int", "uint", "short", "ushort", "char", "uchar", "float"};
    const std::vector<int> sizes8 = {5, 6, 7};
    const std::vector<int> sizes16 = {5, 6, 7, 9, 10, 11, 12, 13, 14, 15};
    std::vector<std::string> titles;
    for (const char* type : types)
        for (int base : {8, 16})
            for (int size : base == 8 ? sizes8 : sizes16)
                titles.push_back(std::string("Base Vector:") + type + std::to_string(base) +
                                 ", Illegal Vector Size:" + std::to_string(size));
    return titles;
}

std::string Totals(int passed, int failed, int total) {
    return "\nDONE!\n\nPASSED: " + std::to_string(passed) + "\nFAILED: " + std::to_string(failed) +
           "\nTOTAL: " + std::to_string(total) + "\n";
}

// Reads lines of the form "kind created=N live=M". Lines that do not fit are skipped, and a kind
// seen twice keeps its last line.
std::map<std::string, std::pair<int, int>> LiveReport(const std::string& path) {
    std::map<std::string, std::pair<int, int>> report;
    for (const std::string& line : e2e::lines(e2e::readFile(path))) {
        char kind[32];
        int created = 0, live = 0;
        // %31s leaves room for the terminator in the 32-byte kind buffer.
        if (std::sscanf(line.c_str(), "%31s created=%d live=%d", kind, &created, &live) == 3)
            report[kind] = {created, live};
    }
    return report;
}

// env is taken by value, so adding the report path leaves the caller's list unchanged.
e2e::RunResult RunWithLiveReport(const std::vector<std::string>& argv,
                                 std::vector<std::pair<std::string, std::string>> env,
                                 const std::string& livePath) {
    env.push_back({"CL_STANDIN_LIVE_REPORT", livePath});
    e2e::RunOptions options;
    options.setEnv = env;
    return e2e::run(argv, options);
}

// An empty report fails, as when no report was written. Otherwise the first kind with live objects
// left fails with its counts.
testing::AssertionResult AllReleased(const std::string& livePath) {
    auto report = LiveReport(livePath);
    if (report.empty())
        return testing::AssertionFailure() << "no live report in " << livePath;
    for (const auto& [kind, counts] : report)
        if (counts.second != 0)
            return testing::AssertionFailure()
                   << kind << ": " << counts.second << " of " << counts.first << " left";
    return testing::AssertionSuccess();
}

} // namespace lanecheck_e2e
