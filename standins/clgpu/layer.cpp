// OpenCL loader layer that presents CPU devices as GPU devices, so that
// programs asking for CL_DEVICE_TYPE_GPU run on a CPU implementation. Every
// call is forwarded to the next dispatch table; the calls below are wrapped
// to add the GPU view and the test knobs of knobs.h.
#include "knobs.h"

#include <CL/cl_layer.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <type_traits>

namespace {

// Indexes the created and live counters and kindNames, which must stay in the same order; None
// marks calls that change no count, and KindCount sizes the arrays.
enum Kind { None, Context, Queue, Program, Kernel, Mem, Event, Device, KindCount };
const char* const kindNames[KindCount] = {"none",   "context", "queue", "program",
                                          "kernel", "mem",     "event", "device"};

// Picks what the generic wrapper counts: Create a non-null returned handle, Retain and Release a
// successful call, Enqueue an event when the caller passes an event pointer, Plain nothing.
// Special entries are later replaced by the hand-written functions in install.
enum Role { Plain, Create, Retain, Release, Enqueue, Special };

// Every call the layer counts, with what it does to the live objects.
#define STANDIN_CALLS(X)                                                                           \
    X(clGetPlatformIDs, Plain, None)                                                               \
    X(clGetPlatformInfo, Plain, None)                                                              \
    X(clGetDeviceIDs, Special, None)                                                               \
    X(clGetDeviceInfo, Special, None)                                                              \
    X(clRetainDevice, Retain, Device)                                                              \
    X(clReleaseDevice, Release, Device)                                                            \
    X(clCreateContext, Create, Context)                                                            \
    X(clCreateContextFromType, Special, Context)                                                   \
    X(clRetainContext, Retain, Context)                                                            \
    X(clReleaseContext, Release, Context)                                                          \
    X(clGetContextInfo, Plain, None)                                                               \
    X(clCreateCommandQueue, Create, Queue)                                                         \
    X(clCreateCommandQueueWithProperties, Create, Queue)                                           \
    X(clRetainCommandQueue, Retain, Queue)                                                         \
    X(clReleaseCommandQueue, Release, Queue)                                                       \
    X(clGetCommandQueueInfo, Plain, None)                                                          \
    X(clCreateBuffer, Create, Mem)                                                                 \
    X(clRetainMemObject, Retain, Mem)                                                              \
    X(clReleaseMemObject, Release, Mem)                                                            \
    X(clGetMemObjectInfo, Plain, None)                                                             \
    X(clCreateProgramWithSource, Create, Program)                                                  \
    X(clRetainProgram, Retain, Program)                                                            \
    X(clReleaseProgram, Release, Program)                                                          \
    X(clBuildProgram, Plain, None)                                                                 \
    X(clGetProgramInfo, Plain, None)                                                               \
    X(clGetProgramBuildInfo, Plain, None)                                                          \
    X(clCreateKernel, Create, Kernel)                                                              \
    X(clRetainKernel, Retain, Kernel)                                                              \
    X(clReleaseKernel, Release, Kernel)                                                            \
    X(clSetKernelArg, Plain, None)                                                                 \
    X(clGetKernelInfo, Plain, None)                                                                \
    X(clGetKernelWorkGroupInfo, Plain, None)                                                       \
    X(clWaitForEvents, Plain, None)                                                                \
    X(clGetEventInfo, Plain, None)                                                                 \
    X(clRetainEvent, Retain, Event)                                                                \
    X(clReleaseEvent, Release, Event)                                                              \
    X(clFlush, Plain, None)                                                                        \
    X(clFinish, Plain, None)                                                                       \
    X(clEnqueueReadBuffer, Special, Event)                                                         \
    X(clEnqueueWriteBuffer, Enqueue, Event)                                                        \
    X(clEnqueueCopyBuffer, Enqueue, Event)                                                         \
    X(clEnqueueFillBuffer, Enqueue, Event)                                                         \
    X(clEnqueueNDRangeKernel, Enqueue, Event)                                                      \
    X(clEnqueueTask, Enqueue, Event)

// One id per listed call, in list order, so id_X indexes callNames and State::calls for the same
// call.
enum CallId {
#define STANDIN_ID(name, role, kind) id_##name,
    STANDIN_CALLS(STANDIN_ID)
#undef STANDIN_ID
        CallCount
};

// Matched against FailRule::function and written to the trace, so a rule must spell the call
// exactly as listed.
const char* const callNames[CallCount] = {
#define STANDIN_NAME(name, role, kind) #name,
    STANDIN_CALLS(STANDIN_NAME)
#undef STANDIN_NAME
};

cl_icd_dispatch next;  // the table the layer forwards to
// Starts as a copy of next, so unlisted entries go straight to the implementation.
cl_icd_dispatch layer; // the table the loader calls

struct State {
    standin::Knobs knobs;
    // Atomic, so counts and call numbers stay exact when calls arrive on several threads at once.
    std::atomic<unsigned long> calls[CallCount] = {};
    // created counts handles made; live also adds successful retains and subtracts releases, so
    // one clCreateBuffer and one clReleaseMemObject report mem created=1 live=0.
    std::atomic<long> created[KindCount] = {};
    std::atomic<long> live[KindCount] = {};
    std::FILE* trace = nullptr; // CL_STANDIN_TRACE: every wrapped call's name, in order

    // Runs at process exit, as the one State is a function-local static; the loop starts at
    // Context, so the None slot is never reported.
    ~State() {
        if (knobs.liveReport.empty())
            return;
        std::FILE* f = std::fopen(knobs.liveReport.c_str(), "w");
        if (!f) {
            std::fprintf(stderr, "cl-standin: cannot write %s\n", knobs.liveReport.c_str());
            return;
        }
        for (int k = Context; k < KindCount; ++k)
            std::fprintf(f, "%s created=%ld live=%ld\n", kindNames[k], created[k].load(),
                         live[k].load());
        std::fclose(f);
    }
};
// Set in clInitLayer before install puts any wrapper in the table, so wrappers use it unchecked.
State* state;

// One counted call of a wrapped function, and the knobs that fail it before
// it reaches the implementation or, for calls that return a status, after.
struct Call {
    int id;
    unsigned long n;

    // n is the value after the increment, so the first call of a function is call 1, matching
    // parseCallNumber's refusal of 0. Flushing each line keeps the trace complete up to wherever
    // the process stops.
    explicit Call(int id) : id(id), n(++state->calls[id]) {
        if (state->trace) {
            std::fprintf(state->trace, "%s\n", callNames[id]);
            std::fflush(state->trace);
        }
    }
    bool failsBefore(int& code) const { return matches(state->knobs.failures, code); }
    bool failsAfter(int& code) const { return matches(state->knobs.failuresAfter, code); }

  private:
    // The first rule naming this function and call number sets code; code is untouched when none
    // matches.
    bool matches(const std::vector<standin::FailRule>& rules, int& code) const {
        for (const standin::FailRule& rule : rules)
            if (rule.call == n && rule.function == callNames[id]) {
                code = rule.code;
                return true;
            }
        return false;
    }
};

void count(Kind kind, long delta) {
    if (kind != None)
        state->live[kind] += delta;
}

// Returns a reference to the last argument through a tuple of references, so the wrapper can reach
// errcode_ret or the event out pointer.
template <typename... A> decltype(auto) lastArg(A&... a) {
    return std::get<sizeof...(A) - 1>(std::forward_as_tuple(a...));
}

// Generic wrapper: injected failure, forwarding and object accounting.
template <int Id, Role R, Kind K, auto Member> struct Wrap;
// Deducing Ret and A from the dispatch entry's member pointer lets one template wrap each listed
// entry with its exact signature.
template <int Id, Role R, Kind K, typename Ret, typename... A,
          Ret (CL_API_CALL* cl_icd_dispatch::*M)(A...)>
struct Wrap<Id, R, K, M> {
    static Ret CL_API_CALL call(A... a) {
        int code = 0;
        const Call thisCall(Id);
        // In each listed handle-returning call the last parameter is errcode_ret, so the injected
        // code goes there and null is returned; nothing reaches the implementation or is counted.
        if (thisCall.failsBefore(code)) {
            if constexpr (std::is_pointer_v<Ret>) {
                cl_int* err = lastArg(a...);
                if (err)
                    *err = code;
                return nullptr;
            } else {
                return code;
            }
        }
        Ret result = (next.*M)(a...);
        if constexpr (std::is_pointer_v<Ret>) {
            // Only a Create call's handle is counted, and only when the implementation returned
            // one.
            if (result && R == Create) {
                ++state->created[K];
                count(K, +1);
            }
        } else if (result == CL_SUCCESS) {
            if (R == Retain)
                count(K, +1);
            else if (R == Release)
                count(K, -1);
            else if constexpr (sizeof...(A) > 0) {
                // Decided at compile time: only a call whose last parameter is a cl_event* can
                // count an event, and only when the caller passed one.
                if constexpr (std::is_same_v<std::decay_t<decltype(lastArg(a...))>, cl_event*>)
                    if (R == Enqueue && lastArg(a...)) {
                        ++state->created[Event];
                        count(Event, +1);
                    }
            }
        }
        // The real call has already run and been counted, so a failed-after clReleaseMemObject
        // still lowers the live count while the caller sees the injected code.
        if constexpr (!std::is_pointer_v<Ret>)
            if (thisCall.failsAfter(code))
                return code;
        return result;
    }
};

// Swaps the GPU bit for the CPU bit and keeps the rest: GPU | ACCELERATOR becomes CPU |
// ACCELERATOR, and CPU alone passes unchanged.
cl_device_type asCpu(cl_device_type type) {
    return (type & CL_DEVICE_TYPE_GPU) ? ((type & ~CL_DEVICE_TYPE_GPU) | CL_DEVICE_TYPE_CPU) : type;
}

cl_int CL_API_CALL getDeviceIDs(cl_platform_id platform, cl_device_type type, cl_uint num_entries,
                                cl_device_id* devices, cl_uint* num_devices) {
    int code = 0;
    const Call call(id_clGetDeviceIDs);
    if (call.failsBefore(code))
        return code;
    // A request for GPU devices reaches the implementation as a request for CPU devices.
    cl_int err = next.clGetDeviceIDs(platform, asCpu(type), num_entries, devices, num_devices);
    return call.failsAfter(code) ? code : err;
}

cl_int CL_API_CALL getDeviceInfo(cl_device_id device, cl_device_info name, size_t size, void* value,
                                 size_t* size_ret) {
    int code = 0;
    const Call call(id_clGetDeviceInfo);
    if (call.failsBefore(code))
        return code;
    cl_int err = next.clGetDeviceInfo(device, name, size, value, size_ret);
    if (call.failsAfter(code))
        return code;
    // A failed query or a size-only query (no value buffer) returns untouched.
    if (err != CL_SUCCESS || !value)
        return err;
    // The reverse of asCpu, so a device found through a GPU request reports itself as a GPU; the
    // size check makes sure the buffer holds a whole value.
    if (name == CL_DEVICE_TYPE && size >= sizeof(cl_device_type)) {
        cl_device_type type;
        std::memcpy(&type, value, sizeof type);
        if (type & CL_DEVICE_TYPE_CPU)
            type = (type & ~CL_DEVICE_TYPE_CPU) | CL_DEVICE_TYPE_GPU;
        std::memcpy(value, &type, sizeof type);
    } else if (name == CL_DEVICE_SINGLE_FP_CONFIG && size >= sizeof(cl_device_fp_config)) {
        cl_device_fp_config config;
        std::memcpy(&config, value, sizeof config);
        config &= ~static_cast<cl_device_fp_config>(state->knobs.fpConfigClear);
        std::memcpy(value, &config, sizeof config);
    }
    return err;
}

// Like the generic Create path, but the type goes through asCpu; a handle result cannot take an
// after-failure, so only failsBefore is checked.
cl_context CL_API_CALL createContextFromType(const cl_context_properties* properties,
                                             cl_device_type type,
                                             void(CL_CALLBACK* notify)(const char*, const void*,
                                                                       size_t, void*),
                                             void* user_data, cl_int* errcode_ret) {
    int code = 0;
    if (Call(id_clCreateContextFromType).failsBefore(code)) {
        if (errcode_ret)
            *errcode_ret = code;
        return nullptr;
    }
    cl_context context =
        next.clCreateContextFromType(properties, asCpu(type), notify, user_data, errcode_ret);
    if (context) {
        ++state->created[Context];
        count(Context, +1);
    }
    return context;
}

cl_int CL_API_CALL enqueueReadBuffer(cl_command_queue queue, cl_mem buffer, cl_bool blocking,
                                     size_t offset, size_t size, void* ptr, cl_uint num_events,
                                     const cl_event* wait_list, cl_event* event) {
    int code = 0;
    const Call call(id_clEnqueueReadBuffer);
    if (call.failsBefore(code))
        return code;
    cl_int err = next.clEnqueueReadBuffer(queue, buffer, blocking, offset, size, ptr, num_events,
                                          wait_list, event);
    // A real failure is returned as it is, with no event counted and no bytes replaced.
    if (err != CL_SUCCESS)
        return err;
    if (event) {
        ++state->created[Event];
        count(Event, +1);
    }
    for (const standin::CorruptRule& rule : state->knobs.corruptions) {
        // A rule applies when its call number matches and its bytes fit within the size read,
        // measured from ptr: with size 16, offset 14 takes two bytes but not three. Testing offset
        // <= size first lets size - offset never wrap.
        if (rule.call != call.n || rule.offset > size || rule.bytes.size() > size - rule.offset)
            continue;
        // A non-blocking read may still be writing ptr, so the queue is finished first, or the
        // pending read could overwrite the replaced bytes.
        if (!blocking)
            next.clFinish(queue);
        std::memcpy(static_cast<unsigned char*>(ptr) + rule.offset, rule.bytes.data(),
                    rule.bytes.size());
    }
    return call.failsAfter(code) ? code : err;
}

// Yields the return type of a dispatch entry's function pointer type.
template <typename F> struct ReturnOf;
template <typename R, typename... A> struct ReturnOf<R(CL_API_CALL*)(A...)> { using type = R; };

// Whether each wrapped call returns a status (and so can fail after it ran).
const bool returnsStatus[CallCount] = {
#define STANDIN_STATUS(name, role, kind)                                                           \
    std::is_same_v<ReturnOf<decltype(cl_icd_dispatch::name)>::type, cl_int>,
    STANDIN_CALLS(STANDIN_STATUS)
#undef STANDIN_STATUS
};

// A rule that names no wrapped call would silently do nothing.
bool rulesNameWrappedCalls(const std::vector<standin::FailRule>& rules, bool statusOnly) {
    // Linear search of callNames; id == CallCount means no listed call has that name. After-rules
    // also need a status return, since handle-returning calls never check failsAfter.
    for (const standin::FailRule& rule : rules) {
        int id = 0;
        while (id < CallCount && rule.function != callNames[id])
            ++id;
        if (id == CallCount || (statusOnly && !returnsStatus[id]))
            return false;
    }
    return true;
}

// Every listed entry gets the generic wrapper first and the four Special calls are overwritten
// after, so reversing the order would lose the hand-written wrappers.
void install() {
#define STANDIN_INSTALL(name, role, kind)                                                          \
    layer.name = Wrap<id_##name, role, kind, &cl_icd_dispatch::name>::call;
    STANDIN_CALLS(STANDIN_INSTALL)
#undef STANDIN_INSTALL
    // The calls that change what the implementation says.
    layer.clGetDeviceIDs = getDeviceIDs;
    layer.clGetDeviceInfo = getDeviceInfo;
    layer.clCreateContextFromType = createContextFromType;
    layer.clEnqueueReadBuffer = enqueueReadBuffer;
}

} // namespace

extern "C" {

// Only the API version can be queried; a null param_value asks for the size alone.
CL_API_ENTRY cl_int CL_API_CALL clGetLayerInfo(cl_layer_info param_name, size_t param_value_size,
                                               void* param_value, size_t* param_value_size_ret) {
    if (param_name != CL_LAYER_API_VERSION)
        return CL_INVALID_VALUE;
    cl_layer_api_version version = CL_LAYER_API_VERSION_100;
    if (param_value) {
        if (param_value_size < sizeof version)
            return CL_INVALID_VALUE;
        std::memcpy(param_value, &version, sizeof version);
    }
    if (param_value_size_ret)
        *param_value_size_ret = sizeof version;
    return CL_SUCCESS;
}

CL_API_ENTRY cl_int CL_API_CALL clInitLayer(cl_uint num_entries,
                                            const cl_icd_dispatch* target_dispatch,
                                            cl_uint* num_entries_ret,
                                            const cl_icd_dispatch** layer_dispatch_ret) {
    // The table's size in pointer-sized entries; the loader must offer at least this many.
    const cl_uint entries = sizeof(cl_icd_dispatch) / sizeof(void*);
    if (!target_dispatch || !num_entries_ret || !layer_dispatch_ret || num_entries < entries)
        return CL_INVALID_VALUE;
    std::memcpy(&next, target_dispatch, sizeof next);
    layer = next;
    // Built once by reading the knobs, which may end the process; its destructor writes the live
    // report at exit.
    static State s{standin::readKnobs()};
    state = &s;
    // A trace file that cannot be opened ends the process, so a trace request is never silently
    // dropped.
    if (!s.knobs.trace.empty() && !(s.trace = std::fopen(s.knobs.trace.c_str(), "w"))) {
        std::fprintf(stderr, "cl-standin: cannot write %s\n", s.knobs.trace.c_str());
        std::exit(2);
    }
    // Checked before install, so a misspelled function or an after-rule on a handle-returning call
    // stops the run instead of doing nothing.
    if (!rulesNameWrappedCalls(s.knobs.failures, false) ||
        !rulesNameWrappedCalls(s.knobs.failuresAfter, true)) {
        std::fprintf(stderr, "cl-standin: CL_STANDIN_FAIL or CL_STANDIN_FAIL_AFTER names a call "
                             "the layer cannot fail\n");
        std::exit(2);
    }
    install();
    *num_entries_ret = entries;
    *layer_dispatch_ret = &layer;
    return CL_SUCCESS;
}
}
