// List viewers and list boxes: drawing geometry, focus keys and clamping, mouse
// selection, list ownership, and the sorted list box's incremental search.
#include <cstring>

#include "test_app.h"
#include "tvision/dialog.h"
#include "tvision/list_box.h"
#include "tvision/scroll_bar.h"
#include "tvision/string_collection.h"

namespace tvtest {
namespace {

char *copyOf(const char *s)
{
    char *p = new char[std::strlen(s) + 1];
    std::strcpy(p, s);
    return p;
}

// A string collection that notes when it is destroyed.
class TrackedStrings : public TStringCollection {
public:
    explicit TrackedStrings(bool *destroyed) : TStringCollection(10, 10), destroyed_(destroyed) {}
    ~TrackedStrings() override { *destroyed_ = true; }

private:
    bool *destroyed_;
};

TStringCollection *strings(std::initializer_list<const char *> texts, bool *destroyed = nullptr)
{
    TStringCollection *c = destroyed ? new TrackedStrings(destroyed) : new TStringCollection(10, 10);
    for (const char *t : texts)
        c->insert(copyOf(t));
    return c;
}

// A dialog that records the cmListItemSelected broadcasts it gets.
class ListDialog : public TDialog {
public:
    ListDialog() : TWindowInit(&TDialog::initFrame), TDialog(TRect(2, 1, 42, 14), "List") {}
    void handleEvent(TEvent &event) override
    {
        if (event.what == evBroadcast && event.message.command == cmListItemSelected)
            selections.push_back(event.message.infoPtr);
        TDialog::handleEvent(event);
    }
    std::vector<void *> selections;
};

class ListBoxTest : public AppTest {
protected:
    // A one-column 20 x 5 list at (2, 2) of the dialog, with a vertical bar beside it.
    template <class Box>
    Box *make(int columns = 1)
    {
        dialog = new ListDialog;
        bar = new TScrollBar(TRect(22, 2, 23, 7));
        dialog->insert(bar);
        auto *box = new Box(TRect(2, 2, 22, 7), columns, bar);
        shownBox = box;
        dialog->insert(box);
        dialog->selectNext(false);
        app->deskTop->insert(dialog);
        app->pump();
        return box;
    }
    std::string shownRow(TView *v, int y, int width)
    {
        TPoint p = v->makeGlobal({0, y});
        return screen->rowText(p.y).substr(p.x, width);
    }

    // The boxes do not own their lists: the last one shown is freed here.
    void TearDown() override
    {
        if (dialog && shownBox)
            shownBox->newList(nullptr);
        AppTest::TearDown();
    }

    ListDialog *dialog = nullptr;
    TScrollBar *bar = nullptr;
    TListBox *shownBox = nullptr;
};

TEST_F(ListBoxTest, AnEmptyListShowsEmpty)
{
    auto *box = make<TListBox>();
    EXPECT_EQ(box->range, 0);
    // One column is one cell wider than the view: its divider lies outside.
    EXPECT_EQ(shownRow(box, 0, 20), " <empty>            ");
    EXPECT_EQ(shownRow(box, 1, 20), "                    ");
}

TEST_F(ListBoxTest, ItemsStartAtColumnOneWithADividerAtTheEnd)
{
    auto *box = make<TListBox>(2);
    box->newList(strings({"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"}));
    // Columns of 11 cells (text from the second cell, divider last), sorted order;
    // the second column's divider lies outside the view.
    EXPECT_EQ(shownRow(box, 0, 20), " alpha    \xB3 gamma   ");
    EXPECT_EQ(shownRow(box, 4, 20), " eta      \xB3         ");
    TPoint focusedCell = box->makeGlobal({1, 0});
    EXPECT_EQ(screen->attrAt(focusedCell.x, focusedCell.y), 0x2F);  // focused item, active list
    key(kbRight);
    EXPECT_EQ(box->focused, 5);
    key(kbLeft);
    EXPECT_EQ(box->focused, 0);
}

TEST_F(ListBoxTest, KeysMoveTheFocusWithinTheRange)
{
    auto *box = make<TListBox>();
    box->newList(strings({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}));
    struct Step {
        ushort key;
        int focused;
        int topItem;
    };
    const Step steps[] = {
        {kbUp, 0, 0},       {kbDown, 1, 0},    {kbPgDn, 6, 2},  {kbEnd, 6, 2},
        {kbHome, 2, 2},     {ctrl(kbPgDn), 9, 5}, {kbDown, 9, 5}, {ctrl(kbPgUp), 0, 0},
        {ctrl(kbX), 1, 0},  // Ctrl+X is Down
    };
    for (const Step &s : steps) {
        key(s.key);
        EXPECT_EQ(box->focused, s.focused) << s.key;
        EXPECT_EQ(box->topItem, s.topItem) << s.key;
    }
    EXPECT_EQ(bar->value, 1);
}

TEST_F(ListBoxTest, FocusItemNumClampsAndSetRangeKeepsTheFocusInside)
{
    auto *box = make<TListBox>();
    box->newList(strings({"a", "b", "c", "d"}));
    box->focusItemNum(99);
    EXPECT_EQ(box->focused, 3);
    box->focusItemNum(-5);
    EXPECT_EQ(box->focused, 0);
    box->focusItemNum(3);
    box->setRange(2);
    EXPECT_EQ(box->focused, 1);
    box->setRange(0);
    EXPECT_EQ(box->focused, 0);
    box->focusItemNum(2);  // nothing to focus in an empty list
    EXPECT_EQ(box->focused, 0);
}

TEST_F(ListBoxTest, ClickFocusesAndDoubleClickSelects)
{
    auto *box = make<TListBox>();
    box->newList(strings({"a", "b", "c"}));
    click(box->makeGlobal({3, 2}));
    EXPECT_EQ(box->focused, 2);
    EXPECT_TRUE(dialog->selections.empty());
    TPoint where = box->makeGlobal({3, 1});
    screen->pushMouse(evMouseDown, where, mbLeftButton);
    screen->pushMouse(evMouseUp, where, 0);
    screen->pushMouse(evMouseDown, where, mbLeftButton);
    screen->pushMouse(evMouseUp, where, 0);
    app->pump();
    EXPECT_EQ(box->focused, 1);
    EXPECT_EQ(dialog->selections, std::vector<void *>{box});
}

TEST_F(ListBoxTest, NewListDestroysTheOldListAndTheBoxDoesNotOwnItsList)
{
    auto *box = make<TListBox>();
    bool firstGone = false;
    bool secondGone = false;
    box->newList(strings({"x"}, &firstGone));
    TCollection *second = strings({"y", "z"}, &secondGone);
    box->newList(second);
    EXPECT_TRUE(firstGone);
    TListBoxRec record{};
    box->getData(&record);
    EXPECT_EQ(record.items, second);
    EXPECT_EQ(record.selection, 0);
    TObject::destroy(dialog);
    dialog = nullptr;
    EXPECT_FALSE(secondGone);
    TObject::destroy(second);
    EXPECT_TRUE(secondGone);
}

TEST_F(ListBoxTest, SetDataShowsTheListAndFocusesTheSelection)
{
    auto *box = make<TListBox>();
    TListBoxRec record{strings({"a", "b", "c"}), 7};
    box->setData(&record);
    EXPECT_EQ(box->list(), record.items);
    EXPECT_EQ(box->focused, 2);
}

TEST_F(ListBoxTest, SortedListBoxFindsEntriesByTypedPrefix)
{
    auto *box = make<TSortedListBox>();
    box->newList(strings({"main", "malloc", "memcpy", "printf", "puts", "Zebra"}));
    struct Step {
        ushort key;
        uchar ch;
        const char *focused;
    };
    const Step steps[] = {
        {kbP, 'p', "printf"}, {kbU, 'u', "puts"},
        {kbX, 'x', "puts"},  // no match: the focus stays
        {kbBackSpace, 0, "printf"},  // back to the first match of "p"
        {kbBackSpace, 0, "Zebra"},   // nothing typed: the first item
        {kbM, 'm', "main"},   {kbA, 'a', "main"}, {kbL, 'l', "malloc"},
        {kbBackSpace, 0, "main"}, {kbBackSpace, 0, "main"}, {kbE, 'e', "memcpy"},
    };
    char text[32];
    for (const Step &s : steps) {
        key(s.key, s.ch);
        box->getText(text, box->focused, 31);
        EXPECT_STREQ(text, s.focused) << char(s.ch);
    }
    // Moving the focus by other means starts a new search.
    key(kbHome);
    key(kbUp);
    key(kbZ | kbShiftCode, 'Z');
    box->getText(text, box->focused, 31);
    EXPECT_STREQ(text, "Zebra");
}

TEST_F(ListBoxTest, HorizontalScrollBarShiftsTheText)
{
    dialog = new ListDialog;
    auto *hBar = new TScrollBar(TRect(2, 7, 22, 8));
    hBar->setRange(0, 20);
    dialog->insert(hBar);
    auto *box = new TListBox(TRect(2, 2, 22, 7), 1, nullptr);
    shownBox = box;
    box->hScrollBar = hBar;
    dialog->insert(box);
    app->deskTop->insert(dialog);
    box->newList(strings({"0123456789abcdefghijklmnop"}));
    app->pump();
    EXPECT_EQ(shownRow(box, 0, 20), " 0123456789abcdefghi");
    hBar->setValue(10);
    app->pump();
    EXPECT_EQ(shownRow(box, 0, 20), " abcdefghijklmnop   ");
}

} // namespace
} // namespace tvtest
