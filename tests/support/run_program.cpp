// Child-process runner for the end-to-end tests.
#include "run_program.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {
namespace {

// The emulator of a cross build, empty natively.
const std::string emulator = E2E_EMULATOR;

// Sets the descriptor to -1 after closing it, so the poll loop in run treats that stream as
// finished and a second call does nothing.
void closeFd(int& fd) {
    if (fd >= 0)
        close(fd);
    fd = -1;
}

} // namespace

// Forks, points the child's output and error at two pipes, drains both until end of file, waits
// for the child, then strips the compiler lines from the error text.
RunResult run(const std::vector<std::string>& argv, const RunOptions& options) {
    if (argv.empty())
        throw std::invalid_argument("e2e::run: no program");
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));

    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    // The child leaves through _exit on every failure path, so it does not run the parent's atexit
    // handlers or flush stdio buffers copied by fork.
    if (pid == 0) {
        // The programs read no input: standard input is empty.
        const int devNull = open("/dev/null", O_RDONLY);
        if (devNull >= 0) {
            dup2(devNull, 0);
            close(devNull);
        }
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        // Every copy of the write ends must be closed, here and in the parent below, or read never
        // sees end of file and the loop never ends.
        for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
            close(fd);
        // Names are unset before setEnv is applied, so a name that is in both lists ends up set.
        for (const auto& name : options.unsetEnv)
            unsetenv(name.c_str());
        for (const auto& [name, value] : options.setEnv)
            setenv(name.c_str(), value.c_str(), 1);
        if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) {
            std::fprintf(stderr, "e2e::run: cannot enter %s\n", options.cwd.c_str());
            _exit(127);
        }
        std::vector<char*> args;
        // With an emulator, execv starts the emulator and passes the program path as its first
        // argument. execv does no PATH search, so args[0] must be a path.
        if (!emulator.empty())
            args.push_back(const_cast<char*>(emulator.c_str()));
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        std::fprintf(stderr, "e2e::run: cannot start %s: %s\n", args[0], std::strerror(errno));
        _exit(127);
    }

    closeFd(outPipe[1]);
    closeFd(errPipe[1]);

    RunResult result;
    int outFd = outPipe[0], errFd = errPipe[0];
    // Both pipes are read under one poll, so a child that fills one pipe while the parent waits on
    // the other cannot stall both.
    while (outFd >= 0 || errFd >= 0) {
        pollfd fds[2];
        int n = 0;
        int* owners[2];
        if (outFd >= 0) {
            fds[n] = {outFd, POLLIN, 0};
            owners[n++] = &outFd;
        }
        if (errFd >= 0) {
            fds[n] = {errFd, POLLIN, 0};
            owners[n++] = &errFd;
        }
        // An interrupted poll is retried; any other poll error stops reading.
        if (poll(fds, n, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < n; ++i) {
            if (!fds[i].revents)
                continue;
            char buf[65536];
            // A read of 0 (end of file) or an error closes that stream; a hang-up also sets
            // revents, so end of file is always reached.
            ssize_t r = read(*owners[i], buf, sizeof buf);
            if (r <= 0) {
                closeFd(*owners[i]);
                continue;
            }
            (owners[i] == &outFd ? result.out : result.err).append(buf, static_cast<size_t>(r));
        }
    }

    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    // If the child neither exited nor was killed, the status stays -1.
    if (WIFEXITED(wstatus))
        result.status = WEXITSTATUS(wstatus);
    else if (WIFSIGNALED(wstatus))
        result.status = 128 + WTERMSIG(wstatus);
    result.err = withoutCompilerLines(result.err);
    return result;
}

// Splits the text into lines that keep their '\n' and drops a line only when its whole text,
// without the newline, matches. For example, "1 warning generated." goes, but "build: 1 warning
// generated." stays, because regex_match needs the entire line to match.
std::string withoutCompilerLines(const std::string& text) {
    static const std::regex compilerLine(
        "[0-9]+ (warnings?|errors?)( and [0-9]+ errors?)? generated\\.");
    std::string kept;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without '\n' ends at the text's end.
        end = end == std::string::npos ? text.size() : end + 1;
        // The line's length without its newline, so the regex sees only the line's text.
        const std::size_t length = end - start - (text[end - 1] == '\n' ? 1 : 0);
        if (!std::regex_match(text.begin() + start, text.begin() + start + length, compilerLine))
            kept.append(text, start, end - start);
        start = end;
    }
    return kept;
}

// Puts the emulator in front of the arguments GoogleTest re-executes for its death tests, so the
// re-started test program runs under it too.
void deathTestsThroughEmulator() {
    if (emulator.empty())
        return;
    // GoogleTest starts the child with these arguments, its own flags added.
    std::vector<std::string> argv = testing::internal::GetArgvs();
    argv.insert(argv.begin(), emulator);
    testing::internal::SetInjectableArgvs(argv);
}

// getline drops each '\n' and still yields a final line that has none; empty text gives no lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        result.push_back(line);
    return result;
}

// `dir_` is built before the body runs, so its path exists here. The cache entry only names a path
// inside it; nothing is created there yet.
BusyAtExit::BusyAtExit() {
    const std::string report = dir_.file("live");
    if (mkfifo(report.c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo failed for " + report);
    env_ = {{"POCL_CACHE_DIR", dir_.file("cache")}, {"CL_STANDIN_LIVE_REPORT", report}};
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace e2e
