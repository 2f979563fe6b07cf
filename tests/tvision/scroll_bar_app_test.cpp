// Scroll bars: 64-bit ranges, keys, mouse, and the broadcasts to their owner.
#include <climits>

#include "test_app.h"
#include "tvision/scroll_bar.h"
#include "tvision/scroller.h"

namespace tvtest {
namespace {

using ScrollBarTest = AppTest;

// Counts the scroll-bar broadcasts its window sends.
class BarWatcher : public TView {
public:
    // The watcher is one cell at (1, 1) and adds evBroadcast to its mask, so the window's
    // broadcasts reach it.
    BarWatcher() : TView(TRect(1, 1, 2, 2)) { eventMask |= evBroadcast; }
    void handleEvent(TEvent &event) override
    {
        // Other events are dropped here and never passed to TView.
        if (event.what != evBroadcast)
            return;
        if (event.message.command == cmScrollBarChanged)
            ++changed;
        if (event.message.command == cmScrollBarClicked)
            ++clicked;
    }
    int changed = 0;
    int clicked = 0;
};

TEST_F(ScrollBarTest, ValuesStayInTheRangeAndOnlyChangesAreBroadcast)
{
    auto *watcher = new BarWatcher;
    two->insert(watcher);
    TScrollBar *bar = two->standardScrollBar(sbVertical | sbHandleKeyboard);
    const int64_t big = INT64_MAX - 5;
    // setParams with a new value broadcasts cmScrollBarChanged once.
    bar->setParams(10, 0, big, 1000, 1);
    EXPECT_EQ(watcher->changed, 1);
    bar->setValue(big + 0);
    EXPECT_EQ(bar->value, big);
    // INT64_MIN clamps to the range's minimum of 0.
    bar->setValue(INT64_MIN);
    EXPECT_EQ(bar->value, 0);
    bar->setValue(0);  // no change
    // Three broadcasts: setParams to 10, setValue to big, and setValue to 0; setting 0 again adds
    // none.
    EXPECT_EQ(watcher->changed, 3);
    bar->setRange(100, 50);  // max below min: both become 100
    EXPECT_EQ(bar->minVal, 100);
    EXPECT_EQ(bar->maxVal, 100);
    EXPECT_EQ(bar->value, 100);
}

TEST_F(ScrollBarTest, KeysStepByArrowAndPageWhenTheBarHandlesTheKeyboard)
{
    TScrollBar *bar = two->standardScrollBar(sbVertical | sbHandleKeyboard);
    const int64_t top = INT64_MAX;
    // The value starts one below INT64_MAX with a page step of 10 and an arrow step of 1, so each
    // key is checked at the very top of the range.
    bar->setParams(top - 1, 0, top, 10, 1);
    key(kbUp);
    EXPECT_EQ(bar->value, top - 2);
    // top - 2 plus a page of 10 would pass INT64_MAX; the value stops at top instead of wrapping.
    key(kbPgDn);  // saturates at the end of the range
    EXPECT_EQ(bar->value, top);
    key(ctrl(kbPgUp));
    EXPECT_EQ(bar->value, 0);

    TScrollBar *plain = two->standardScrollBar(sbHorizontal);
    plain->setParams(5, 0, 10, 3, 1);
    key(kbRight);  // not post-processed: the horizontal bar is not asked
    EXPECT_EQ(plain->value, 5);
}

TEST_F(ScrollBarTest, ClickingTheArrowsAndThePageAreasScrolls)
{
    auto *watcher = new BarWatcher;
    two->insert(watcher);
    TScrollBar *bar = two->standardScrollBar(sbVertical);
    bar->setParams(50, 0, 100, 10, 1);
    // The down arrow is the bar's last row: 50 + 1 = 51. The page area above the indicator then
    // gives 51 - 10 = 41, and each click broadcasts cmScrollBarClicked once.
    click(bar->makeGlobal({0, bar->size.y - 1}));  // down arrow
    EXPECT_EQ(bar->value, 51);
    click(bar->makeGlobal({0, 1}));  // page area above the indicator
    EXPECT_EQ(bar->value, 41);
    EXPECT_EQ(watcher->clicked, 2);
    // The indicator is drawn where the value lies.
    int pos = bar->getPos();
    TPoint indicator = bar->makeGlobal({0, pos});
    EXPECT_EQ(screen->charAt(indicator.x, indicator.y), 0xFE);
}

TEST_F(ScrollBarTest, DraggingTheIndicatorSetsTheValue)
{
    TScrollBar *bar = two->standardScrollBar(sbVertical);
    bar->setParams(0, 0, 1200, 10, 1);
    // The drag ends on the last cell above the down arrow, which maps to maxVal 1200.
    TPoint from = bar->makeGlobal({0, bar->getPos()});
    drag(from, bar->makeGlobal({0, bar->getSize() - 2}));
    EXPECT_EQ(bar->value, 1200);
}

TEST_F(ScrollBarTest, TheWheelStepsABarAndTheBarOfAScroller)
{
    TScrollBar *v = two->standardScrollBar(sbVertical);
    v->setParams(5, 0, 100, 10, 1);
    auto *scroller = new TScroller(TRect(1, 1, 20, 10), nullptr, v);
    two->insert(scroller);
    // Wheel button 5 over the bar steps by one arrow step: 5 becomes 6.
    screen->pushMouse(evMouseDown, v->makeGlobal({0, 3}), mbButton5);
    app->pump();
    EXPECT_EQ(v->value, 6);
    // Two wheel-4 turns over the scroller step its vertical bar down twice, 6 to 4, and the
    // scroller's delta.y follows.
    screen->pushMouse(evMouseDown, scroller->makeGlobal({2, 2}), mbButton4);
    screen->pushMouse(evMouseDown, scroller->makeGlobal({2, 2}), mbButton4);
    app->pump();
    EXPECT_EQ(v->value, 4);
    EXPECT_EQ(scroller->delta.y, 4);
}

class Counting : public TScroller {
public:
    using TScroller::TScroller;
    void draw() override
    {
        // Counts every redraw, so the test can tell one draw from one per bar.
        ++draws;
        TScroller::draw();
    }
    int draws = 0;
};

TEST_F(ScrollBarTest, AScrollerFollowsItsBarsAndDrawsOnce)
{
    TScrollBar *h = two->standardScrollBar(sbHorizontal);
    TScrollBar *v = two->standardScrollBar(sbVertical);
    auto *scroller = new Counting(TRect(1, 1, 20, 10), h, v);
    two->insert(scroller);
    // The scroller is 19 x 9. The vertical maximum is 200 - 9 = 191, and the horizontal page step
    // is 19 - 1 = 18.
    scroller->setLimit(100, 200);
    EXPECT_EQ(v->maxVal, 200 - 9);
    EXPECT_EQ(h->pgStep, 18);
    int before = scroller->draws;
    // Moving both axes at once must redraw once, not once per bar.
    scroller->scrollTo(7, 30);
    EXPECT_EQ(scroller->delta, TPoint({7, 30}));
    EXPECT_EQ(scroller->draws, before + 1);
}

} // namespace
} // namespace tvtest
