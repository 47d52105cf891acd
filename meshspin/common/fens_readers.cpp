// The readers of the mesh's text files: a count, then that many floats or
// three indices per triangle, separated by white space.
#include "fens_files.h"

#include <cctype>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// One integer as scanf reads "%lu" or "%d": white space, an optional sign,
// then digits (at least one). The value is the digits' value modulo 2^64,
// negated for a minus sign; overflow tells that the digits exceeded 2^64 - 1.
bool scanInteger(FILE* file, uint64_t* value, bool* overflow) {
    int c = std::fgetc(file);
    while (c != EOF && std::isspace(static_cast<unsigned char>(c)))
        c = std::fgetc(file);
    const bool negative = c == '-';
    if (c == '-' || c == '+')
        c = std::fgetc(file);
    uint64_t magnitude = 0;
    bool digits = false;
    *overflow = false;
    for (; c != EOF && std::isdigit(static_cast<unsigned char>(c)); c = std::fgetc(file)) {
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        *overflow = *overflow || magnitude > (UINT64_MAX - digit) / 10;
        magnitude = magnitude * 10 + digit;
        digits = true;
    }
    if (c != EOF)
        std::ungetc(c, file);
    *value = negative ? 0 - magnitude : magnitude;
    return digits;
}

// A count like "%lu": a negative or too large one reads as the largest.
bool scanCount(FILE* file, uint64_t* count) {
    bool overflow = false;
    if (!scanInteger(file, count, &overflow))
        return false;
    if (overflow)
        *count = UINT64_MAX;
    return true;
}

// The most numbers that the rest of the file can hold: each takes at least
// one character and one separator before it.
uint64_t numbersLeft(FILE* file) {
    struct stat info;
    const long position = std::ftell(file);
    if (fstat(fileno(file), &info) != 0 || position < 0 || info.st_size < position)
        return 0;
    return static_cast<uint64_t>(info.st_size - position) / 2;
}

// What tells one reader from the other: its messages, how many numbers one
// counted item has, and how one number is read.
struct Reader {
    const char* openFailed; // takes the path
    const char* noData;
    const char* outOfMemory;
    uint64_t numbersPerItem;
};

const Reader floatReader = {"FENS_ReadFloats: failed to open file: %s",
                            "FENS_ReadFloats : No enough data.", "FENS_ReadFloats, out of memory",
                            1};
const Reader triangleReader = {"FENS_ReadTriangle : failed to open file: %s\n",
                               "FENS_ReadTriangle : No enough data.",
                               "FENS_ReadTriangle : out of memory\n", 3};

bool scanValue(FILE* file, float* value) {
    return std::fscanf(file, "%f ", value) == 1;
}

// An index is kept modulo 65536.
bool scanValue(FILE* file, uint16_t* value) {
    uint64_t wide = 0;
    bool overflow = false;
    if (!scanInteger(file, &wide, &overflow))
        return false;
    *value = static_cast<uint16_t>(wide & 0xFFFFu);
    return true;
}

// Reads the count of items into count, sets it to the number of values and
// hands back a new array of them; 1, or 0 after the reader's message.
template <typename T>
int readValues(const Reader& reader, const char* path, T** values, uint64_t* count) {
    FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        std::printf(reader.openFailed, path);
        return 0;
    }
    if (!scanCount(file, count)) {
        std::printf("%s", reader.noData);
        std::fclose(file);
        return 0;
    }
    // The count turns into the number of values (where that does not wrap),
    // and there are no more values than the rest of the file can hold.
    const uint64_t items = *count;
    if (items <= UINT64_MAX / reader.numbersPerItem)
        *count = items * reader.numbersPerItem;
    if (items > numbersLeft(file) / reader.numbersPerItem) {
        std::printf("%s", reader.noData);
        std::fclose(file);
        return 0;
    }
    const uint64_t n = *count;
    T* array = static_cast<T*>(std::malloc((n > 0 ? n : 1) * sizeof(T)));
    if (array == nullptr) {
        std::printf("%s", reader.outOfMemory);
        std::fclose(file);
        return 0;
    }
    for (uint64_t i = 0; i < n; ++i) {
        if (!scanValue(file, &array[i])) {
            std::printf("%s", reader.noData);
            std::free(array);
            std::fclose(file);
            return 0;
        }
    }
    *values = array;
    std::fclose(file);
    return 1;
}

} // namespace

int FENS_ReadFloats(const char* path, float** floats, uint64_t* count) {
    return readValues(floatReader, path, floats, count);
}

int FENS_ReadTriangle(const char* path, uint16_t** indices, uint64_t* count) {
    return readValues(triangleReader, path, indices, count);
}
