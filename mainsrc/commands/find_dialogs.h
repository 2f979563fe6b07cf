#pragma once
// Builders of the editor's search dialogs for a host application: Find, Replace,
// their regular-expression options, the go-to-line prompt and the prompt on a
// search hit. Each builder returns the dialog, not executed; the host runs it
// with the matching data record.
#include <cstdint>

#include "tvision/ttypes.h"

class TDialog;
class TPoint;

enum : ushort {
    hcRegExOptions = 0x2150,
    hcFindDialog = 0x2A7,
    hcReplaceDialog = 0x2A6,
    hcGotoLine = 0x269,
    // The "RegEx Ops" button: runs the regular-expression options dialog.
    cmRegExOptions = 0x2218,
};

// Data of the regular-expression options dialog: one index per radio group.
struct RegExOptionsRecord {
    uint32_t style;       // 0 basic POSIX, 1 extended POSIX, 2 Perl compatible
    uint32_t replaceMode; // 0 normal text, 1 dollar tags
    uint32_t optimize;    // 0 try a normal search, 1 always a regular expression
};

// Text lines of the search dialogs, terminating NUL included.
constexpr int searchTextSize = 80;

// Find: the dialog's data runs from text to origin; regEx is what "RegEx Ops" edits.
struct FindDialogRecord {
    char text[searchTextSize];
    uint32_t options; // bit i: option check box i
    uint32_t scope;   // 0 global, 1 selected text
    uint32_t origin;  // 0 from the cursor, 1 the entire scope
    RegExOptionsRecord regEx;
};

struct ReplaceDialogRecord {
    char text[searchTextSize];
    char newText[searchTextSize];
    uint32_t options;
    uint32_t scope;
    uint32_t origin;
    RegExOptionsRecord regEx;
};

// Bits of the Replace dialog's options beyond those it shares with Find.
enum : uint32_t {
    searchPromptOnReplace = 0x40,
    searchReplaceAll = 0x80,
};

TDialog *BuildRegExOptionsDialog();
// Runs the regular-expression options over the record of the last Find or Replace
// dialog built; nothing happens before one was built.
ushort RunRegExOptionsDialog();
TDialog *BuildFindDialog(FindDialogRecord *record);
TDialog *BuildReplaceDialog(ReplaceDialogRecord *record);
// Data: the line number as text.
constexpr int gotoLineTextSize = 10;
TDialog *BuildGotoLineDialog();
// "Replace this occurence?", centred on the screen unless that covers the hit's row;
// then it goes just below the hit.
TDialog *BuildSearchHitDialog(TPoint screenSize, TPoint hit);
