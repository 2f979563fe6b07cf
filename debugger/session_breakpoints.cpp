#include "debugger/session_breakpoints.h"

#include "debugger/config_breakpoints.h"
#include "debugger/front_end_hooks.h"
#include "debugger/refused_breakpoints.h"
#include "dialogs/progress_window.h"
#include "platform/message_translation.h"
#include "tvision/program.h"

void AddSessionBreakpoints(const std::vector<SavedBreakpoint> &breakpoints)
{
    if (breakpoints.empty())
        return;
    const bool showProgress = breakpoints.size() >= manyBreakpoints && TProgram::deskTop;
    if (showProgress)
        OpenProgressDialog(TranslateText("Setting breakpoints"), uint32_t(breakpoints.size()), nullptr, nullptr);
    BeginGatheringRefusedBreakpoints();
    AddSavedBreakpoints(breakpoints, [&](int done, int) {
        if (showProgress)
            UpdateProgressDialog(uint32_t(done));
    });
    std::vector<std::string> refused = EndGatheringRefusedBreakpoints();
    if (showProgress)
        CloseProgressDialog();
    // Source windows colour the lines of the breakpoints that are there now.
    RedrawAll();
    ShowRefusedBreakpoints(refused);
}
