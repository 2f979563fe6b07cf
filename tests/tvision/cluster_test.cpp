// Clusters in several columns: layout, arrow keys across columns, and enable masks.
#include "test_app.h"
#include "tvision/check_boxes.h"
#include "tvision/dialog.h"
#include "tvision/radio_buttons.h"

namespace tvtest {
namespace {

class ClusterTest : public AppTest {
protected:
    // Five radio buttons in two rows: columns of items 0-1, 2-3 and 4.
    void SetUp() override
    {
        AppTest::SetUp();
        dialog = new TDialog(TRect(5, 2, 60, 10), "Cluster");
        radio = new TRadioButtons(TRect(2, 2, 50, 4),
                                  newSItem("~O~ne", newSItem("~T~wo", newSItem("Three", newSItem("Four", newSItem("Five", nullptr))))));
        dialog->insert(radio);
        dialog->selectNext(false);
        app->deskTop->insert(dialog);
        app->pump();
    }
    std::string shown(int y)
    {
        TPoint p = radio->makeGlobal({0, y});
        return row(p.y).substr(p.x, 36);
    }

    TDialog *dialog = nullptr;
    TRadioButtons *radio = nullptr;
};

TEST_F(ClusterTest, ItemsFillColumnsAsWideAsTheirLongestText)
{
    EXPECT_EQ(shown(0), " (\x07) One  ( ) Three  ( ) Five       ");
    EXPECT_EQ(shown(1), " ( ) Two  ( ) Four                  ");
    TPoint p = radio->makeGlobal({0, 0});
    EXPECT_EQ(screen->cursorPos(), TPoint({p.x + 2, p.y}));
}

TEST_F(ClusterTest, ArrowKeysWalkRowsAndColumns)
{
    struct Step {
        ushort key;
        uint32_t value;
    };
    const Step steps[] = {
        {kbRight, 2}, {kbRight, 4}, {kbRight, 1},  // past the last column: next row, first column
        {kbRight, 3}, {kbLeft, 1},  {kbLeft, 4},   // from the first column: back to the end
        {kbDown, 0},  {kbUp, 4},    {ctrl(kbE), 3},
    };
    for (const Step &s : steps) {
        key(s.key);
        EXPECT_EQ(radio->value, s.value) << s.key;
    }
}

TEST_F(ClusterTest, DisabledItemsAreSkippedAndAllDisabledMakesItUnselectable)
{
    radio->setButtonState((1u << 1) | (1u << 2), false);
    key(kbDown);
    EXPECT_EQ(radio->value, 3u);
    key(alt(kbT));  // the hot key of a disabled item does nothing
    EXPECT_EQ(radio->value, 3u);
    click(radio->makeGlobal({13, 0}));  // "Three"
    EXPECT_EQ(radio->value, 3u);
    radio->setButtonState(0x1F, false);
    EXPECT_FALSE(radio->options & ofSelectable);
    radio->setButtonState(1u << 4, true);
    EXPECT_TRUE(radio->options & ofSelectable);
}

TEST_F(ClusterTest, CheckBoxesMoveTwoBytesAndWideOnesFour)
{
    TCheckBoxes narrow(TRect(0, 0, 10, 1), newSItem("a", nullptr));
    TCheckBoxes32 wide(TRect(0, 0, 10, 1), newSItem("a", nullptr));
    EXPECT_EQ(narrow.dataSize(), 2);
    EXPECT_EQ(wide.dataSize(), 4);
    uint32_t in = 0xABCD0001u;
    narrow.setData(&in);
    EXPECT_EQ(narrow.value, 0x0001u);
    wide.setData(&in);
    wide.press(0);
    uint32_t out = 0;
    wide.getData(&out);
    EXPECT_EQ(out, 0xABCD0000u);
}

} // namespace
} // namespace tvtest
