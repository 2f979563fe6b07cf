/*
 * Prints the failed expression and line to stderr, then aborts the program.
 */
#include "mainsrc/keytrans/keytrans_assert.h"

#include <cstdio>
#include <cstdlib>

void keytransAssertionFailed(const char *expression, int line)
{
    std::fprintf(stderr, "Assertion failed: %s, file keytrans, line %d\n", expression, line);
    std::abort();
}
