#pragma once
// The debugger's file dialogs: a wildcard, a title, the label "~N~ame" and an Open or an
// OK button.
#include <string>

enum class FileDialogButton { open, ok };

// Runs the dialog; false when cancelled. The chosen name is the dialog's directory
// joined with the name typed.
bool RunFileDialog(const char *wildcard, const char *title, const char *label, FileDialogButton button,
                   std::string &chosen);

// The dialog's directory and the typed name as one path; a typed name that is already
// absolute stays as it is.
std::string JoinDialogName(const std::string &directory, const std::string &typed);
