#pragma once
// The find and replace state shared by every editor, and the records the find and
// replace questions exchange with the host.
#include <cstdint>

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

// Question 7: the find record and the regex record.
struct FindRecord {
    char text[80];
    uint32_t options, scope, origin;
};
// Question 9: the replace record and the regex record.
struct ReplaceRecord {
    char text[80];
    char newText[80];
    uint32_t options, scope, origin;
};
struct RegexRecord {
    uint32_t style, dollarTags, always;
};

enum SearchQuestion { edFind = 7, edSearchFailed = 8, edReplace = 9, edReplacePrompt = 10 };
