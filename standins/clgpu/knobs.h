// Test knobs of the GPU stand-in layer, read from its environment once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// CL_STANDIN_FAIL=<function>:<n>:<code>[,...]: the n-th call of <function>
// returns <code> without reaching the implementation.
struct FailRule {
    std::string function;
    unsigned long call = 0;
    int code = 0;
};

// CL_STANDIN_FAIL_AFTER takes the same rules for calls that return a status:
// the call runs for real, then returns <code> in place of its own result.

// CL_STANDIN_CORRUPT_READ=<n>:<offset>:<hex bytes>[,...]: after the n-th
// clEnqueueReadBuffer has completed, <hex bytes> replace the host bytes at
// <offset> of its destination.
struct CorruptRule {
    unsigned long call = 0;
    std::size_t offset = 0;
    std::vector<std::uint8_t> bytes;
};

struct Knobs {
    std::uint64_t fpConfigClear = 0; // CL_STANDIN_FP_CONFIG_CLEAR
    std::vector<FailRule> failures;
    std::vector<FailRule> failuresAfter;
    std::vector<CorruptRule> corruptions;
    std::string liveReport; // CL_STANDIN_LIVE_REPORT: file for the object counts at exit
    std::string trace;      // CL_STANDIN_TRACE: file for the names of the calls, in order
};

// Parsers, each false on text it cannot take whole.
bool parseMask(const std::string& text, std::uint64_t& mask);
bool parseFailRules(const std::string& text, std::vector<FailRule>& rules);
bool parseCorruptRules(const std::string& text, std::vector<CorruptRule>& rules);

// Reads every knob from the environment; a knob that does not parse is
// reported on standard error and ends the process, so a test never runs
// with a knob silently ignored.
Knobs readKnobs();

} // namespace standin
