#include "debugger/front_end_hooks.h"

#include "debugger/debugger_messages.h"
#include "debugger/gdbbridge/bridge.h"
#include "debugger/refused_breakpoints.h"
#include "debugger/screen_handover.h"
#include "debugger/session_breakpoints.h"
#include "debugger/session_state.h"
#include "debugger/source_files.h"
#include "debugger/views/call_stack_window.h"
#include "debugger/views/data_window.h"
#include "debugger/views/disassembler_window.h"
#include "debugger/views/gdb_output_window.h"
#include "debugger/views/watches.h"
#include "debugsupport/standard_boxes.h"
#include "platform/message_translation.h"
#include "tvision/desktop.h"
#include "tvision/msg_box.h"
#include "tvision/program.h"
#include "tvision/screen.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<char *> argumentPointers;
// The engine command during which the disassembler was last shown a stop; the refresh
// that ends the same command has nothing new to show it.
unsigned long stopShownInCommand = ~0ul;

} // namespace

void ShowErrorText(const std::string &text)
{
    if (NeedsCenteredMessageBox(text))
        CenteredMessageBox(text.c_str(), mfError | mfOKButton);
    else
        messageBox(text.c_str(), mfError | mfOKButton);
}

std::string ExitCodeText(int exitCode)
{
    char text[128];
    std::snprintf(text, sizeof text, TranslateText("Program exit code: %d (0x%04x)"), exitCode, unsigned(exitCode));
    return text;
}

void RedrawAll()
{
    // Windows keep their drawing in buffers: their own views must draw again.
    if (TProgram::deskTop)
        TProgram::deskTop->forEach([](TView *view) {
            if (auto *group = dynamic_cast<TGroup *>(view))
                group->redraw();
            view->drawView();
        });
    if (TProgram::application)
        TProgram::application->redraw();
}

const char *GetMainFunctionName() { return mainFunction; }
const char *GetProgramName() { return programFileName; }

char **GetSourceDirectories(int *count)
{
    *count = 0;
    return nullptr;
}

char **GetProgramArguments(int *count)
{
    *count = programArgs ? int(programArgs->getCount()) : 0;
    if (*count == 0)
        return nullptr;
    argumentPointers.resize(size_t(*count));
    for (int i = 0; i < *count; ++i)
        argumentPointers[size_t(i)] = const_cast<char *>(programArgs->text(i));
    return argumentPointers.data();
}

int MayRunProgram() { return 1; }

// A second, monochrome display never exists here, so the interface always shares the
// terminal with the program and there is no display to switch to or back from.
void PrepareProgramRun()
{
    // A program started anew stands on no line of the last run until it stops.
    ClearExecutionMark();
    if (watchWindow)
        watchWindow->select();
}

void ShowExitCode(int exitCode)
{
    messageBox(ExitCodeText(exitCode).c_str(), mfInformation | mfOKButton);
    RedrawAll();
}

void RestoreDisplayAfterKill() { RedrawAll(); }

void ShowStopPosition(const char *fileName, int line, const char *directory, const char *fullName)
{
    bool selectDisassembler = disassemblerWindow && TProgram::deskTop->current == disassemblerWindow;
    ClearExecutionMark();
    std::vector<std::string> names;
    if (fullName && *fullName)
        names.emplace_back(fullName);
    if (directory && *directory && fileName && *fileName)
        names.push_back(JoinSourcePath(directory, fileName));
    if (fileName && *fileName)
        names.emplace_back(fileName);
    if (!OpenFirstAvailableSource(names, line)) {
        OpenDisassemblerWindow();
        selectDisassembler = true;
    }
    ShowAddressInDisassembler(GetStopAddress());
    stopShownInCommand = GdbCommandCount();
    if (selectDisassembler && disassemblerWindow)
        disassemblerWindow->select();
}

void ReportDebuggerMessage(int code, ...)
{
    va_list arguments;
    va_start(arguments, code);
    const bool refusal = code == msgBreakpointInvalid || code == msgConditionRefused || code == msgBreakpointNotFound;
    if (refusal && GatheringRefusedBreakpoints()) {
        const BreakpointRecord *breakpoint = va_arg(arguments, BreakpointRecord *);
        const char *reason = code != msgBreakpointInvalid ? va_arg(arguments, const char *) : nullptr;
        if (breakpoint)
            GatherRefusedBreakpoint(*breakpoint, reason ? reason : "");
        va_end(arguments);
        return;
    }
    std::string text = ComposeDebuggerMessage(code, arguments);
    va_end(arguments);
    // The program went with its gdb: no line is where it stands.
    if (code == msgEngineEnded)
        ClearExecutionMark();
    if (!text.empty())
        ShowErrorText(text);
}

void RefreshDebugViews()
{
    // Asked before the views below send commands of their own.
    bool stopShown = stopShownInCommand == GdbCommandCount();
    if (watchViewer)
        watchViewer->updateValues();
    RefreshCallStack();
    RefreshDataWindows();
    if (!stopShown)
        ShowAddressInDisassembler(GetStopAddress());
    stopShownInCommand = ~0ul;
}

void InstallViewHooks()
{
    debuggerHooks.stopPosition = &ShowStopPosition;
    refreshViewsHook = &RefreshDebugViews;
}

namespace {

// A hook left out here is an error, not a default kept by mistake.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wmissing-field-initializers"
const DebuggerHooks frontEndHooks = {
    .mainFunctionName = &GetMainFunctionName,
    .programKilled = &RestoreDisplayAfterKill,
    .programExited = &ShowExitCode,
    .beforeRun = &PrepareProgramRun,
    .showMessage = &ReportDebuggerMessage,
    .suspendScreen = &SuspendApplication,
    .gdbOutput = &AppendGdbOutput,
    .gdbOutputWindow = &OpenGdbOutputWindow,
    .sourceDirectories = &GetSourceDirectories,
    .programArguments = &GetProgramArguments,
    .programName = &GetProgramName,
    .mayRun = &MayRunProgram,
    .resumeScreen = &ResumeApplication,
    .stopPosition = &ShowStopPosition,
};
#pragma GCC diagnostic pop

} // namespace

void InstallFrontEndHooks()
{
    debuggerHooks = frontEndHooks;
    InstallViewHooks();
    InstallScreenHandOver();
    InstallBreakpointSettingHook();
}
