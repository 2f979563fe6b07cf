// The list-editing dialog, the list-box dialog and the dialog runners, on the
// in-memory screen.
#include "dialogs/dialog_utils.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/stringable_list.h"
#include "tests/tvision/test_app.h"
#include "tvision/button.h"
#include "tvision/input_line.h"
#include "tvision/keys.h"
#include "tvision/list_box.h"
#include "tvision/radio_buttons.h"
#include "tvision/scroll_bar.h"

namespace {

using tvtest::AppTest;

// Lines of text the actions change.
class Words : public TStringable {
public:
    // The test changes `words` directly to stand in for what an action does, and the list reads
    // its rows back through getText and getCount.
    explicit Words(std::vector<std::string> w) : words(std::move(w)) {}
    // Copies at most maxLen characters of the item and then writes a terminating zero after them.
    void getText(char *dest, unsigned item, int maxLen) override
    {
        std::string text = words[item].substr(0, size_t(maxLen));
        text.copy(dest, text.size());
        dest[text.size()] = 0;
    }
    uint32_t getCount() override { return uint32_t(words.size()); }
    std::vector<std::string> words;
};

// forEach is used because the group exposes its views only that way; dynamic_cast skips every view
// that is not a button, such as the list, labels and scroll bars.
std::vector<std::string> buttonTitles(TGroup *group)
{
    std::vector<std::string> titles;
    group->forEach([&](TView *v) {
        if (auto *button = dynamic_cast<TButton *>(v))
            titles.push_back(button->title);
    });
    std::reverse(titles.begin(), titles.end());  // forEach walks from the last inserted
    return titles;
}

// Each test builds at most one list-edit dialog at a time through make, and the command and key
// helpers send events straight to it without running it modally.
class ListEditTest : public AppTest {
protected:
    // The list is emptied before the dialog is destroyed so that the Words it was given goes with
    // it. EnableListEditCommands restores the enabled state of the list-edit commands, which is
    // global and would otherwise leak into the next test.
    void TearDown() override
    {
        if (dialog) {
            dialog->list->newList(nullptr);  // frees the words
            TObject::destroy(dialog);
        }
        EnableListEditCommands();
        AppTest::TearDown();
    }
    // The x of 0 centres the dialog horizontally, as the layout test below checks. The Words
    // object is handed to the list, which TearDown then frees through newList(nullptr).
    TDialogAID *make(unsigned flags, std::vector<std::string> words)
    {
        dialog = BuildListEditDialog(0, 0, "Edit", 6, 30, flags);
        source = new Words(std::move(words));
        dialog->list->newList(source);
        return dialog;
    }
    // The dialog must consume every command sent here, leaving the event cleared to evNothing; the
    // streamed command number identifies which one failed.
    void command(ushort c)
    {
        TEvent event;
        event.what = evCommand;
        event.message.command = c;
        event.message.infoPtr = nullptr;
        dialog->handleEvent(event);
        EXPECT_EQ(event.what, evNothing) << c;
    }
    // Unlike command, a key is not required to be consumed, because some presses, such as Delete
    // on an empty list, have nothing to act on.
    void press(ushort keyCode)
    {
        TEvent event = keyDownEvent(keyCode);
        dialog->handleEvent(event);
    }

    // Set back to nullptr by a test that destroys the dialog itself, so TearDown does not destroy
    // it twice.
    TDialogAID *dialog = nullptr;
    Words *source = nullptr;
};

// Each flag set must yield exactly its buttons, in insertion order, with the optional Insert, Info
// and Browse buttons appearing only when their flags are given.
TEST_F(ListEditTest, TheLayoutFollowsTheFlags)
{
    struct Case {
        unsigned flags;
        std::vector<std::string> buttons;
    } const cases[] = {
        {0, {"~A~dd", "~D~elete", "~O~k", "~C~ancel"}},
        {aidInsert | aidInfo | aidBrowse,
         {"~A~dd", "~I~nsert", "~D~elete", "~O~k", "~C~ancel", "~I~nfo.", "~B~rowse"}},
    };
    for (const Case &c : cases) {
        TDialogAID *d = BuildListEditDialog(0, 5, "Edit", 6, 30, c.flags);
        EXPECT_EQ(buttonTitles(d), c.buttons) << c.flags;
        // A zero x with a nonzero y centres on the x axis only; the later call with x 3 and y 0
        // gets ofCenterY instead.
        EXPECT_EQ(d->options & ofCentered, ofCenterX);
        EXPECT_EQ(d->origin.y, 5);
        EXPECT_EQ(d->list->size, (TPoint{d->size.x - 5, 7}));  // stretched to the inner width
        EXPECT_EQ(d->list->growMode, gfGrowHiX | gfGrowHiY);
        EXPECT_EQ(d->flags, c.flags);
        // The dialog type carries its own `flags` holding the aid flags, so the window's grow flag
        // has to be read through the TDialog qualification.
        EXPECT_TRUE(d->TDialog::flags & wfGrow);
        TObject::destroy(d);
    }

    // aidAssignment adds a radio-button cluster whose three choices are checked by their titles
    // below.
    TDialogAID *d = BuildListEditDialog(3, 0, "Keys", 4, 20, aidAssignment);
    EXPECT_EQ(d->options & ofCentered, ofCenterY);
    TRadioButtons *assignment = nullptr;
    d->forEach([&](TView *v) {
        if (auto *r = dynamic_cast<TRadioButtons *>(v))
            assignment = r;
    });
    ASSERT_NE(assignment, nullptr);
    EXPECT_EQ(assignment->strings, (std::vector<std::string>{"Command~s~", "~M~acro", "s~L~isp code"}));
    EXPECT_EQ(assignment->origin.y, d->list->origin.y + d->list->size.y + 1);  // its label in between
    // The list is stretched to the dialog's inner width.
    EXPECT_EQ(d->list->size.x + 1, d->size.x - 4);
    TObject::destroy(d);
}

// Both passes delete down to empty. Only the pass with aidOkWhenEmpty expects Ok to stay enabled
// when no items remain.
TEST_F(ListEditTest, DeletingTheLastItemDisablesOkDeleteAndInsert)
{
    for (unsigned flags : {0u, unsigned(aidOkWhenEmpty)}) {
        // The previous pass left the commands disabled, and their state is global, so each pass
        // starts by enabling them again.
        EnableListEditCommands();
        make(flags, {"a", "b"});
        std::vector<int> deleted;
        // The action removes the word from the source itself. The range checks after it show the
        // list picks up the new count once the action returns 1.
        dialog->deleteAction = [&](int index) {
            deleted.push_back(index);
            source->words.erase(source->words.begin() + index);
            return 1;
        };
        // With item 1 focused the first delete removes index 1; focus is then left on the one
        // remaining item, so the Delete key removes index 0, giving the recorded order {1, 0}.
        dialog->list->focusItem(1);
        command(cmListEditDelete);
        EXPECT_EQ(dialog->list->range, 1);
        EXPECT_TRUE(TView::commandEnabled(cmListEditDelete));
        press(kbDelete);
        EXPECT_EQ(deleted, (std::vector<int>{1, 0}));
        EXPECT_EQ(dialog->list->range, 0);
        EXPECT_FALSE(TView::commandEnabled(cmListEditDelete));
        EXPECT_FALSE(TView::commandEnabled(cmListEditInsert));
        // Only Ok depends on the flag; Delete and Insert are disabled on an empty list either way.
        EXPECT_EQ(TView::commandEnabled(cmListEditOk), flags == aidOkWhenEmpty) << flags;
        press(kbDelete);  // nothing left to delete
        EXPECT_EQ(deleted.size(), 2u);

        // Adding brings the commands back.
        dialog->addAction = [&] {
            source->words.push_back("new");
            return 1;
        };
        // A successful add on the empty list must bring all three commands back.
        command(cmListEditAdd);
        EXPECT_EQ(dialog->list->range, 1);
        EXPECT_TRUE(TView::commandEnabled(cmListEditOk));
        EXPECT_TRUE(TView::commandEnabled(cmListEditDelete));
        EXPECT_TRUE(TView::commandEnabled(cmListEditInsert));
        // The dialog is torn down inside the loop so the second pass can build its own; clearing
        // the pointer stops TearDown from destroying it again.
        dialog->list->newList(nullptr);
        TObject::destroy(dialog);
        dialog = nullptr;
    }
}

TEST_F(ListEditTest, InsertActsAsAddOnAnEmptyListOrWithoutAnInsertAction)
{
    make(aidInsert, {});
    std::vector<std::string> calls;
    // Returning 0 reports no change, so the list is not reread after these adds.
    dialog->addAction = [&] {
        calls.push_back("add");
        return 0;
    };
    press(kbInsert);  // empty list
    // The words are replaced behind the list's back, so update() is needed for the range to become
    // 2 before the next press.
    source->words = {"x", "y"};
    dialog->list->update();
    press(kbInsert);  // no insert action
    dialog->insertAction = [&](int index) {
        calls.push_back("insert " + std::to_string(index));
        source->words.insert(source->words.begin() + index, "new");
        return 1;
    };
    // With item 1 focused the insert action gets index 1, and "new" lands between x and y, making
    // the range 3.
    dialog->list->focusItem(1);
    press(kbInsert);
    EXPECT_EQ(calls, (std::vector<std::string>{"add", "add", "insert 1"}));
    EXPECT_EQ(dialog->list->range, 3);

    int infoAsked = -1;
    dialog->infoAction = [&](int index) { infoAsked = index; };
    // The info action receives the focused index, still 1 after the insert.
    command(cmListEditInfo);
    EXPECT_EQ(infoAsked, 1);
    int browsed = 0;
    dialog->browseAction = [&] {
        ++browsed;
        source->words.push_back("found");
        return 1;
    };
    command(cmListEditBrowse);
    EXPECT_EQ(browsed, 1);
    EXPECT_EQ(dialog->list->range, 4);
}

// The same dialog is run twice, so ExecDialogWithData must leave it alive after it ends. The
// actions refuse their first request and accept the second, so each run needs two keys.
TEST_F(ListEditTest, OkAndCancelEndTheDialogOnlyWhenTheirActionsAgree)
{
    make(0, {"a"});
    int cancelAsked = 0;
    // ++cancelAsked > 1 is false on the first call and true on the second: the first Esc is
    // refused and the second ends the run.
    dialog->cancelAction = [&] { return ++cancelAsked > 1; };
    bool first = true;
    screen->pushKey(kbEsc);  // refused: the dialog stays
    screen->pushKey(kbEsc);
    // No data is passed; the `first` flag is handed over only because the runner takes one.
    EXPECT_EQ(ExecDialogWithData(dialog, nullptr, &first), cmCancel);
    EXPECT_EQ(cancelAsked, 2);

    int okAsked = 0;
    dialog->okAction = [&] { return ++okAsked > 1; };
    screen->pushKey(kbEnter);  // the default button: Ok
    screen->pushKey(kbEnter);
    EXPECT_EQ(ExecDialogWithData(dialog, nullptr, &first), cmOK);
    EXPECT_EQ(okAsked, 2);
}

// The dialog was made 30 by 10, and sizeLimits reports that as its minimum, so it can grow but
// never shrink below its starting size.
TEST_F(ListEditTest, DialogZoomZoomsTheDialog)
{
    auto *zoomable = new TGrowDialogZ(TRect(5, 5, 35, 15), "Z");
    app->deskTop->insert(zoomable);
    EXPECT_EQ(zoomable->growMode, gfGrowAll);
    TPoint min, max;
    zoomable->sizeLimits(min, max);
    EXPECT_EQ(min, (TPoint{30, 10}));
    TEvent event;
    event.what = evBroadcast;
    event.message.command = cmDialogZoom;
    event.message.infoPtr = nullptr;
    // A cmDialogZoom broadcast must make the dialog fill the whole desktop.
    zoomable->handleEvent(event);
    EXPECT_EQ(zoomable->size, app->deskTop->size);
    TObject::destroy(zoomable);
}

// setFirst is true only before the first successful run, so data goes into the dialog then and is
// read back after every run that ends with OK.
TEST_F(AppTest, DataGoesIntoADialogOnlyTheFirstTimeItRuns)
{
    auto *d = new TDialog(TRect(0, 0, 30, 8), "Data");
    auto *line = new TInputLine(TRect(2, 2, 20, 3), 11);
    d->insert(line);
    AddOKCancelButtons(d);
    line->select();
    char data[11] = "start";
    bool setFirst = true;
    // The typed A replaces "start" rather than appending to it, as the expected result shows.
    screen->pushText("A");
    screen->pushKey(kbEnter);
    EXPECT_EQ(ExecDialogWithData(d, data, &setFirst), cmOK);
    EXPECT_STREQ(data, "A");
    EXPECT_FALSE(setFirst);
    std::strcpy(data, "other");
    screen->pushKey(kbEnter);
    EXPECT_EQ(ExecDialogWithData(d, data, &setFirst), cmOK);
    // On the second run setFirst is already false, so "other" is never put into the line. OK then
    // reads back the A that the line still holds.
    EXPECT_STREQ(data, "A");  // what the user left in it, not "other"
    TObject::destroy(d);
}

// A dialog that refuses to run while `refusing` is set; it notes when it is destroyed.
class RefusingDialog : public TDialog {
public:
    // TWindowInit is named here because, as a virtual base, it must be constructed by the most
    // derived class.
    explicit RefusingDialog(bool &destroyed)
        : TWindowInit(&TDialog::initFrame), TDialog(TRect(0, 0, 30, 8), "Refusing"), destroyed(destroyed)
    {
    }
    ~RefusingDialog() override { destroyed = true; }
    // Only the cmValid check, which comes before the dialog runs, is refused; every other command
    // is passed on to TDialog's own check.
    bool valid(ushort command) override { return !(refusing && command == cmValid) && TDialog::valid(command); }
    bool refusing = true;
    bool &destroyed;
};

// A refused run neither destroys the dialog nor counts as its first run: the caller's
// data still goes in the next time, and OK gives it back as it was.
TEST_F(AppTest, ARefusedDialogStaysWithTheCallerAndStillTakesItsData)
{
    bool destroyed = false;
    auto *d = new RefusingDialog(destroyed);
    auto *line = new TInputLine(TRect(2, 2, 20, 3), 11);
    d->insert(line);
    AddOKCancelButtons(d);
    line->select();
    char data[11] = "kept";
    bool setFirst = true;
    // The refused run returns cmCancel without taking any keys, keeps the dialog and leaves
    // setFirst set.
    EXPECT_EQ(ExecDialogWithData(d, data, &setFirst), cmCancel);
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(setFirst);

    d->refusing = false;
    screen->pushKey(kbEnter);
    // setFirst was still true, so "kept" goes in on this run, and OK returns it unchanged because
    // nothing was typed.
    EXPECT_EQ(ExecDialogWithData(d, data, &setFirst), cmOK);
    EXPECT_STREQ(data, "kept");
    EXPECT_FALSE(setFirst);
    TObject::destroy(d);
    EXPECT_TRUE(destroyed);
}

// The two buttons are 10 and 11 columns wide, 21 together, and the remaining 19 columns are
// divided into three equal gaps. That places OK at 6 to 16 and Cancel at 16 + 6 = 22 to 33, with
// both on rows 7 and 8 of the 10-row dialog.
TEST_F(AppTest, OkAndCancelButtonsShareTheFreeWidth)
{
    auto *d = new TDialog(TRect(0, 0, 40, 10), "Buttons");
    AddOKCancelButtons(d);
    std::vector<TRect> bounds;
    std::vector<ushort> commands;
    d->forEach([&](TView *v) {
        if (auto *b = dynamic_cast<TButton *>(v)) {
            // Entries are put at the front because forEach visits the last inserted view first;
            // this recovers the insertion order, so OK comes before Cancel.
            bounds.insert(bounds.begin(), b->getBounds());
            commands.insert(commands.begin(), b->command);
        }
    });
    // (40 - 21) / 3 = 6
    EXPECT_EQ(bounds, (std::vector<TRect>{TRect(6, 7, 16, 9), TRect(22, 7, 33, 9)}));
    EXPECT_EQ(commands, (std::vector<ushort>{cmOK, cmCancel}));
    TObject::destroy(d);
}

// With nonzero coordinates the origin is kept as given. Flags 0 give a sorted list, Ok and Cancel,
// and no horizontal scroll bar.
TEST_F(AppTest, ListBoxDialogsFollowTheirFlags)
{
    TDialog *sorted = BuildListBoxDialog(2, 3, "Pick", 5, 20, 0);
    EXPECT_EQ(sorted->origin, (TPoint{2, 3}));
    EXPECT_EQ(buttonTitles(sorted), (std::vector<std::string>{"~O~k", "~C~ancel"}));
    TSortedListBox *list = nullptr;
    sorted->forEach([&](TView *v) {
        if (auto *l = dynamic_cast<TSortedListBox *>(v))
            list = l;
    });
    ASSERT_NE(list, nullptr);
    // Without a horizontal bar the list is 6 rows high; with lbdHScroll below it is 5, leaving a
    // row for the bar.
    EXPECT_EQ(list->size, (TPoint{19, 6}));
    EXPECT_EQ(list->hScrollBar, nullptr);
    TObject::destroy(sorted);

    // Zero coordinates centre the dialog on both axes, and lbdOkOnly leaves only the Ok button.
    TDialog *stringable = BuildListBoxDialog(0, 0, "Pick", 5, 20, lbdStringable | lbdHScroll | lbdOkOnly);
    EXPECT_EQ(stringable->options & ofCentered, ofCentered);
    EXPECT_EQ(buttonTitles(stringable), (std::vector<std::string>{"~O~k"}));
    TStringableListBox *lines = nullptr;
    stringable->forEach([&](TView *v) {
        if (auto *l = dynamic_cast<TStringableListBox *>(v))
            lines = l;
    });
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->size, (TPoint{19, 5}));
    ASSERT_NE(lines->hScrollBar, nullptr);
    EXPECT_EQ(lines->hScrollBar->maxVal, 256);
    EXPECT_TRUE(lines->center);
    TObject::destroy(stringable);
}

// The fixture's desktop is 80 by 23, and the three helpers must all agree with it.
TEST_F(AppTest, TheDesktopExtentIsTheDesktopsSize)
{
    TRect extent;
    DesktopExtent(extent);
    EXPECT_EQ(extent, TRect(0, 0, 80, 23));
    EXPECT_EQ(DesktopWidth(), 80);
    EXPECT_EQ(DesktopHeight(), 23);
}

} // namespace
