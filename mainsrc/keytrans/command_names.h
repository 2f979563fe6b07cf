#pragma once
// Textual names of the editor's commands and of the macro language's constants.
// Names are looked up in tables sorted by name in plain byte order (case matters).
#include <span>

#include "dialogs/string_collections.h"

struct NamedValue {
    const char *name;
    int value;
};

// {name without "cmc", n}: the editor command 600 + n. Several names may share a number.
extern const std::span<const NamedValue> editorCommandNames;
// The constants macros write with the prefix "edf".
extern const std::span<const NamedValue> macroConstantNames;
// The host application's commands, written in macros with the prefix "cme" (value + 0x2500).
// This host has none of its own.
extern const std::span<const NamedValue> hostCommandNames;
// The host's debugger-window commands and its help contexts by name; this host names
// none of them to the editor.
extern const std::span<const NamedValue> debuggerCommandNames;
extern const std::span<const NamedValue> helpContextNames;

// The table number n of an editor command name (not 600 + n), or -1.
int EditorCommandNumber(const char *name);
// The name (without prefix) of an editor command number; only its low 16 bits count.
// "Unknown" when the number has no name.
const char *EditorCommandName(unsigned command);
// The number of a host command name, or -1.
int HostCommandNumber(const char *name);
// The number of a debugger-window command name, or -1.
int DebuggerCommandNumber(const char *name);
// The help context of a help-context name, or -1.
int HelpContextNumber(const char *name);
// Sets `value` and returns 1 for a known macro constant name; returns 0 otherwise.
int MacroConstantValue(const char *name, int &value);

// A string collection sorted without regard to case that never frees its items.
class TNoCaseNoOwnerStringCollection : public TNoCaseStringCollection {
public:
    using TNoCaseStringCollection::TNoCaseStringCollection;

protected:
    void freeItem(void *) override {}
};

// A new collection of the editor command names (the table's own texts), sorted without
// regard to case. The caller owns the collection, not the names.
TNoCaseNoOwnerStringCollection *EditorCommandNameList();
