// Runs lanecheck's test logic on a list of chosen tests, given as triples of
// type index, base index and lane count, between the same set-up and release
// as the program: a lane count that is legal lets a test reach the path of a
// kernel that builds.
#include "opencl_setup.h"
#include "run_test.h"
#include "test_list.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 4 || (argc - 1) % 3 != 0) {
        std::fprintf(stderr, "usage: %s TYPE BASE LANES [TYPE BASE LANES...]\n", argv[0]);
        return 2;
    }
    int count = (argc - 1) / 3;
    int setUp = InitOpenCL();
    AllocateTestList(count);
    for (int i = 0; i < count; ++i)
        FillTestItem(i, std::atoi(argv[1 + 3 * i]), std::atoi(argv[2 + 3 * i]),
                     static_cast<cl_uint>(std::atoi(argv[3 + 3 * i])));
    RunTestList(count);
    FreeTestList();
    int released = ReleaseOpenCL();
    return setUp | released;
}
