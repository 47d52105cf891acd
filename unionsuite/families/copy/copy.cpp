// The 42 copy tests, copy_union_arrays_1 to copy_union_vector8_6.
#include "copy.h"
#include "copy_family.h"
#include "union_test.h"

UNIONSUITE_DEFINE_FAMILY(copy, unionsuite::CopyFamily)
