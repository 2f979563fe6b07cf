#include "debugger/gdb_wait.h"

#include "debugger/gdbbridge/engine.h"
#include "debugger/termination.h"
#include "debugger/wait_notice.h"
#include "platform/interrupt_request.h"
#include "platform/message_translation.h"
#include "tvision/screen.h"

#include <cstdio>
#include <string>

namespace {

bool startNoticeWritten = false;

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
    if (wait.slow && !startNoticeWritten) {
        startNoticeWritten = true;
        std::fputs(TranslateText("pelix: waiting for gdb to answer; Ctrl+C gives up\n"), stderr);
    }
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

} // namespace

void InstallEngineWaitHook()
{
    pelix::gdb::EngineWaitHook hook;
    hook.check = checkWait;
    hook.waitEnded = RemoveWaitNotice;
    hook.wakeFds = {SignalWakeFd()};
    pelix::gdb::SetEngineWaitHook(hook);
}
