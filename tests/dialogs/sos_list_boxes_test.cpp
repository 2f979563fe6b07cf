// List boxes over strings kept on an item stack, and the sorted one's incremental
// search, driven by keys on the in-memory screen.
#include "dialogs/sos_list_boxes.h"

#include <string>
#include <vector>

#include "dialogs/easy_dialog.h"
#include "dialogs/easy_dialog_controls.h"
#include "dialogs/sos_collections.h"
#include "tests/tvision/test_app.h"
#include "tvision/dialog.h"
#include "tvision/keys.h"

namespace {

using tvtest::AppTest;

const std::vector<std::string> names = {"main.c", "alpha.c", "mainframe", "Alpha.h", "beta",  "main.h",
                                        "main.cpp", "zeta"};

class SortedSearchTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        for (const std::string &name : names)
            functions.insert(sosItem(stack.pushString(name.c_str())));
        TSViewCol layout("Functions");
        auto *listObject = new TSSOSSortedListBox(30, 8, tsVScroll);
        list = static_cast<TSOSSortedListBox *>(listObject->view);
        layout.insert(xColumn2, yRow1, listObject);
        InsertOKCancelRow(&layout, 1);
        dialog = layout.buildDialog(app->deskTop);
        TListBoxRec data{&functions, 0};
        list->setData(&data);
        list->select();
        app->pump();
    }
    void TearDown() override
    {
        TObject::destroy(dialog);  // the list box leaves the collection alone
        stack.release();
        AppTest::TearDown();
    }
    std::string focusedText()
    {
        char text[64];
        list->getText(text, list->focused, 63);
        return text;
    }
    // Types the keys: characters as plain keys, '\b' as Backspace, '\v' as Down.
    void type(const std::string &keys)
    {
        for (char c : keys) {
            if (c == '\b')
                screen->pushKey(kbBackSpace, 8);
            else if (c == '\v')
                screen->pushKey(kbDown);
            else
                screen->pushText(std::string(1, c));
        }
        app->pump();
    }

    TItemStack stack;
    TNoCaseSOSStringCollection functions{5, 5, &stack};
    TSOSSortedListBox *list = nullptr;
    TDialog *dialog = nullptr;
};

TEST_F(SortedSearchTest, TheListShowsTheStackStringsInOrder)
{
    ASSERT_EQ(functions.getCount(), int(names.size()));
    EXPECT_EQ(focusedText(), "alpha.c");
    TPoint corner = list->makeGlobal({0, 0});
    EXPECT_EQ(screen->rowText(corner.y).substr(size_t(corner.x + 1), 7), "alpha.c");
    EXPECT_EQ(screen->rowText(corner.y + 1).substr(size_t(corner.x + 1), 7), "Alpha.h");
}

TEST_F(SortedSearchTest, TypedKeysFocusWhatTheyFind)
{
    struct Case {
        const char *keys;
        const char *focused;
        int matched;  // characters the cursor stands behind
    } const cases[] = {
        {"m", "main.c", 1},
        {"MAIN", "main.c", 4},         // letter case does not matter
        {"mainf", "mainframe", 5},
        {"main.h", "main.h", 6},
        {"main.cp", "main.cpp", 7},
        {"mx", "main.c", 1},           // no item agrees: the search stays where it was
        {"mainf\b", "main.c", 4},      // Backspace takes the last character back
        {"b", "beta", 1},
        {"ma\vb", "beta", 1},          // moving the focus starts a new search
        {".", "alpha.c", 6},           // '.' goes behind the focused item's dot
        {"mai.h", "main.h", 6},
        {"be.", "beta", 2},            // no dot to go to
        {"zz", "zeta", 1},
    };
    for (const Case &c : cases) {
        TListBoxRec data{&functions, 0};
        list->setData(&data);  // a new search
        app->pump();
        type(c.keys);
        EXPECT_EQ(focusedText(), c.focused) << c.keys;
        EXPECT_EQ(list->cursor, TPoint({1 + c.matched, list->focused - list->topItem})) << c.keys;
    }
}

TEST_F(SortedSearchTest, SearchKeysStayInTheListAndOthersReachTheDialog)
{
    // A letter that finds nothing is swallowed; a digit that finds nothing goes on.
    TEvent event{};
    event.what = evKeyDown;
    event.keyDown.keyCode = kbX;
    event.keyDown.charCode = 'x';
    list->handleEvent(event);
    EXPECT_EQ(event.what, evNothing);
    event.what = evKeyDown;
    event.keyDown.keyCode = kb7;
    event.keyDown.charCode = '7';
    list->handleEvent(event);
    EXPECT_EQ(event.what, evKeyDown);

    // Enter is never a search key: the default button ends the dialog.
    type("b");
    screen->pushKey(kbEnter, '\r');
    screen->pushKey(kbEsc, 27);
    app->deskTop->remove(dialog);
    ushort ended = app->deskTop->execView(dialog);
    EXPECT_EQ(ended, cmOK);
    EXPECT_EQ(focusedText(), "beta");
}

TEST(SOSListBox, TextComesFromTheStackOrIsEmptyWithoutAList)
{
    TItemStack stack;
    TSOSCol col(5, 5, &stack);
    col.insert(sosItem(stack.pushString("second")));
    col.insert(sosItem(stack.pushString("first-but-long")));
    TSOSListBox box(TRect(0, 0, 20, 4), 1, nullptr);
    char text[32];
    box.getText(text, 0, 10);
    EXPECT_STREQ(text, "");
    box.newList(&col);
    box.getText(text, 0, 10);
    EXPECT_STREQ(text, "second");
    box.getText(text, 1, 5);
    EXPECT_STREQ(text, "first");
    stack.release();
}

}  // namespace
