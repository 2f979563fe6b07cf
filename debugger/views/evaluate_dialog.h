#pragma once
// The dialog in which an expression of the program is typed: evaluated and changed
// (evaluate mode) or only entered, to become a watch.
#include "debugger/views/view_commands.h"
#include "tvision/dialog.h"

class TInputLine;
class TInputLinePiped;


class TEvaluateDialog : public TDialog {
public:
    // A null startText leaves the expression line empty.
    TEvaluateDialog(const TRect &bounds, const char *aTitle, const char *startText, bool evaluateMode);
    void handleEvent(TEvent &event) override;

    TInputLinePiped *expressionLine;
    TInputLine *resultLine = nullptr;     // evaluate mode only
    TInputLine *newValueLine = nullptr;   // evaluate mode only
};

// Runs the dialog in evaluate mode ("Evaluate and modify").
void ShowEvaluateDialog(const char *startText);
