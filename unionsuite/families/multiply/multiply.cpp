// The 42 multiply tests, multiply_union_arrays_1 to multiply_union_vector8_6.
#include "multiply.h"
#include "multiply_family.h"
#include "union_test.h"

UNIONSUITE_DEFINE_FAMILY(multiply, unionsuite::MultiplyFamily)
