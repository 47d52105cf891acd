// The 42 power tests' runners and their table, which the driver holds but
// never calls.
#pragma once

#include "members.h"

UNIONSUITE_DECLARE_FAMILY(power)
