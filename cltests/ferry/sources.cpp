// The kernel sources of Ferry's 26 testcases, each one line of OpenCL C.
#include "ferry.h"

// clang-format off
const char* const testcaseSources[testcaseCount] = {
    // 0
    "__kernel void ferry(     __global float *pdst,     __global float *psrc,     "
    "float offset     ) {     *pdst = *psrc + offset; }",
    // 1
    "__kernel void ferry(     __global unsigned int *pdst,     "
    "__global unsigned int *psrc,     uint offset     ) {     *pdst = *psrc + offset; }",
    // 2
    "__kernel void ferry(     __global unsigned int *pdst     ) {     *pdst = 5; }",
    // 3
    "char shuffle_fn( char source ); char shuffle_fn( char source ) { return source; } "
    "__kernel void ferry( __global char *pdst, __global char *psrc ) {     "
    "if (get_global_id(0) != 0) return;   char tmp;   tmp = (char)((char)0);   "
    "tmp = shuffle_fn( psrc[0] );   pdst[0] = tmp;   tmp = (char)((char)0);   "
    "tmp = shuffle_fn( psrc[1] );   pdst[1] = tmp; }",
    // 4
    "__kernel void ferry(     __global float *pdst,     __global float *psrc,     "
    "float offset     ) {    "
    "*((__global float8 *)pdst) = *((__global float8 *)psrc) + offset; }",
    // 5
    "__kernel void ferry(     __global float8 *pdst,     __global float8 *psrc     ) {    "
    "*pdst = *psrc; }",
    // 6
    "__kernel void ferry(     __global float *pdst     ) {     "
    "*((__global float8 *)pdst) = 5.0; }",
    // 7
    "__kernel void ferry(     __global char *pdst,     __global char *psrc,     "
    "char offset     ) {    "
    "*((__global char16 *)pdst) = *((__global char16 *)psrc) + offset; }",
    // 8
    "__kernel void ferry(     __global float *pdst,     __global float *psrc     ) {    "
    "*((__global float8 *)pdst) = *((__global float8 *)psrc) + 5; }",
    // 9
    "__kernel void ferry(     __global float *pdst,     __global float *psrc     ) {    "
    "__global float2 *ptr;    int i;    ptr = (__global float2 *) pdst;    for(i = 0; i < 4; "
    "i++) {       *ptr++ = *(((__global float2 *) psrc) + i) + 5;    } }",
    // 10
    "__kernel void ferry(     __global float *pdst,     __global float *psrc     ) {    "
    "__global float8 *ptr;    int i;    ptr = (__global float8 *) pdst;    for(i = 0; i < 2; "
    "i++) {       *ptr++ = *(((__global float8 *) psrc) + i) + 5;    } }",
    // 11
    "__kernel void ferry(     __global float4 *pdst,     __global float4 *psrc     ) {     "
    "float16 x = (float16) (psrc[0], psrc[1], psrc[2], psrc[3]);     float16 t;     "
    "t.even = x.lo;     t.odd = x.hi;     x.even = t.lo;     x.odd = t.hi;     "
    "pdst[0] = x.lo.lo;        pdst[1] = x.lo.hi;        pdst[2] = x.hi.lo;        "
    "pdst[3] = x.hi.hi;    }",
    // 12
    "__kernel void ferry(     __global float *pdst,     __global float *psrc     ) {    "
    "__global float2 *ptr;    int i;    ptr = (__global float2 *) psrc;    for(i = 0; i < 4; "
    "i++) {       *(((__global float2 *) pdst) + i)  = *ptr++ + 5;    } }",
    // 13
    "__kernel void ferry(     __global float *pdst,     __global float *psrc     ) {    "
    "__global void *voidPtr = (void *) 0;    __global float2 *ptr;    int i;    "
    "voidPtr = (__global void *)pdst;    ptr = (__global float2 *) psrc;    for(i = 0; "
    "i < 4; i++) {       *(((__global float2 *) voidPtr) + i)  = *ptr++ + 5;    } }",
    // 14
    "__kernel void ferry(     __global float *pdst,     __global float *psrc,     "
    "float offset     ) {    "
    "(*((__global float8 *)pdst)).s76543210 = *((__global float8 *)psrc) + offset; }",
    // 15
    "__kernel void ferry(     __global float *pdst,     __global float *psrc,     "
    "float offset     ) {    "
    "*((__global float8 *)pdst) = (*((__global float8 *)psrc)).s76543210 + offset; }",
    // 16
    "__kernel void ferry(     __global float *pdst,     __global float *psrc,     "
    "float offset     ) {    "
    "(*((__global float8 *)pdst)).s06512347 = (*((__global float8 *)psrc)).s76543210 + "
    "offset; }",
    // 17
    "__kernel void ferry(     __global float *pdst,     __global float *psrc,     "
    "float offset     ) {    "
    "(*((__global float8 *)pdst)).s76543210 = (*((__global float8 *)psrc)).s06512347 + "
    "offset; }",
    // 18
    "__kernel void ferry(     __global float *pdst,     __global float *psrc,     "
    "float offset     ) {    "
    "(*((__global float16 *)pdst)).s76543210 = (*((__global float16 *)psrc)).s065189AB + "
    "offset; }",
    // 19
    "__kernel void ferry(     __global char *pdst     ) {     float value = 5.0f;     "
    "*pdst = value; }",
    // 20
    "    typedef struct _my_struct {         int a;         char b;         } my_struct; "
    "__kernel void ferry(     __global my_struct *pdst     ) {     int value = 2;     "
    "char cvalue = '2';     pdst->a = value;     pdst->b = cvalue; }",
    // 21
    "    typedef struct _my_struct {         int a;         char b;         } my_struct; "
    "__kernel void ferry(     my_struct src,     __global my_struct *pdst     ) {     "
    "pdst->a = src.a;     pdst->b = src.b; }",
    // 22
    "__kernel void ferry(     __local int src[4],     __global int *pdst     ) {     "
    "pdst[0] = src[0];     pdst[1] = src[1];     pdst[2] = src[2];     pdst[3] = src[3]; }",
    // 23
    "__kernel void ferry(     __local int src[2][2],     __global int pdst[2][2]     ) {     "
    "pdst[0][0] = src[0][0];     pdst[0][1] = src[0][1];     pdst[1][0] = src[1][0];     "
    "pdst[1][1] = src[1][1]; }",
    // 24
    "__kernel void ferry(     __global int *src,     __global int pdst[2][2]     ) {     "
    "__local int arr[2][2];     arr[0][0] = src[0] * 2;     arr[0][1] = src[1] * 2;     "
    "arr[1][0] = src[2] * 2;     arr[1][1] = src[3] * 2;     pdst[0][0] = arr[0][0] / 2;     "
    "pdst[0][1] = arr[0][1] / 2;     pdst[1][0] = arr[1][0] / 2;     "
    "pdst[1][1] = arr[1][1] / 2; }",
    // 25
    "__kernel void ferry(     __global char *src,     __global char *dest     ) {   "
    "char8 tmp;   tmp = (char8)((char)0);      tmp.s5 = ((__global char16 *)src)[0].s0;      "
    "((__global char8 *)dest)[0] = tmp;   tmp = (char8)((char)0);      "
    "tmp.S4 = ((__global char16 *)src)[0].S1;      ((__global char8 *)dest)[1] = tmp;   "
    "tmp = (char8)((char)0);      tmp.s0 = ((__global char16 *)src)[0].S2;      "
    "((__global char8 *)dest)[2] = tmp;   tmp = (char8)((char)0);      "
    "tmp.s2 = ((__global char16 *)src)[0].S3;      ((__global char8 *)dest)[3] = tmp;   "
    "tmp = (char8)((char)0);      tmp.s3 = ((__global char16 *)src)[1].S1;      "
    "tmp.s1 = ((__global char16 *)src)[1].S1;      ((__global char8 *)dest)[4] = tmp;   "
    "tmp = (char8)((char)0);      tmp.s3 = ((__global char16 *)src)[1].S1;      "
    "tmp.s2 = ((__global char16 *)src)[1].S1;      ((__global char8 *)dest)[5] = tmp; }",
};
// clang-format on
