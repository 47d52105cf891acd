// lanecheck: expects the GPU's OpenCL C compiler to refuse swizzles of an
// illegal number of vector lanes, over 91 generated tests.
#include "opencl_setup.h"
#include "run_test.h"

int main() {
    int setUp = InitOpenCL();
    int ran = RunAllTests();
    int released = ReleaseOpenCL();
    return setUp | ran | released;
}
