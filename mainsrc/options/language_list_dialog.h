#pragma once
// The dialog of the default-option and user-word editors: the syntax languages in a
// list box and a row of buttons. Its Edit button (and No SHL where present) runs an
// editing step without ending the dialog.
#include <functional>

#include "tvision/dialog.h"

class TListBox;
class TNoCaseSOSStringCollection;

enum : ushort {
    cmLanguageOk = 10,
    cmLanguageEdit = 12,
    cmLanguageNoSHL = 13,
};

class TLanguageListDialog : public TDialog {
public:
    // An empty dialog; BuildLanguageListDialog fills it.
    TLanguageListDialog(const char *aTitle, bool withNoSHL);
    void handleEvent(TEvent &event) override;

    // The language list position of the focused name, -1 when the list is empty.
    int focusedLanguage() const;

    // Called with the focused position for Edit, with -1 for No SHL.
    std::function<void(int)> editAction;
    TListBox *list = nullptr;
    const bool hasNoSHL;
};

// Lays the dialog out over the language list, centred: "~E~dit" (default), "O~K~"
// and, when it has one, "~N~o SHL".
void BuildLanguageListDialog(TLanguageListDialog *dialog, TNoCaseSOSStringCollection *languages,
                             ushort helpContext);
// Builds the dialog over the syntax languages, runs it with the edit action and
// destroys it.
void RunLanguageListDialog(TLanguageListDialog *dialog, ushort helpContext, std::function<void(int)> edit);
