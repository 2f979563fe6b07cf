#pragma once
// Key bindings saved to and loaded from a binary file, with the keyboard's Alt-key
// mode and keypad mapping. Load errors are kept as a pending message until shown.
#include "mainsrc/keytrans/key_translate.h"

// The 36 bytes every binding file starts with.
extern const char keyBindFileSignature[36];

// 0 when loaded or when the file does not exist; 1 on an error, which is left pending
// and leaves the translator's table as it was.
int LoadKeyBindFile(TKeyTranslate &translator, const char *fileName);
// 0 when written, 1 when the file could not be created or written. The translator
// must not be expanded: compact it first.
int SaveKeyBindFile(TKeyTranslate &translator, const char *fileName);

// The same on editorKeyBindings. Loading remembers the file name; saving to another
// file tells where the data went, and forgets the remembered name.
void LoadKeyBindings(const char *fileName);
int SaveKeyBindings(const char *fileName);
// Puts editorKeyBindings back on the built-in table, asking first when `ask` is set;
// 1 when it did. Nothing happens when the built-in table is in use.
int ResetKeyBindings(bool ask);

// The keypad setting saved with the bindings: whether keyboard mapping 23 (the keypad
// translated) is in force rather than 24 (left alone).
bool KeypadTranslated();
void SelectKeypadMapping(bool translated);

// Makes `message` (translated) about `fileName` the pending load error.
void SetKeyBindError(const char *message, const char *fileName);
// The pending load error, or null.
const char *PendingKeyBindError();
// Shows the pending load error in an error box, once.
void ShowKeyBindError();
