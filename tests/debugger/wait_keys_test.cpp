// The keys a wait for gdb (or the setting of many breakpoints) answers are taken as they
// come; every other key typed meanwhile stays, in order, for the interface.
#include "debugger/wait_notice.h"

#include <gtest/gtest.h>

#include "tvision/keys.h"
#include "tvision/memory_screen.h"
#include "tvision/screen.h"

namespace {

TEST(WaitKeys, TheKeysThatActAreTakenAndTheOthersWaitInOrder)
{
    TMemoryScreen screen({80, 25});
    TScreen::setBackend(&screen);
    screen.pushText("a");
    screen.pushKey(kbF8);
    screen.pushKey(kbEsc, 0x1B);
    screen.pushKey(kbF8);
    screen.pushKey(kbX | kbAltRCode);
    screen.pushKey(kbC | kbCtrlCode, 3);
    screen.pushText("b");
    EXPECT_EQ(TakeWaitKey(), WaitKey::escape);
    EXPECT_EQ(TakeWaitKey(), WaitKey::altX);
    EXPECT_EQ(TakeWaitKey(), WaitKey::ctrlC);
    EXPECT_EQ(TakeWaitKey(), WaitKey::none);

    std::vector<ushort> left;
    for (TEvent event {}; screen.waitEvent(event, 0);)
        left.push_back(event.keyDown.keyCode);
    EXPECT_EQ(left, (std::vector<ushort>{kbA, kbF8, kbF8, kbB}));
    TScreen::setBackend(nullptr);
}

} // namespace
