/*
 * Draws the notice straight through the screen backend, outside the view tree, and remembers its
 * row and text so it can be drawn again or taken away. Taking it away copies that row back from
 * TScreen's buffer, which still holds what the interface last drew there. TakeWaitKey removes from
 * the backend's queue only an event matching one of the three keys, leaving all others queued.
 */
#include "debugger/wait_notice.h"

#include "tvision/keys.h"
#include "tvision/screen.h"
#include "tvision/screen_backend.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uchar noticeColour = 0x4F;   // white on red: nothing else on the screen looks so
// -1 means no notice is shown; RemoveWaitNotice and ShowWaitNoticeAgain test for it.
int noticeRow = -1;
std::string noticeText;

bool isKey(const TEvent &event, ushort key, ushort modifiers)
{
    ushort code = event.keyDown.keyCode;
    // The key index must match, and at least one of the given modifier bits must be held.
    return (code & kbKeyIndexMask) == key && (code & kbModifierMask & modifiers) != 0;
}

WaitKey waitKeyOf(const TEvent &event)
{
    if (event.what != evKeyDown)
        return WaitKey::none;
    if (event.keyDown.keyCode == kbEsc)
        return WaitKey::escape;
    // Character code 3 is Ctrl+C arriving as a control character.
    if (event.keyDown.charCode == 3 || isKey(event, kbC, kbCtrlCode))
        return WaitKey::ctrlC;
    if (isKey(event, kbX, kbAltRCode | kbAltLCode))
        return WaitKey::altX;
    return WaitKey::none;
}

} // namespace

void ShowWaitNotice(const std::string &text)
{
    TScreenBackend *screen = TScreen::backend();
    TPoint size = screen ? screen->size() : TPoint {0, 0};
    if (size.x <= 0 || size.y <= 0)
        return;
    noticeRow = size.y - 1;
    noticeText = text;
    std::vector<TScreenCell> cells(size_t(size.x), makeCell(' ', noticeColour));
    // Text starts in column 1, one byte per cell, and is cut to width - 1: an 80-column screen
    // shows 79 bytes.
    for (size_t i = 0; i < text.size() && i + 1 < cells.size(); ++i)
        cells[i + 1].ch = uchar(text[i]);
    screen->writeCells(0, noticeRow, cells.data(), size.x);
    screen->flush();
}

void RemoveWaitNotice()
{
    if (noticeRow < 0)
        return;
    // After the screen shrinks, the row may no longer exist; then only the mark is cleared.
    if (TScreen::backend() && TScreen::screenBuffer && noticeRow < TScreen::screenHeight) {
        const TScreenCell *row = TScreen::screenBuffer + size_t(noticeRow) * TScreen::screenWidth;
        TScreen::showCells(0, noticeRow, row, TScreen::screenWidth);
        TScreen::flush();
    }
    noticeRow = -1;
}

void ShowWaitNoticeAgain()
{
    if (noticeRow >= 0)
        ShowWaitNotice(noticeText);
}

WaitKey TakeWaitKey()
{
    TScreenBackend *screen = TScreen::backend();
    TEvent event {};
    if (!screen || !screen->takeEventIf(event, [](const TEvent &typed) { return waitKeyOf(typed) != WaitKey::none; }))
        return WaitKey::none;
    return waitKeyOf(event);
}
