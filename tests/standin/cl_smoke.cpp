// A small OpenCL program run through the GPU stand-in: takes the first GPU
// device, prints its type and single-precision config, then builds a kernel
// and runs it in two iterations, printing per iteration the first failing
// call with its code or "ok" when the squares came back right. Exit status 0
// when the last iteration was ok.
#include <CL/cl.h>

#include <cstdio>

namespace {

// Each work-item squares the int at its global id, so a launch of `count` work-items writes every
// element of `out` once.
const char* source = "__kernel void square(__global const int* in, __global int* out) {\n"
                     "    size_t i = get_global_id(0);\n"
                     "    out[i] = in[i] * in[i];\n"
                     "}\n";
// Sizes both host arrays in iterate and both device buffers in main, and is the global size of
// every launch, so all three must agree.
const size_t count = 64;

// On CL_SUCCESS it prints nothing and returns true; otherwise it prints "iteration N: call code",
// the exact line the tests match, with N 0 for the setup calls in main.
bool ok(cl_int err, const char* call, int iteration) {
    if (err == CL_SUCCESS)
        return true;
    std::printf("iteration %d: %s %d\n", iteration, call, err);
    return false;
}

// Makes its own queue, writes the input, launches the kernel, reads the result back, and checks
// each square, printing one line either way. For example, in iteration 2 lane 4 gets input 6 and
// must come back as 36.
bool iterate(cl_context context, cl_device_id device, cl_kernel kernel, cl_mem in, cl_mem out,
             int iteration) {
    cl_int err = CL_SUCCESS;
    cl_command_queue queue = clCreateCommandQueue(context, device, 0, &err);
    if (!ok(err, "clCreateCommandQueue", iteration))
        return false;
    int input[count], output[count] = {};
    // Adding the iteration number makes each iteration's expected squares differ, so a read that
    // returned iteration 1's data in iteration 2 would fail the check.
    for (size_t i = 0; i < count; ++i)
        input[i] = static_cast<int>(i) + iteration;
    size_t global = count;
    // The && chain stops at the first failing call, so only that call is printed. The blocking
    // write and read (CL_TRUE) mean the host arrays are complete when the calls return.
    bool good =
        ok(clEnqueueWriteBuffer(queue, in, CL_TRUE, 0, sizeof input, input, 0, nullptr, nullptr),
           "clEnqueueWriteBuffer", iteration) &&
        ok(clEnqueueNDRangeKernel(queue, kernel, 1, nullptr, &global, nullptr, 0, nullptr, nullptr),
           "clEnqueueNDRangeKernel", iteration) &&
        ok(clEnqueueReadBuffer(queue, out, CL_TRUE, 0, sizeof output, output, 0, nullptr, nullptr),
           "clEnqueueReadBuffer", iteration);
    // Released before `good` is looked at, so a failed step still gives the queue back.
    clReleaseCommandQueue(queue);
    if (!good)
        return false;
    // Only the first wrong lane is reported, by its index and the value that came back.
    for (size_t i = 0; i < count; ++i)
        if (output[i] != input[i] * input[i]) {
            std::printf("iteration %d: wrong square at %zu: %d\n", iteration, i, output[i]);
            return false;
        }
    std::printf("iteration %d: ok\n", iteration);
    return true;
}

} // namespace

int main() {
    cl_platform_id platform;
    cl_device_id device;
    // Asks for one platform and one GPU device of it, taking the first of each; a failure of
    // either exits 1 after printing it.
    if (!ok(clGetPlatformIDs(1, &platform, nullptr), "clGetPlatformIDs", 0) ||
        !ok(clGetDeviceIDs(platform, CL_DEVICE_TYPE_GPU, 1, &device, nullptr), "clGetDeviceIDs", 0))
        return 1;
    cl_device_type type = 0;
    cl_device_fp_config fp = 0;
    if (!ok(clGetDeviceInfo(device, CL_DEVICE_TYPE, sizeof type, &type, nullptr), "clGetDeviceInfo",
            0) ||
        !ok(clGetDeviceInfo(device, CL_DEVICE_SINGLE_FP_CONFIG, sizeof fp, &fp, nullptr),
            "clGetDeviceInfo", 0))
        return 1;
    std::printf("device type %s\n", type == CL_DEVICE_TYPE_GPU ? "GPU" : "not GPU");
    // Prints the two config bits as 0 or 1; the tests clear them through a layer knob and read
    // this second output line.
    std::printf("single fp config denorm=%d round-to-nearest=%d\n", (fp & CL_FP_DENORM) ? 1 : 0,
                (fp & CL_FP_ROUND_TO_NEAREST) ? 1 : 0);

    cl_int err = CL_SUCCESS;
    cl_context context = clCreateContext(nullptr, 1, &device, nullptr, nullptr, &err);
    if (!ok(err, "clCreateContext", 0))
        return 1;
    cl_program program = clCreateProgramWithSource(context, 1, &source, nullptr, &err);
    bool good = ok(err, "clCreateProgramWithSource", 0) &&
                ok(clBuildProgram(program, 1, &device, "", nullptr, nullptr), "clBuildProgram", 0);
    // Each later step runs only while `good` holds. A skipped creation leaves its handle nullptr,
    // so the release calls below skip it, and a stale `err` is never checked.
    cl_kernel kernel = good ? clCreateKernel(program, "square", &err) : nullptr;
    good = good && ok(err, "clCreateKernel", 0);
    cl_mem in = good ? clCreateBuffer(context, CL_MEM_READ_ONLY, count * sizeof(int), nullptr, &err)
                     : nullptr;
    good = good && ok(err, "clCreateBuffer", 0);
    cl_mem out =
        good ? clCreateBuffer(context, CL_MEM_WRITE_ONLY, count * sizeof(int), nullptr, &err)
             : nullptr;
    good = good && ok(err, "clCreateBuffer", 0) &&
           ok(clSetKernelArg(kernel, 0, sizeof in, &in), "clSetKernelArg", 0) &&
           ok(clSetKernelArg(kernel, 1, sizeof out, &out), "clSetKernelArg", 0);
    bool last = false;
    // Both iterations run even when the first fails, and only the last result decides the exit
    // status, so a failure in iteration 1 followed by an ok iteration 2 still exits 0.
    for (int iteration = 1; good && iteration <= 2; ++iteration)
        last = iterate(context, device, kernel, in, out, iteration);
    // Releases in the reverse order of creation, skipping handles that were never made; the trace
    // test checks this exact tail.
    if (out)
        clReleaseMemObject(out);
    if (in)
        clReleaseMemObject(in);
    if (kernel)
        clReleaseKernel(kernel);
    if (program)
        clReleaseProgram(program);
    // Unconditional because reaching this point means the context was created.
    clReleaseContext(context);
    return last ? 0 : 1;
}
