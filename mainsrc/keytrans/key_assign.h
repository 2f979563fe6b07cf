#pragma once
// Dialogs that change the editor's key bindings interactively: the list of all
// bindings with Add and Delete, the key sequence and what it is bound to, the key
// selector, the list of command names, a viewer of raw key codes, and the settings
// of the Alt keys and of the keypad.
#include "tvision/dialog.h"

class TCollection;
class TKeySeqCol;

// Edits editorKeyBindings; true when the user accepted the changes (the edited tree
// is then compacted), false when every edit was dropped.
bool KeyAssignmentDialog();
// Collects a key sequence and what it is bound to; true when a binding was stored.
bool KeySequenceDialog();
// The code of the next key pressed (Esc and Enter included); 0 for none.
unsigned SelectKeyDialog();
// 600 + the table number of the chosen command name; -1 when cancelled.
int ChooseEditorCommand();
// Binds `sequence` in editorKeyBindings to `data` (a TComSeqCol for bindCommand, a
// text for bindMacro), asking before replacing a binding in the way; 1 when stored.
int StoreKeyBinding(TKeySeqCol *sequence, int kind, void *data);
bool ScanViewerDialog();
bool AltKeysDialog();
bool KeyPadDialog();

// Where the macro dialog takes the names of the defined macros from (a sorted
// collection the caller keeps); with none set, or none answered, the list is empty.
extern TCollection *(*keyAssignMacroNames)();

// The key selector: the first key pressed ends it, with the key's code as the command.
class TDialogK : public TDialog {
public:
    TDialogK(const TRect &bounds, const char *aTitle);
    void handleEvent(TEvent &event) override;
};
