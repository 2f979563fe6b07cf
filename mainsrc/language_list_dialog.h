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
    TLanguageListDialog(const TRect &bounds, const char *aTitle);
    void handleEvent(TEvent &event) override;

    // The language list position of the focused name, -1 when the list is empty.
    int focusedLanguage() const;

    // Called with the focused position for Edit, with -1 for No SHL.
    std::function<void(int)> editAction;
    TListBox *list = nullptr;
    bool hasNoSHL = false;
};

// The dialog over the language list, not run: "~E~dit" (default), "O~K~" and, with
// noSHL, "~N~o SHL".
TLanguageListDialog *BuildLanguageListDialog(const char *title, TNoCaseSOSStringCollection *languages, bool noSHL,
                                             ushort helpContext);
// Runs it and destroys it.
void RunLanguageListDialog(TLanguageListDialog *dialog);
