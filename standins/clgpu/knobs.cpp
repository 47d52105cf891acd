// Parsing of the stand-in layer's test knobs.
#include "knobs.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace standin {
namespace {

// Splits with getline, which drops an empty last field, so one is added when text ends in sep:
// "a,b," gives {"a","b",""}, ",a" gives {"","a"}, and "" gives no parts.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    if (!text.empty() && text.back() == sep)
        parts.push_back("");
    return parts;
}

// Base 0 reads "0x10" as 16 and "010" as 8. A sign or leading space is refused first, because
// strtoull would skip spaces and turn "-1" into the largest value. Overflow sets errno, and any
// unread character fails the text.
bool parseUnsigned(const std::string& text, unsigned long long& value) {
    if (text.empty() || text[0] == '-' || text[0] == '+' || text[0] == ' ')
        return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtoull(text.c_str(), &end, 0);
    return errno == 0 && *end == '\0';
}

// Base 10 with an optional sign; the range check matters where long is wider than int.
bool parseInt(const std::string& text, int& value) {
    if (text.empty() || text[0] == ' ')
        return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

// Calls are counted from 1, so 0 could never match and is refused; the ULONG_MAX check matters
// where unsigned long is narrower than unsigned long long.
bool parseCallNumber(const std::string& text, unsigned long& call) {
    unsigned long long v = 0;
    if (!parseUnsigned(text, v) || v == 0 || v > ULONG_MAX)
        return false;
    call = static_cast<unsigned long>(v);
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool parseMask(const std::string& text, std::uint64_t& mask) {
    unsigned long long v = 0;
    if (!parseUnsigned(text, v))
        return false;
    mask = v;
    return true;
}

// "clFinish:2:-5" is one rule: the second clFinish call returns -5. Empty text gives false. So
// does a trailing comma, whose empty item splits into no fields. A bad item also gives false and
// may leave earlier rules in the vector.
bool parseFailRules(const std::string& text, std::vector<FailRule>& rules) {
    rules.clear();
    for (const std::string& item : split(text, ',')) {
        std::vector<std::string> f = split(item, ':');
        FailRule rule;
        if (f.size() != 3 || f[0].empty() || !parseCallNumber(f[1], rule.call) ||
            !parseInt(f[2], rule.code))
            return false;
        rule.function = f[0];
        rules.push_back(rule);
    }
    return !rules.empty();
}

// "1:4:0aff" is one rule: the first read, offset 4, bytes 0x0a and 0xff. The offset takes
// parseUnsigned's bases, and the hex field needs a nonzero even number of digits.
bool parseCorruptRules(const std::string& text, std::vector<CorruptRule>& rules) {
    rules.clear();
    for (const std::string& item : split(text, ',')) {
        std::vector<std::string> f = split(item, ':');
        CorruptRule rule;
        unsigned long long offset = 0;
        if (f.size() != 3 || !parseCallNumber(f[0], rule.call) || !parseUnsigned(f[1], offset) ||
            f[2].empty() || f[2].size() % 2 != 0)
            return false;
        rule.offset = static_cast<std::size_t>(offset);
        for (std::size_t i = 0; i < f[2].size(); i += 2) {
            int hi = hexDigit(f[2][i]), lo = hexDigit(f[2][i + 1]);
            if (hi < 0 || lo < 0)
                return false;
            // High digit first: "a0" is 10 * 16 + 0 = 160.
            rule.bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
        }
        rules.push_back(rule);
    }
    return !rules.empty();
}

// An unset variable keeps its default; a malformed value of the four parsed knobs ends the process
// with status 2 through bad.
Knobs readKnobs() {
    Knobs knobs;
    auto bad = [](const char* name, const char* value) {
        std::fprintf(stderr, "cl-standin: cannot use %s=%s\n", name, value);
        std::exit(2);
    };
    if (const char* v = std::getenv("CL_STANDIN_FP_CONFIG_CLEAR"))
        if (!parseMask(v, knobs.fpConfigClear))
            bad("CL_STANDIN_FP_CONFIG_CLEAR", v);
    if (const char* v = std::getenv("CL_STANDIN_FAIL"))
        if (!parseFailRules(v, knobs.failures))
            bad("CL_STANDIN_FAIL", v);
    if (const char* v = std::getenv("CL_STANDIN_FAIL_AFTER"))
        if (!parseFailRules(v, knobs.failuresAfter))
            bad("CL_STANDIN_FAIL_AFTER", v);
    if (const char* v = std::getenv("CL_STANDIN_CORRUPT_READ"))
        if (!parseCorruptRules(v, knobs.corruptions))
            bad("CL_STANDIN_CORRUPT_READ", v);
    // Taken as they stand; an empty value acts as unset, since the layer opens these files only
    // for non-empty names.
    if (const char* v = std::getenv("CL_STANDIN_LIVE_REPORT"))
        knobs.liveReport = v;
    if (const char* v = std::getenv("CL_STANDIN_TRACE"))
        knobs.trace = v;
    return knobs;
}

} // namespace standin
