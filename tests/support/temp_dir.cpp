// Temporary folders for the tests.
#include "temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace e2e {

// An empty TMPDIR counts as unset. mkdtemp replaces the trailing XXXXXX in place, which needs this
// writable, NUL-terminated copy.
TempDir::TempDir(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    const std::string templ = std::string(base && *base ? base : "/tmp") + "/" + prefix + "XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        throw std::runtime_error("mkdtemp failed for " + templ);
    path_ = buf.data();
}

// The error_code overload of remove_all keeps the destructor from throwing. It removes links
// rather than what they point to, which the tests check.
TempDir::~TempDir() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
    // A destructor cannot throw; the line names what stays behind.
    if (error)
        std::fprintf(stderr, "e2e::TempDir: cannot remove %s: %s\n", path_.c_str(),
                     error.message().c_str());
}

// An existing file is overwritten. If the parent folder is missing, the stream fails to open and
// this throws.
std::string TempDir::write(const std::string& name, const std::string& content) const {
    const std::string target = file(name);
    std::ofstream out(target, std::ios::binary);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write " + target);
    return target;
}

} // namespace e2e
