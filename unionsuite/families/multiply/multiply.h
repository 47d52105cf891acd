// The 42 multiply tests' runners and their table, for the driver.
#pragma once

#include "members.h"

UNIONSUITE_DECLARE_FAMILY(multiply)
