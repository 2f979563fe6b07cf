/*
 * Lays out and runs the language-list dialog. BuildLanguageListDialog places a sorted list box and
 * a row of buttons and points `list` at the box. RunLanguageListDialog then adds the edit action
 * and runs the dialog. handleEvent catches Edit and No SHL so the action runs while the dialog
 * stays open. focusedLanguage reports the focused row, or -1 when the list is empty.
 */
#include "mainsrc/options/language_list_dialog.h"

#include "dialogs/dialog_utils.h"
#include "dialogs/easy_dialog.h"
#include "dialogs/easy_dialog_controls.h"
#include "dialogs/sos_collections.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "tvision/button.h"
#include "tvision/list_box.h"
#include "tvision/translation.h"

TLanguageListDialog::TLanguageListDialog(const char *aTitle, bool withNoSHL)
    : TWindowInit(&TDialog::initFrame), TDialog(TRect(1, 1, 1, 1), TTranslation::translate(aTitle)),
      hasNoSHL(withNoSHL)
{
}

int TLanguageListDialog::focusedLanguage() const
{
    return (list && list->range > 0) ? list->focused : -1;
}

void TLanguageListDialog::handleEvent(TEvent &event)
{
    // Edit and No SHL carry the commands that end a dialog: they are taken first.
    if (event.what == evCommand &&
        (event.message.command == cmLanguageEdit || (hasNoSHL && event.message.command == cmLanguageNoSHL))) {
        bool noSHL = event.message.command == cmLanguageNoSHL;
        clearEvent(event);
        int language = focusedLanguage();
        // No SHL always calls the action with -1, while Edit needs a focused row; with an empty
        // list, Edit does nothing.
        if (editAction && (noSHL || language >= 0))
            editAction(noSHL ? -1 : language);
        return;
    }
    TDialog::handleEvent(event);
}

void BuildLanguageListDialog(TLanguageListDialog *dialog, TNoCaseSOSStringCollection *languages,
                             ushort helpContext)
{
    TSViewCol layout(dialog);
    auto *list = new TSSortedListBox(30, 12, tsVScroll);
    dialog->list = static_cast<TListBox *>(list->view);
    layout.insert(xCentered, yRow1, list);
    TSView *buttons = new TSHzGroup(new TSButton("~E~dit", cmLanguageEdit, bfDefault),
                                    new TSButton("O~K~", cmLanguageOk));
    // The first group is nested inside a new one, so No SHL sits to the right of Edit and OK.
    if (dialog->hasNoSHL)
        buttons = new TSHzGroup(buttons, new TSButton("~N~o SHL", cmLanguageNoSHL));
    layout.insert(xCentered, yBelow, buttons, nullptr, list);
    layout.buildCenteredDialog(helpContext);
    dialog->list->newList(languages);
}

void RunLanguageListDialog(TLanguageListDialog *dialog, ushort helpContext, std::function<void(int)> edit)
{
    BuildLanguageListDialog(dialog, syntaxLanguages, helpContext);
    dialog->editAction = std::move(edit);
    // The pointer is passed through `run` so RunDialog can change it, and the dialog is destroyed
    // only when it comes back non-null.
    TDialog *run = dialog;
    RunDialog(run, nullptr, false);
    if (run)
        TObject::destroy(run); // the list box leaves the names to the syntax module
}
