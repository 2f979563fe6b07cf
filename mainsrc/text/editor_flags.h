#pragma once
#include <cstdint>

// Class-wide settings word of the editor family.
extern uint32_t editorFlags;

enum EditorFlag : uint32_t {
    efCaseSensitive = 0x1,
    efRegularExpressions = 0x4,
    efSearchLiteralFallback = 0x200, // set by the search engine: a plain pattern runs literally
    efDontAskReadOnly = 0x20000,
    efReadOnlyFilesReadOnly = 0x40000,
};
