// Says whether the first OpenCL platform offers a GPU device: the check that
// the run script and the tests make before they start a program.
#include <CL/cl.h>

#include <cstdio>

int main() {
    cl_platform_id platform;
    cl_uint platforms = 0;
    if (clGetPlatformIDs(1, &platform, &platforms) != CL_SUCCESS || platforms == 0) {
        std::fprintf(stderr, "gpu_probe: no OpenCL platform\n");
        return 1;
    }
    cl_device_id device;
    cl_uint devices = 0;
    if (clGetDeviceIDs(platform, CL_DEVICE_TYPE_GPU, 1, &device, &devices) != CL_SUCCESS ||
        devices == 0) {
        std::fprintf(stderr, "gpu_probe: the first OpenCL platform offers no GPU device\n");
        return 1;
    }
    char name[256] = "";
    clGetDeviceInfo(device, CL_DEVICE_NAME, sizeof name - 1, name, nullptr);
    std::printf("GPU device: %s\n", name);
    return 0;
}
