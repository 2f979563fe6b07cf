#pragma once
// The find and replace state shared by every editor, and the records the find and
// replace questions exchange with the host.
#include <cstdint>

#include "mainsrc/commands/find_dialogs.h"

extern char searchString[80];
extern char replaceString[80];
extern uint16_t searchScope;  // 0 global, 1 selected text
extern uint16_t searchOrigin; // 0 from the cursor, 1 entire scope

enum SearchFlag : uint32_t {
    sfWholeWords = 0x2,
    sfInsideComments = 0x8,
    sfOutsideComments = 0x10,
    sfShowFunction = 0x20,
    sfPromptOnReplace = 0x40,
    sfReplaceAll = 0x80,
    sfReplacing = 0x400,
    sfCentreOnScrollLock = 0x4000,
    sfQuietFailure = 0x2000000,
};

