// The scratch run folder of the meshspin end-to-end tests.
#include "meshspin_run.h"

#include <filesystem>

namespace meshtest {

namespace fs = std::filesystem;

MeshspinRun::MeshspinRun(const std::string& fixture) {
    // The five shipped files are copied without overwrite into a folder that starts out empty. The
    // fixture files are then copied over them with overwrite_existing, so a fixture can replace
    // any of the five.
    for (const char* name : {"VertexShader.vert", "FragmentShader.frag", "position.txt",
                             "binormal.txt", "triangles.txt"})
        fs::copy_file(fs::path(MESHSPIN_RUN_DIR) / name, dir_.file(name));
    if (fixture.empty())
        return;
    for (const auto& entry : fs::directory_iterator(fs::path(FIXTURES_DIR) / fixture))
        fs::copy_file(entry.path(), dir_.file(entry.path().filename()),
                      fs::copy_options::overwrite_existing);
}

e2e::RunResult MeshspinRun::run(const std::vector<std::string>& args, bool display) const {
    std::error_code ignored;
    // The old trace is removed so trace() sees only this run. The error_code overload keeps a
    // missing trace file from throwing.
    fs::remove(file("trace.txt"), ignored);
    e2e::RunOptions options;
    options.cwd = dir_.path();
    options.setEnv = {{"FEN_STANDIN_TRACE", file("trace.txt")}};
    // Without DISPLAY in its environment, the program runs off-screen.
    if (!display)
        options.unsetEnv = {"DISPLAY"};
    std::vector<std::string> argv = {MESHSPIN_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return e2e::run(argv, options);
}

std::vector<std::string> MeshspinRun::trace() const {
    return e2e::lines(e2e::readFile(file("trace.txt")));
}

int MeshspinRun::calls(const std::string& call) const {
    int count = 0;
    for (const std::string& line : trace())
        count += line.rfind(call, 0) == 0 ? 1 : 0;
    return count;
}

} // namespace meshtest
