// What each Ferry testcase hands its kernel: buffers, arguments, and the
// lines its fatal reports carry.
#pragma once

#include "ferry.h"
#include "host_data.h"

#include <cstddef>

// A piece of HostData: its offset and size in bytes (size 0: none).
struct HostBlock {
    std::size_t offset;
    std::size_t size;
};

// A kernel argument: one of the testcase's buffers, or a value from the host
// data, or local memory of the block's size.
enum class ArgKind { Source, Destination, Value, Local };

struct ArgSpec {
    ArgKind kind;
    HostBlock value; // Value: the bytes passed; Local: only the size counts
};

struct TestcaseSpec {
    HostBlock source; // copied into the read-only source buffer, if any
    int sourceLine;
    HostBlock destination; // copied into the write-only destination buffer and read back
    int destinationLine;
    int argCount;
    ArgSpec args[3];
    int readLine;
};

extern const TestcaseSpec testcaseSpecs[testcaseCount];

// The bytes of `block` inside `data`.
inline void* BlockBytes(HostData& data, const HostBlock& block) {
    return reinterpret_cast<unsigned char*>(&data) + block.offset;
}
