#pragma once
// Misuse of the key-binding code ends the program with a report of the failed
// expression, the source file and the line.

[[noreturn]] void keytransAssertionFailed(const char *expression, int line);

#define KEYTRANS_ASSERT(expression) \
    ((expression) ? static_cast<void>(0) : keytransAssertionFailed(#expression, __LINE__))
