// The unit-test header's functions: fatal report, error check, command line
// and extension query.
#include "common.h"
#include "fatal_exit.h"
#include "testcase_number.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int verbose = 0;

namespace {

// The file name this header's own messages carry.
const char* const headerFile = "../common";

} // namespace

// Declared [[noreturn]] in common.h. ExitAfterFatalReport ends the process, so callers need no
// cleanup after this call.
void FatalError(int error, const char* file, int line) {
    std::fprintf(stderr, "\n !!! Error # %i at line %i , in file %s !!!\n\n", error, line, file);
    ExitAfterFatalReport();
}

// The mismatching value itself, not the expected one, becomes the error number in the report.
void CheckError(int value, int expected, const char* file, int line) {
    if (value != expected)
        FatalError(value, file, line);
}

int ParseCommandLine(int argc, char** argv, int testcaseCount, int* testcase) {
    *testcase = -1;
    // Arguments are read left to right, so a later number replaces an earlier one in *testcase.
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] == '-') {
            // Only the second character is tested, so any option starting with "-v" is taken as
            // verbose, while "-" alone or "-x" ends the run.
            if (arg[1] != 'v') {
                std::fprintf(stderr, "Invalid option (%s).\n", arg);
                std::exit(1);
            }
            verbose = 1;
            continue;
        }
        // A testcase number also turns verbose on, so a single-testcase run prints its progress
        // and pass lines.
        verbose = 1;
        *testcase = ReadTestcaseNumber(arg);
        if (*testcase >= testcaseCount) {
            std::fprintf(stderr, "Invalid testcase (%d).  Valid testcase: [0..%d].\n", *testcase,
                         testcaseCount - 1);
            std::exit(1);
        }
    }
    // Every failure above ends the process, so the result is always 0.
    return 0;
}

// Compares whole blank-separated tokens, first by length and then by bytes. With name "cl_khr_fp",
// the token "cl_khr_fp64" has length 11, not 9, so a prefix never matches. An empty name always
// gives false.
bool ExtensionListHas(const char* extensions, const char* name) {
    const std::size_t length = std::strlen(name);
    if (length == 0)
        return false;
    for (const char* p = extensions; *p;) {
        while (*p == ' ')
            ++p;
        const char* end = p;
        while (*end && *end != ' ')
            ++end;
        if (static_cast<std::size_t>(end - p) == length && std::strncmp(p, name, length) == 0)
            return true;
        p = end;
    }
    return false;
}

cl_int IsExtensionSupported(cl_device_id device, const char* name, unsigned char* supported) {
    *supported = 0;
    std::size_t size = 0;
    // The first query asks only for the size, which counts the terminating null byte.
    cl_int err = clGetDeviceInfo(device, CL_DEVICE_EXTENSIONS, 0, nullptr, &size);
    if (err != CL_SUCCESS) {
        std::fprintf(stderr,
                     "Error: failed to determine size of device extensions string at %s:%d "
                     "(err = %d)\n",
                     headerFile, 126, err);
        return err;
    }
    // A size of 0 leaves *supported at 0 and prints no not-supported message.
    if (size == 0)
        return CL_SUCCESS;

    char* extensions = static_cast<char*>(std::malloc(size));
    if (!extensions) {
        std::fprintf(stderr,
                     "Error: unable to allocate %ld byte buffer for extension string at %s:%d\n",
                     static_cast<long>(size), headerFile, 138);
        return CL_OUT_OF_RESOURCES;
    }
    err = clGetDeviceInfo(device, CL_DEVICE_EXTENSIONS, size, extensions, nullptr);
    if (err != CL_SUCCESS) {
        std::fprintf(stderr,
                     "Error: failed to obtain device extensions string at %s:%d (err = %d)\n",
                     headerFile, 144, err);
        std::free(extensions);
        return err;
    }
    // Forces a terminator inside the buffer whatever the driver wrote, so ExtensionListHas cannot
    // read past its end.
    extensions[size - 1] = '\0';

    if (ExtensionListHas(extensions, name))
        *supported = 1;
    else
        std::printf("Extension \"%s\" is not supported.\n", name);
    std::free(extensions);
    return CL_SUCCESS;
}
