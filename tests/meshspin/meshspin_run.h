// Runs the real meshspin in a scratch folder holding its shaders and mesh
// (optionally overlaid with a fixture folder), with the kit's call trace.
#pragma once

#include "run_program.h"
#include "test_support.h"

#include <string>
#include <vector>

namespace meshtest {

class MeshspinRun {
  public:
    // The shipped data files, then the files of fixtures/<fixture> over them.
    explicit MeshspinRun(const std::string& fixture = "");

    // meshspin with args; off-screen unless display is true.
    e2e::RunResult run(const std::vector<std::string>& args, bool display = false) const;

    // The kit calls of the last run, one line each.
    std::vector<std::string> trace() const;
    // How many trace lines start with call.
    int calls(const std::string& call) const;

    std::string file(const std::string& name) const { return dir_.file(name); }
    std::string result() const { return e2e::readFile(file("meshspin_result.bmp")); }

  private:
    ScratchDir dir_;
};

} // namespace meshtest
