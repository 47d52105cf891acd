// What the meshspin tests share: a scratch folder, files written from
// strings, and what a call prints on a standard stream.
#pragma once

#include "temp_dir.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace meshtest {

// The meshspin tests' temporary folder.
class ScratchDir : public e2e::TempDir {
  public:
    ScratchDir() : TempDir("meshspin-test-") {}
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
