#include "debugger/termination.h"

#include "debugger/debugger_commands.h"
#include "platform/interrupt_request.h"
#include "tvision/program.h"

bool AnswerTerminationRequest()
{
    static bool quitGiven = false;
    if (!TerminationRequested() || TProgram::application == nullptr)
        return false;
    TView *top = TView::TheTopView;
    if (top && top != TProgram::application) {
        top->endModal(cmCancel);
    } else if (!quitGiven) {
        quitGiven = true;
        TEvent quit;
        quit.what = evCommand;
        quit.message.command = cmQuitDebugger;
        quit.message.infoPtr = nullptr;
        TProgram::application->putEvent(quit);
    }
    return true;
}
