// The assertion report of the support library: "program: fen_sample_common:
// line: function: Assertion `expression' failed." on standard error, then
// an abnormal end.
#include "fens_assert.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

void FENS_AssertFail(const char* expression, unsigned line, const char* function) {
    std::fprintf(stderr, "%s: fen_sample_common:%u: %s: Assertion `%s' failed.\n",
                 program_invocation_short_name, line, function, expression);
    std::abort();
}
