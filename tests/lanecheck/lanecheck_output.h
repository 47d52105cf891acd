// What the end-to-end tests of lanecheck expect of its output: the titles of
// its tests, the totals, and a match of output against expected pieces in
// which a build log stands for any text the compiler writes.
#pragma once

#include "run_program.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace lanecheck_e2e {

// A piece that stands for one build log as lanecheck prints it: the
// compiler's non-empty log, which ends with a line end, then the line end
// that lanecheck adds. Its text (with file names that change from build to
// build) is not compared.
extern const std::string buildLog;

// Matches `out` against `pieces` in order: exact text, or buildLog.
testing::AssertionResult MatchesPieces(const std::string& out,
                                       const std::vector<std::string>& pieces);

// The 91 titles in run order, from the types and sizes written out here.
std::vector<std::string> AllTitles();

std::string Totals(int passed, int failed, int total);

// The lines of the stand-in's live-object report, by object kind:
// {created, live}.
std::map<std::string, std::pair<int, int>> LiveReport(const std::string& path);

// Where the stand-in writes its live-object report for one run: a fresh
// folder that goes with the object.
struct LiveReportFile {
    e2e::TempDir dir{"lanecheck"};
    const std::string path = dir.file("live.txt");
};

// Runs `argv` with the stand-in's live-object report written to livePath and
// the extra environment `env`.
e2e::RunResult RunWithLiveReport(const std::vector<std::string>& argv,
                                 std::vector<std::pair<std::string, std::string>> env,
                                 const std::string& livePath);

// Every kind of object created was released (live=0).
testing::AssertionResult AllReleased(const std::string& livePath);

} // namespace lanecheck_e2e
