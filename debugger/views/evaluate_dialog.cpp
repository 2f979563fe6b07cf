/*
 * Builds and runs the dialog where an expression is typed and, in evaluate mode, evaluated, given
 * a new value or handed on to an inspector window. The constructor lays out the expression line
 * and, in evaluate mode, a result line, a growing new-value line with its history, a hidden note
 * and the Eval, Change and Inspect buttons; otherwise it adds only OK. handleEvent sends Eval and
 * Change to the bridge's EvaluateExpression and AssignExpression and passes each answer to
 * showResult, which cuts it with FitResult and shows the note while it is cut. ShowEvaluateDialog
 * runs the dialog modally and opens the inspector only when Inspect ended it.
 */
#include "debugger/views/evaluate_dialog.h"

#include "debugger/gdbbridge/bridge.h"
#include "debugger/views/control_helpers.h"
#include "debugger/views/value_lines.h"
#include "debugger/views/value_window.h"
#include "debugsupport/fit_button.h"
#include "debugsupport/history_ids.h"
#include "dialogs/piped_input_line.h"
#include "platform/message_translation.h"
#include "tvision/desktop.h"
#include "tvision/history.h"
#include "tvision/label.h"
#include "tvision/program.h"
#include "tvision/static_text.h"
#include "tvision/utf8_text.h"

#include <cstring>
#include <string>

namespace {
constexpr int valueLength = 256;   // 255 characters; the new value's line grows
constexpr ushort expressionHistory = 45;
constexpr ushort newValueHistory = 46;
constexpr std::string_view cutMark = "...";
} // namespace

// For room 10 and a 20-byte value of one-byte characters, kept is 7 and the result is those 7
// bytes plus "...", 10 bytes in all. When room is 3 or less, kept is 0 and only the mark is cut to
// fit: room 2 gives "..", room 0 an empty string.
std::string FitResult(std::string_view value, size_t room)
{
    if (value.size() <= room)
        return std::string(value);
    size_t kept = room > cutMark.size() ? utf8BoundaryBefore(value, room - cutMark.size()) : 0;
    return std::string(value.substr(0, kept)) + std::string(cutMark.substr(0, room - kept));
}

TEvaluateDialog::TEvaluateDialog(const TRect &bounds, const char *aTitle, const char *startText, bool evaluateMode)
    : TWindowInit(&TDialog::initFrame), TDialog(bounds, aTitle)
{
    options |= ofCentered;
    helpCtx = hcEvaluateDialog;
    int w = size.x;

    expressionLine = InsertExpressionLine(this, startText, expressionHistory);

    TRect button;
    if (evaluateMode) {
        resultLine = new TInputLine(TRect(2, 4, w - 4, 5), valueLength);
        insert(resultLine);
        insert(new TLabel(TRect(2, 3, w - 4, 4), TranslateText("~R~esult"), resultLine));
        newValueLine = new TInputLine(TRect(2, 6, w - 4, 7), valueLength);
        newValueLine->setRoomGrows(true);
        RegisterHistoryId(newValueHistory);
        insert(new THistory(TRect(w - 4, 6, w - 1, 7), newValueLine, newValueHistory));
        insert(newValueLine);
        insert(new TLabel(TRect(2, 5, w - 4, 6), TranslateText("~N~ew value"), newValueLine));
        // The note starts hidden; showResult shows it only while the result line holds a cut
        // value.
        cutNote = new TStaticText(TRect(3, 7, w - 4, 8), TranslateText("The value goes on: Inspect shows it whole."));
        cutNote->hide();
        insert(cutNote);
        button = TRect(2, 8, 12, 10);
        insert(new TFitButton(button, TranslateText("E~v~al"), cmEvaluateExpression, bfDefault));
        button.move(12, 0);
        insert(new TFitButton(button, TranslateText("~C~hange"), cmModifyExpression, bfNormal));
    } else {
        button = TRect(2, 4, 12, 6);
        insert(new TFitButton(button, TranslateText("~O~K"), cmOK, bfDefault));
    }
    // Cancel always follows the last button placed: at column 14 after OK, or at 26 after Eval (2)
    // and Change (14), with Inspect then at 38.
    button.move(12, 0);
    insert(new TFitButton(button, TranslateText("Cancel"), cmCancel, bfNormal));
    if (evaluateMode) {
        button.move(12, 0);
        insert(new TFitButton(button, TranslateText("~I~nspect"), cmInspect, bfNormal));
    }
    expressionLine->select();
}

void TEvaluateDialog::showResult(const char *text)
{
    // The room is the result line's maxLen, valueLength here, so a value of up to 256 bytes is
    // shown whole.
    std::string shown = FitResult(text, size_t(resultLine->maxLen));
    SetInputLineText(resultLine, shown.c_str());
    // Byte lengths are compared: shown is shorter than text only when FitResult cut it, so a value
    // exactly as long as the room shows no note.
    if (shown.size() < std::strlen(text))
        cutNote->show();
    else
        cutNote->hide();
}

void TEvaluateDialog::handleEvent(TEvent &event)
{
    TDialog::handleEvent(event);
    // The base class handles OK and Cancel first; only commands are looked at here, and only in
    // evaluate mode, where resultLine is set.
    if (event.what != evCommand || !resultLine)
        return;
    switch (event.message.command) {
    case cmInspect:
        // Ending with cmInspect lets ShowEvaluateDialog tell Inspect apart from Cancel and open
        // the inspector.
        endModal(cmInspect);
        clearEvent(event);
        break;
    case cmEvaluateExpression: {
        std::string whyNoValue;
        // A null value means there is none; whyNoValue then holds the reason that MissingValueText
        // adds to the shown text.
        const char *value = EvaluateExpression(expressionLine->data, &whyNoValue);
        showResult(value ? value : MissingValueText(TranslateText("not available"), whyNoValue).c_str());
        SetInputLineText(newValueLine, "");
        // The whole expression is selected, so the next typing replaces it.
        expressionLine->selectAll(true);
        expressionLine->drawView();
        clearEvent(event);
        break;
    }
    case cmModifyExpression: {
        std::string expression = expressionLine->data;
        std::string whyNotChanged;
        const char *value = AssignExpression(expression.c_str(), newValueLine->data, &whyNotChanged);
        showResult(value ? value : MissingValueText(TranslateText("could not change"), whyNotChanged).c_str());
        clearEvent(event);
        break;
    }
    }
}

void ShowEvaluateDialog(const char *startText)
{
    auto *dialog = new TEvaluateDialog(TRect(10, 2, 70, 14), TranslateText("Evaluate and modify"), startText, true);
    ushort ended = TProgram::deskTop->execView(dialog);
    // The expression is copied before destroy frees the dialog and its line, since the inspector
    // opens after that.
    std::string expression = dialog->expressionLine->data;
    TObject::destroy(dialog);
    if (ended == cmInspect)
        OpenInspectorWindow(expression.c_str());
}
