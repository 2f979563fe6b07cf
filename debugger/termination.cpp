#include "debugger/termination.h"

#include "debugger/debugger_commands.h"
#include "platform/interrupt_request.h"
#include "tvision/commands.h"
#include "tvision/program.h"

namespace {

void give(ushort command)
{
    TEvent event;
    event.what = evCommand;
    event.message.command = command;
    event.message.infoPtr = nullptr;
    TProgram::application->putEvent(event);
}

} // namespace

bool AnswerTerminationRequest()
{
    static bool quitGiven = false;
    if (!TerminationRequested() || TProgram::application == nullptr)
        return false;
    TView *top = TView::TheTopView;
    if (top && top != TProgram::application) {
        give(cmCancel);
    } else if (!quitGiven) {
        quitGiven = true;
        give(cmQuitDebugger);
    }
    return true;
}
