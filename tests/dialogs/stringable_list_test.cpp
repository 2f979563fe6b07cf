// The stringable list box on the in-memory screen.
#include "dialogs/stringable_list.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tests/tvision/test_app.h"
#include "tvision/keys.h"

namespace {

using tvtest::AppTest;

// Lines "item <n>", optionally markable; counts its own destruction.
class Lines : public TStringable {
public:
    // The count goes to TStringable, which the list reads as its number of items.
    Lines(int n, bool markable, int *destroyed = nullptr) : TStringable(n), markable(markable), destroyed(destroyed) {}
    ~Lines() override
    {
        if (destroyed)
            ++*destroyed;
    }
    // Marked items start with '*', others with a blank, so the mark shows in the list's first text
    // column.
    void getText(char *dest, unsigned item, int maxLen) override
    {
        std::string text = std::string(marked.count(item) ? "*" : " ") + "item " + std::to_string(item);
        std::strncpy(dest, text.c_str(), size_t(maxLen));  // leaves dest unterminated when cut
    }
    // Decides whether Space marks the focused item or falls back to selecting it.
    bool canSelect() override { return markable; }
    bool isSelected(unsigned item) override { return marked.count(item) != 0; }
    void setSelected(unsigned item, bool on) override
    {
        if (on)
            marked.insert(item);
        else
            marked.erase(item);
    }

    bool markable;
    int *destroyed;
    std::set<unsigned> marked;
};

// Records each selectItem call instead of the base action, so a test can tell a selection from a
// mark.
class SelectCounting : public TStringableListBox {
public:
    using TStringableListBox::TStringableListBox;
    void selectItem(int item) override { chosen.push_back(item); }
    std::vector<int> chosen;
};

class StringableListTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        list = new SelectCounting(TRect(1, 1, 20, 6), 1, nullptr, nullptr);
        twoInterior->hide();
        two->insert(list);
        list->select();
    }
    TPoint at(int x, int y) const { return list->makeGlobal({x, y}); }
    // 19 columns is the full width of the list's bounds, 1 to 20.
    std::string shown(int y) const { return row(at(0, y).y).substr(size_t(at(0, y).x), 19); }

    SelectCounting *list = nullptr;
};

// On a markable source, Space toggles the mark on the focused item, which is row 1 after one Down.
// It never calls selectItem.
TEST_F(StringableListTest, SpaceMarksAndUnmarksTheFocusedItemOfAMarkableSource)
{
    auto &lines = *new Lines(4, true);
    list->newList(&lines);
    key(kbDown);
    key(kbSpace, ' ');
    EXPECT_EQ(lines.marked, (std::set<unsigned>{1}));
    EXPECT_EQ(shown(1), " *item 1           ");
    EXPECT_TRUE(list->chosen.empty());
    key(kbSpace, ' ');
    EXPECT_TRUE(lines.marked.empty());
    list->newList(nullptr);
}

// When the source cannot mark, Space selects the focused index, 1, and leaves the marks alone.
TEST_F(StringableListTest, SpaceOnASourceThatCannotMarkSelectsAsAnyListDoes)
{
    auto &lines = *new Lines(3, false);
    list->newList(&lines);
    key(kbDown);
    key(kbSpace, ' ');
    EXPECT_TRUE(lines.marked.empty());
    EXPECT_EQ(list->chosen, (std::vector<int>{1}));
    list->newList(nullptr);
}

// Passing the same source again keeps it but moves the focus back to 0. A different source, or
// null, destroys the previous one, and null also leaves a range of 0 and empty texts.
TEST_F(StringableListTest, NewListDestroysThePreviousSourceOnly)
{
    int destroyed = 0;
    auto *first = new Lines(5, false, &destroyed);
    list->newList(first);
    key(kbEnd);
    EXPECT_EQ(list->focused, 4);
    list->newList(first);  // the same source again: kept
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(list->focused, 0);

    auto *second = new Lines(2, false, &destroyed);
    list->newList(second);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(list->range, 2);

    list->newList(nullptr);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(list->range, 0);
    char text[8] = "junk";
    list->getText(text, 0, 7);
    EXPECT_STREQ(text, "");
}

// The source is a local object here, so destroying the list box must not destroy it.
TEST_F(StringableListTest, TheListBoxLeavesItsLastSourceAlive)
{
    int destroyed = 0;
    Lines lines(2, false, &destroyed);
    list->newList(&lines);
    two->remove(list);
    TObject::destroy(list);
    list = nullptr;
    EXPECT_EQ(destroyed, 0);
}

// With center on, the focused item sits in the middle row of the five: topItem is 20 - 5 / 2 = 18.
TEST_F(StringableListTest, DataIsTheSourceAndTheFocusedIndex)
{
    auto &lines = *new Lines(30, false);
    TStringableListBoxRec in{&lines, 12};
    list->setData(&in);
    EXPECT_EQ(list->source(), &lines);
    EXPECT_EQ(list->focused, 12);
    TStringableListBoxRec out{nullptr, -1};
    list->getData(&out);
    EXPECT_EQ(out.source, &lines);
    EXPECT_EQ(out.focused, 12);

    list->center = true;
    in.focused = 20;
    list->setData(&in);
    EXPECT_EQ(list->focused, 20);
    EXPECT_EQ(list->topItem, 18);  // 20 in the middle of five rows
    list->newList(nullptr);
}

TEST_F(StringableListTest, DataMaySitUnalignedInAPackedRecord)
{
    // A dialog's record packs the controls' data: after a control of odd size the
    // list's record starts at an odd address.
    auto &lines = *new Lines(30, false);
    TStringableListBoxRec in{&lines, 7};
    // An 8-aligned buffer plus one byte makes the record's address odd for certain.
    alignas(8) char packed[1 + sizeof in] = {};
    std::memcpy(packed + 1, &in, sizeof in);
    list->setData(packed + 1);
    EXPECT_EQ(list->focused, 7);
    std::memset(packed, 0, sizeof packed);
    list->getData(packed + 1);
    TStringableListBoxRec out;
    std::memcpy(&out, packed + 1, sizeof out);
    EXPECT_EQ(out.source, &lines);
    EXPECT_EQ(out.focused, 7);
    list->newList(nullptr);
}

// update reads the source's count again, so raising `count` directly makes the range 3. The list's
// getText ends the text at the limit: 4 characters, " ite", then a terminator, even though Lines
// itself may not add one.
TEST_F(StringableListTest, UpdateTakesTheNewCountAndTextsAreCutToTheLimit)
{
    auto &lines = *new Lines(1, false);
    list->newList(&lines);
    lines.count = 3;
    list->update();
    EXPECT_EQ(list->range, 3);
    EXPECT_EQ(shown(2), "  item 2           ");
    char text[5];
    list->getText(text, 2, 4);
    EXPECT_STREQ(text, " ite");
    list->newList(nullptr);
}

} // namespace
