// The check of a testcase's results on the host, with its mismatch report.
#pragma once

#include "host_data.h"

#include <cstdio>

// Compares what testcase `testcase` left in `data` with what it should have
// written. Writes the mismatch report to `out` and returns testcaseMismatch,
// or writes the pass line (when verbose) and returns testcasePassed.
int CheckResults(int testcase, const HostData& data, std::FILE* out);
