#pragma once
// The editor's global defaults for its local options, edited through one dialog
// record and applied to editors on request.
#include <cstdint>

class TCEditor;

enum GlobalOptionBit : uint32_t {
    goAutoIndent = 0x1,
    goUseTabs = 0x2,
    goPersistentBlocks = 0x4,
    goIntelIndent = 0x8,
    goCrossCursorInCol = 0x10,
    goCrossCursorInRow = 0x20,
    goShowMatchPair = 0x40,
    goShowMatchPairFly = 0x80,
    goDontWaitForPair = 0x100,
    goKeepCursorOnPaste = 0x200, // class-wide
    goTransparentSel = 0x400,
    goOptimalFill = 0x800,
    goWrapLine = 0x1000,
    goScrollLockScrolls = 0x2000, // editorFlags 0x4000, class-wide
    goSeeTabs = 0x4000,
    goNoInsideTabs = 0x8000,
    goTabIndents = 0x10000,
    goUseIndentSize = 0x20000,
    goDontPurgeSpaces = 0x40000,
    goBackspaceUnindents = 0x80000,
    goColumnMarkers = 0x100000,
};

// Scroll Lock makes the motion keys scroll the text.
constexpr uint32_t efScrollLockScrolls = 0x4000;

// The data record of the global options dialog.
struct GlobalOptionsRecord {
    uint32_t options;
    char tabSize[3];     // "%2u"
    char indentSize[3];  // "%2u"
    char wrapColumn[6];  // "%3u": up to the longest line, 65535
    char columnMarkers[256];
};

void fillGlobalOptions(GlobalOptionsRecord &record);
// Tab and indent size at least 1, wrap column at least 8 (text that is no number
// counts as 0); the marker text replaces the global marker list.
void storeGlobalOptions(const GlobalOptionsRecord &record);
// Asks question 15 with the record; stores it unless the answer is 0.
void globalOptionsDialog();
// What an editor does on the broadcast cmcSetGlobalOptions.
void applyGlobalOptionsToEditor(TCEditor &editor, const GlobalOptionsRecord &record);
