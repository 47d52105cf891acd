// Captured streams and hand-made bytes for the meshspin tests.
#include "test_support.h"

#include <cstdio>
#include <stdexcept>
#include <unistd.h>

namespace meshtest {

namespace {

// Points descriptor fd of stream at a temporary file while call runs.
std::string capture(FILE* stream, int fd, const std::function<void()>& call) {
    // The stream is flushed before the redirect so output buffered earlier is not captured.
    std::fflush(stream);
    FILE* sink = std::tmpfile();
    // The original descriptor is kept so it can be put back once call returns.
    const int saved = dup(fd);
    if (sink == nullptr || saved < 0 || dup2(fileno(sink), fd) < 0)
        throw std::runtime_error("cannot capture a standard stream");
    call();
    // This second flush pushes whatever call left buffered into the temporary file before the
    // descriptor is restored.
    std::fflush(stream);
    dup2(saved, fd);
    close(saved);
    std::string text;
    // The temporary file is read back from its start.
    std::rewind(sink);
    for (int c = std::fgetc(sink); c != EOF; c = std::fgetc(sink))
        text += static_cast<char>(c);
    std::fclose(sink);
    return text;
}

} // namespace

std::string captureStdout(const std::function<void()>& call) {
    return capture(stdout, fileno(stdout), call);
}

std::string captureStderr(const std::function<void()>& call) {
    return capture(stderr, fileno(stderr), call);
}

void putU16(std::string& bytes, uint16_t value) {
    // The low byte goes first.
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

void putU32(std::string& bytes, uint32_t value) {
    // The low half is written before the high half, so 0x04030201 becomes the bytes 01 02 03 04.
    putU16(bytes, static_cast<uint16_t>(value & 0xFFFF));
    putU16(bytes, static_cast<uint16_t>(value >> 16));
}

std::string literalRegex(const std::string& text) {
    std::string pattern;
    for (char c : text) {
        // Each extended-regex metacharacter gets a backslash in front, so "a.b" becomes "a\.b" and
        // matches only a literal dot.
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            pattern += '\\';
        pattern += c;
    }
    return pattern;
}

} // namespace meshtest
