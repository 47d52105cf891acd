// The 42 power tests, power_union_arrays_1 to power_union_vector8_6.
#include "power.h"
#include "power_family.h"
#include "union_test.h"

UNIONSUITE_DEFINE_FAMILY(power, unionsuite::PowerFamily)
