// Input line editing on the memory screen: typing, cursor keys, selection,
// scrolling, overwrite, and the range and filter validators.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "test_app.h"
#include "tvision/button.h"
#include "tvision/dialog.h"
#include "tvision/input_line.h"
#include "tvision/utf8_text.h"
#include "tvision/validator.h"

namespace tvtest {
namespace {

class InputLineTest : public AppTest {
protected:
    // A dialog with a 12-cell line of the given length (NUL included) and an OK button.
    void make(int length, TValidator *validator = nullptr)
    {
        dialog = new TDialog(TRect(5, 2, 45, 10), "Line");
        line = new TInputLine(TRect(2, 2, 14, 3), length, validator);
        dialog->insert(line);
        dialog->insert(new TButton(TRect(2, 4, 12, 6), "O~K~", cmOK, bfDefault));
        dialog->selectNext(false);
    }
    void show()
    {
        app->deskTop->insert(dialog);
        app->pump();
    }
    void TearDown() override
    {
        if (dialog && dialog->owner == nullptr)
            TObject::destroy(dialog);
        AppTest::TearDown();
    }
    void type(const std::string &text)
    {
        screen->pushText(text);
        app->pump();
    }
    // The 12 cells of the line as shown.
    std::string shown()
    {
        TPoint p = line->makeGlobal({0, 0});
        return screen->rowText(p.y).substr(p.x, 12);
    }

    TDialog *dialog = nullptr;
    TInputLine *line = nullptr;
};

TEST_F(InputLineTest, LengthIncludesTheNul)
{
    make(11);
    EXPECT_EQ(line->maxLen, 10);
    EXPECT_EQ(line->dataSize(), 11);
    show();
    type("abcdefghijkl");
    EXPECT_STREQ(line->data, "abcdefghij");
}

TEST_F(InputLineTest, TypingMovingAndDeleting)
{
    make(40);
    show();
    type("hello");
    EXPECT_EQ(line->curPos, 5);
    key(kbHome);
    type("X");
    EXPECT_STREQ(line->data, "Xhello");
    key(kbEnd);
    key(kbBackSpace);
    EXPECT_STREQ(line->data, "Xhell");
    key(kbHome);
    key(kbDelete);
    EXPECT_STREQ(line->data, "hell");
    key(ctrl(kbD));  // Ctrl+D is Right
    EXPECT_EQ(line->curPos, 1);
    key(kbInsert);  // overwrite
    type("E");
    EXPECT_STREQ(line->data, "hEll");
    key(kbInsert);
    key(ctrl(kbY));  // clears the line
    EXPECT_STREQ(line->data, "");
    EXPECT_EQ(line->curPos, 0);
}

TEST_F(InputLineTest, ShiftArrowsSelectAndTypingReplacesTheSelection)
{
    make(40);
    show();
    type("one two");
    key(shift(kbLeft));
    key(shift(kbLeft));
    key(shift(kbLeft));
    EXPECT_EQ(line->selStart, 4);
    EXPECT_EQ(line->selEnd, 7);
    EXPECT_EQ(line->curPos, 4);
    type("3");
    EXPECT_STREQ(line->data, "one 3");
    key(shift(kbHome));
    EXPECT_EQ(line->selStart, 0);
    EXPECT_EQ(line->selEnd, 5);
    key(kbDelete);
    EXPECT_STREQ(line->data, "");
}

TEST_F(InputLineTest, SelectAllLeavesTheCursorAtTheEnd)
{
    make(40);
    show();
    std::strcpy(line->data, "a longer text than the line shows");
    line->selectAll(true);
    int length = int(std::strlen(line->data));
    EXPECT_EQ(line->curPos, length);
    EXPECT_EQ(line->selStart, 0);
    EXPECT_EQ(line->selEnd, length);
    EXPECT_EQ(line->firstPos, length - 10);
    // Focus selects everything too.
    char record[40] = "abc";
    line->setData(record);
    EXPECT_EQ(line->curPos, 3);
    EXPECT_EQ(line->selEnd, 3);
}

TEST_F(InputLineTest, ScrollsPastItsWidthAndShowsArrows)
{
    make(40);
    show();
    type("abcdefghijklmnop");  // 16 characters in 10 visible cells
    EXPECT_EQ(line->firstPos, 6);
    EXPECT_EQ(shown(), "\x11ghijklmnop ");
    key(kbHome);
    EXPECT_EQ(line->firstPos, 0);
    EXPECT_EQ(shown(), " abcdefghij\x10");
    TPoint p = line->makeGlobal({0, 0});
    EXPECT_EQ(screen->cursorPos(), TPoint({p.x + 1, p.y}));
    // A click on the right arrow scrolls one column.
    click(line->makeGlobal({11, 0}));
    EXPECT_EQ(line->firstPos, 1);
}

// Its text comes from outside (typed, or arguments and expressions): in a UTF-8 locale
// its characters show, also when scrolled into the middle of one, next to the arrows.
TEST_F(InputLineTest, Utf8TextShowsItsCharacters)
{
    screen->setUtf8Text(true);
    make(40);
    show();
    std::strcpy(line->data, "gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC" "1234");
    line->drawView();
    app->pump();
    TPoint p = line->makeGlobal({0, 0});
    const std::string row = screen->shownRow(p.y);
    EXPECT_NE(row.find(" gr\u00F6 \u00DF e \u20AC \u25BA"), std::string::npos) << row;
    line->firstPos = 3;   // in the tail of "ö"
    line->drawView();
    app->pump();
    const std::string scrolled = screen->shownRow(p.y);
    EXPECT_NE(scrolled.find("\u25C4 \u00DF e \u20AC  12\u25BA"), std::string::npos) << scrolled;
}

// A line that keeps its length refuses what does not fit, and says so with the bell:
// once for a run of refused keys (the rest of a paste), again after a key it took.
TEST_F(InputLineTest, WhatDoesNotFitIsRefusedWithTheBell)
{
    make(6);
    show();
    type("abcdefghij");
    EXPECT_STREQ(line->data, "abcde");
    EXPECT_EQ(screen->bellCount(), 1);
    key(kbBackSpace);
    type("xyz");
    EXPECT_STREQ(line->data, "abcdx");
    EXPECT_EQ(screen->bellCount(), 2);
    // Replacing the selection needs no more room.
    key(shift(kbLeft));
    type("q");
    EXPECT_STREQ(line->data, "abcdq");
    EXPECT_EQ(screen->bellCount(), 2);
}

// Outside a UTF-8 locale every byte is a character of its own (code page 437).
TEST_F(InputLineTest, OutsideAUtf8LocaleEveryByteIsACharacter)
{
    make(4);
    show();
    type("ab\xC3\xA9");
    EXPECT_STREQ(line->data, "ab\xC3");
    key(kbLeft);
    EXPECT_EQ(line->curPos, 2);
}

// In a UTF-8 locale a character typed as several bytes is taken whole or not at all,
// the cursor never stands inside one, and deleting takes it whole. A line that grows
// takes everything. Checked after every key of random edits that reach the limit.
TEST_F(InputLineTest, Utf8CharactersAreTakenWholeOrNotAtAll)
{
    screen->setUtf8Text(true);
    const std::vector<std::string> characters = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
    const std::vector<ushort> keys = {kbLeft, kbRight, kbHome, kbEnd, kbBackSpace, kbDelete, shift(kbLeft), kbInsert};
    for (bool grows : {false, true}) {
        SCOPED_TRACE(grows ? "growing" : "bounded");
        make(12);
        line->setRoomGrows(grows);
        show();
        std::srand(7);
        size_t typedBytes = 0;
        const int bellsBefore = screen->bellCount();
        for (int step = 0; step < 3000; ++step) {
            const std::string before = line->data;
            const bool typing = std::rand() % 3 != 0;
            const std::string character = characters[size_t(std::rand()) % characters.size()];
            const bool overwriting = (line->state & sfCursorIns) != 0 || line->selStart < line->selEnd;
            if (typing) {
                type(character);
                typedBytes += character.size();
            } else {
                key(keys[size_t(std::rand()) % keys.size()]);
            }
            const std::string text = line->data;
            ASSERT_LE(int(text.size()), line->maxLen);
            for (size_t at = 0; at < text.size();) {
                char32_t decoded;
                const int bytes = decodeUtf8(std::string_view(text).substr(at), decoded);
                ASSERT_GT(bytes, 0) << "a part of a character at " << at << " after step " << step;
                at += size_t(bytes);
            }
            ASSERT_EQ(utf8BoundaryBefore(text, size_t(line->curPos)), size_t(line->curPos)) << step;
            if (typing && !overwriting) {
                const bool taken = text.size() == before.size() + character.size();
                ASSERT_TRUE(taken || text == before) << step;
                if (grows)
                    ASSERT_TRUE(taken) << step;
                else if (!taken)
                    ASSERT_GT(int(before.size() + character.size()), line->maxLen) << step;
                if (!taken)
                    ASSERT_GT(screen->bellCount(), bellsBefore) << step;
            }
        }
        if (grows) {
            EXPECT_EQ(screen->bellCount(), bellsBefore);
            EXPECT_GT(typedBytes, 1000u);
        } else {
            EXPECT_GT(screen->bellCount(), bellsBefore);
            EXPECT_EQ(line->maxLen, 11);
        }
        TObject::destroy(dialog);
        dialog = nullptr;
    }
}

// A text longer than the line is cut between characters when it is set.
TEST_F(InputLineTest, ATextSetLongerThanTheLineIsCutBetweenCharacters)
{
    screen->setUtf8Text(true);
    make(5);
    char record[8] = "ab\xE2\x82\xAC";
    line->setData(record);
    EXPECT_STREQ(line->data, "ab");
}

// setText puts a text in whole: a line that grows takes any, one that keeps its length
// refuses what does not fit and keeps what it had; typing goes on after a grown text.
TEST_F(InputLineTest, SetTextPutsTheWholeTextOrNothing)
{
    struct Case {
        bool grows;
        std::string text;
        bool taken;
    };
    const std::string longText = std::string(254, 'x') + "\xC3\xA4" + std::string(300, 'y');
    const Case cases[] = {
        {false, "fits", true}, {false, std::string(9, 'z'), true}, {false, std::string(10, 'z'), false},
        {true, "fits", true},  {true, longText, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.size());
        make(10);
        line->setRoomGrows(c.grows);
        show();
        type("old");
        EXPECT_EQ(line->setText(c.text), c.taken);
        EXPECT_EQ(std::string(line->data), c.taken ? c.text : "old");
        if (c.taken) {
            key(kbEnd);
            type("!");
            EXPECT_EQ(std::string(line->data), c.text + (int(c.text.size()) < 9 || c.grows ? "!" : ""));
        }
        app->deskTop->remove(dialog);
        TObject::destroy(dialog);
        dialog = nullptr;
    }
}

TEST_F(InputLineTest, MouseDragSelectsAndDoubleClickSelectsAll)
{
    make(40);
    show();
    type("0123456789");
    key(kbHome);
    screen->pushMouse(evMouseDown, line->makeGlobal({3, 0}), mbLeftButton);
    screen->pushMouse(evMouseMove, line->makeGlobal({7, 0}), mbLeftButton);
    screen->pushMouse(evMouseUp, line->makeGlobal({7, 0}), 0);
    app->pump();
    EXPECT_EQ(line->selStart, 2);
    EXPECT_EQ(line->selEnd, 6);
    EXPECT_EQ(line->curPos, 6);
    type("x");
    EXPECT_STREQ(line->data, "01x6789");
    TPoint where = line->makeGlobal({2, 0});
    for (int i = 0; i < 2; ++i) {
        screen->pushMouse(evMouseDown, where, mbLeftButton);
        screen->pushMouse(evMouseUp, where, 0);
    }
    app->pump();
    EXPECT_EQ(line->selStart, 0);
    EXPECT_EQ(line->selEnd, 7);
    EXPECT_EQ(line->curPos, 7);
}

TEST_F(InputLineTest, RangeValidatorRefusesAValueOutOfRangeAndKeepsTheDialog)
{
    make(10, new TRangeValidator(1, 100));
    screen->pushText("101");
    screen->pushKey(kbEnter);
    // The error box shows, runs dry (Esc closes it); the dialog stays open and is
    // cancelled on the next dry run.
    EXPECT_EQ(app->deskTop->execView(dialog), cmCancel);
    ASSERT_GE(app->dryScreens.size(), 2u);
    EXPECT_NE(app->dryScreens[0].find("Value not in the range 1 to 100"), std::string::npos);
    EXPECT_NE(app->dryScreens[0].find(" Error "), std::string::npos);
    EXPECT_EQ(app->dryScreens[1].find("Value not in the range"), std::string::npos);
    EXPECT_STREQ(line->data, "101");

    app->dryScreens.clear();
    screen->pushText("100");  // replaces the selected text
    screen->pushKey(kbEnter);
    EXPECT_EQ(app->deskTop->execView(dialog), cmOK);
    EXPECT_TRUE(app->dryScreens.empty());
    EXPECT_STREQ(line->data, "100");
}

// Accepts any text and writes it back in capitals, as far as the line holds.
class UpperCaseValidator : public TValidator {
public:
    void reformat(char *s, int maxLen) override
    {
        for (int i = 0; i < maxLen && s[i]; ++i)
            s[i] = char(std::toupper(static_cast<unsigned char>(s[i])));
    }
};

TEST_F(InputLineTest, AnAcceptedTextIsReformattedByItsValidatorButACancelledOneIsNot)
{
    make(10, new UpperCaseValidator);
    screen->pushText("abc");
    screen->pushKey(kbEnter);
    EXPECT_EQ(app->deskTop->execView(dialog), cmOK);
    EXPECT_STREQ(line->data, "ABC");

    screen->pushText("xyz");
    screen->pushKey(kbEsc);
    EXPECT_EQ(app->deskTop->execView(dialog), cmCancel);
    EXPECT_STREQ(line->data, "xyz");
}

TEST_F(InputLineTest, RangeValidatorModes)
{
    struct Case {
        int64_t min, max;
        const char *text;
        bool valid;
    };
    const Case cases[] = {
        {1, 100, "100", true},
        {1, 100, "0", false},
        {1, 100, "", false},
        {INT32_MIN, INT32_MAX, "-2147483648", true},
        {INT32_MIN, INT32_MAX, "2147483648", false},
        {INT32_MIN, INT32_MAX, "+5", true},
        {INT32_MIN, INT32_MAX, "5-", false},
        {0, 4294967295LL, "4294967295", true},
        {0, 4294967295LL, "4294967296", false},
        {0, 4294967295LL, "-1", false},
        {0, 4294967295LL, "99999999999999999999", false},
    };
    for (const Case &c : cases) {
        TRangeValidator v(c.min, c.max);
        EXPECT_EQ(v.isValid(c.text), c.valid) << c.text;
    }
}

TEST_F(InputLineTest, UnsignedRangeRefusesATypedMinus)
{
    make(12, new TRangeValidator(0, 4294967295LL));
    show();
    type("-12-3");
    EXPECT_STREQ(line->data, "123");
}

TEST_F(InputLineTest, FilterValidatorRefusesCharactersOutsideItsSet)
{
    make(12, new TFilterValidator("abc"));
    show();
    type("abxcd");
    EXPECT_STREQ(line->data, "abc");
}

TEST_F(InputLineTest, RangeValidatorTransfersA32BitValue)
{
    auto *validator = new TRangeValidator(0, 4294967295LL);
    validator->options |= voTransfer;
    make(4, validator);  // the text is cut to the line's three characters
    EXPECT_EQ(line->dataSize(), 4);
    uint32_t value = 4000000000u;
    line->setData(&value);
    EXPECT_STREQ(line->data, "400");
    value = 0;
    line->getData(&value);
    EXPECT_EQ(value, 400u);
}

// A paste goes in as one line at the cursor, in place of the selection; line ends (CR,
// LF, CR LF as one) become the line's mapping, except at the end, tabs blanks, other
// control characters nothing. The dialog stays: a pasted line end is not Enter.
TEST_F(InputLineTest, APasteGoesInAsOneLine)
{
    struct Case {
        const char *pasted;
        char lineEnd;
        const char *result;
    };
    const Case cases[] = {
        {"first.txt\r\nsecond.txt\nthird.txt\r\n", ' ', "<first.txt second.txt third.txt>"},
        {"/src\n/lib\r/inc\n\n", ';', "</src;/lib;/inc>"},
        {"a\tb\x1b[A\x7f c", ' ', "<a b[A c>"},
        {"\r\n", ' ', "<>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pasted);
        make(80);
        line->setPastedLineEnd(c.lineEnd);
        show();
        type("<>");
        key(kbLeft);
        screen->pushEvent(pasteEvent(c.pasted));
        app->pump();
        EXPECT_STREQ(line->data, c.result);
        EXPECT_EQ(line->curPos, int(std::strlen(c.result)) - 1);
        EXPECT_NE(dialog->owner, nullptr);
        EXPECT_EQ(screen->bellCount(), 0);
        TObject::destroy(dialog);
        dialog = nullptr;
    }
}

// A line that keeps its length takes a paste whole or refuses it whole with one bell;
// a UTF-8 character is never cut at the bound.
TEST_F(InputLineTest, APasteThatDoesNotFitIsRefusedWhole)
{
    screen->setUtf8Text(true);
    make(11);
    show();
    type("abcdef");
    EXPECT_FALSE(line->insertText("ghi\xC3\xA9"));  // é would pass the bound
    EXPECT_STREQ(line->data, "abcdef");
    EXPECT_EQ(screen->bellCount(), 1);
    EXPECT_TRUE(line->insertText("gh\xC3\xA9"));
    EXPECT_STREQ(line->data, "abcdefgh\xC3\xA9");
    EXPECT_EQ(screen->bellCount(), 1);
    // In place of a selection only the difference needs room.
    line->selectAll(true);
    EXPECT_TRUE(line->insertText("0123456789"));
    EXPECT_STREQ(line->data, "0123456789");
}

// A validator judges the paste as a whole and a refusal leaves the line as it was.
TEST_F(InputLineTest, AValidatorRefusesAPasteWhole)
{
    make(12, new TFilterValidator("abc"));
    show();
    type("ab");
    EXPECT_FALSE(line->insertText("cax"));
    EXPECT_STREQ(line->data, "ab");
    EXPECT_TRUE(line->insertText("ca"));
    EXPECT_STREQ(line->data, "abca");
}

// Where no input line has the focus a paste does nothing: it is no key.
TEST_F(InputLineTest, APasteWithoutAFocusedLineDoesNothing)
{
    make(40);
    show();
    dialog->selectNext(false);  // the OK button
    ASSERT_FALSE(line->state & sfFocused);
    screen->pushEvent(pasteEvent(" \r\n"));
    app->pump();
    EXPECT_STREQ(line->data, "");
    EXPECT_NE(dialog->owner, nullptr);
}

} // namespace
} // namespace tvtest
