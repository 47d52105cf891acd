// Assertions of the support library, kept in every build type: the report
// has the C library's form, with the library's own source name and line.
#pragma once

[[noreturn]] void FENS_AssertFail(const char* expression, unsigned line, const char* function);

#define FENS_ASSERT(expression, line)                                                              \
    ((expression) ? static_cast<void>(0) : FENS_AssertFail(#expression, line, __func__))
