/*
 * Defines the editor's global option bits, all clear at start.
 */
#include "mainsrc/editor_flags.h"

uint32_t editorFlags = 0;
