#include "debugger/session_breakpoints.h"

#include "debugger/config_breakpoints.h"
#include "debugger/front_end_hooks.h"
#include "debugger/gdbbridge/engine.h"
#include "debugger/refused_breakpoints.h"
#include "debugger/termination.h"
#include "debugger/wait_notice.h"
#include "dialogs/progress_window.h"
#include "platform/interrupt_request.h"
#include "platform/message_translation.h"
#include "tvision/msg_box.h"
#include "tvision/program.h"

#include <functional>

namespace {

enum class SettingStop { none, ending, stoppedByUser };

// What came while a batch was set. A signal or a lost terminal end PELIX; with the
// progress window up, Alt+X ends it too, and Esc or Ctrl+C stops the setting.
SettingStop lookForStop(bool readKeys)
{
    switch (readKeys ? TakeWaitKey() : WaitKey::none) {
    case WaitKey::escape:
    case WaitKey::ctrlC:
        return SettingStop::stoppedByUser;
    case WaitKey::altX:
        RequestTermination();
        break;
    case WaitKey::none:
        break;
    }
    if (EndingRequested() || pelix::gdb::EngineEnding()) {
        pelix::gdb::SetEngineEnding();   // what is left to wait for gdb is short
        return SettingStop::ending;
    }
    return SettingStop::none;
}

// How many entries gdb holds.
int entriesHeld()
{
    int held = 0;
    for (int i = 0; i < GetBreakpointCount(); ++i)
        held += GetBreakpoint(i)->number > 0;
    return held;
}

using SettingOfBreakpoints = std::function<void(const BreakpointProgress &)>;

// Sets `count` breakpoints through `setThem`: under the progress window, with refusals
// told in one box, when there are many (and the interface is there to show them).
void setShowingProgress(size_t count, const SettingOfBreakpoints &setThem)
{
    const bool showProgress = count >= manyBreakpoints && TProgram::deskTop;
    if (showProgress)
        OpenProgressDialog(TranslateText("Setting breakpoints"), uint32_t(count), nullptr, nullptr);
    BeginGatheringRefusedBreakpoints();
    const int heldBefore = entriesHeld();
    SettingStop stop = SettingStop::none;
    setThem([&](int done, int) {
        if (showProgress) {
            TProgram::application->followScreenResize();   // the window stays whole at any size
            UpdateProgressDialog(uint32_t(done));
        }
        stop = lookForStop(showProgress);
        return stop == SettingStop::none;
    });
    std::vector<std::string> refused = EndGatheringRefusedBreakpoints();
    if (showProgress)
        CloseProgressDialog();
    if (stop == SettingStop::none)
        stop = lookForStop(false);   // an end that came during the last batch, or before the first
    // Source windows colour the lines of the breakpoints that are there now.
    RedrawAll();
    if (stop == SettingStop::ending)
        return;   // PELIX ends: every entry is in the table, and the session saves them all
    if (stop == SettingStop::stoppedByUser)
        messageBox(mfInformation | mfOKButton,
                   TranslateText("Setting breakpoints was stopped: %d of %d were set. The others are set when "
                                 "the program is started."),
                   entriesHeld() - heldBefore, int(count));
    ShowRefusedBreakpoints(refused);
}

// The setting at a session's start: a few go as they always did, one box per refusal.
void setAtSessionStart(int entries, const SettingOfBreakpoints &setThem)
{
    if (size_t(entries) < manyBreakpoints)
        setThem({});
    else
        setShowingProgress(size_t(entries), setThem);
}

} // namespace

void AddSessionBreakpoints(const std::vector<SavedBreakpoint> &breakpoints)
{
    if (breakpoints.empty())
        return;
    setShowingProgress(breakpoints.size(),
                       [&](const BreakpointProgress &progress) { AddSavedBreakpoints(breakpoints, progress); });
}

void InstallBreakpointSettingHook() { SetBreakpointSettingHook(setAtSessionStart); }
