// Set-up and release of lanecheck's shared OpenCL objects.
#include "opencl_setup.h"

#include <cstdio>

// Namespace-scope pointers start out null, which lets ReleaseOpenCL tell whether the set-up
// created each object.
cl_platform_id platformId;
cl_device_id deviceId;
cl_context context;
cl_command_queue commandQueue;

int InitOpenCL() {
    if (clGetPlatformIDs(1, &platformId, nullptr) != CL_SUCCESS) {
        std::printf("Error getting platform id!\n");
        return 0;
    }
    if (clGetDeviceIDs(platformId, CL_DEVICE_TYPE_GPU, 1, &deviceId, nullptr) != CL_SUCCESS) {
        std::printf("Error getting device ids\n");
        return 0;
    }
    cl_int err = CL_SUCCESS;
    context = clCreateContext(nullptr, 1, &deviceId, nullptr, nullptr, &err);
    if (err != CL_SUCCESS) {
        // The context is set to null on failure so that ReleaseOpenCL reports it instead of
        // releasing it.
        context = nullptr;
        std::printf("Error creating context\n");
        return 0;
    }
    commandQueue = clCreateCommandQueue(context, deviceId, 0, &err);
    if (err != CL_SUCCESS) {
        commandQueue = nullptr;
        std::printf("Error creating command queue\n");
        // A failed queue releases the context that was already made and sets it to null.
        clReleaseContext(context);
        context = nullptr;
        return 0;
    }
    return 1;
}

int ReleaseOpenCL() {
    int released = 1;
    // An object that the set-up never created cannot be released.
    if (commandQueue == nullptr || clReleaseCommandQueue(commandQueue) != CL_SUCCESS) {
        std::printf("Error releasing command queue\n");
        released = 0;
    }
    if (context == nullptr || clReleaseContext(context) != CL_SUCCESS) {
        std::printf("Error releasing context\n");
        released = 0;
    }
    // Setting both to null after release makes a second call report failures instead of releasing
    // again.
    commandQueue = nullptr;
    context = nullptr;
    return released;
}
