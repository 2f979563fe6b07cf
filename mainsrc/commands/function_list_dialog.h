#pragma once
// The "Jump to function" dialog a host can answer the jump questions with.
#include <cstdint>

// Lists the functions of the text (the finder of the syntax name, with `flags` and
// decorated names) with the entry the word finds focused. The start line of the
// chosen entry, or -1 (also after Browse, which lists the entries in the host's
// message window).
int JumpToFunctionDialog(const char *text, uint32_t length, const char *word, unsigned flags,
                         const char *syntaxName);
