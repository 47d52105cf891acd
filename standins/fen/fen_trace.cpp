// The kit's test trace: with FEN_STANDIN_TRACE=<file> every kit call appends
// one line to the file, so tests can see which calls a program made.
#include "fen_internal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

bool fenTracing() {
    const char* path = std::getenv("FEN_STANDIN_TRACE");
    return path != nullptr && path[0] != '\0';
}

void fenTrace(const char* format, ...) {
    if (!fenTracing())
        return;
    const char* path = std::getenv("FEN_STANDIN_TRACE");
    std::FILE* file = std::fopen(path, "a");
    if (file == nullptr) {
        std::fprintf(stderr, "fen: cannot append to FEN_STANDIN_TRACE=%s\n", path);
        return;
    }
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputc('\n', file);
    std::fclose(file);
}
