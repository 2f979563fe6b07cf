#pragma once
// The dialog in which an expression of the program is typed: evaluated and changed
// (evaluate mode) or only entered, to become a watch.
#include "debugger/views/view_commands.h"
#include "tvision/dialog.h"

#include <string>
#include <string_view>

class TInputLine;
class TInputLinePiped;
class TStaticText;


class TEvaluateDialog : public TDialog {
public:
    // A null startText leaves the expression line empty.
    TEvaluateDialog(const TRect &bounds, const char *aTitle, const char *startText, bool evaluateMode);
    void handleEvent(TEvent &event) override;

    TInputLinePiped *expressionLine;
    TInputLine *resultLine = nullptr;     // evaluate mode only
    TInputLine *newValueLine = nullptr;   // evaluate mode only
    TStaticText *cutNote = nullptr;       // evaluate mode only; shown while the result is cut

private:
    void showResult(const char *text);
};

// What the result line shows of a value when it holds at most `room` bytes: the value,
// or as much of it as fits whole characters before the mark "...".
std::string FitResult(std::string_view value, size_t room);

// Runs the dialog in evaluate mode ("Evaluate and modify"); its Inspect button closes it
// and opens an inspector window on the expression.
void ShowEvaluateDialog(const char *startText);
