#include "debugger/app_commands.h"
#include "debugger/debug_app.h"
#include "debugger/front_end_hooks.h"
#include "debugger/gdb_wait.h"
#include "debugger/gdbbridge/bridge.h"
#include "debugger/refused_breakpoints.h"
#include "debugger/session_breakpoints.h"
#include "debugger/session_file_trust.h"
#include "debugger/session_state.h"
#include "debugger/source_files.h"
#include "debugger/startup.h"
#include "debugger/syntax_setup.h"
#include "debugger/views/disassembler_window.h"
#include "debugger/editor_services.h"
#include "debugsupport/standard_boxes.h"
#include "tvision/msg_box.h"
#include "dialogs/piped_input_line.h"
#include "mainsrc/text/editor_text.h"
#include "platform/interrupt_request.h"
#include "platform/message_translation.h"
#include "tvision/screen.h"
#include "tvision/terminal_screen.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Opens the main function's source at its line, marked as the execution position, or
// its machine code when it has no source; says so when gdb knows no such function.
void ShowMainFunction()
{
    uint64_t lineOrAddress = 0;
    char *directory = nullptr;
    std::string whyNotFound;
    const char *fileName = FindMainFunction(&lineOrAddress, &directory, &whyNotFound);
    if (!fileName) {
        if (lineOrAddress != 0) {
            OpenDisassemblerWindow();
            ShowAddressInDisassembler(lineOrAddress);
        } else if (!whyNotFound.empty()) {
            ReportDebuggerMessage(msgMainFunctionNotFound, whyNotFound.c_str());
        }
        return;
    }
    std::vector<std::string> names;
    if (directory && *directory)
        names.push_back(JoinSourcePath(directory, fileName));
    names.emplace_back(fileName);
    OpenFirstAvailableSource(names, int(lineOrAddress));
    TrackSourceCursor();
}

} // namespace

int main(int argc, char **argv)
{
    StartupOptions options = BeginStartup(argc, argv);
    inputLineFactory = &CreatePipedInputLine;
    InstallEditorServices();
    EditorText::classDefaults.SeeTabs = false;
    SetupSyntaxHighlighting();
    if (options.usage != UsageDue::no)
        ShowUsage(options.programPath);

    // Signals are answered from here on: gdb's start can be given up, never left behind.
    InstallInterruptHandler();
    InstallTerminationHandler();
    InstallEngineWaitHook();
    if (!InitGdbEngine()) {
        std::fprintf(stderr, "%s\n", GdbEngineError());
        return 1;
    }

    InitSessionState();
    std::unique_ptr<TTerminalScreen> terminal;
    try {
        terminal = std::make_unique<TTerminalScreen>();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "pelix: %s\n", error.what());
        return 1;
    }
    TScreen::setBackend(terminal.get());
    auto *application = new TDebugApp;
    terminal->watchDescriptor(SignalWakeFd());

    configFileName = options.configFileName;
    // A session file that another user may have written is neither read nor, at exit,
    // written over: it may not even be the user's.
    std::string notReadBecause;
    ConfigSettings settings = LoadStartupSettings(options, &notReadBecause);
    // The breakpoints follow once the interface is on the screen: there may be thousands.
    const std::vector<SavedBreakpoint> breakpoints = std::exchange(settings.breakpoints, {});
    const std::vector<RefusedEntry> refusedEntries = std::exchange(settings.refused, {});
    ApplySessionSettings(settings);

    InstallFrontEndHooks();
    if (RestartDebugSession()) {
        sessionWorthSaving = true;
        ShowMainFunction();
    }
    if (!notReadBecause.empty())
        CenteredMessageBox(SessionFileNotReadText(configFileName, notReadBecause).c_str(), mfError | mfOKButton);
    ShowRefusedSessionEntries(refusedEntries);
    AddSessionBreakpoints(breakpoints);

    application->run();

    std::string saveProblem;
    if (LoadedProgramName())
        sessionWorthSaving = true;
    const bool leftAlone = sessionWorthSaving && !notReadBecause.empty();
    // A file planted while the session ran (a link of another user) is not written through.
    const std::string plantedBecause = sessionWorthSaving && !leftAlone ? SessionFileDistrust(configFileName) : "";
    if (!plantedBecause.empty())
        saveProblem = plantedBecause;
    const bool saved = !sessionWorthSaving || leftAlone ||
                       (plantedBecause.empty() && SaveSessionConfig(configFileName, &saveProblem));
    TObject::destroy(application);
    TScreen::setBackend(nullptr);
    terminal.reset();
    if (leftAlone)
        std::fputs(SessionFileNotSavedText(configFileName, notReadBecause).c_str(), stderr);
    if (!saved)
        std::fprintf(stderr, TranslateText("pelix: the session could not be saved to %s: %s\n"),
                     configFileName.c_str(), saveProblem.c_str());
    ReleaseSessionState();
    return saved ? 0 : 1;
}
