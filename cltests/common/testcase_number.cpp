// Reading the testcase number of a command line.
#include "testcase_number.h"

#include <climits>
#include <cstdlib>

int ReadTestcaseNumber(const char* text) {
    // strtol itself holds a number past the range of long at its bounds.
    const long number = std::strtol(text, nullptr, 10);
    if (number > INT_MAX)
        return INT_MAX;
    if (number < INT_MIN)
        return INT_MIN;
    return static_cast<int>(number);
}
