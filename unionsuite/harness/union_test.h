// The test class of every family member, as one template over family, shape
// and variant, with the generic setup and run steps; and the macro that
// makes a family's 42 classes, runners and runner table.
#pragma once

#include "family.h"

#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <memory>

namespace unionsuite {

template <class T> std::unique_ptr<T[]> zeroedArray(std::size_t count) {
    // The trailing () value-initialises the array, so every byte is zero, including the padding
    // elements between numElements and globalSize.
    return std::unique_ptr<T[]>(new T[count]());
}

// The kernel must exist before its arguments are set. Host arrays and buffers are sized by
// globalSize, except expected, which holds numElements. For example, 10 elements with local size
// 256 give 256 elements of 32 bytes, so buffers of 8192 bytes (16384 for vector16).
template <class Test> void setupTest(Test& t) {
    using Family = typename Test::Family;
    t.kernel = cl::Kernel(t.program, Family::kernelName);
    t.localSize = 256;
    t.globalSize = roundedGlobalSize(t.numElements, t.localSize);
    t.inputA = zeroedArray<typename Test::InputA>(t.globalSize);
    // if constexpr lets one-input classes, which have no inputB, compile this template.
    if constexpr (Test::inputs == 2)
        t.inputB = zeroedArray<typename Test::InputB>(t.globalSize);
    t.output = zeroedArray<typename Test::Result>(t.globalSize);
    t.expected = zeroedArray<typename Test::Result>(t.numElements);
    const std::size_t bytes = t.globalSize * Test::elementBytes;
    t.bufferA = cl::Buffer(t.context, CL_MEM_READ_ONLY, bytes);
    if constexpr (Test::inputs == 2)
        t.bufferB = cl::Buffer(t.context, CL_MEM_READ_ONLY, bytes);
    t.bufferC = cl::Buffer(t.context, CL_MEM_WRITE_ONLY, bytes);
    // Argument order is A, then B if present, then C, then numElements as an int, so the indices
    // are 0 to 2 or 0 to 3.
    cl_uint index = 0;
    t.kernel.setArg(index++, t.bufferA);
    if constexpr (Test::inputs == 2)
        t.kernel.setArg(index++, t.bufferB);
    t.kernel.setArg(index++, t.bufferC);
    t.kernel.setArg(index, t.numElements);
}

// fillLanes walks the arrays element by element, so it gets the bytes of
// each whole array, not those of element 0.
template <class Test> void fillStep(Test& t) {
    // b stays null for one-input families, so fillLanes makes no B draws.
    unsigned char* b = nullptr;
    if constexpr (Test::inputs == 2)
        b = reinterpret_cast<unsigned char*>(t.inputB.get());
    // std::rand is wrapped in the std::function, so the inputs follow the C library's random
    // sequence.
    fillLanes(reinterpret_cast<unsigned char*>(t.inputA.get()), b, Test::elementBytes,
              t.numElements, Test::shape, elementType(Test::variant), std::rand);
}

// For each lane, x is the integer lane of A read back from the filled bytes and y is the float
// lane of B. The family's result goes into the float lane of expected.
template <class Test> void referenceStep(Test& t) {
    const ElementType type = elementType(Test::variant);
    for (int i = 0; i < t.numElements; ++i)
        for (int lane = 0; lane < shapeInfo(Test::shape).lanes; ++lane) {
            // y stays 0.0f for one-input families.
            LaneInput in{Test::shape, i, lane, intLaneAsFloat(t.inputA[i].bytes, type, lane), 0.0f};
            if constexpr (Test::inputs == 2)
                in.y = floatLane(t.inputB[i].bytes, lane);
            storeFloatLane(t.expected[i].bytes, lane, Test::Family::expected(in));
        }
}

// Queue, writes, launch and blocking read; the queue is released on return.
template <class Test> void deviceStep(Test& t) {
    // All elements up to globalSize are transferred, padding included.
    const std::size_t bytes = t.globalSize * Test::elementBytes;
    // Only the first device runs the kernel, although the program was built for every device.
    cl::CommandQueue queue(t.context, t.devices->front());
    // The writes do not block; the queue's default in-order execution runs them before the kernel,
    // and the blocking read waits for everything. The host arrays are members, so they outlive the
    // transfers.
    queue.enqueueWriteBuffer(t.bufferA, CL_FALSE, 0, bytes, t.inputA.get());
    if constexpr (Test::inputs == 2)
        queue.enqueueWriteBuffer(t.bufferB, CL_FALSE, 0, bytes, t.inputB.get());
    // No local range is passed, so localSize only serves to round globalSize.
    queue.enqueueNDRangeKernel(t.kernel, cl::NullRange, cl::NDRange(t.globalSize), cl::NullRange);
    queue.enqueueReadBuffer(t.bufferC, CL_TRUE, 0, bytes, t.output.get());
}

// Compares elements in order; writes the mismatch line of the first failure.
template <class Test> bool compareStep(const Test& t) {
    using Family = typename Test::Family;
    constexpr Shape shape = Test::shape;
    const CompareRule rule{Family::comparison(shape), Family::ulpBound(shape, Test::variant),
                           Family::finiteForm};
    const int lanes = shapeInfo(shape).lanes;
    // The family decides how many elements to check, which can be fewer than numElements.
    const int count = Family::comparedElements(shape, Test::variant, t.numElements);
    for (int i = 0; i < count; ++i) {
        // 16 entries cover the widest shape, vector16.
        float e[16], o[16];
        for (int lane = 0; lane < lanes; ++lane) {
            e[lane] = floatLane(t.expected[i].bytes, lane);
            o[lane] = floatLane(t.output[i].bytes, lane);
        }
        // A negative lane means every lane matched the rule.
        const int lane = failingLane(rule, e, o, lanes);
        if (lane < 0)
            continue;
        // The reported input is the integer lane of A at the failing lane, converted the same way
        // as in referenceStep.
        const float x = intLaneAsFloat(t.inputA[i].bytes, elementType(Test::variant), lane);
        Family::writeMismatch(std::cout, shape, Mismatch{i, x, e[lane], o[lane]});
        std::cout << std::endl;
        // Returning at the first failing element limits each iteration to one mismatch line.
        return false;
    }
    return true;
}

// Members and operations every test class shares.
#define UNIONSUITE_TEST_COMMON(F, S, V)                                                            \
  public:                                                                                          \
    using Family = F;                                                                              \
    static constexpr Shape shape = S;                                                              \
    static constexpr int variant = V;                                                              \
    static constexpr int inputs = F::inputs;                                                       \
    static constexpr std::size_t elementBytes = shapeInfo(S).elementBytes;                         \
    using InputA = ElementImage<shapeInfo(S).elementBytes>;                                        \
    using InputB = ElementImage<shapeInfo(S).elementBytes>;                                        \
    using Result = ElementImage<shapeInfo(S).elementBytes>;                                        \
    using TestCase::TestCase;                                                                      \
    void setup() override {                                                                        \
        setupTest(*this);                                                                          \
    }                                                                                              \
    bool run() override {                                                                          \
        fillInputs();                                                                              \
        computeExpected();                                                                         \
        deviceStep(*this);                                                                         \
        return compareStep(*this);                                                                 \
    }                                                                                              \
    void fillInputs() {                                                                            \
        fillStep(*this);                                                                           \
    }                                                                                              \
    void computeExpected() {                                                                       \
        referenceStep(*this);                                                                      \
    }

// Inputs defaults to F::inputs and selects one of the two specialisations; any other input count
// has no definition.
template <class F, Shape S, int V, int Inputs = F::inputs> class UnionTest;

// One-input families (copy, floor, power).
template <class F, Shape S, int V> class UnionTest<F, S, V, 1> final : public TestCase {
    // The macro begins with public:, so every member declared below it is public.
    UNIONSUITE_TEST_COMMON(F, S, V)
    void cleanup() override {
        inputA.reset();
        output.reset();
        expected.reset();
    }

    // Ten elements are tested per iteration, and setupTest reads this value.
    int numElements = 10;
    std::unique_ptr<InputA[]> inputA;
    std::unique_ptr<Result[]> output;
    std::unique_ptr<Result[]> expected;
    cl::Kernel kernel;
    cl::Buffer bufferA;
    cl::Buffer bufferC; // members release in reverse: bufferC, bufferA, kernel
    std::size_t globalSize = 0;
    std::size_t localSize = 0;
};

// Two-input families (add, multiply).
template <class F, Shape S, int V> class UnionTest<F, S, V, 2> final : public TestCase {
    UNIONSUITE_TEST_COMMON(F, S, V)
    void cleanup() override {
        inputA.reset();
        inputB.reset();
        output.reset();
        expected.reset();
    }

    int numElements = 10;
    std::unique_ptr<InputA[]> inputA;
    std::unique_ptr<InputB[]> inputB;
    std::unique_ptr<Result[]> output;
    std::unique_ptr<Result[]> expected;
    cl::Kernel kernel;
    cl::Buffer bufferA;
    cl::Buffer bufferB;
    cl::Buffer bufferC; // members release in reverse: bufferC, bufferB, bufferA, kernel
    std::size_t globalSize = 0;
    std::size_t localSize = 0;
};

#undef UNIONSUITE_TEST_COMMON

// The runner of one member: TestCase_<name> on the runner's stack.
template <class Test> int runMember(const char* name) {
    using Family = typename Test::Family;
    // The source is built once per member on its first call, so c_str stays valid for later runs.
    static const std::string source = familyKernelSource<Family>(Test::shape, Test::variant);
    const TestInfo info{name, Family::bannerDots(Test::shape, Test::variant),
                        Family::iterations(Test::shape, Test::variant), Family::runWord,
                        source.c_str()};
    // The lambda captures nothing, so it converts to TestBody. The test object dies inside body,
    // releasing its kernel and buffers before runOwned releases the program and context.
    return runTest(info, [](const cl::Program& program, const cl::Context& context,
                            std::vector<cl::Device>* devices, const TestInfo& info) {
        Test test(program, context, devices);
        return iterate(test, info);
    });
}

} // namespace unionsuite

// Defines the alias TestCase_<name> and the runner test_<name>, which passes a name such as
// "add_union_vector3_2".
#define UNIONSUITE_DEFINE_MEMBER(op, Family, shape, variant)                                       \
    using TestCase_##op##_union_##shape##_##variant =                                              \
        ::unionsuite::UnionTest<Family, ::unionsuite::Shape::shape, variant>;                      \
    int test_##op##_union_##shape##_##variant() {                                                  \
        return ::unionsuite::runMember<TestCase_##op##_union_##shape##_##variant>(                 \
            #op "_union_" #shape "_" #variant);                                                    \
    }
// Each entry ends with a comma, forming the table in UNIONSUITE_MEMBERS order, which memberIndex
// follows.
#define UNIONSUITE_RUNNER_ENTRY(op, Family, shape, variant) test_##op##_union_##shape##_##variant,

// In a family's source file: its 42 test classes, runners and runner table.
#define UNIONSUITE_DEFINE_FAMILY(op, Family)                                                       \
    UNIONSUITE_MEMBERS(UNIONSUITE_DEFINE_MEMBER, op, Family)                                       \
    const ::unionsuite::FamilyRunners unionsuite::op##Runners = {                                  \
        UNIONSUITE_MEMBERS(UNIONSUITE_RUNNER_ENTRY, op, Family)};
