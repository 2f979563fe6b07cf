#include "debugger/editor_services.h"

#include "debugger/source_files.h"
#include "debugsupport/temp_files.h"
#include "dialogs/piped_input_line.h"
#include "mainsrc/editor_host_hooks.h"
#include "mainsrc/editor_view.h"
#include "platform/message_translation.h"
#include "tvision/application.h"
#include "tvision/desktop.h"

#include <cstdlib>
#include <cstring>

namespace {

int locateSource(const char *name, char *&found)
{
    char *baseName = nullptr;
    int located = 0;
    const char *path = FindSourceFile(name, &baseName, &located);
    delete[] baseName;
    if (!located)
        return 0;
    found = new char[std::strlen(path) + 1];
    std::strcpy(found, path);
    return 1;
}

std::string translate(const char *text) { return TranslateText(text); }

} // namespace

int RunExternalCommand(const char *command, int redirectError, int redirectOutput, int suspend)
{
    auto *app = static_cast<TApplication *>(TProgram::application);
    if (suspend && app) {
        TProgram::deskTop->hide();
        app->suspend();
    }
    if (redirectOutput)
        RedirectStdout();
    if (redirectError)
        RedirectStderr();
    int result = std::system(command);
    if (redirectError)
        RestoreStderr();
    if (redirectOutput)
        RestoreStdout();
    if (suspend && app) {
        app->resume();
        TProgram::deskTop->show();
    }
    return result;
}

void InstallEditorServices()
{
    editorHostServices.locateSourceFile = &locateSource;
    editorHostServices.runExternalCommand = &RunExternalCommand;
    editorHostServices.translate = &translate;
    // Input lines pull further characters from the word last taken from a source window.
    pipedWordChar = &TCEditor::pipedEditorChar;
    InstallEditorNotices();
}
