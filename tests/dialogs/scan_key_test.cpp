// The scan-key view on the in-memory screen.
#include "dialogs/scan_key.h"

#include <cstring>
#include <sstream>

#include "tests/tvision/test_app.h"
#include "tvision/keys.h"
#include "tvision/pstream.h"

namespace {

using tvtest::AppTest;

// Puts the scan-key view at (2, 2) in window `two`, focuses it and pumps once, so the screen
// already shows its first state.
class ScanKeyTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        view = new TInputScanKey({2, 2});
        two->insert(view);
        view->select();
        app->pump();
    }
    // The view draws 20 columns starting at its global origin.
    std::string shown() const
    {
        TPoint at = view->makeGlobal({0, 0});
        return row(at.y).substr(size_t(at.x), 20);
    }

    TInputScanKey *view = nullptr;
};

// Tab and Esc would normally move the focus or end something. Here the view keeps them and shows
// both codes in hexadecimal.
TEST_F(ScanKeyTest, CapturesEveryKeyWhileFocusedAndShowsItsCodes)
{
    EXPECT_EQ(shown(), " Scan: 00 ASCII: 00 ");
    struct Case {
        ushort key;
        uchar ch;
        const char *text;
    } const cases[] = {
        {kbEnter, '\r', " Scan: 1C ASCII: 0D "},
        {kbTab, '\t', " Scan: 0F ASCII: 09 "},
        {kbEsc, 0x1B, " Scan: 01 ASCII: 1B "},
    };
    for (const Case &c : cases) {
        key(c.key, c.ch);
        EXPECT_EQ(shown(), c.text);
        EXPECT_EQ(two->current, view);  // Tab and Esc stayed in the view
    }
}

// Focused, the view draws with palette entry 2; once sfFocused is cleared and the screen pumped,
// it uses entry 1.
TEST_F(ScanKeyTest, TheFocusedViewUsesTheSecondColour)
{
    TPoint at = view->makeGlobal({0, 0});
    uchar focusedAttr = screen->attrAt(at.x, at.y);
    EXPECT_EQ(focusedAttr, uchar(view->getColor(2)));
    view->setState(sfFocused, false);
    app->pump();
    EXPECT_EQ(screen->attrAt(at.x, at.y), uchar(view->getColor(1)));
}

// The scan code is the high byte and the character code the low byte: kbA has scan 0x1E and 'a' is
// 0x61, giving 0x1E61.
TEST_F(ScanKeyTest, DataIsTheScanCodeOverTheCharacterCode)
{
    key(kbA, 'a');
    ushort data = 0;
    ASSERT_EQ(view->dataSize(), sizeof data);
    view->getData(&data);
    EXPECT_EQ(data, 0x1E61);
    data = 0x3B00;
    view->setData(&data);
    EXPECT_EQ(shown(), " Scan: 3B ASCII: 00 ");
}

// The data address is odd here, so the view must copy the bytes without relying on alignment; the
// test itself reads and writes them with memcpy.
TEST_F(ScanKeyTest, DataMaySitUnalignedInAPackedRecord)
{
    key(kbA, 'a');
    alignas(2) uchar packed[3] = {};
    view->getData(packed + 1);
    ushort data;
    std::memcpy(&data, packed + 1, sizeof data);
    EXPECT_EQ(data, 0x1E61);
    data = 0x3B00;
    std::memcpy(packed + 1, &data, sizeof data);
    view->setData(packed + 1);
    EXPECT_EQ(shown(), " Scan: 3B ASCII: 00 ");
}

// A round trip through the stream must keep both codes of the last key.
TEST_F(ScanKeyTest, TheStreamCarriesBothCodes)
{
    key(kbA, 'a');
    std::stringbuf buffer;
    opstream out(&buffer);
    out << static_cast<TStreamable *>(view);
    ipstream in(&buffer);
    TInputScanKey *copy = nullptr;
    in >> copy;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->scanCode, 0x1E);
    EXPECT_EQ(copy->charCode, 'a');
    TObject::destroy(copy);
}

} // namespace
