// The 42 addition tests, add_union_arrays_1 to add_union_vector8_6.
#include "add.h"
#include "add_family.h"
#include "union_test.h"

UNIONSUITE_DEFINE_FAMILY(add, unionsuite::AddFamily)
