// Little-endian bytes on streams, the resource directory, the print to
// standard error and reading a whole file.
#include "fens_files.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

// A byte past the end of the file counts as 0xFF.
uint32_t readByte(FILE* stream) {
    // At end of file fgetc gives EOF, and its all-ones bits masked to the low byte give 0xFF. A
    // 32-bit read past the end therefore yields 0xFFFFFFFF.
    return static_cast<uint32_t>(std::fgetc(stream)) & 0xFFu;
}

void writeLittleEndian(FILE* stream, uint32_t value) {
    // The low byte goes out first: 0x12345678 is written as 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8)
        std::fputc(static_cast<int>((value >> shift) & 0xFFu), stream);
}

} // namespace

int FENS_ReadU16(FILE* stream) {
    // The low byte is read in its own statement because two reads inside one expression could run
    // in either order.
    const uint32_t low = readByte(stream);
    return static_cast<int>(low | readByte(stream) << 8);
}

uint32_t FENS_ReadU32(FILE* stream) {
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8)
        value |= readByte(stream) << shift;
    return value;
}

int32_t FENS_ReadI32(FILE* stream) {
    const uint32_t bits = FENS_ReadU32(stream);
    int32_t value;
    // memcpy keeps the bit pattern, so 0xFFFFFFFE comes back as -2.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void FENS_WriteU32(FILE* stream, uint32_t value) {
    writeLittleEndian(stream, value);
}

void FENS_WriteI32(FILE* stream, int32_t value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeLittleEndian(stream, bits);
}

void FENS_Func_GetResourceDir(char* dir) {
    // dir needs room for at least 3 bytes.
    std::strcpy(dir, "./");
}

int FENS_Print(int exitFlag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    // exit runs atexit handlers and flushes open streams before the process ends.
    if (exitFlag != 0)
        std::exit(-1);
    return 0;
}

int FENS_Func_BufferFile(const char* path, char** buffer, int32_t* length) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        // This message and the out-of-memory one go to standard output, not to standard error like
        // FENS_Print.
        std::printf("File could not be opened : %s\n", path);
        return 0;
    }
    if (std::fseek(file, 0, SEEK_END) != 0) {
        std::fclose(file);
        return 0;
    }
    // The length must be known and leave room for the closing zero in an
    // int32 length.
    const long size = std::ftell(file);
    // ftell returns -1 when the position cannot be had.
    if (size < 0) {
        std::fclose(file);
        return 0;
    }
    // A file of INT32_MAX bytes or more gets no buffer and is reported as out-of-memory.
    char* bytes = size < INT32_MAX ? static_cast<char*>(std::malloc(size + 1)) : nullptr;
    if (bytes == nullptr) {
        std::printf("FENS_Func_BufferFile : out-of-memory\n");
        std::fclose(file);
        return 0;
    }
    if (std::fseek(file, 0, SEEK_SET) != 0 ||
        std::fread(bytes, 1, size, file) != static_cast<size_t>(size)) {
        std::free(bytes);
        std::fclose(file);
        return 0;
    }
    // The zero lets the buffer be read as a C string. length does not count it.
    bytes[size] = '\0';
    *buffer = bytes;
    *length = static_cast<int32_t>(size);
    // On success the caller owns the buffer and releases it with free.
    std::fclose(file);
    return 1;
}
