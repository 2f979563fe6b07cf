/*
 * Sets an input line's text, turns a view's selectable option on or off, and builds the expression
 * line shared by the evaluate and inspect dialogs.
 */
#include "debugger/views/control_helpers.h"

#include "debugsupport/history_ids.h"
#include "dialogs/piped_input_line.h"
#include "platform/message_translation.h"
#include "tvision/dialog.h"
#include "tvision/history.h"
#include "tvision/label.h"
#include "tvision/screen.h"

bool SetInputLineText(TInputLine *line, const char *text)
{
    if (!line->setText(text ? text : "")) {
        TScreen::ringBell();
        return false;
    }
    // Runs only once the text was accepted; a refused text returns before the line is redrawn.
    line->selectAll(false);
    line->drawView();
    return true;
}

void SetSelectable(TView *view, bool selectable)
{
    if (selectable)
        view->options |= ofSelectable;
    else
        view->options &= ~ofSelectable;
}

TInputLinePiped *InsertExpressionLine(TDialog *dialog, const char *startText, unsigned short historyId)
{
    // Placed by the dialog's width, so the dialog must be sized before this is called; the history
    // icon takes the three columns right of the line.
    int w = dialog->size.x;
    auto *line = new TInputLinePiped(TRect(2, 2, w - 4, 3), 256, 0);
    line->setRoomGrows(true);
    RegisterHistoryId(historyId);
    dialog->insert(new THistory(TRect(w - 4, 2, w - 1, 3), line, historyId));
    // The text is set before insertion; a text the line refuses rings the bell and leaves the line
    // as it was.
    SetInputLineText(line, startText);
    dialog->insert(line);
    dialog->insert(new TLabel(TRect(2, 1, w - 4, 2), TranslateText("~E~xpression"), line));
    return line;
}
