// The debugger's small controls inside dialogs on the in-memory screen: Enter that
// moves on like Tab, change broadcasts, the number line, the fitted button and the
// list-viewer base.
#include <cstring>
#include <vector>

#include "debugsupport/base_list_viewer.h"
#include "debugsupport/fit_button.h"
#include "debugsupport/number_input_line.h"
#include "debugsupport/plain_collection.h"
#include "debugsupport/tabbing_controls.h"
#include "tests/tvision/test_app.h"
#include "tvision/button.h"
#include "tvision/dialog.h"

namespace {

using tvtest::AppTest;

// A dialog that notes the broadcasts it gets, with their info pointers.
class RecordingDialog : public TDialog {
public:
    // The frame factory is passed to TWindowInit here because, as a virtual base of the dialog, it
    // is built by the most-derived class.
    explicit RecordingDialog(const TRect &r) : TWindowInit(&TDialog::initFrame), TDialog(r, "Form") {}
    void handleEvent(TEvent &event) override
    {
        // Each broadcast is noted before TDialog handles it, so one that a child clears while
        // handling is still counted.
        if (event.what == evBroadcast)
            heard.push_back({event.message.command, event.message.infoPtr});
        TDialog::handleEvent(event);
    }
    // Counts the noted broadcasts that match both the command and the sender pointer; the bool sum
    // adds one per match, so a change announced twice counts two.
    int count(ushort command, void *from) const
    {
        int n = 0;
        for (const auto &h : heard)
            n += h.command == command && h.from == from;
        return n;
    }
    struct Heard {
        ushort command;
        void *from;
    };
    std::vector<Heard> heard;
};

class ControlsTest : public AppTest {
protected:
    // Insertion order sets the order in which the focus moves: radio, checks, tabbingLine,
    // plainLine, then the default OK button. The final true on checks and on tabbingLine is what
    // the tests below exercise: four-byte data for the check boxes and Enter-as-Tab for the line,
    // which plainLine, built without it, lacks.
    void SetUp() override
    {
        AppTest::SetUp();
        dialog = new RecordingDialog(TRect(5, 2, 65, 20));
        radio = new TTabbingRadioButtons(TRect(2, 2, 20, 4), newSItem("~R~ed", newSItem("~G~reen", nullptr)));
        dialog->insert(radio);
        checks = new TTabbingCheckBoxes(TRect(22, 2, 40, 4), newSItem("~L~ocal", newSItem("~W~ide", nullptr)), true);
        dialog->insert(checks);
        tabbingLine = new TTabbingInputLine(TRect(2, 6, 30, 7), 20, nullptr, true);
        dialog->insert(tabbingLine);
        plainLine = new TTabbingInputLine(TRect(2, 8, 30, 9), 20);
        dialog->insert(plainLine);
        dialog->insert(new TButton(TRect(2, 12, 12, 14), "O~K~", cmOK, bfDefault));
        // Focus starts on the radio buttons, which the Enter walk in the first test counts from.
        radio->select();
    }
    void TearDown() override
    {
        // execView takes the dialog off the desk top when it ends, and NumberLineTest removes it
        // itself, so here an unowned dialog is the one to destroy.
        if (dialog && dialog->owner == nullptr)
            TObject::destroy(dialog);
        AppTest::TearDown();
    }
    // Runs the dialog modally and returns the command that ended it; the keys pushed before the
    // call are all it gets.
    ushort run() { return app->deskTop->execView(dialog); }

    RecordingDialog *dialog = nullptr;
    TTabbingRadioButtons *radio = nullptr;
    TTabbingCheckBoxes *checks = nullptr;
    TTabbingInputLine *tabbingLine = nullptr;
    TTabbingInputLine *plainLine = nullptr;
};

TEST_F(ControlsTest, EnterMovesOnLikeTabUntilALineWithoutTabOnEnter)
{
    // Three Enters walk radio -> checks -> tabbing line -> plain line; input then runs
    // dry and Esc cancels: the default button never fired.
    for (int i = 0; i < 3; ++i)
        screen->pushKey(kbEnter);
    EXPECT_EQ(run(), cmCancel);
    // The same dialog object is reused, so the next run starts with the focus still on plainLine.
    EXPECT_EQ(dialog->current, plainLine);

    // On the plain line Enter is the dialog's: the default button ends it with OK.
    screen->pushKey(kbEnter);
    EXPECT_EQ(run(), cmOK);
}

TEST_F(ControlsTest, ClustersAnnounceEveryChangeToTheirOwner)
{
    screen->pushKey(kbDown);   // moves the selection (and the value) to Green
    screen->pushKey(kbEnter);  // on to the check boxes
    screen->pushKey(kbSpace, ' ');
    run();
    // GE leaves the number of announcements per change open; what matters is that the sender
    // pointer is the cluster itself.
    EXPECT_GE(dialog->count(cmRadioButtonsChanged, radio), 1);
    EXPECT_EQ(radio->value, 1u);
    EXPECT_GE(dialog->count(cmCheckBoxesChanged, checks), 1);
    EXPECT_EQ(checks->value, 1u);
    // The radio buttons' change is not announced under the check-box command.
    EXPECT_EQ(dialog->count(cmCheckBoxesChanged, radio), 0);
}

TEST_F(ControlsTest, WideDataMovesFourBytes)
{
    // Radio buttons move two bytes; the check boxes built with true move four, and 0x00010003 has
    // bits in both halves, so a two-byte copy would fail the last check.
    EXPECT_EQ(radio->dataSize(), 2);
    EXPECT_EQ(checks->dataSize(), 4);
    uint32_t value = 0x00010003;
    checks->setData(&value);
    EXPECT_EQ(checks->value, 0x00010003u);
}

class NumberLineTest : public ControlsTest {
protected:
    // Puts the dialog on the desk top without running it modally, so select() and the keys pumped
    // by type() reach the line directly; a non-zero unsignedRange asks for unsigned values, as the
    // first test below shows.
    TNumberInputLine *add(int maxLen, int unsignedRange)
    {
        auto *line = new TNumberInputLine(TRect(32, 6, 50, 7), maxLen, unsignedRange);
        dialog->insert(line);
        app->deskTop->insert(dialog);
        line->select();
        return line;
    }
    void type(const std::string &text)
    {
        screen->pushText(text);
        app->pump();
    }
    // The dialog must be off the desk top before ControlsTest::TearDown, which destroys it only
    // when it has no owner.
    void TearDown() override
    {
        if (dialog->owner)
            app->deskTop->remove(dialog);
        ControlsTest::TearDown();
    }
};

TEST_F(NumberLineTest, UnsignedRefusesAMinusSignAndMovesUnsignedValues)
{
    TNumberInputLine *line = add(12, 1);
    // The minus sign is refused as it is typed, leaving the buffer empty.
    type("-");
    EXPECT_STREQ(line->data, "");
    uint32_t value = 4000000000u;
    // 4000000000 is above INT32_MAX, so the text shows setData reads the record as unsigned.
    line->setData(&value);
    EXPECT_STREQ(line->data, "4000000000");
    // Writing straight into data stands for typed text; getData parses it back, here the largest
    // unsigned 32-bit value.
    std::strcpy(line->data, "4294967295");
    value = 0;
    line->getData(&value);
    EXPECT_EQ(value, 4294967295u);
    EXPECT_EQ(line->dataSize(), 4);
}

TEST_F(NumberLineTest, SignedTakesTheWholeRangeAndRefusesBeyondIt)
{
    TNumberInputLine *line = add(12, 0);
    type("-2147483648");
    EXPECT_TRUE(line->valid(cmOK));
    int32_t value = 0;
    line->getData(&value);
    EXPECT_EQ(value, INT32_MIN);

    // One past INT32_MAX: valid(cmOK) refuses it and one entry lands in dryScreens for the box,
    // while valid(cmCancel) passes whatever the text.
    std::strcpy(line->data, "2147483648");
    EXPECT_FALSE(line->valid(cmOK));  // the range error box was shown and closed
    EXPECT_EQ(app->dryScreens.size(), 1u);
    EXPECT_TRUE(line->valid(cmCancel));
}

TEST_F(NumberLineTest, SetDataCutsToTheLineAndGetDataKeepsTheRecordWithoutANumber)
{
    // A maxLen of 3 leaves room for two characters, so 123 is cut to 12 while -5 fits whole.
    TNumberInputLine *line = add(3, 0);
    int32_t value = 123;
    line->setData(&value);
    EXPECT_STREQ(line->data, "12");
    value = -5;
    line->setData(&value);
    EXPECT_STREQ(line->data, "-5");

    // Text that is not a number leaves the record's value of 77 as it was.
    std::strcpy(line->data, "x1");
    value = 77;
    line->getData(&value);
    EXPECT_EQ(value, 77);
}

TEST(FitButton, WidensToItsTitleAndMovesTheCallersRectangle)
{
    struct Case {
        const char *title;
        int width;
    };
    const Case cases[] = {{"~M~odify", 10}, {"~D~elete all", 13}, {"", 10}};
    for (const Case &c : cases) {
        TRect r(4, 10, 14, 12);
        TFitButton button(r, c.title, cmOK, bfNormal);
        EXPECT_EQ(button.size.x, c.width) << c.title;
        EXPECT_EQ(r.b.x, 4 + c.width) << c.title;
        EXPECT_EQ(button.origin.x, 4);
    }
}

// Four heap strings in a plain collection.
TNSCollection *fourItems()
{
    // Each item is a strdup copy, so the collection holds heap strings; the caller hands the
    // collection on to newList.
    auto *items = new TPlainCollection(4, 4);
    for (const char *s : {"a", "b", "c", "d"})
        items->insert(strdup(s));
    return items;
}

class ListViewerTest : public ControlsTest {
protected:
    // Records the index handed to selectItem instead of acting on it, so tests can see which item
    // Enter chose.
    class Viewer : public TBaseListViewer {
    public:
        using TBaseListViewer::TBaseListViewer;
        void selectItem(int item) override { selected.push_back(item); }
        std::vector<int> selected;
    };

    void SetUp() override
    {
        ControlsTest::SetUp();
        viewer = new Viewer(TRect(42, 6, 58, 10), 1, nullptr, nullptr);
        dialog->insert(viewer);
        viewer->select();
    }
    Viewer *viewer = nullptr;
};

TEST_F(ListViewerTest, EnterSelectsTheFocusedItemAndIsAlwaysConsumed)
{
    screen->pushKey(kbEnter);  // empty: nothing selected, and the dialog does not end
    EXPECT_EQ(run(), cmCancel);
    EXPECT_TRUE(viewer->selected.empty());

    // With four items two Downs move the focus 0 -> 1 -> 2 and Enter passes 2 to selectItem;
    // cmCancel shows Enter never reached the default button.
    viewer->newList(fourItems());
    screen->pushKey(kbDown);
    screen->pushKey(kbDown);
    screen->pushKey(kbEnter);
    EXPECT_EQ(run(), cmCancel);
    EXPECT_EQ(viewer->selected, std::vector<int>{2});
}

TEST_F(ListViewerTest, NewListsAnnounceTheFocusOnlyWhenTheyHaveItems)
{
    // An empty collection gives range 0 and no cmListItemFocused broadcast; four items focus item
    // 0 and announce it once.
    viewer->newList(new TPlainCollection(1, 1));
    EXPECT_EQ(viewer->range, 0);
    EXPECT_EQ(dialog->count(cmListItemFocused, viewer), 0);

    viewer->newList(fourItems());
    EXPECT_EQ(viewer->range, 4);
    EXPECT_EQ(viewer->focused, 0);
    EXPECT_EQ(dialog->count(cmListItemFocused, viewer), 1);

    // setList(nullptr) hands back the collection it showed and leaves the viewer empty; the
    // collection is then the caller's, so the test destroys it.
    TNSCollection *shown = viewer->list;
    TNSCollection *handedBack = viewer->setList(nullptr);
    EXPECT_EQ(handedBack, shown);
    EXPECT_EQ(viewer->range, 0);
    TObject::destroy(handedBack);
}

} // namespace
