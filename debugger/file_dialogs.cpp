#include "debugger/file_dialogs.h"

#include "debugger/pending_features.h"

std::string JoinDialogName(const std::string &directory, const std::string &typed)
{
    if (!typed.empty() && typed.front() == '/')
        return typed;
    if (directory.empty() || directory.back() == '/')
        return directory + typed;
    return directory + "/" + typed;
}

bool RunFileDialog(const char *, const char *, const char *, FileDialogButton, std::string &)
{
    ShowPendingFeature();
    return false;
}
