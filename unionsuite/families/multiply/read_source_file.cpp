// Reads a kernel source file behind a preamble into one NUL-terminated text.
#include "read_source_file.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <sys/stat.h>

namespace unionsuite {

namespace {

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The size of a regular file, found by seeking to its end and back; -1 for
// anything else (a directory, a pipe, a device) and when the end that the
// stream finds is not the file's length. A directory's end can lie near
// LONG_MAX, and a failed ftell's -1 taken as a size would wrap the buffer's
// size to the preamble's.
long fileSize(std::FILE* file) {
    struct stat status;
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long size = std::ftell(file);
    if (size != status.st_size || std::fseek(file, 0, SEEK_SET) != 0)
        return -1;
    return size;
}

} // namespace

std::unique_ptr<char[]> readSourceFile(const char* path, const char* preamble,
                                       std::size_t* length) {
    const std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path, "rb"));
    if (!file)
        return nullptr;
    const long size = fileSize(file.get());
    if (size < 0)
        return nullptr;
    const std::size_t preambleLength = std::strlen(preamble);
    const std::size_t fileLength = static_cast<std::size_t>(size);
    std::unique_ptr<char[]> text(new (std::nothrow) char[preambleLength + fileLength + 1]);
    if (!text)
        return nullptr;
    std::memcpy(text.get(), preamble, preambleLength);
    if (std::fread(text.get() + preambleLength, fileLength, 1, file.get()) != 1)
        return nullptr;
    if (length)
        *length = preambleLength + fileLength;
    text[preambleLength + fileLength] = '\0';
    return text;
}

} // namespace unionsuite
