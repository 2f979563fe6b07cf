// A dialog holding one of each control: focus moves, hot keys, the default button,
// Esc, mouse clicks, and the data record the controls fill in insertion order.
#include <cstring>

#include "test_app.h"
#include "tvision/button.h"
#include "tvision/check_boxes.h"
#include "tvision/dialog.h"
#include "tvision/history.h"
#include "tvision/input_line.h"
#include "tvision/label.h"
#include "tvision/list_box.h"
#include "tvision/radio_buttons.h"
#include "tvision/scroll_bar.h"
#include "tvision/static_text.h"
#include "tvision/string_collection.h"

namespace tvtest {
namespace {

// The record of the dialog below: input line (10 characters + NUL), radio buttons
// (16 bits), check boxes (16 bits), wide check boxes (32 bits), list box, packed.
// History, labels, texts, scroll bar and buttons move nothing.
constexpr size_t nameOffset = 0;
constexpr size_t radioOffset = 11;
constexpr size_t checksOffset = 13;
constexpr size_t wideOffset = 15;
constexpr size_t listOffset = 19;
constexpr size_t recordSize = 19 + sizeof(TListBoxRec);

class DialogTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        dialog = new TDialog(TRect(10, 2, 60, 20), "Everything");
        dialog->insert(new TStaticText(TRect(2, 1, 40, 2), "Fill in the form"));
        name = new TInputLine(TRect(10, 3, 30, 4), 11);
        dialog->insert(name);
        dialog->insert(new TLabel(TRect(2, 3, 9, 4), "~N~ame", name));
        dialog->insert(new THistory(TRect(30, 3, 33, 4), name, 1));
        radio = new TRadioButtons(TRect(2, 5, 20, 8), newSItem("~R~ed", newSItem("~G~reen", newSItem("~B~lue", nullptr))));
        dialog->insert(radio);
        checks = new TCheckBoxes(TRect(22, 5, 40, 7), newSItem("~L~ocal", newSItem("~W~ide", nullptr)));
        dialog->insert(checks);
        wide = new TCheckBoxes32(TRect(2, 9, 20, 10), newSItem("~T~op", nullptr));
        dialog->insert(wide);
        auto *bar = new TScrollBar(TRect(39, 9, 40, 13));
        dialog->insert(bar);
        list = new TListBox(TRect(22, 9, 39, 13), 1, bar);
        dialog->insert(list);
        ok = new TButton(TRect(10, 14, 20, 16), "O~K~", cmOK, bfDefault);
        dialog->insert(ok);
        cancel = new TButton(TRect(22, 14, 32, 16), "Cancel", cmCancel, bfNormal);
        dialog->insert(cancel);
        dialog->selectNext(false);
    }
    void TearDown() override
    {
        list->newList(nullptr);  // list boxes do not own their lists
        if (dialog && dialog->owner == nullptr)
            TObject::destroy(dialog);
        AppTest::TearDown();
    }
    ushort runModal() { return app->deskTop->execView(dialog); }
    // Screen position of a point of a control, also while the dialog lies outside
    // the desktop (execView inserts it at its bounds).
    TPoint at(TView *v, int x, int y)
    {
        TPoint p{x, y};
        for (TView *w = v; w; w = w->owner)
            p += w->origin;
        return dialog->owner ? p : p + app->deskTop->origin;
    }

    TDialog *dialog = nullptr;
    TInputLine *name = nullptr;
    TRadioButtons *radio = nullptr;
    TCheckBoxes *checks = nullptr;
    TCheckBoxes32 *wide = nullptr;
    TListBox *list = nullptr;
    TButton *ok = nullptr;
    TButton *cancel = nullptr;
};

TEST_F(DialogTest, DataMovesInInsertionOrderWithEachControlsSize)
{
    EXPECT_EQ(dialog->dataSize(), recordSize);
    unsigned char record[recordSize] = {};
    std::strcpy(reinterpret_cast<char *>(record + nameOffset), "pelix");
    record[radioOffset] = 2;
    record[checksOffset] = 0x02;
    uint32_t wideValue = 0x80000001u;  // a bit without an item is kept
    std::memcpy(record + wideOffset, &wideValue, 4);
    auto *items = new TStringCollection(4, 4);
    for (const char *text : {"one", "two", "three"})
        items->insert(std::strcpy(new char[std::strlen(text) + 1], text));
    TListBoxRec listRecord{items, 2};
    std::memcpy(record + listOffset, &listRecord, sizeof listRecord);
    dialog->setData(record);
    EXPECT_STREQ(name->data, "pelix");
    EXPECT_EQ(radio->value, 2u);
    EXPECT_EQ(radio->sel, 2);
    EXPECT_EQ(checks->value, 0x02u);
    EXPECT_EQ(wide->value, 0x80000001u);
    EXPECT_EQ(list->list(), items);
    EXPECT_EQ(list->focused, 2);

    unsigned char back[recordSize + 1];
    std::memset(back, 0xEE, sizeof back);
    dialog->getData(back);
    EXPECT_EQ(std::memcmp(back, record, listOffset), 0);
    TListBoxRec listBack;
    std::memcpy(&listBack, back + listOffset, sizeof listBack);
    EXPECT_EQ(listBack.items, items);
    EXPECT_EQ(listBack.selection, 2);
    EXPECT_EQ(back[recordSize], 0xEE);  // nothing written past the record
}

TEST(DialogData, ALineBeyondSixteenBitsMovesItsWholeTextAndTheControlsAfterItTheirOwn)
{
    // Line lengths around the largest 16-bit size.
    for (int length : {65535, 65536, 70006}) {
        auto *dialog = new TDialog(TRect(0, 0, 50, 8), "Long");
        auto *line = new TInputLine(TRect(2, 2, 40, 3), length);
        auto *checks = new TCheckBoxes(TRect(2, 4, 20, 5), new TSItem("~A~", nullptr));
        dialog->insert(line);
        dialog->insert(checks);
        EXPECT_EQ(dialog->dataSize(), size_t(length) + 2) << length;

        std::string record(size_t(length) + 2, '\0');
        std::fill_n(record.begin(), length - 1, 'x');
        record[size_t(length)] = 1;   // the check box's value
        dialog->setData(record.data());
        EXPECT_EQ(std::strlen(line->data), size_t(length) - 1) << length;
        EXPECT_EQ(checks->value, 1u) << length;

        std::string back(record.size() + 1, '\xEE');
        dialog->getData(back.data());
        EXPECT_EQ(back.substr(0, record.size()), record) << length;
        EXPECT_EQ(back.back(), '\xEE') << "nothing written beyond the record";
        TObject::destroy(dialog);
    }
}

TEST_F(DialogTest, TabAndShiftTabVisitTheControlsInOrder)
{
    app->deskTop->insert(dialog);
    app->pump();
    ASSERT_EQ(dialog->current, name);
    std::vector<TView *> seen;
    for (int i = 0; i < 7; ++i) {
        key(kbTab);
        seen.push_back(dialog->current);
    }
    EXPECT_EQ(seen, (std::vector<TView *>{radio, checks, wide, list, ok, cancel, name}));
    key(shift(kbTab));
    EXPECT_EQ(dialog->current, cancel);
}

TEST_F(DialogTest, HotKeysFocusTheirControls)
{
    app->deskTop->insert(dialog);
    app->pump();
    key(alt(kbG));  // radio item "Green"
    EXPECT_EQ(dialog->current, radio);
    EXPECT_EQ(radio->value, 1u);
    key(alt(kbN));  // the label focuses its input line
    EXPECT_EQ(dialog->current, name);
    // Typed into the line, a letter is text, not a hot key.
    key(kbW, 'w');
    EXPECT_STREQ(name->data, "w");
    EXPECT_EQ(checks->value, 0u);
    // From a cluster, a plain letter works as a hot key (post-process phase).
    key(kbTab);
    key(kbL, 'l');
    EXPECT_EQ(dialog->current, checks);
    EXPECT_EQ(checks->value, 1u);
}

TEST_F(DialogTest, ClusterKeysMoveAndPress)
{
    app->deskTop->insert(dialog);
    app->pump();
    key(kbTab);
    key(kbDown);
    EXPECT_EQ(radio->value, 1u);
    key(kbUp);
    key(kbUp);  // wraps to the last item
    EXPECT_EQ(radio->value, 2u);
    radio->setButtonState(1u << 0, false);
    key(kbDown);  // skips the disabled first item
    EXPECT_EQ(radio->value, 1u);
    key(kbTab);
    key(kbSpace, ' ');
    key(kbDown);
    key(kbSpace, ' ');
    EXPECT_EQ(checks->value, 3u);
    key(kbSpace, ' ');
    EXPECT_EQ(checks->value, 1u);
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscCancels)
{
    screen->pushText("abc");
    screen->pushKey(kbEnter);
    EXPECT_EQ(runModal(), cmOK);
    EXPECT_STREQ(name->data, "abc");
    EXPECT_TRUE(app->dryScreens.empty());

    screen->pushKey(kbEsc);
    EXPECT_EQ(runModal(), cmCancel);
    EXPECT_TRUE(app->dryScreens.empty());
}

TEST_F(DialogTest, AFocusedButtonTakesTheDefaultRoleForEnter)
{
    for (int i = 0; i < 6; ++i)
        screen->pushKey(kbTab);  // to Cancel
    screen->pushKey(kbEnter);
    EXPECT_EQ(runModal(), cmCancel);
    EXPECT_TRUE(app->dryScreens.empty());
    EXPECT_FALSE(ok->amDefault);
}

TEST_F(DialogTest, MouseClicksPressButtonsAndToggleCheckBoxes)
{
    app->deskTop->insert(dialog);
    app->pump();
    click(at(checks, 7, 1));  // "Wide": clusters act on the click that selects them
    EXPECT_EQ(dialog->current, checks);
    EXPECT_EQ(checks->value, 2u);
    click(at(radio, 3, 2));
    EXPECT_EQ(radio->value, 2u);
    app->deskTop->remove(dialog);

    screen->pushClick(at(cancel, 4, 0));
    EXPECT_EQ(runModal(), cmCancel);
    screen->pushClick(at(ok, 4, 0));
    EXPECT_EQ(runModal(), cmOK);
    EXPECT_TRUE(app->dryScreens.empty());
}

TEST_F(DialogTest, CloseOfAModalDialogCancelsIt)
{
    screen->pushClick(at(dialog, 3, 0));  // the close icon
    EXPECT_EQ(runModal(), cmCancel);
    EXPECT_TRUE(app->dryScreens.empty());
}

TEST_F(DialogTest, DrawsWithTheGrayPalette)
{
    app->deskTop->insert(dialog);
    app->pump();
    TPoint text = at(dialog, 2, 1);
    EXPECT_EQ(screen->rowText(text.y).substr(text.x, 16), "Fill in the form");
    EXPECT_EQ(screen->attrAt(text.x, text.y), 0x70);
    // The default button: green with white text; its hot key yellow; shadow on the right.
    TPoint button = at(ok, 0, 0);
    EXPECT_EQ(screen->rowText(button.y).substr(button.x, 10), "    OK   \xDC");
    EXPECT_EQ(screen->attrAt(button.x + 1, button.y), 0x2B);
    EXPECT_EQ(screen->attrAt(button.x + 5, button.y), 0x2E);
    TPoint radioRow = at(radio, 0, 0);
    EXPECT_EQ(screen->rowText(radioRow.y).substr(radioRow.x, 8), " (\x07) Red");
    TPoint label = at(dialog, 2, 3);
    // The focused input line lights its label.
    EXPECT_EQ(screen->attrAt(label.x + 1, label.y), 0x7E);
}

} // namespace
} // namespace tvtest
