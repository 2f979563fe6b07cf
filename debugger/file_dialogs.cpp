/*
 * Runs a file dialog and joins its directory and typed name into one path.
 */
#include "debugger/file_dialogs.h"

#include "tvision/desktop.h"
#include "tvision/file_dialog.h"
#include "tvision/program.h"

std::string JoinDialogName(const std::string &directory, const std::string &typed)
{
    // An absolute typed name stays as it is, whatever the directory.
    if (!typed.empty() && typed.front() == '/')
        return typed;
    // An empty directory gives the typed name alone; a trailing slash is not doubled.
    if (directory.empty() || directory.back() == '/')
        return directory + typed;
    return directory + "/" + typed;
}

bool RunFileDialog(const char *wildcard, const char *title, const char *label, FileDialogButton button,
                   std::string &chosen)
{
    ushort options = button == FileDialogButton::open ? fdOpenButton : fdOKButton;
    auto *dialog = new TFileDialog(wildcard, title, label, options, 0);
    bool accepted = false;
    // The dialog is destroyed only when it was valid.
    if (TProgram::application->validView(dialog)) {
        accepted = TProgram::deskTop->execView(dialog) != cmCancel;
        if (accepted)
            chosen = JoinDialogName(dialog->directory, dialog->fileName->data);
        TObject::destroy(dialog);
    }
    return accepted;
}
