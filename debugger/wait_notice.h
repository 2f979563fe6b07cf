#pragma once
// What the interface shows and hears while it cannot take commands (gdb keeps it waiting,
// or the program runs with the interface on the screen): a notice over the bottom row and
// the few keys that still act. Other keys typed meanwhile wait, in order, for the
// interface to take them once it can.
#include <string>

// Puts `text` over the bottom row, or changes the text there.
void ShowWaitNotice(const std::string &text);
// Puts the notice shown over the bottom row again, at the screen's bottom row of now (after
// a redraw at another size); nothing when none is shown.
void ShowWaitNoticeAgain();
// Gives the bottom row back what the interface has there.
void RemoveWaitNotice();

enum class WaitKey { none, escape, ctrlC, altX };
// Takes the first of the keys above typed so far, or none; the other keys stay typed ahead.
WaitKey TakeWaitKey();
