// Draw buffers, palettes and colour mapping, and small helpers.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tvision/draw_buffer.h"
#include "tvision/group.h"
#include "tvision/list_viewer.h"
#include "tvision/scroll_bar.h"
#include "tvision/view.h"

namespace {

std::string text(const TDrawBuffer &b, int from, int count)
{
    std::string s;
    // Reads cells from to from + count - 1 as characters, without attributes.
    for (int i = from; i < from + count; ++i)
        s += char(cellChar(b[i]));
    return s;
}

TEST(DrawBuffer, MoveCStrHighlightsTheTextBetweenTildes)
{
    TDrawBuffer b;
    // 0x7470 holds two attributes: the low byte 0x70 for plain text and the high byte 0x74 for
    // text between tildes. The return value of 4 counts the cells written, so the tildes take no
    // cells.
    EXPECT_EQ(b.moveCStr(1, "~F~ile", 0x7470), 4);
    EXPECT_EQ(text(b, 0, 6), " File ");
    EXPECT_EQ(cellAttr(b[1]), 0x74);
    EXPECT_EQ(cellAttr(b[2]), 0x70);
    EXPECT_EQ(cstrlen("~F~ile"), 4);
    EXPECT_EQ(cstrlen(""), 0);
}

TEST(DrawBuffer, ZeroCharacterOrAttributeKeepsWhatIsThere)
{
    TDrawBuffer b;
    // Trace: cells 0 to 3 get x/0x1F; cells 1 and 2 get colour 0x2E; cells 2 and 3 get 'y'; "ab"
    // with attribute 0 overwrites cells 0 and 1, giving "abyy" with attributes 1F, 2E, 2E, 1F.
    b.moveChar(0, 'x', 0x1F, 4);
    b.moveChar(1, 0, 0x2E, 2);   // colour only
    b.moveChar(2, 'y', 0, 2);    // characters only
    b.moveStr(0, "ab", 0);
    EXPECT_EQ(text(b, 0, 4), "abyy");
    EXPECT_EQ(cellAttr(b[0]), 0x1F);
    EXPECT_EQ(cellAttr(b[1]), 0x2E);
    EXPECT_EQ(cellAttr(b[2]), 0x2E);
    EXPECT_EQ(cellAttr(b[3]), 0x1F);
    // Cells 1 and 2 become Q and R with 0x4F; cell 3 then gets 'Z' and 0x30 separately, which
    // together equal makeCell('Z', 0x30).
    b.moveBuf(1, "QR", 0x4F, 2);
    b.putChar(3, 'Z');
    b.putAttribute(3, 0x30);
    EXPECT_EQ(text(b, 0, 4), "aQRZ");
    EXPECT_EQ(b[3], makeCell('Z', 0x30));
}

// Cells no one wrote read as light grey blanks, whichever way the buffer is read and
// wherever the first write landed.
TEST(DrawBuffer, CellsNotWrittenAreLightGreyBlanks)
{
    struct Case {
        const char *name;
        void (*write)(TDrawBuffer &);
    };
    const Case cases[] = {
        {"nothing", [](TDrawBuffer &) {}},
        {"moveBuf", [](TDrawBuffer &b) { b.moveBuf(5, "xy", 0x1F, 2); }},
        {"moveChar", [](TDrawBuffer &b) { b.moveChar(5, 'x', 0x1F, 2); }},
        {"moveStr", [](TDrawBuffer &b) { b.moveStr(5, "xy", 0x1F); }},
        {"moveCStr", [](TDrawBuffer &b) { b.moveCStr(5, "~x~y", 0x1F1F); }},
        {"moveOutsideText", [](TDrawBuffer &b) { b.moveOutsideText(5, "xy", 0, 0x1F, 2); }},
        {"putChar and putAttribute", [](TDrawBuffer &b) { b.putChar(5, 'x'); b.putAttribute(6, 0x1F); }},
        {"a cell by index", [](TDrawBuffer &b) { b[6] = makeCell('y', 0x1F); }},
        {"at the last cell", [](TDrawBuffer &b) { b.moveStr(maxViewWidth - 1, "x", 0x1F); }},
    };
    const TScreenCell blank{' ', 0x07};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TDrawBuffer b;
        c.write(b);
        // The copy checks that copying a buffer carries the unwritten cells as blanks too.
        const TDrawBuffer copy = b;
        // Every case touches only cells 5 and 6, or the last cell, so cells 0 to 4 and 7 to 11
        // must read as blanks.
        const TScreenCell *mine = b.cells(12);
        for (const TScreenCell *cells : {mine, copy.cells(12)}) {
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(cells[i], blank) << "cell " << i;
            for (int i = 7; i < 12; ++i)
                EXPECT_EQ(cells[i], blank) << "cell " << i;
        }
        // The cell before the last must be blank even in the case that writes the last cell.
        EXPECT_EQ(b.cells()[maxViewWidth - 2], blank);
    }
    TDrawBuffer b;
    b.moveStr(3, "ab", 0x1F);
    EXPECT_EQ(text(b, 0, 6), "   ab ");
    // The cell after the text keeps the light grey attribute 0x07 rather than the 0x1F of the
    // text.
    EXPECT_EQ(cellAttr(b.cells(6)[5]), 0x07);
}

TEST(DrawBuffer, WritesPastTheWidestLineAreDropped)
{
    TDrawBuffer b;
    // Of the ten cells asked for, only the last two fit.
    b.moveChar(maxViewWidth - 2, 'x', 0x07, 10);
    b.moveStr(maxViewWidth - 1, "abc", 0x07);
    // 'd' replaces the 'a' that moveStr put in the last cell; the rest of each string, and the
    // writes at maxViewWidth and beyond, fall outside and are dropped.
    b.moveCStr(maxViewWidth - 1, "~d~ef", 0x0707);
    b.putChar(maxViewWidth, 'q');
    b.putAttribute(maxViewWidth + 5, 0x70);
    EXPECT_EQ(cellChar(b[maxViewWidth - 2]), 'x');
    EXPECT_EQ(cellChar(b[maxViewWidth - 1]), 'd');
}

class Colored : public TView {
public:
    Colored(const char *palette, int length) : TView(TRect(0, 0, 1, 1)), palette(palette, ushort(length)) {}
    // getPalette is const but returns a non-const reference, which is why the palette is mutable.
    TPalette &getPalette() const override { return palette; }
    mutable TPalette palette;
};

class ColoredGroup : public TGroup {
public:
    ColoredGroup(const char *palette, int length) : TGroup(TRect(0, 0, 10, 10)), palette(palette, ushort(length)) {}
    TPalette &getPalette() const override { return palette; }
    mutable TPalette palette;
};

TEST(ViewColours, IndexesAreMappedThroughEveryOwnerPalette)
{
    ColoredGroup top("\x11\x22\x33", 3);
    ColoredGroup middle("\x03\x01", 2);
    // The view's palette maps index 3 to 0x05 and index 4 to 0x00, which the error cases below
    // rely on.
    auto *view = new Colored("\x02\x01\x05\x00", 4);
    top.insert(&middle);
    middle.insert(view);
    EXPECT_EQ(view->mapColor(1), 0x11);  // 1 -> 2 -> 1 -> 0x11
    EXPECT_EQ(view->mapColor(2), 0x33);  // 2 -> 1 -> 3 -> 0x33
    // The low byte, index 1, maps to 0x11 and the high byte, index 2, maps to 0x33, and the
    // results keep their byte positions: 0x3311.
    EXPECT_EQ(view->getColor(0x0201), 0x3311);
    // Index 0, an index past a palette and an entry 0 give the error attribute.
    for (uchar bad : {uchar(0), uchar(3), uchar(4), uchar(9)})
        EXPECT_EQ(view->mapColor(bad), 0xCF) << int(bad);
    // middle is a stack object destroyed before top; removing it first means top no longer holds
    // it when that happens.
    top.remove(&middle);
}

TEST(ViewColours, AViewWithoutPaletteUsesItsOwners)
{
    ColoredGroup top("\x1E\x2F", 2);
    auto *view = new TView(TRect(0, 0, 1, 1));
    top.insert(view);
    // The view's own palette adds no step, so index 2 goes straight to the owner's entry 0x2F, and
    // 3 lies past the owner's two entries.
    EXPECT_EQ(view->mapColor(2), 0x2F);
    EXPECT_EQ(view->mapColor(3), 0xCF);
}

class Answering : public TView {
public:
    // Without evBroadcast in the mask the view would not be handed the broadcast, and message
    // would find no one to clear it.
    Answering() : TView(TRect(0, 0, 1, 1)) { eventMask |= evBroadcast; }
    void handleEvent(TEvent &event) override
    {
        if (event.what == evBroadcast && event.message.command == 700)
            clearEvent(event);
    }
};

TEST(Message, ReturnsTheViewThatClearedTheEvent)
{
    Answering view;
    EXPECT_EQ(message(&view, evBroadcast, 700, nullptr), &view);
    EXPECT_EQ(message(&view, evBroadcast, 701, nullptr), nullptr);
    // A null receiver gives null without any view being asked.
    EXPECT_EQ(message(nullptr, evBroadcast, 700, nullptr), nullptr);
}

TEST(ViewGeometry, GrowModesFollowTheOwnersLowerRightCorner)
{
    struct Case {
        uchar growMode;
        TRect expected;
    } cases[] = {
        {0, TRect(2, 2, 6, 5)},
        {gfGrowHiX | gfGrowHiY, TRect(2, 2, 16, 10)},
        {gfGrowAll, TRect(12, 7, 16, 10)},
        {gfGrowLoY | gfGrowHiY, TRect(2, 7, 6, 10)},
        {gfGrowAll | gfGrowRel, TRect(4, 3, 12, 8)},
    };
    for (const Case &c : cases) {
        TGroup owner(TRect(0, 0, 10, 10));
        auto *view = new TView(TRect(2, 2, 6, 5));
        view->growMode = c.growMode;
        owner.insert(view);
        // The owner grows by 10 across and 5 down.
        owner.changeBounds(TRect(0, 0, 20, 15));
        EXPECT_EQ(view->getBounds(), c.expected) << int(c.growMode);
    }
}

TEST(ViewGeometry, CentredViewsStayCentredWhenTheirOwnerChangesSize)
{
    struct Case {
        ushort options;
        TRect expected;
    } cases[] = {
        {ofCentered, TRect(8, 5, 12, 8)},
        {ofCenterX, TRect(8, 0, 12, 3)},
        {ofCenterY, TRect(0, 5, 4, 8)},
    };
    for (const Case &c : cases) {
        TGroup owner(TRect(0, 0, 10, 10));
        auto *view = new TView(TRect(0, 0, 4, 3));
        view->options |= c.options;
        owner.insert(view);  // centred in 10 x 10
        // Centring in 20 by 13 puts the 4 by 3 view at (20 - 4) / 2 = 8 across and (13 - 3) / 2 =
        // 5 down; an axis that is not centred keeps 0.
        owner.changeBounds(TRect(0, 0, 20, 13));
        EXPECT_EQ(view->getBounds(), c.expected) << c.options;
    }
}

// An owner shrunk below a view's size squeezes it; growing again gives the size back,
// also to the subviews squeezed inside it, unless the view was resized since.
TEST(ViewGeometry, AViewSqueezedByItsOwnerGetsItsSizeBackWhenTheOwnerGrows)
{
    TGroup owner(TRect(0, 0, 80, 25));
    auto *dialog = new TGroup(TRect(0, 0, 50, 15));
    dialog->options |= ofCentered;
    auto *field = new TView(TRect(2, 2, 48, 3));
    dialog->insert(field);
    owner.insert(dialog);
    // The 50 by 15 dialog is squeezed to the owner's 40 by 12, and the field with it, from 46
    // cells wide to 40.
    owner.changeBounds(TRect(0, 0, 40, 12));
    EXPECT_EQ(dialog->size, (TPoint{40, 12}));
    EXPECT_EQ(field->size.x, 40);
    owner.changeBounds(TRect(0, 0, 45, 30));
    // The owner is only 45 wide, so the width stops at 45, while the height returns to the full
    // 15.
    EXPECT_EQ(dialog->size, (TPoint{45, 15}));
    owner.changeBounds(TRect(0, 0, 200, 60));
    // Back to 50 by 15 and centred: (200 - 50) / 2 = 75 and (60 - 15) / 2 = 22.
    EXPECT_EQ(dialog->getBounds(), TRect(75, 22, 125, 37));
    EXPECT_EQ(field->getBounds(), TRect(2, 2, 48, 3));

    owner.changeBounds(TRect(0, 0, 40, 12));
    TRect chosen(0, 0, 30, 10);
    // locate counts as a chosen size, so from now on growing the owner no longer restores 50 by
    // 15.
    dialog->locate(chosen);   // as a resize by the user
    owner.changeBounds(TRect(0, 0, 200, 60));
    EXPECT_EQ(dialog->size, (TPoint{30, 10}));
}

// A group with a minimum size, as windows have.
class MinimumGroup : public TGroup {
public:
    MinimumGroup(const TRect &bounds, TPoint aMinimum, uchar aGrowMode) : TGroup(bounds), minimum(aMinimum)
    {
        growMode = aGrowMode;
    }
    void sizeLimits(TPoint &min, TPoint &max) override
    {
        // The base class's maximum is kept; only the minimum is replaced.
        TGroup::sizeLimits(min, max);
        min = minimum;
    }
    TPoint minimum;
};

// A screen, its desktop, windows that follow it (one whose minimum is larger than a small
// desktop), a centred dialog and what they hold: whatever sizes the screen passes
// through, every view ends where a direct resize to the last size puts it.
TEST(ViewGeometry, ViewsEndWhereTheLastSizePutsThemWhateverSizesCameBefore)
{
    struct Desk {
        TGroup screen{TRect(0, 0, 80, 25)};
        std::vector<TView *> views;
        Desk()
        {
            // The desktop tracks the screen's lower-right corner, one row below the top and one
            // above the bottom.
            auto *desktop = new MinimumGroup(TRect(0, 1, 80, 24), {0, 0}, gfGrowHiX | gfGrowHiY);
            screen.insert(desktop);
            auto *source = new MinimumGroup(TRect(0, 0, 80, 14), {16, 6}, gfGrowAll | gfGrowRel);
            // Its 60 by 12 minimum is larger than the desktop at the smaller sizes the journeys
            // pass through.
            auto *disassembler = new MinimumGroup(TRect(5, 3, 75, 20), {60, 12}, gfGrowAll | gfGrowRel);
            auto *dialog = new MinimumGroup(TRect(0, 0, 60, 12), {16, 6}, 0);
            dialog->options |= ofCentered;
            for (TGroup *window : {source, disassembler, dialog}) {
                auto *interior = new TView(TRect(1, 1, window->size.x - 1, window->size.y - 1));
                interior->growMode = gfGrowHiX | gfGrowHiY;
                window->insert(interior);
                desktop->insert(window);
                views.push_back(window);
                views.push_back(interior);
            }
            views.push_back(desktop);
        }
        std::vector<TRect> bounds() const
        {
            std::vector<TRect> all;
            for (TView *view : views)
                all.push_back(view->getBounds());
            return all;
        }
    };
    // Only the outer screen is resized; every other view moves by its grow mode or by being
    // centred.
    auto resize = [](Desk &desk, TPoint size) { desk.screen.changeBounds(TRect(0, 0, size.x, size.y)); };
    const std::vector<std::vector<TPoint>> journeys = {
        {{1, 1}, {80, 25}},     {{2, 30}, {80, 25}},   {{40, 12}, {80, 25}},
        {{40, 12}, {1, 1}, {2, 30}, {200, 60}},          {{1, 1}, {1, 1}, {132, 43}},
    };
    for (const auto &journey : journeys) {
        // Two fresh desks: one goes straight to the journey's last size, the other takes every
        // step, then their bounds are compared view by view.
        Desk direct, stepped;
        resize(direct, journey.back());
        for (TPoint size : journey)
            resize(stepped, size);
        EXPECT_EQ(stepped.bounds(), direct.bounds()) << journey.size() << " steps to " << journey.back().x;
    }
    // Random journeys through tiny and large sizes, back to the start.
    std::srand(11);
    for (int trial = 0; trial < 200; ++trial) {
        Desk fresh, stepped;
        // Sizes range from 1 to 220 across and 1 to 70 down.
        for (int step = 0; step < 6; ++step)
            resize(stepped, {1 + std::rand() % 220, 1 + std::rand() % 70});
        // Ending at the starting size means the stepped desk must match a desk that was never
        // resized.
        resize(stepped, {80, 25});
        ASSERT_EQ(stepped.bounds(), fresh.bounds()) << trial;
    }
}

TEST(ViewGeometry, LocalAndGlobalPointsAreInverse)
{
    TGroup top(TRect(0, 0, 80, 25));
    auto *inner = new TGroup(TRect(10, 5, 50, 20));
    auto *view = new TView(TRect(3, 2, 10, 4));
    top.insert(inner);
    inner->insert(view);
    // Local (1,1) plus the view's origin (3,2) plus inner's origin (10,5) gives (14,8).
    EXPECT_EQ(view->makeGlobal({1, 1}), (TPoint{14, 8}));
    EXPECT_EQ(view->makeLocal({14, 8}), (TPoint{1, 1}));
    // (13,7) is the view's local (0,0); (20,7) is local (7,0), just past the view's 7-cell width.
    EXPECT_TRUE(view->mouseInView({13, 7}));
    EXPECT_FALSE(view->mouseInView({20, 7}));
}

} // namespace

namespace {

class TwoBytes : public TView {
public:
    TwoBytes() : TView(TRect(0, 0, 1, 1)) {}
    // Each TwoBytes contributes two bytes to its group's record.
    size_t dataSize() override { return 2; }
    void getData(void *rec) override { std::memcpy(rec, value, 2); }
    void setData(void *rec) override { std::memcpy(value, rec, 2); }
    char value[2] = {'-', '-'};
};

TEST(GroupData, SubviewsMoveTheirDataInInsertionOrder)
{
    TGroup group(TRect(0, 0, 10, 10));
    auto *first = new TwoBytes;
    auto *second = new TwoBytes;
    group.insert(first);
    group.insert(second);
    group.insert(new TView(TRect(0, 0, 1, 1)));  // no data
    // 2 + 2 + 0: the plain TView adds nothing.
    EXPECT_EQ(group.dataSize(), 4);
    group.setData(const_cast<char *>("abcd"));
    EXPECT_EQ(std::string(first->value, 2), "ab");
    EXPECT_EQ(std::string(second->value, 2), "cd");
    // Zero-filled, so the fifth byte ends the string after the four bytes getData writes.
    char back[5] = {};
    second->value[0] = 'X';
    group.getData(back);
    EXPECT_STREQ(back, "abXd");
}

} // namespace

namespace {

std::vector<TView *> shutDownSeen;
void noteShutDown(TView *view) { shutDownSeen.push_back(view); }

TEST(ShutDownWatchers, SeeSubviewsFirstAndTheGroupLastUntilRemoved)
{
    shutDownSeen.clear();
    TView::addShutDownWatcher(&noteShutDown);
    // Adding the same watcher twice must still give a single notice per view, so the list below
    // has three entries and not six.
    TView::addShutDownWatcher(&noteShutDown);  // once only
    auto *group = new TGroup(TRect(0, 0, 10, 5));
    auto *a = new TView(TRect(0, 0, 1, 1));
    auto *b = new TView(TRect(1, 0, 2, 1));
    group->insert(a);
    group->insert(b);
    TObject::destroy(group);
    // Subviews are reported in insertion order, and the group comes last.
    EXPECT_EQ(shutDownSeen, (std::vector<TView *>{a, b, group}));

    TView::removeShutDownWatcher(&noteShutDown);
    // With the watcher removed, destroying another view leaves the count at 3.
    TObject::destroy(new TView(TRect(0, 0, 1, 1)));
    EXPECT_EQ(shutDownSeen.size(), 3u);
}

} // namespace

namespace {

// Two lists share a scroll bar that takes the focus (as a damaged stream may claim it
// does). Deselecting the active list shows the bar, selecting the inactive one hides
// it, and each showing or hiding asks the group for another current view: the change
// under way decides, and none is asked for again without end.
TEST(CurrentView, AChangeAskedForWhileOneIsUnderWayIsLeftToIt)
{
    auto *group = new TGroup(TRect(0, 0, 20, 10));
    auto *bar = new TScrollBar(TRect(19, 0, 20, 10));
    // Selectable, so the bar can become the group's current view.
    bar->options |= ofSelectable;
    auto *active = new TListViewer(TRect(0, 5, 10, 10), 1, nullptr, bar);
    auto *inactive = new TListViewer(TRect(0, 0, 10, 5), 1, nullptr, bar);
    group->insert(bar);
    group->insert(active);
    group->insert(inactive);
    active->setState(sfActive, true);
    active->select();
    // Hidden before the switch, so that the deselect and select inside setCurrent each show or
    // hide it again.
    bar->hide();
    group->setCurrent(inactive, TView::normalSelect);
    EXPECT_EQ(group->current, inactive);
    EXPECT_TRUE(inactive->getState(sfSelected));
    EXPECT_FALSE(active->getState(sfSelected));
    // Destroying the group also disposes of the bar and both lists inserted in it.
    TObject::destroy(group);
}

} // namespace
