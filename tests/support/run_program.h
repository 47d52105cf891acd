// Runs one of the programs under test as a child process and captures what
// it writes, for the end-to-end tests.
#pragma once

#include "temp_dir.h"

#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct RunResult {
    int status = -1; // exit status, or 128 + signal number when killed
    std::string out; // standard output
    std::string err; // standard error, without the OpenCL compiler's own lines (see below)
};

struct RunOptions {
    std::vector<std::pair<std::string, std::string>> setEnv; // added to the inherited environment
    std::vector<std::string> unsetEnv;                       // removed from it
    std::string cwd;                                         // empty: the test's own
};

// Runs argv[0] (a path) with the arguments argv[1..]; never through a shell.
// In a cross build it runs through the emulator that runs the tests.
RunResult run(const std::vector<std::string>& argv, const RunOptions& options = {});

// `text` without the lines that the OpenCL implementation's kernel compiler
// writes to the process's standard error for itself while it builds a kernel
// ("1 warning generated.", "2 errors generated.", "1 warning and 1 error
// generated."). They come and go with the host's CPU and the state of the
// kernel cache and are not the programs' output; what remains is.
std::string withoutCompilerLines(const std::string& text);

// Settings for a run during which the OpenCL implementation is still at work
// when the program ends: a fresh, empty kernel cache, so that a launch is
// compiled in the implementation's own thread, and the stand-in layer's
// object report sent to a pipe that nobody reads. The layer writes that
// report in the exit-time teardown, so a program that ends through the
// teardown stays in it, its libraries partly torn down, while the compile
// goes on. The cache and the pipe live in a folder that goes with the object.
class BusyAtExit {
  public:
    BusyAtExit();
    const std::vector<std::pair<std::string, std::string>>& env() const { return env_; }

  private:
    TempDir dir_{"busy-at-exit"};
    std::vector<std::pair<std::string, std::string>> env_;
};

// Makes the death tests of the "threadsafe" style, which start the test
// program again, start it through that emulator too. Nothing to do natively.
void deathTestsThroughEmulator();

// The lines of `text`, each without its line end; a last line without one
// counts too.
std::vector<std::string> lines(const std::string& text);

// The whole content of a file ("" when it cannot be read).
std::string readFile(const std::string& path);

} // namespace e2e
