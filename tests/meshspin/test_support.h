// What the meshspin tests share: a scratch folder, files written from
// strings, and what a call prints on a standard stream.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace meshtest {

// A fresh folder, removed with everything in it when the object goes.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }
    // path() + "/" + name, the file written with content.
    std::string write(const std::string& name, const std::string& content) const;
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// What `call` writes to standard output (or standard error), flushed.
std::string captureStdout(const std::function<void()>& call);
std::string captureStderr(const std::function<void()>& call);

// Little-endian fields for building BMP files by hand.
void putU16(std::string& bytes, uint16_t value);
void putU32(std::string& bytes, uint32_t value);

// A literal text as a POSIX extended regular expression.
std::string literalRegex(const std::string& text);

} // namespace meshtest
