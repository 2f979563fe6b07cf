#include "debugsupport/standard_boxes.h"

#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>

#include "debugsupport/history_ids.h"
#include "platform/message_translation.h"
#include "tvision/button.h"
#include "tvision/desktop.h"
#include "tvision/dialog.h"
#include "tvision/history.h"
#include "tvision/history_list.h"
#include "tvision/input_line.h"
#include "tvision/label.h"
#include "tvision/msg_box.h"
#include "tvision/program.h"

TInputLine *DefaultInputLineFactory(const TRect &bounds, int maxLen) { return new TInputLine(bounds, maxLen); }

TInputLine *(*inputLineFactory)(const TRect &bounds, int maxLen) = DefaultInputLineFactory;

namespace {

// The label at (2, 2) and the OK and Cancel buttons at the bottom right.
void addLabelAndButtons(TDialog *dialog, const char *label, TView *line)
{
    int w = dialog->size.x, h = dialog->size.y;
    int labelLength = label ? int(std::strlen(label)) : 0;
    dialog->insert(new TLabel(TRect(2, 2, labelLength + 3, 3), label, line));
    TRect r(w - 24, h - 4, w - 14, h - 2);
    dialog->insert(new TButton(r, TranslateText("~O~K"), cmOK, bfDefault));
    r.move(12, 0);
    dialog->insert(new TButton(r, TranslateText("Cancel"), cmCancel, bfNormal));
}

// A box whose input line, once the box is up, has its cursor at a given column and
// nothing selected (a line selects its whole text whenever it becomes active).
class TCompletionBox : public TDialog {
public:
    TCompletionBox(const TRect &bounds, const char *title, TInputLine *aLine, int aCursorAt)
        : TWindowInit(&TDialog::initFrame), TDialog(bounds, title), line(aLine), cursorAt(aCursorAt)
    {
    }
    ushort execute() override
    {
        line->placeCursor(cursorAt);
        return TDialog::execute();
    }

private:
    TInputLine *line;
    int cursorAt;
};

// Runs the dialog on the desktop with buffer (maxLen bytes) as its data, copies the
// edited text back unless it was cancelled, and destroys it.
ushort runInputDialog(TDialog *dialog, char *buffer, int maxLen)
{
    dialog->selectNext(false);
    // The line moves dataSize() bytes; the caller's buffer holds maxLen: go through a copy.
    std::string text(std::max<size_t>(dialog->dataSize(), 1), '\0');
    if (maxLen > 0)
        std::strncpy(text.data(), buffer, std::min<size_t>(text.size(), size_t(maxLen)) - 1);
    dialog->setData(text.data());
    ushort result = TProgram::deskTop->execView(dialog);
    if (result != cmCancel && maxLen > 0) {
        dialog->getData(text.data());
        std::strncpy(buffer, text.c_str(), size_t(maxLen) - 1);
        buffer[maxLen - 1] = '\0';
    }
    TObject::destroy(dialog);
    return result;
}

// Runs the dialog on the desktop with text in its line,
// whose room grows with whatever is typed or pasted; text takes the edited line unless
// the box was cancelled. Destroys the dialog.
ushort runGrowingInputDialog(TDialog *dialog, TInputLine *line, std::string &text)
{
    line->setRoomGrows(true);
    dialog->selectNext(false);
    line->setText(text);
    line->selectAll(true);
    ushort result = TProgram::deskTop->execView(dialog);
    if (result != cmCancel)
        text = line->data;
    TObject::destroy(dialog);
    return result;
}

// The history input box with its line, not yet run.
TDialog *makeHistoryInputBox(const TRect &bounds, const char *title, const char *label, int maxLen,
                             ushort historyId, int cursorAt, TInputLine *&line)
{
    int labelLength = label ? int(std::strlen(label)) : 0;
    int w = bounds.b.x - bounds.a.x;
    line = inputLineFactory(TRect(labelLength + 4, 2, w - 4, 3), maxLen);
    TDialog *dialog = cursorAt == startSelected ? new TDialog(bounds, title)
                                                : new TCompletionBox(bounds, title, line, cursorAt);
    dialog->insert(line);
    RegisterHistoryId(historyId);
    dialog->insert(new THistory(TRect(w - 4, 2, w - 1, 3), line, historyId));
    addLabelAndButtons(dialog, label, line);
    return dialog;
}

} // namespace

TRect CentredOnDesktop(int width, int height)
{
    TPoint area = TProgram::deskTop ? TProgram::deskTop->size : TPoint{width, height};
    TRect r(0, 0, width, height);
    r.move((area.x - width) / 2, (area.y - height) / 2);
    return r;
}

ushort CenteredMessageBox(const char *text, ushort options)
{
    // The message box runs on the application: its rectangle is in screen co-ordinates.
    TRect r = CentredOnDesktop(60, 15);
    if (TProgram::deskTop)
        r.move(TProgram::deskTop->origin.x, TProgram::deskTop->origin.y);
    return messageBoxRect(r, text, options);
}

ushort CenteredMessageBoxf(ushort options, const char *format, ...)
{
    char text[1008];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return CenteredMessageBox(text, options);
}

ushort CenteredInputBox(const char *title, const char *label, char *buffer, int limit)
{
    TRect r = CentredOnDesktop(60, 8);
    if (TProgram::deskTop)
        r.move(TProgram::deskTop->origin.x, TProgram::deskTop->origin.y);
    return inputBoxRect(r, title, label, buffer, limit);
}

ushort HistoryInputBox(const TRect &bounds, const char *title, const char *label, char *buffer, int maxLen,
                       ushort historyId, int cursorAt)
{
    TInputLine *line;
    TDialog *dialog = makeHistoryInputBox(bounds, title, label, maxLen, historyId, cursorAt, line);
    return runInputDialog(dialog, buffer, maxLen);
}

ushort CenteredHistoryInputBox(const char *title, const char *label, char *buffer, int maxLen, ushort historyId,
                               int cursorAt)
{
    return HistoryInputBox(CentredOnDesktop(60, 8), title, label, buffer, maxLen, historyId, cursorAt);
}

ushort CenteredHistoryInputBox(const char *title, const char *label, std::string &text, ushort historyId,
                               int cursorAt, char pastedLineEnd)
{
    // The room starts with space for the text and for any line of the history (which
    // the history list puts in whole) and grows from there.
    size_t room = std::max<size_t>(text.size(), 1024);
    for (int i = 0; i < historyCount(historyId); ++i)
        room = std::max(room, std::strlen(historyStr(historyId, i)));
    TInputLine *line;
    TDialog *dialog = makeHistoryInputBox(CentredOnDesktop(60, 8), title, label, int(2 * room + 1), historyId,
                                          cursorAt, line);
    line->setPastedLineEnd(pastedLineEnd);
    return runGrowingInputDialog(dialog, line, text);
}

ushort CenteredInputBox(const char *title, const char *label, std::string &text)
{
    auto *dialog = new TDialog(CentredOnDesktop(60, 8), title);
    int labelLength = label ? int(std::strlen(label)) : 0;
    auto *line = new TInputLine(TRect(labelLength + 4, 2, dialog->size.x - 3, 3), 256);
    dialog->insert(line);
    addLabelAndButtons(dialog, label, line);
    return runGrowingInputDialog(dialog, line, text);
}

ushort RangeInputBox(const char *title, const char *label, char *buffer, int maxLen, TValidator *validator)
{
    auto *dialog = new TDialog(CentredOnDesktop(60, 9), title);
    auto *line = new TInputLine(TRect(4, 3, dialog->size.x - 3, 4), maxLen, validator);
    dialog->insert(line);
    addLabelAndButtons(dialog, label, line);
    return runInputDialog(dialog, buffer, maxLen);
}
