#pragma once
// The debugger's standard modal boxes, all centred on the desktop: a large message
// box, input boxes with a history list or a validator, and a plain input box. Each
// returns the command that closed it; an input buffer changes only when the box was
// not cancelled.
#include <string>

#include "tvision/geometry.h"
#include "tvision/ttypes.h"

class TInputLine;
class TValidator;

// Makes the input line of every history input box (rectangle, length as for a
// TInputLine). The front-end replaces it.
extern TInputLine *(*inputLineFactory)(const TRect &bounds, int maxLen);
TInputLine *DefaultInputLineFactory(const TRect &bounds, int maxLen);

// A width x height rectangle centred on the desktop, in desktop co-ordinates.
TRect CentredOnDesktop(int width, int height);

// A message box (Turbo Vision flags) of 60 x 15.
ushort CenteredMessageBox(const char *text, ushort options);
ushort CenteredMessageBoxf(ushort options, const char *format, ...) __attribute__((format(printf, 2, 3)));
// Turbo Vision's input box, 60 x 8; limit is the size of buffer.
ushort CenteredInputBox(const char *title, const char *label, char *buffer, int limit);
// The same for a text without a bound: the line's room grows with whatever is typed or
// pasted, and the text changes only when the box was not cancelled.
ushort CenteredInputBox(const char *title, const char *label, std::string &text);
// An input box offers the text it starts with selected, so that typing replaces it; or,
// for a start the user completes, with nothing selected and the cursor at a column.
constexpr int startSelected = -1;
// An input box whose line (from inputLineFactory) has the history list id; buffer holds
// maxLen bytes. The cursor starts as cursorAt says.
ushort HistoryInputBox(const TRect &bounds, const char *title, const char *label, char *buffer, int maxLen,
                       ushort historyId, int cursorAt = startSelected);
// HistoryInputBox of 60 x 8.
ushort CenteredHistoryInputBox(const char *title, const char *label, char *buffer, int maxLen, ushort historyId,
                               int cursorAt = startSelected);
// CenteredHistoryInputBox for a text without a bound: the line's room grows with
// whatever is typed or pasted, and the text changes only when the box was not cancelled.
// Line ends in pasted text become pastedLineEnd.
ushort CenteredHistoryInputBox(const char *title, const char *label, std::string &text, ushort historyId,
                               int cursorAt = startSelected, char pastedLineEnd = ' ');
// An input box of 60 x 9 whose plain input line takes the validator.
ushort RangeInputBox(const char *title, const char *label, char *buffer, int maxLen, TValidator *validator);
