#include "debugger/gdb_wait.h"

#include "debugger/gdbbridge/engine.h"
#include "debugger/termination.h"
#include "debugger/wait_notice.h"
#include "platform/interrupt_request.h"
#include "platform/message_translation.h"
#include "tvision/screen.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// The notice written on the terminal while gdb is slow to start, before the screen
// is taken. On a terminal it stands on its own line, without a line end, until gdb
// answers; written elsewhere it is a line of its own, written once.
bool startNoticeStands = false;
bool startNoticeLogged = false;

void writeStartNotice()
{
    const char *notice = TranslateText("pelix: waiting for gdb to answer; Ctrl+C gives up");
    if (isatty(STDERR_FILENO)) {
        std::fprintf(stderr, "\r%s", notice);
        startNoticeStands = true;
    } else if (!startNoticeLogged) {
        std::fprintf(stderr, "%s\n", notice);
        startNoticeLogged = true;
    }
    std::fflush(stderr);
}

// gdb answered (or was given up on): the notice no longer holds.
void clearStartNotice()
{
    if (!startNoticeStands)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    startNoticeStands = false;
}

// Keys typed while gdb keeps the interface waiting.
std::string answerKeys()
{
    for (;;) {
        switch (TakeWaitKey()) {
        case WaitKey::none:
            return {};
        case WaitKey::escape:
            return "gdb was given up on (Esc)";
        case WaitKey::ctrlC:
            return "gdb was given up on (Ctrl+C)";
        case WaitKey::altX:
            RequestTermination();
            pelix::gdb::SetEngineEnding();
            break;
        }
    }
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
    if (wait.slow && !startNoticeStands)
        writeStartNotice();
    return {};
}

// PELIX about to end waits on gdb no longer than that end allows.
void shortenWaitIfEnding()
{
    if (EndingRequested())
        pelix::gdb::SetEngineEnding();
}

std::string checkWait(const pelix::gdb::EngineWait &wait)
{
    DrainSignalWake();   // the requests stay for whoever answers them
    TScreenBackend *screen = TScreen::backend();
    if (!screen)
        return whileStarting(wait);
    shortenWaitIfEnding();
    if (!wait.slow || pelix::gdb::EngineEnding())
        return {};
    ShowWaitNotice(noticeText(wait.silentMs / 1000, wait.limitMs / 1000));
    std::string answer = answerKeys();
    shortenWaitIfEnding();   // reading the keys may have found the terminal gone
    return answer;
}

void waitEnded()
{
    clearStartNotice();
    RemoveWaitNotice();
}

} // namespace

void InstallEngineWaitHook()
{
    pelix::gdb::EngineWaitHook hook;
    hook.check = checkWait;
    hook.waitEnded = waitEnded;
    hook.wakeFds = {SignalWakeFd()};
    pelix::gdb::SetEngineWaitHook(hook);
}
