/*
 * Turns the debugger's command codes into actions. RunDebuggerCommand sends each code to a small
 * handler and returns false for codes it does not know. Handlers that run the program hold a
 * RunCommandKeys for the whole run and set screenSwap before they step. Handlers that change
 * breakpoints or load options redraw all windows afterwards. HandleSourceBroadcast pairs two
 * broadcasts: the first stores a file name in the pending-source state, and the following line
 * broadcast opens that file at the line.
 */
#include "debugger/app_commands.h"
#include "debugger/gdbbridge/engine.h"

#include "debugger/debugger_commands.h"
#include "debugger/file_dialogs.h"
#include "debugger/front_end_hooks.h"
#include "debugger/gdbbridge/bridge.h"
#include "debugger/refused_breakpoints.h"
#include "debugger/screen_handover.h"
#include "debugger/session_state.h"
#include "debugger/source_files.h"
#include "debugger/startup_options.h"
#include "debugger/views/breakpoint_dialogs.h"
#include "debugger/views/call_stack_window.h"
#include "debugger/views/data_window.h"
#include "debugger/views/disassembler_window.h"
#include "debugger/views/evaluate_dialog.h"
#include "debugger/views/function_list_dialog.h"
#include "debugger/views/value_window.h"
#include "debugger/views/preferences_dialog.h"
#include "debugger/views/watches.h"
#include "debugsupport/list_editors.h"
#include "debugsupport/window_list.h"
#include "debugsupport/window_list_dialog.h"
#include "platform/exit_status.h"
#include "platform/message_translation.h"
#include "tvision/button.h"
#include "tvision/desktop.h"
#include "tvision/dialog.h"
#include "debugsupport/standard_boxes.h"
#include "tvision/msg_box.h"
#include "tvision/program.h"
#include "tvision/screen.h"
#include "tvision/static_text.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Passes each shown text through TranslateText.
const char *T(const char *text) { return TranslateText(text); }

// Holds the file name of the last cmShowSource or cmShowSourceQuiet until a cmShowSourceLine uses
// it. The flag below tells a pending empty name apart from no name at all.
std::string pendingSource;
bool havePendingSource = false;
int pendingSourceQuiet = 0;

// The commands that run the program: the keys typed so far wait in the interface's queue.
struct RunCommandKeys {
    // The constructor keeps the keys typed so far queued, and the destructor ends the run command,
    // so every return path ends it. Commands use endsAtOnce by default, and RunCommand asks for
    // lasts.
    explicit RunCommandKeys(RunExpected run = RunExpected::endsAtOnce) { KeepKeysTypedBeforeRun(run); }
    ~RunCommandKeys() { EndRunCommand(); }
};

} // namespace

// While the disassembler window is the current window, steps go by machine instruction.
bool DisassemblerIsCurrent() { return disassemblerWindow && TProgram::deskTop->current == disassemblerWindow; }

// swap is 1 for cmStepOver and 0 for cmStepOverNoSwap; it goes into screenSwap before the step
// starts.
void StepOverCommand(int swap)
{
    RunCommandKeys keys;
    screenSwap = swap;
    if (DisassemblerIsCurrent())
        NextInstruction();
    else
        NextLine();
}

void TraceIntoCommand(int swap)
{
    RunCommandKeys keys;
    screenSwap = swap;
    if (DisassemblerIsCurrent())
        StepInstruction();
    else
        StepLine();
}

// Runs a command that takes the word at the source cursor (null without one).
void WithSourceWord(void (*command)(const char *))
{
    // The word comes from new[] and is freed once the command returns, so the command must not
    // keep the pointer. A null word is passed on, and delete[] on null does nothing.
    char *word = GetWordAtSourceCursor();
    command(word);
    delete[] word;
}

void RunCommand()
{
    RunCommandKeys keys(RunExpected::lasts);
    screenSwap = 1;
    RunOrContinue();
}

void GoToCursorCommand(int swap)
{
    int line = 0, column = 0;
    const char *fileName = nullptr;
    // Without a cursor position the function returns before RunCommandKeys is made, so no run
    // command is begun.
    if (!GetSourceCursorPosition(&line, &column, &fileName))
        return;
    RunCommandKeys keys;
    screenSwap = swap;
    RunToCursor(fileName, line);
}

void ResetCommand()
{
    // With no program running, nothing is reset and nothing is redrawn.
    if (!IsProgramRunning())
        return;
    ResetProgram();
    RedrawAll();
}

void ToggleBreakpointCommand()
{
    int line = 0, column = 0;
    const char *fileName = nullptr;
    if (!GetSourceCursorPosition(&line, &column, &fileName))
        return;
    int index = FindBreakpoint(fileName, line);
    if (index >= 0) {
        DeleteBreakpoint(index);
        return;
    }
    int added = AddLineBreakpoint(fileName, line);
    // gdb may put it on another line (one asked for on a function's opening line goes on
    // its first statement). A breakpoint there already is the one this line has: the key
    // takes it away instead of doubling it.
    const BreakpointRecord *entry = GetBreakpoint(added);
    int there = entry && entry->line != line ? FindBreakpoint(fileName, entry->line) : -1;
    if (there >= 0 && there != added) {
        DeleteBreakpoint(added);
        DeleteBreakpoint(there);
    }
}

void QuitCommand()
{
    pelix::gdb::SetEngineEnding();   // the program's end waits on no gdb that hangs
    ResetCommand();
    // Ends the loop directly: a cmQuit event would come back here as this command.
    TProgram::application->endModal(cmQuit);
}

void OpenFileCommand()
{
    std::string chosen;
    if (RunFileDialog("*.*", T("Open a file"), T("~N~ame"), FileDialogButton::open, chosen))
        OpenSourceFile(chosen.c_str(), 1, 0, 0);
}

void LoadOptionsCommand()
{
    std::string chosen;
    if (!RunFileDialog("*.pxd", T("Read options from file"), T("~N~ame"), FileDialogButton::open, chosen))
        return;
    bool notRegular = false;
    std::vector<RefusedEntry> refused;
    // The not-regular message appears only when loading failed. The refused entries are shown and
    // missing sources are forgotten whatever the outcome.
    if (LoadSessionConfig(chosen, &notRegular, &refused))
        RedrawAll();   // the source windows show the breakpoints the file brought
    else if (notRegular)
        messageBox(mfError | mfOKButton, T("%s is not a regular file."), chosen.c_str());
    ShowRefusedSessionEntries(refused);
    ForgetMissingSource();   // the file may bring source directories
}

void SaveOptionsCommand()
{
    std::string chosen;
    // An existing file is replaced only after confirmReplace agrees.
    if (!RunFileDialog("*.pxd", T("Save options to file"), T("~N~ame"), FileDialogButton::ok, chosen)
        || !confirmReplace(chosen.c_str()))
        return;
    std::string problem;
    if (SaveSessionConfig(chosen, &problem))
        sessionWorthSaving = true;
    else
        messageBox(mfError | mfOKButton, T("Could not save the options to %s: %s."), chosen.c_str(), problem.c_str());
}

void EditSourceDirectories()
{
    if (EditPathList(sourceDirs, T("Pathlist for source files"), 1) == cmOK)
        ForgetMissingSource();
}

void MainFunctionCommand()
{
    // A null mainFunction shows an empty field. Any answer but cmCancel is applied, an empty name
    // included.
    std::string name = mainFunction ? mainFunction : "";
    if (CenteredInputBox(T("Name of the main function"), T("~N~ame"), name) != cmCancel)
        SetMainFunction(name.c_str());
}

// The engine as the running gdb names itself: "GNU gdb (Debian 13.1-3) 13.1" gives
// "(Debian 13.1-3) 13.1".
std::string EngineVersionText()
{
    std::string line = EngineVersionLine();
    // "GNU gdb " is tried first; a line with neither prefix is returned whole.
    for (const char *name : {"GNU gdb ", "gdb "})
        if (line.starts_with(name))
            return line.substr(std::strlen(name));
    return line;
}

TDialog *MakeAboutBox()
{
    auto *dialog = new TDialog(TRect(0, 0, 60, 17), T("About PELIX"));
    dialog->options |= ofCentered;
    // A leading \003 centers a line in TStaticText.
    std::string text = std::string("\003") + PelixVersionText + "\n\003(Dec  2 2004)\n\n\003" +
                       T("PELIX is a source level debugger") + "\n\003" + T("with Turbo Vision interface") +
                       "\n\003(" + T("based on GDB ") + EngineVersionText() + ")\n\n";
    dialog->insert(new TStaticText(TRect(5, 2, 55, 11), text.c_str()));
    dialog->insert(new TButton(TRect(25, 13, 35, 15), T("~O~K"), cmOK, bfDefault));
    return dialog;
}

void ShowAboutBox()
{
    TDialog *dialog = MakeAboutBox();
    TProgram::deskTop->execView(dialog);
    TObject::destroy(dialog);
}

void AskToInterrupt()
{
    // Any answer but Yes leaves the debugger running.
    if (messageBox(T("Do you really want to interrupt PELIX?"), mfConfirmation | mfYesButton | mfNoButton) !=
        cmYes)
        return;
    // The application is destroyed first, then the screen is suspended and the backend cleared,
    // and the process exits with ExitStatusMinusOne.
    TObject::destroy(TProgram::application);
    // The terminal goes back to its normal mode before the program ends.
    TScreen::suspend();
    TScreen::setBackend(nullptr);
    std::exit(ExitStatusMinusOne);
}

// Returns true for every code it handles and false for any other code.
bool RunDebuggerCommand(ushort command)
{
    switch (command) {
    case cmStepOver:
        StepOverCommand(1);
        break;
    case cmTraceInto:
        TraceIntoCommand(1);
        break;
    case cmStepOverNoSwap:
        StepOverCommand(0);
        break;
    case cmTraceIntoNoSwap:
        TraceIntoCommand(0);
        break;
    case cmRun:
        RunCommand();
        break;
    case cmProgramReset:
        ResetCommand();
        break;
    case cmGoToCursor:
        GoToCursorCommand(1);
        break;
    case cmGoToCursorNoSwap:
        GoToCursorCommand(0);
        break;
    case cmOpenFile:
        OpenFileCommand();
        break;
    case cmQuitDebugger:
        QuitCommand();
        break;
    case cmUserScreen:
        ShowUserScreen();
        break;
    case cmToggleBreakpoint:
        ToggleBreakpointCommand();
        // Redraws so that every source window shows the changed breakpoints.
        RedrawAll();
        break;
    case cmSaveOptions:
        SaveOptionsCommand();
        break;
    case cmLoadOptions:
        LoadOptionsCommand();
        break;
    case cmMainFunction:
        MainFunctionCommand();
        break;
    case cmAbout:
        ShowAboutBox();
        break;
    case cmCallStack:
        OpenCallStackWindow();
        break;
    case cmFunctionList:
        FunctionListCommand();
        break;
    case cmPreferences:
        RunPreferences();
        break;
    case cmWindowList:
        ShowWindowList(T("All windows on the desktop"));
        break;
    case cmArguments:
        EditParameters(programArgs, T("Program arguments"), 2);
        break;
    case cmSourceDirectories:
        EditSourceDirectories();
        break;
    case cmEvaluate:
        WithSourceWord(&ShowEvaluateDialog);
        break;
    case cmAddWatch:
        WithSourceWord(&AddWatchDialog);
        break;
    case cmBreakpoints:
        ShowBreakpointsDialog();
        RedrawAll();
        break;
    case cmDisassembler:
        OpenDisassemblerWindow();
        // The stop address is shown only while a program runs.
        if (IsProgramRunning())
            ShowAddressInDisassembler(GetStopAddress());
        break;
    case cmWatches:
        OpenWatchWindow();
        break;
    case cmInspect:
        InspectCommand();
        break;
    case cmDataWindow:
        // OpenDataWindow may return null, and then nothing is inserted.
        if (TWindow *window = OpenDataWindow(nullptr))
            InsertWindow(window, nullptr, 0, 0, 1, 0);
        break;
    case cmStackWindow:
        // Only one stack window is kept: if one is open it is selected, and no second one is made.
        if (stackWindow) {
            stackWindow->select();
        } else if ((stackWindow = OpenStackWindow())) {
            InsertWindow(stackWindow, &stackWindow, 0, 0, 1, 0);
        }
        break;
    default:
        return false;
    }
    return true;
}

// Returns false for a line broadcast with no pending file and for any other command; returns true
// otherwise.
bool HandleSourceBroadcast(ushort command, void *info)
{
    switch (command) {
    case cmShowSourceQuiet:
    case cmShowSource:
        // The name is copied, so the sender's buffer need not outlive the broadcast.
        pendingSource = static_cast<const char *>(info);
        havePendingSource = true;
        if (command == cmShowSourceQuiet)
            pendingSourceQuiet = 1;
        return true;
    case cmShowSourceLine: {
        if (!havePendingSource)
            return false;
        int line = int(reinterpret_cast<intptr_t>(info));
        OpenSourceFile(pendingSource.c_str(), line, 0, pendingSourceQuiet);
        // Clearing the state makes a later line broadcast without a new name return false.
        pendingSource.clear();
        havePendingSource = false;
        pendingSourceQuiet = 0;
        return true;
    }
    default:
        return false;
    }
}
