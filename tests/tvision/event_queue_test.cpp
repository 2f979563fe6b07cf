/*
 * Tests TEventQueue over a TMemoryScreen whose input the test pushes and whose clock it advances
 * by hand, so double clicks and held-button repeats are checked without real waiting. The
 * fixture's next helper turns a false return from the queue into evNothing, so an empty queue
 * reads as an event. The delays come from the queue's own constants, doubleDelay, repeatDelay and
 * autoInterval.
 */
#include "tvision/event_queue.h"
#include "tvision/memory_screen.h"

#include <gtest/gtest.h>

namespace {

class EventQueueTest : public testing::Test {
protected:
    TMemoryScreen screen;
    // Declared after screen, so the backend exists when the queue is built from it.
    TEventQueue queue{screen};

    // A timeout of 0 only polls.
    TEvent next(int timeoutMs = 0)
    {
        TEvent event;
        if (!queue.next(event, timeoutMs))
            event.what = evNothing;
        return event;
    }
};

TEST_F(EventQueueTest, KeysPassThroughAndEmptyQueueAnswersFalse)
{
    screen.pushKey(kbCtrlCode | kbHome);
    TEvent event = next();
    EXPECT_EQ(event.what, evKeyDown);
    EXPECT_EQ(event.keyDown.keyCode, kbCtrlCode | kbHome);
    EXPECT_EQ(next().what, evNothing);
    // Even with a timeout of -1, an empty queue answers false here and does not block.
    EXPECT_EQ(next(-1).what, evNothing);
}

TEST_F(EventQueueTest, SecondQuickClickAtTheSamePlaceIsADoubleClick)
{
    screen.pushClick({5, 5});
    screen.pushClick({5, 5});
    screen.pushClick({5, 5});  // a third click starts a new pair
    const bool expected[] = {false, true, false};
    for (bool doubleClick : expected) {
        TEvent down = next();
        ASSERT_EQ(down.what, evMouseDown);
        EXPECT_EQ(down.mouse.doubleClick, doubleClick);
        // Each pushed click comes out as a down followed by an up.
        EXPECT_EQ(next().what, evMouseUp);
    }
}

TEST_F(EventQueueTest, NoDoubleClickWhenLateMovedOrOtherButton)
{
    struct Case {
        const char *what;
        TPoint where;
        uchar buttons;
        int gapMs;
    };
    const Case cases[] = {
        {"too late", {5, 5}, mbLeftButton, TEventQueue::doubleDelay + 1},
        {"moved", {6, 5}, mbLeftButton, 0},
        {"other button", {5, 5}, mbRightButton, 0},
    };
    // Each case swaps in a fresh screen, so no earlier click can pair with this one.
    for (const Case &c : cases) {
        TMemoryScreen fresh;
        queue.setBackend(fresh);
        fresh.pushClick({5, 5});
        TEvent event;
        // These two calls take the first click's down and up.
        ASSERT_TRUE(queue.next(event, 0));
        ASSERT_TRUE(queue.next(event, 0));
        fresh.advanceClock(c.gapMs);
        fresh.pushClick(c.where, c.buttons);
        ASSERT_TRUE(queue.next(event, 0));
        EXPECT_EQ(event.what, evMouseDown) << c.what;
        EXPECT_FALSE(event.mouse.doubleClick) << c.what;
    }
    // Puts back the fixture's screen, since the last fresh one is destroyed at the end of the
    // loop.
    queue.setBackend(screen);
}

TEST_F(EventQueueTest, HeldButtonRepeatsAfterTheDelayThenEveryInterval)
{
    screen.pushMouse(evMouseDown, {2, 3}, mbLeftButton);
    ASSERT_EQ(next().what, evMouseDown);
    // One millisecond short of repeatDelay, nothing is produced yet; the next millisecond brings
    // the first evMouseAuto.
    screen.advanceClock(TEventQueue::repeatDelay - 1);
    EXPECT_EQ(next(0).what, evNothing);
    screen.advanceClock(1);
    TEvent event = next(0);
    EXPECT_EQ(event.what, evMouseAuto);
    EXPECT_EQ(event.mouse.where, (TPoint{2, 3}));
    EXPECT_EQ(event.mouse.buttons, mbLeftButton);
    // A long wait ends at the next repeat, which comes one interval later.
    long long before = screen.clockMs();
    // The memory clock moves on only as far as the queue waits, so a gap of exactly autoInterval
    // shows that the wait ended at the repeat rather than after the full 1000 ms.
    EXPECT_EQ(next(1000).what, evMouseAuto);
    EXPECT_EQ(screen.clockMs() - before, TEventQueue::autoInterval);
    // Moving keeps the repeat going at the new place; releasing stops it.
    screen.pushMouse(evMouseMove, {4, 3}, mbLeftButton);
    EXPECT_EQ(next().what, evMouseMove);
    event = next(1000);
    EXPECT_EQ(event.what, evMouseAuto);
    EXPECT_EQ(event.mouse.where, (TPoint{4, 3}));
    screen.pushMouse(evMouseUp, {4, 3}, 0);
    EXPECT_EQ(next().what, evMouseUp);
    // After the release, a long wait yields nothing, so the repeat has stopped.
    EXPECT_EQ(next(1000).what, evNothing);
}

TEST_F(EventQueueTest, WheelNeitherRepeatsNorDoubleClicks)
{
    screen.pushMouse(evMouseDown, {1, 1}, mbButton4);
    screen.pushMouse(evMouseDown, {1, 1}, mbButton4);
    screen.pushMouse(evMouseDown, {1, 1}, mbButton5);
    // Buttons 4 and 5 come through as plain downs: two identical ones in a row are still not a
    // double click.
    for (uchar buttons : {mbButton4, mbButton4, mbButton5}) {
        TEvent event = next();
        EXPECT_EQ(event.what, evMouseDown);
        EXPECT_EQ(event.mouse.buttons, buttons);
        EXPECT_FALSE(event.mouse.doubleClick);
    }
    // A wheel button is not held, so no evMouseAuto follows.
    EXPECT_EQ(next(1000).what, evNothing);
}

} // namespace
