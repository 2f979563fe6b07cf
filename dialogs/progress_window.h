#pragma once
// The progress window: a small modeless dialog with a percentage bar that a long
// operation opens, advances and closes without returning to the event loop. One at a
// time.
#include <cstdint>

// Opens the window centred on the desktop; text1 and text2 (either may be null) are
// shown under the bar.
void OpenProgressDialog(const char *title, uint32_t total, const char *text1, const char *text2);
// Advances the bar to value (of the total); the change is on the screen at once.
void UpdateProgressDialog(uint32_t value);
// Replaces the texts under the bar; null leaves a line alone.
void SetProgressDialogTexts(const char *text1, const char *text2);
// Closes the window and gives the active state back to the view that was current.
void CloseProgressDialog();
