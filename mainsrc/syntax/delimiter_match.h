#pragma once

#include "mainsrc/syntax/syntax_definitions.h"

// Whether delimiters are compared with case; the definition-driven scanner and
// formatter set it from the Case flag of the definition in effect.
extern bool delimiterCaseSensitive;

// True when the text starts with the delimiter. An empty delimiter, or one longer
// than the characters available, never matches. Without case the text is turned
// to upper case (code page 437) and compared with the stored upper-case form.
bool matchDelimiter(const Delimiter &delimiter, long available, const char *text);
// The same for a text whose first character is known to open the delimiter (its
// character class says so): the comparison starts at the second character.
bool matchDelimiterRest(const Delimiter &delimiter, long available, const char *text);
