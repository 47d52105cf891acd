// Reading the testcase number of a command line, shared by the OpenCL test
// programs.
#pragma once

// The number in `text` read as a decimal number (leading blanks, a sign, the
// digits up to the first other character; 0 when it holds none), held at
// INT_MAX or INT_MIN when it lies outside the range of int.
int ReadTestcaseNumber(const char* text);
