#pragma once
// The standard modal boxes: a message with up to four buttons, and a one-line input.
// Both run on the application and return the command that closed them.
#include "tvision/geometry.h"
#include "tvision/ttypes.h"

// Message box kinds (the box's title) ...
constexpr ushort mfWarning = 0x0000;
constexpr ushort mfError = 0x0001;
constexpr ushort mfInformation = 0x0002;
constexpr ushort mfConfirmation = 0x0003;
// ... and buttons, combined with |.
constexpr ushort mfYesButton = 0x0100;
constexpr ushort mfNoButton = 0x0200;
constexpr ushort mfOKButton = 0x0400;
constexpr ushort mfCancelButton = 0x0800;
constexpr ushort mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton;
constexpr ushort mfOKCancel = mfOKButton | mfCancelButton;
// A check box "Don't show this message again" over the buttons; when the user
// checked it, the command returned carries mfDontShowAgain too.
constexpr ushort mfDontShowAgain = 0x8000;

// A 40 x 9 box centred on the desktop (40 x 11 with mfDontShowAgain). A text the box
// cannot hold makes it larger, up to the desktop, centred; even then a text too long
// loses its middle (see message_layout.h).
ushort messageBox(const char *msg, ushort aOptions);
// The same with a printf-style text.
ushort messageBox(ushort aOptions, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
ushort messageBoxRect(const TRect &r, const char *msg, ushort aOptions);
ushort messageBoxRect(const TRect &r, ushort aOptions, const char *fmt, ...) __attribute__((format(printf, 3, 4)));

// Before a file is written by name: true when there is no file of that name to lose,
// or when the user answers Yes to replacing it.
bool confirmReplace(const char *fileName);

// Edits s, a buffer of limit bytes (the text's length limit plus its NUL), in a 60 x 8
// box centred on the desktop. s changes only when the box is not cancelled.
ushort inputBox(const char *title, const char *aLabel, char *s, int limit);
ushort inputBoxRect(const TRect &bounds, const char *title, const char *aLabel, char *s, int limit);
