// The progress window and its bar on the in-memory screen, driven without the event loop.
#include "dialogs/progress_bar.h"
#include "dialogs/progress_window.h"

#include <cstring>
#include <sstream>

#include "tests/tvision/test_app.h"
#include "tvision/pstream.h"

namespace {

using tvtest::AppTest;

// Fixture for the progress window and bar tests; the window is opened and closed through the free
// functions under test, so each test must close what it opens.
class ProgressTest : public AppTest {
protected:
    // The progress window is the desktop's current view while it is open.
    TView *progressWindow() const { return app->deskTop->current; }

    // Walks every subview of the open progress window and keeps the last one that is a
    // TProgressBar; it returns null when there is none, which callers check with ASSERT_NE before
    // using it.
    TProgressBar *bar() const
    {
        auto *window = static_cast<TGroup *>(progressWindow());
        TProgressBar *found = nullptr;
        window->forEach([&](TView *v) {
            if (auto *b = dynamic_cast<TProgressBar *>(v))
                found = b;
        });
        return found;
    }
};

// The window is always 64 columns wide and is centred with integer division: with an 80-column
// desktop it starts at (80 - 64) / 2 = 8. Its height is 5 with no text line, 7 with one and 8 with
// both, and it has no close box.
TEST_F(ProgressTest, TheWindowGrowsWithItsTextLines)
{
    struct Case {
        const char *text1;
        const char *text2;
        int height;
    };
    const Case cases[] = {{nullptr, nullptr, 5}, {"one", nullptr, 7}, {nullptr, "two", 7}, {"one", "two", 8}};
    for (const Case &c : cases) {
        OpenProgressDialog("Parsing file", 100, c.text1, c.text2);
        TView *window = progressWindow();
        EXPECT_EQ(window->size, (TPoint{64, c.height}));
        TRect desk = app->deskTop->getExtent();
        EXPECT_EQ(window->origin, (TPoint{(desk.b.x - 64) / 2, (desk.b.y - c.height) / 2}));
        EXPECT_FALSE(static_cast<TWindow *>(window)->flags & wfClose);
        CloseProgressDialog();
    }
}

TEST_F(ProgressTest, TheBarShowsThePercentageAndTheDoneCellsAtOnce)
{
    OpenProgressDialog("Parsing file", 100, nullptr, nullptr);
    TProgressBar *b = bar();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->size.x, 60);
    TPoint left = b->makeGlobal({0, 0});
    uchar barAttr = screen->attrAt(left.x, left.y);
    // The done cells use the bar attribute with its foreground and background nibbles swapped; the
    // ASSERT_NE below makes sure the swap really differs, or done and undone cells could not be
    // told apart.
    uchar doneAttr = uchar((barAttr << 4) | (barAttr >> 4));
    ASSERT_NE(barAttr, doneAttr);

    struct Case {
        uint32_t value;
        const char *text;  // columns 27 to 31
        int doneCells;
    };
    // Done cells are the percentage of 60 cells, truncated: 29 % gives 17.4, so 17. A value of 250
    // over a total of 100 is held at 100 % and all 60 cells.
    const Case cases[] = {{0, "  0 %", 0}, {29, " 29 %", 17}, {50, " 50 %", 30}, {100, "100 %", 60}, {250, "100 %", 60}};
    for (const Case &c : cases) {
        UpdateProgressDialog(c.value);  // no pump: the screen shows it already
        std::string row = screen->rowText(left.y).substr(left.x, 60);
        EXPECT_EQ(row.substr(27, 5), c.text) << c.value;
        // Outside the five text columns both sides keep the same fill byte; only the attribute
        // marks progress.
        EXPECT_EQ(row.substr(0, 27), std::string(27, '\xB2'));
        EXPECT_EQ(row.substr(32), std::string(28, '\xB2'));
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(screen->attrAt(left.x + x, left.y), x < c.doneCells ? doneAttr : barAttr)
                << c.value << " % at cell " << x;
    }
    CloseProgressDialog();
}

// A redraw happens only when the whole percentage changes: 5 of 1000 is 0.5 %, still 0, so nothing
// is written; 10 gives 1 %; 19 gives 1.9 %, still 1, so `current` changes but no cell is written.
TEST_F(ProgressTest, AnUnchangedPercentageDoesNotRedraw)
{
    TProgressBar bar(TRect(0, 0, 60, 1), 1000, '#');
    app->deskTop->insert(&bar);
    screen->resetCounts();
    bar.update(5);  // 0.5 % is still 0 %
    EXPECT_EQ(screen->cellsWritten(), 0);
    bar.update(10);
    EXPECT_EQ(bar.percentage, 1u);
    EXPECT_GT(screen->cellsWritten(), 0);
    screen->resetCounts();
    bar.update(19);
    EXPECT_EQ(screen->cellsWritten(), 0);
    EXPECT_EQ(bar.current, 19u);
    app->deskTop->remove(&bar);
}

// With a total of zero the bar must still keep its percentage within 100 and its filled cells
// within its 60 columns.
TEST_F(ProgressTest, AZeroTotalDoesNotFail)
{
    TProgressBar bar(TRect(0, 0, 60, 1), 0, '#');
    bar.update(7);
    EXPECT_LE(bar.percentage, 100u);
    EXPECT_LE(bar.filledCells, 60u);
}

// Opening the progress window takes the active state from the fixture's window `two`; closing it
// must give that state back and make `two` current again.
TEST_F(ProgressTest, ClosingGivesTheActiveStateBack)
{
    TView *before = app->deskTop->current;
    ASSERT_EQ(before, two);
    OpenProgressDialog("Parsing file", 10, nullptr, nullptr);
    EXPECT_FALSE(two->getState(sfActive));
    CloseProgressDialog();
    EXPECT_TRUE(two->getState(sfActive));
    EXPECT_EQ(app->deskTop->current, two);
}

// The first text line holds the 10 characters of "first line" and the second the 5 of "other".
// Longer texts are cut to fit and shorter ones are padded with blanks. The second line's two
// three-byte characters need 6 bytes, so it is cut after the first one, not inside the second.
TEST_F(ProgressTest, TextLinesAreReplacedInPlaceWithinTheirCapacity)
{
    OpenProgressDialog("Saving", 10, "first line", "other");
    auto *window = static_cast<TGroup *>(progressWindow());
    TPoint line1 = window->makeGlobal({2, 4});
    TPoint line2 = window->makeGlobal({2, 5});
    SetProgressDialogTexts("a much longer text", nullptr);
    EXPECT_EQ(screen->rowText(line1.y).substr(line1.x, 12), "a much lon  ");
    EXPECT_EQ(screen->rowText(line2.y).substr(line2.x, 6), "other ");
    SetProgressDialogTexts("ab", "xyz");
    EXPECT_EQ(screen->rowText(line1.y).substr(line1.x, 12), "ab          ");
    EXPECT_EQ(screen->rowText(line2.y).substr(line2.x, 6), "xyz   ");
    // A name is cut between its characters, and shows them in a UTF-8 locale.
    screen->setUtf8Text(true);
    SetProgressDialogTexts("a/\xC3\xA7" "af\xC3\xA9.c", "\xE6\xBC\xA2\xE5\xAD\x97");
    EXPECT_EQ(screen->rowText(line1.y).substr(line1.x, 12), "a/\xC3\xA7" "af\xC3\xA9.c  ");
    EXPECT_EQ(screen->rowText(line2.y).substr(line2.x, 6), "\xE6\xBC\xA2   ");
    EXPECT_NE(screen->shownRow(line2.y).find("漢    "), std::string::npos) << screen->shownRow(line2.y);
    EXPECT_NE(screen->shownRow(line1.y).find("a/ç afé .c  "), std::string::npos) << screen->shownRow(line1.y);
    CloseProgressDialog();
}

// Writes the bar through an opstream into a string, giving the exact stream image that is
// inspected and cut below.
std::string barImage(TProgressBar &bar)
{
    std::stringbuf buffer;
    opstream os(&buffer);
    os << &bar;
    return buffer.str();
}

// Reads one object back. If the stream failed after an object was already built, that object is
// destroyed, so a truncated image always yields null.
TProgressBar *barFromImage(const std::string &image)
{
    std::stringbuf buffer(image);
    ipstream is(&buffer);
    TProgressBar *bar = nullptr;
    is >> bar;
    if (is.fail() && bar) {
        TObject::destroy(bar);
        bar = nullptr;
    }
    return bar;
}

// The tail is 1 + 6 * 4 + 8 = 33 bytes and is taken one byte before the end of the image. Here 437
// of 1000 gives 43 % (43.7 truncated), and word 5 is the text column, 27. Word 4 is not checked
// here.
TEST_F(ProgressTest, TheBarGoesThroughAStreamWithAllItsFields)
{
    TProgressBar bar(TRect(3, 2, 63, 3), 1000, '#');
    bar.update(437);
    bar.reserved = 7;  // written as 0
    const std::string image = barImage(bar);
    // The fields after the bar text: fill character, six 32-bit words, a double.
    const size_t tail = 1 + 6 * 4 + 8;
    ASSERT_GT(image.size(), tail);
    const std::string fields = image.substr(image.size() - tail - 1, tail);  // before the object's end mark
    uint32_t words[6];
    std::memcpy(words, fields.data() + 1, sizeof words);
    EXPECT_EQ(fields[0], '#');
    EXPECT_EQ(words[0], 1000u);
    EXPECT_EQ(words[1], 437u);
    EXPECT_EQ(words[2], 0u);
    EXPECT_EQ(words[3], 43u);
    EXPECT_EQ(words[5], 27u);
    EXPECT_NE(image.find(std::string(60, '#')), std::string::npos) << "the bar text";

    TProgressBar *copy = barFromImage(image);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getBounds(), bar.getBounds());
    EXPECT_STREQ(copy->barText, bar.barText);
    EXPECT_EQ(copy->fillChar, '#');
    EXPECT_EQ(copy->total, 1000u);
    EXPECT_EQ(copy->current, 437u);
    EXPECT_EQ(copy->reserved, 0);
    EXPECT_EQ(copy->percentage, 43u);
    EXPECT_EQ(copy->filledCells, bar.filledCells);
    EXPECT_EQ(copy->textColumn, 27);
    EXPECT_DOUBLE_EQ(copy->percentPerCell, 100.0 / 60);
    TObject::destroy(copy);

    // Every prefix shorter than the whole image must fail to load and leave nothing allocated.
    for (size_t cut = 0; cut < image.size(); ++cut)
        EXPECT_EQ(barFromImage(image.substr(0, cut)), nullptr) << "cut at " << cut;
}

} // namespace
