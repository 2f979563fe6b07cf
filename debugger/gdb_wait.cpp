#include "debugger/gdb_wait.h"

#include "debugger/gdbbridge/engine.h"
#include "platform/interrupt_request.h"
#include "platform/message_translation.h"
#include "tvision/keys.h"
#include "tvision/screen.h"
#include "tvision/screen_backend.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uchar noticeColour = 0x4F;   // white on red: nothing else on the screen looks so

// The bottom row as it was before the notice covered it.
std::vector<TScreenCell> coveredRow;
int coveredRowY = -1;
bool startNoticeWritten = false;

void showNotice(TScreenBackend &screen, const std::string &text)
{
    TPoint size = screen.size();
    if (size.x <= 0 || size.y <= 0)
        return;
    if (coveredRowY < 0) {
        coveredRowY = size.y - 1;
        for (int x = 0; x < size.x; ++x)
            coveredRow.push_back(screen.shownCell(x, coveredRowY));
    }
    std::vector<TScreenCell> cells(size_t(size.x), makeCell(' ', noticeColour));
    for (size_t i = 0; i < text.size() && i + 1 < cells.size(); ++i)
        cells[i + 1].ch = uchar(text[i]);
    screen.writeCells(0, coveredRowY, cells.data(), int(std::min(cells.size(), coveredRow.size())));
    screen.flush();
}

void removeNotice()
{
    TScreenBackend *screen = TScreen::backend();
    if (screen && coveredRowY >= 0 && !coveredRow.empty()) {
        screen->writeCells(0, coveredRowY, coveredRow.data(), int(coveredRow.size()));
        screen->flush();
    }
    coveredRow.clear();
    coveredRowY = -1;
}

bool isKey(const TEvent &event, ushort key, ushort modifiers)
{
    ushort code = event.keyDown.keyCode;
    return (code & kbKeyIndexMask) == key && ((code & kbModifierMask) & modifiers) != 0;
}

// Keys typed while gdb keeps the interface waiting: only these are answered; the rest
// is dropped, as the interface cannot take them.
std::string answerKeys(TScreenBackend &screen)
{
    TEvent event {};
    // (A wait of no time at all would not read the terminal.)
    while (screen.waitEvent(event, 1)) {
        if (event.what != evKeyDown)
            continue;
        if (event.keyDown.keyCode == kbEsc || event.keyDown.charCode == 3
            || isKey(event, kbC, kbCtrlCode))
            return "it was given up on (Esc)";
        if (isKey(event, kbX, kbAltRCode | kbAltLCode)) {
            RequestTermination();
            pelix::gdb::SetEngineEnding();
        }
    }
    return {};
}

std::string noticeText(int seconds, int limitSeconds)
{
    char text[256];
    std::snprintf(text, sizeof text,
                  TranslateText("gdb has not answered for %d s (limit %d s).  Esc: give up on gdb  Alt+X: quit"),
                  seconds, limitSeconds);
    return text;
}

std::string whileStarting(const pelix::gdb::EngineWait &wait)
{
    if (TerminationRequested())
        return "PELIX was asked to end";
    if (TakeInterruptRequest())
        return "interrupted (Ctrl+C)";
    if (wait.slow && !startNoticeWritten) {
        startNoticeWritten = true;
        std::fputs(TranslateText("pelix: waiting for gdb to answer; Ctrl+C gives up\n"), stderr);
    }
    return {};
}

std::string checkWait(const pelix::gdb::EngineWait &wait)
{
    DrainSignalWake();   // the requests stay for whoever answers them
    TScreenBackend *screen = TScreen::backend();
    if (!screen)
        return whileStarting(wait);
    if (TerminationRequested())
        pelix::gdb::SetEngineEnding();
    if (!wait.slow || pelix::gdb::EngineEnding())
        return {};
    showNotice(*screen, noticeText(wait.silentMs / 1000, wait.limitMs / 1000));
    return answerKeys(*screen);
}

} // namespace

void InstallEngineWaitHook()
{
    pelix::gdb::EngineWaitHook hook;
    hook.check = checkWait;
    hook.waitEnded = removeNotice;
    hook.wakeFds = {SignalWakeFd()};
    pelix::gdb::SetEngineWaitHook(hook);
}
