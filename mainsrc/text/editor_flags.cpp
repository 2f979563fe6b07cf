#include "mainsrc/text/editor_flags.h"

uint32_t editorFlags = 0;
