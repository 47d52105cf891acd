// The host data of Ferry's testcases: what the kernels read and the buffers
// they write, fresh for every testcase.
#pragma once

#include <CL/cl.h>

// The layout of my_struct in the kernels of testcases 20 and 21.
struct MyStruct {
    cl_int a;
    signed char b;
};
static_assert(sizeof(MyStruct) == 8, "my_struct is 8 bytes on the device");

// Every member starts from its initial value in each new HostData.
struct HostData {
    cl_float fsrc[16] = {2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
    cl_float fdst[16] = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8};
    // What testcase 11's even/odd shuffles make of fsrc.
    cl_float fexpected[16] = {2, 6, 2, 6, 3, 7, 3, 7, 4, 8, 4, 8, 5, 9, 5, 9};
    cl_uint usrc[8] = {2, 3, 4, 5, 6, 7, 8, 0};
    cl_uint udst[8] = {1, 2, 3, 4, 5, 6, 7, 0};
    signed char csrc[2] = {2, 1};
    signed char cdst[2] = {1, 2};
    signed char charsrc[48] = "dungeon & dragon and alice in wonderland";
    signed char chardst[48] = "crouching-tigers and flying daggers";
    cl_int arrsrc[4] = {4, 3, 2, 1};
    cl_int arrdst[4] = {0, 0, 0, 0};
    MyStruct structsrc = {2, '2'};
    MyStruct structdst = {0, '0'};
    cl_float foffset = 1.0f;
    cl_uint uoffset = 1;
    signed char coffset = 1;
};
