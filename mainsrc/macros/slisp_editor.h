#pragma once
// The macro interpreter of the editor: the language's primitives plus commands that act
// on one editor (the macro target), the named constants of editor commands ("cmc"),
// host commands ("cme") and macro flags ("edf"), and the macros defined with defmacro.
#include "dialogs/string_collections.h"
#include "mainsrc/macros/slisp_base.h"
#include "mainsrc/macros/slisp_primitives.h"
#include "mainsrc/view/editor_watch.h"

class TCEditor;

// A macro defined with defmacro: its name and its source text, parentheses included.
struct MacroDefinition {
    char name[32];
    char *code; // new[]
};

// The defined macros, sorted by name without regard to case.
class TMacrosColl : public TNoCaseStringCollection {
public:
    TMacrosColl(ccIndex aLimit = 10, ccIndex aDelta = 10) : TNoCaseStringCollection(aLimit, aDelta) {}
    MacroDefinition *at(ccIndex index) { return static_cast<MacroDefinition *>(TNoCaseStringCollection::at(index)); }
    void *keyOf(void *item) override { return static_cast<MacroDefinition *>(item)->name; }
    // Stores a copy of the code under the name (cut to 31 characters), replacing a
    // macro of the same name in any letter case.
    void define(const char *name, const char *code, size_t codeLength);

protected:
    void freeItem(void *item) override;
};

// The editor the commands act on; set around each run, null once the editor goes.
// Commands that need an editor give 0 or the empty text without one.
extern EditorWatch macroTargetEditor;

// The editor's commands, searched before the primitives; ended by {nullptr, nullptr}.
extern const MLICommandName editorMacroCommandNames[];

class TMLIEditor : public TMLIBase {
public:
    TMLIEditor(TMLIArrayBase *aStack, TLispVariableCol *aVariables, std::ostream *aOut);
    ~TMLIEditor() override;

    MLICommandFunc findCommand(const char *name) override;
    TLispVar *findConstant(const char *name) override;

    TMacrosColl *macros;
};
