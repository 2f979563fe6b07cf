/*
 * Keeps one progress dialog in a file-scope record. OpenProgressDialog builds the dialog with its
 * bar and up to two text lines and puts it on the desktop. UpdateProgressDialog and
 * SetProgressDialogTexts change those views. CloseProgressDialog removes and destroys the dialog
 * and resets the record. Each call flushes the screen itself, so changes appear while the caller
 * keeps working away from the event loop, and updates and closes do nothing until a dialog is
 * open.
 */
#include "dialogs/progress_window.h"

#include "dialogs/progress_bar.h"
#include "tvision/desktop.h"
#include "tvision/dialog.h"
#include "tvision/program.h"
#include "tvision/screen.h"

namespace {

constexpr int windowWidth = 64;
constexpr char barFill = '\xB2';

struct ProgressWindow {
    TDialog *window = nullptr;
    TProgressBar *bar = nullptr;
    TNoStaticText *line1 = nullptr;
    TNoStaticText *line2 = nullptr;
    TView *previousCurrent = nullptr;
} progress;

} // namespace

void OpenProgressDialog(const char *title, uint32_t total, const char *text1, const char *text2)
{
    TDeskTop *desk = TProgram::deskTop;
    // Remembered so that closing can make this view active again.
    progress.previousCurrent = desk->current;
    // Five rows hold the frame and the bar, one text adds a blank row and its own row, and both
    // texts add a third row, giving a height of 5, 7 or 8.
    int height = 5 + (text1 || text2 ? 2 : 0) + (text1 && text2 ? 1 : 0);
    progress.window = new TDialog(TRect(0, 0, windowWidth, height), title);
    // Without wfClose the frame offers no close icon, so the user cannot close the window while
    // the operation runs.
    progress.window->flags &= ~wfClose;
    progress.window->options |= ofCentered;
    progress.bar = new TProgressBar(TRect(2, 2, windowWidth - 2, 3), total, barFill);
    progress.window->insert(progress.bar);
    progress.line1 = progress.line2 = nullptr;
    if (text1) {
        progress.line1 = new TNoStaticText(TRect(2, 4, windowWidth - 2, 5), text1);
        progress.window->insert(progress.line1);
    }
    if (text2) {
        progress.line2 = new TNoStaticText(TRect(2, 5, windowWidth - 2, 6), text2);
        progress.window->insert(progress.line2);
    }
    desk->insert(progress.window);
    TScreen::flush();
}

void UpdateProgressDialog(uint32_t value)
{
    if (progress.bar == nullptr)
        return;
    progress.bar->update(value);
    TScreen::flush();
}

void SetProgressDialogTexts(const char *text1, const char *text2)
{
    if (text1 && progress.line1)
        progress.line1->setText(text1);
    if (text2 && progress.line2)
        progress.line2->setText(text2);
    TScreen::flush();
}

void CloseProgressDialog()
{
    if (progress.window == nullptr)
        return;
    TProgram::deskTop->remove(progress.window);
    // Destroying the dialog also frees the bar and text views inserted into it, so the record's
    // pointers are only cleared afterwards.
    TObject::destroy(progress.window);
    if (progress.previousCurrent)
        progress.previousCurrent->setState(sfActive, true);
    // All pointers become null, so later updates and closes are ignored until the next open.
    progress = ProgressWindow();
    TScreen::flush();
}
