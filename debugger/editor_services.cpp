#include "debugger/editor_services.h"

#include "debugger/source_files.h"
#include "debugsupport/heap_string.h"
#include "debugsupport/temp_files.h"
#include "dialogs/piped_input_line.h"
#include "mainsrc/text/editor_dialog.h"
#include "mainsrc/view/editor_host_hooks.h"
#include "mainsrc/view/editor_view.h"
#include "mainsrc/commands/include_opener.h"
#include "mainsrc/keytrans/key_assign.h"
#include "mainsrc/macros/macro_runtime.h"
#include "mainsrc/macros/slisp_editor.h"
#include "platform/message_translation.h"
#include "tvision/application.h"
#include "tvision/desktop.h"
#include "tvision/msg_box.h"

#include <cstdarg>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

int locateSource(const char *name, char *&found)
{
    char *baseName = nullptr;
    const char *path = nullptr;
    const int located = LocateSourceFile(name, &baseName, &path);
    FreeString(&baseName);
    if (!located)
        return 0;
    found = NewString(path);
    return 1;
}

std::string translate(const char *text) { return TranslateText(text); }

// The key-assignment dialog offers the macros the interpreter has defined.
TCollection *definedMacros() { return GetMacroCollection(); }

// The source windows never edit, so the editor's questions are answered Cancel; but a
// file that could not be loaded is said, instead of leaving an empty window.
unsigned answerEditorQuestion(int question, ...)
{
    va_list arguments;
    va_start(arguments, question);
    switch (question) {
    case edOutOfMemory:
        messageBox(TranslateText("Not enough memory to load the file."), mfError | mfOKButton);
        break;
    case edReadError:
        messageBox(mfError | mfOKButton, TranslateText("Could not read the file %s."), va_arg(arguments, const char *));
        break;
    case edLineTooLong:
        messageBox(TranslateText("The file has a line longer than 65535 bytes and cannot be shown."),
                   mfError | mfOKButton);
        break;
    case edExpansionTooLarge: {
        const char *name = va_arg(arguments, const char *);
        unsigned long limit = va_arg(arguments, unsigned long);
        messageBox(mfError | mfOKButton,
                   TranslateText("%s was not loaded: it expands to more than %lu bytes, far more than "
                                 "compressed text does."),
                   name, limit);
        break;
    }
    default:
        break;
    }
    va_end(arguments);
    return cmCancel;
}

} // namespace

int RunExternalCommand(const char *command, int redirectError, int redirectOutput, int suspend)
{
    auto *app = static_cast<TApplication *>(TProgram::application);
    if (suspend && app) {
        TProgram::deskTop->hide();
        app->suspend();
    }
    // What the command writes to a redirected handle is not kept: its file goes after.
    const char *outputFile = redirectOutput ? RedirectStdout() : nullptr;
    const char *errorFile = redirectError ? RedirectStderr() : nullptr;
    int result = std::system(command);
    if (redirectError)
        RestoreStderr();
    if (redirectOutput)
        RestoreStdout();
    for (const char *file : {errorFile, outputFile})
        if (file)
            ::unlink(file);
    if (suspend && app) {
        app->resume();
        TProgram::deskTop->show();
    }
    return result;
}

void ShowMessageLine(const char *, const char *, int, int, int) {}

void InstallEditorServices()
{
    editorHostServices.showMessageLine = &ShowMessageLine;
    editorHostServices.locateSourceFile = &locateSource;
    editorHostServices.runExternalCommand = &RunExternalCommand;
    editorHostServices.translate = &translate;
    editorDialog = &answerEditorQuestion;
    // Input lines pull further characters from the word last taken from a source window.
    pipedWordChar = &TCEditor::pipedEditorChar;
    // ... and copy to and paste from the clipboard editor when there is one.
    pipedClipboard = {[] { return TCEditor::clipboardEditor != nullptr; }, &TCEditor::copyTextToClipboard,
                      &TCEditor::clipboardSelectionLine};
    HostOpenFileWindow = &OpenFileWindow;
    InstallEditorNotices();
    keyAssignMacroNames = &definedMacros;
}
