// The 42 floor tests, floor_union_arrays_1 to floor_union_vector8_6.
#include "floor.h"
#include "floor_family.h"
#include "union_test.h"

UNIONSUITE_DEFINE_FAMILY(floor, unionsuite::FloorFamily)
