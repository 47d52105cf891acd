// The OpenCL objects that lanecheck shares across all its tests.
#pragma once

#include <CL/cl.h>

extern cl_platform_id platformId;
extern cl_device_id deviceId;
extern cl_context context;
extern cl_command_queue commandQueue;

// Takes the first platform's first GPU device and creates a context and a
// command queue for it; prints the failed step. 1 on success, 0 otherwise.
int InitOpenCL();

// Releases the command queue, then the context; prints each failure.
// 1 when both succeeded, 0 otherwise.
int ReleaseOpenCL();
