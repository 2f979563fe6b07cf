#pragma once
// _() for the library's own sources: texts of the domain "tvision". Include it in
// .cpp files of the library only; applications define their own _().
#include "tvision/translation.h"

#ifndef _
#define _(text) TTranslation::libraryText(text)
#endif
