#include "debugger/termination.h"

#include "debugger/debugger_commands.h"
#include "debugger/gdbbridge/engine.h"
#include "platform/interrupt_request.h"
#include "tvision/commands.h"
#include "tvision/program.h"
#include "tvision/screen.h"

bool EndingRequested()
{
    // A terminal that can send no more keys ends the session as a hang-up does.
    TScreenBackend *terminal = TScreen::backend();
    return TerminationRequested() || (terminal && terminal->inputEnded());
}

bool AnswerTerminationRequest()
{
    static bool quitGiven = false;
    if (!EndingRequested() || TProgram::application == nullptr)
        return false;
    // Ending does not wait on a gdb that does not answer.
    pelix::gdb::SetEngineEnding();
    TView *top = TView::TheTopView;
    if (top && top != TProgram::application) {
        TProgram::putCommand(cmCancel);
    } else if (!quitGiven) {
        quitGiven = true;
        TProgram::putCommand(cmQuitDebugger);
    }
    return true;
}
