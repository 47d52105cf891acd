// Reads a kernel source file behind a preamble into one NUL-terminated text.
#pragma once

#include <cstddef>
#include <memory>

namespace unionsuite {

// The preamble (without its terminator), then the whole file read as one
// item, then a zero byte. `length`, when given, receives the text's length
// without the zero byte. Null when the file cannot be opened, is not a
// regular file or its size cannot be told (checked before any allocation),
// the buffer cannot be had, or the read does not deliver the whole file in
// one item (so also for an empty file).
std::unique_ptr<char[]> readSourceFile(const char* path, const char* preamble,
                                       std::size_t* length = nullptr);

} // namespace unionsuite
