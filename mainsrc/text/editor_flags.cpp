#include "mainsrc/text/editor_flags.h"

// Backups are made on saving (0x1000), LF-only files are written back LF-only (0x2000)
// and replacing asks at every hit (0x40).
uint32_t editorFlags = 0x3040;
