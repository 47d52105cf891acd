// The 42 addition tests' runners and their table, for the driver.
#pragma once

#include "members.h"

UNIONSUITE_DECLARE_FAMILY(add)
