// Groups: event phases, focus and Tab, first clicks, help contexts, modal views and
// buffered drawing.
#include "test_app.h"

namespace tvtest {
namespace {

using GroupTest = AppTest;

// Records the keys it sees and, optionally, takes one key code.
class Recorder : public TView {
public:
    // Keeps a reference to the caller's log, so the log must outlive the view; name tags each
    // entry, and takes is the one key code the view swallows.
    Recorder(const TRect &r, std::vector<std::string> &log, std::string name, ushort takes = 0)
        : TView(r), log(log), name(std::move(name)), takes(takes)
    {
        // Without ofSelectable, select(), Tab and clicks could not give this view the focus, and
        // the focus tests would never reach it.
        options |= ofSelectable;
    }
    void handleEvent(TEvent &event) override
    {
        // The base handler runs first: for a mouse-down on a view that is not yet selected, it
        // selects the view and, without ofFirstClick, clears the event, so no click gets logged.
        TView::handleEvent(event);
        if (event.what == evKeyDown) {
            log.push_back(name);
            // Clearing the key stops the owner group from acting on it; a Recorder built with
            // kbTab keeps the focus where it is.
            if (event.keyDown.keyCode == takes)
                clearEvent(event);
        } else if (event.what == evMouseDown) {
            log.push_back(name + " click");
        }
    }
    std::vector<std::string> &log;
    std::string name;
    ushort takes;
};

TEST_F(GroupTest, KeysGoToPreProcessViewsThenTheFocusedOneThenPostProcessViews)
{
    std::vector<std::string> log;
    auto *post = new Recorder(TRect(1, 1, 5, 2), log, "post");
    post->options |= ofPostProcess;
    auto *focused = new Recorder(TRect(1, 2, 5, 3), log, "focused");
    auto *pre = new Recorder(TRect(1, 3, 5, 4), log, "pre");
    pre->options |= ofPreProcess;
    // Post is inserted first and pre last, so the logged order comes from the phase flags and not
    // from the insertion order.
    two->insert(post);
    two->insert(focused);
    two->insert(pre);
    pre->hide();  // hidden views still get pre-process events
    focused->select();
    key(kbA, 'a');
    EXPECT_EQ(log, (std::vector<std::string>{"pre", "focused", "post"}));
}

TEST_F(GroupTest, TabMovesTheFocusAfterTheSubviewsHadTheKey)
{
    std::vector<std::string> log;
    auto *first = new Recorder(TRect(1, 1, 5, 2), log, "first");
    auto *second = new Recorder(TRect(1, 2, 5, 3), log, "second", kbTab);
    auto *third = new Recorder(TRect(1, 3, 5, 4), log, "third");
    one->insert(first);
    one->insert(second);
    one->insert(third);
    // Selects window One, so its subviews receive the keys that follow.
    key(alt(kb1));
    first->select();
    key(kbTab);
    // First does not take Tab, so the group moves the focus on to second.
    EXPECT_EQ(one->current, second);
    // The second view takes Tab itself: the focus stays.
    key(kbTab);
    EXPECT_EQ(one->current, second);
    key(kbShiftTab);
    EXPECT_EQ(one->current, first);
}

TEST_F(GroupTest, TheFirstClickOnAnUnselectedViewOnlySelectsItUnlessFirstClick)
{
    std::vector<std::string> log;
    auto *plain = new Recorder(TRect(1, 1, 10, 2), log, "plain");
    auto *eager = new Recorder(TRect(1, 2, 10, 3), log, "eager");
    eager->options |= ofFirstClick;
    two->insert(plain);
    two->insert(eager);
    // The first click on plain only selects it, so nothing is logged; the second click finds it
    // already selected and is logged.
    click(plain->makeGlobal({1, 0}));
    EXPECT_EQ(two->current, plain);
    click(plain->makeGlobal({1, 0}));
    // Eager is not selected, but ofFirstClick lets this very first click through to its handler.
    click(eager->makeGlobal({1, 0}));
    EXPECT_EQ(two->current, eager);
    EXPECT_EQ(log, (std::vector<std::string>{"plain click", "eager click"}));
}

TEST_F(GroupTest, HelpContextFallsThroughToTheCurrentSubview)
{
    EXPECT_EQ(app->getHelpCtx(), hcSecondWindow);
    two->helpCtx = 77;
    // The window's own context of 77 is ignored while its current subview has a context of its
    // own.
    EXPECT_EQ(two->getHelpCtx(), hcSecondWindow);
    twoInterior->helpCtx = hcNoContext;
    // Once twoInterior has no context, the lookup falls back one level to the window and yields
    // 77.
    EXPECT_EQ(app->getHelpCtx(), 77);
}

// Ends the modal group it lies in on the first key, after switching a command off.
class ModalView : public TView {
public:
    ModalView() : TView(TRect(1, 1, 5, 2)) { options |= ofSelectable; }
    void handleEvent(TEvent &event) override
    {
        TView::handleEvent(event);
        if (event.what == evKeyDown) {
            // The command is switched off inside the modal run; execView must put it back once the
            // run ends, as checked below.
            disableCommand(cmTestSave);
            endModal(cmOK);
            clearEvent(event);
        }
    }
};

TEST_F(GroupTest, ExecViewRestoresTheCommandSet)
{
    auto *modal = new TGroup(TRect(5, 5, 20, 10));
    auto *inner = new ModalView;
    modal->insert(inner);
    // The key is queued before execView so the modal loop finds it at once.
    screen->pushKey(kbA, 'a');
    ASSERT_TRUE(TView::commandEnabled(cmTestSave));
    EXPECT_EQ(app->deskTop->execView(modal), cmOK);
    EXPECT_TRUE(TView::commandEnabled(cmTestSave));
    EXPECT_TRUE(app->dryScreens.empty());
    EXPECT_EQ(modal->current, inner);
    EXPECT_FALSE(modal->getState(sfModal));
    EXPECT_TRUE(twoInterior->getState(sfFocused));
    // After the run, execView has taken the group off the desktop, so the test has to destroy it
    // itself.
    EXPECT_EQ(modal->owner, nullptr);
    TObject::destroy(modal);
}

TEST_F(GroupTest, ACoveredWindowKeepsItsCellsAndComesToTheFrontWithoutRedrawing)
{
    // Window One lies partly under Two; its interior draws into One's buffer anyway.
    int draws = oneInterior->drawCount;
    // The point is in One's coordinates; the interior sits one cell inside the frame, so
    // writeChar(29, 7) lands on One's cell (30, 8).
    TPoint hidden{30, 8};  // inside One, under Two
    ASSERT_TRUE(two->getBounds().contains(one->origin + hidden));
    oneInterior->writeChar(hidden.x - 1, hidden.y - 1, 'Q', 1, 1);
    EXPECT_EQ(cellChar(one->buffer[hidden.y * one->size.x + hidden.x]), 'Q');
    TPoint where = one->makeGlobal(hidden);
    EXPECT_NE(screen->charAt(where.x, where.y), 'Q');

    key(alt(kb1));
    // Bringing One to the front copies its buffer to the screen; the unchanged draw count shows
    // nothing was redrawn.
    EXPECT_EQ(screen->charAt(where.x, where.y), 'Q');
    EXPECT_EQ(oneInterior->drawCount, draws);
}

TEST_F(GroupTest, OneScreenCellCanBeRecolouredAndARedrawRestoresIt)
{
    TPoint cell = twoInterior->makeGlobal({2, 2});
    uchar own = screen->attrAt(cell.x, cell.y);
    // This changes only the shown cell, while screenBuffer keeps the view's own attribute for the
    // redraw to restore.
    TScreen::setShownAttribute(cell.x, cell.y, 0x4E);
    EXPECT_EQ(screen->attrAt(cell.x, cell.y), 0x4E);
    EXPECT_EQ(cellAttr(TScreen::screenBuffer[cell.y * TScreen::screenWidth + cell.x]), own);
    app->redraw();
    EXPECT_EQ(screen->attrAt(cell.x, cell.y), own);
}

TEST_F(GroupTest, LockingAGroupHoldsItsOutputUntilTheLastUnlock)
{
    TPoint cell = twoInterior->makeGlobal({0, 0});
    // Locks nest: output is held until the count drops back to zero, so two locks need two
    // unlocks.
    two->lock();
    two->lock();
    twoInterior->writeChar(0, 0, 'L', 1, 1);
    EXPECT_NE(screen->charAt(cell.x, cell.y), 'L');
    two->unlock();
    EXPECT_NE(screen->charAt(cell.x, cell.y), 'L');
    two->unlock();
    EXPECT_EQ(screen->charAt(cell.x, cell.y), 'L');
}

TEST_F(GroupTest, RemovingAndDestroyingViewsKeepsTheListAndTheScreenRight)
{
    std::vector<std::string> log;
    auto *a = new Recorder(TRect(1, 1, 5, 2), log, "a");
    auto *b = new Recorder(TRect(1, 2, 5, 3), log, "b");
    two->insert(a);
    two->insert(b);
    // The view inserted last has index 0.
    EXPECT_EQ(two->indexOf(b), 0);
    two->remove(b);
    EXPECT_EQ(b->owner, nullptr);
    EXPECT_EQ(two->indexOf(b), -1);
    TObject::destroy(b);
    TObject::destroy(a);
    // Destroying a view still in the group removes it too, and the focus returns to twoInterior.
    EXPECT_EQ(two->indexOf(a), -1);
    EXPECT_EQ(two->current, twoInterior);
}

} // namespace
} // namespace tvtest
