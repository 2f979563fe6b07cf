/*
 * Runs the list-editing dialog over a list the caller keeps, routing Add and Delete to the
 * caller's callbacks. Each change is counted, so that Cancel can ask before closing and the result
 * tells whether anything changed. AskLine asks for a single line of text.
 */
#include "mainsrc/options/counted_list_edit.h"

#include <vector>

#include "dialogs/dialog_utils.h"
#include "dialogs/easy_dialog.h"
#include "dialogs/easy_dialog_controls.h"
#include "dialogs/stringable_list.h"
#include "tvision/program.h"

bool RunCountedListEdit(const char *title, int rows, int width, TStringable &items, const CountedListEdit &edit)
{
    int changes = 0;
    TDialogAID *dialog = BuildListEditDialog(0, 0, title, rows, width, aidOkWhenEmpty);
    dialog->list->newList(&items);
    // A refused Add is not counted, but every Delete is, so adding and then deleting an item still
    // counts 2 changes.
    dialog->addAction = [&] {
        bool added = edit.add();
        changes += added ? 1 : 0;
        return added ? 1 : 0;
    };
    dialog->deleteAction = [&](int index) {
        edit.remove(index);
        ++changes;
        return 1;
    };
    if (edit.mayCancel)
        dialog->cancelAction = [&] { return changes == 0 || edit.mayCancel(changes) ? 1 : 0; };
    if (edit.startWithAdd)
        TProgram::putCommand(cmListEditAdd);
    TDialog *run = dialog;
    ushort command = RunDialog(run, nullptr, false);
    // The dialog is destroyed only when the pointer is still set after the run.
    if (run)
        TObject::destroy(run); // the list box leaves the items to the caller
    EnableListEditCommands();
    // OK without any change also returns false.
    return command == cmOK && changes > 0;
}

bool AskLine(const char *title, const char *label, int size, int width, std::string &text)
{
    TSViewCol layout(title);
    layout.insert(xCentered, yRow1, new TSHzLabel(label, new TSInputLine(size, width)));
    InsertOKCancelRow(&layout, 1);
    std::vector<char> line(size_t(size), '\0');
    if (layout.exec(line.data()) == cmCancel)
        return false;
    text = line.data();
    return true;
}
