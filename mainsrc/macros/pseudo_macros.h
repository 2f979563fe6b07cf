#pragma once
// Pseudo-macros: short text templates the editor expands in place of a two-character
// trigger. They are read from "pmacros.pmc" (all languages) and from the file a
// syntax definition names.
#include <cstdint>

#include "dialogs/stringable.h"
#include "tvision/string_collection.h"

struct PseudoMacro {
    char trigger[3];  // two characters and a NUL: the sort key
    uint32_t mode;    // local-option mask applied while expanding
    char *body;       // new[] text, escapes resolved
    char *name;       // new[] "NAME [xy]", or null
};

// The pseudo-macros sorted by trigger (case-sensitive); the first one read for a
// trigger wins. Listable line by line: each item shows its name, else its body.
class TPMCollection : public TStringCollection, public TStringable {
public:
    TPMCollection(ccIndex aLimit = 32, ccIndex aDelta = 8);

    // Writes at most maxLen - 1 characters and the terminator.
    void getText(char *dest, unsigned item, int maxLen) override;
    uint32_t getCount() override;

protected:
    void freeItem(void *item) override;
};

// Reads the pseudo-macros of `fileName` into `collection`. Returns 1 after reading the
// whole file; 0 without a collection, when the file cannot be opened, or after an error
// in the file, which is shown in an error box (the macros read before it stay).
int parsePseudoMacros(const char *fileName, TPMCollection *collection);

// The pseudo-macros of every language.
extern TPMCollection *pmacrosGlobal;

