// The piped input line pulling characters of a stub source word on the in-memory screen.
#include "dialogs/piped_input_line.h"

#include <cstring>
#include <string>

#include "debugsupport/standard_boxes.h"
#include "tests/tvision/test_app.h"
#include "tvision/dialog.h"

namespace {

using tvtest::AppTest;

// The source text; the word taken starts at its beginning.
std::string sourceText;
int stubSource(uint32_t n) { return n < sourceText.size() ? uchar(sourceText[n]) : -1; }

class PipedInputTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        pipedWordChar = stubSource;
        dialog = new TDialog(TRect(5, 5, 45, 12), "Evaluate");
        line = new TInputLinePiped(TRect(2, 2, 38, 3), 11, 0);
        dialog->insert(line);
        other = new TInputLine(TRect(2, 4, 38, 5), 10);
        dialog->insert(other);
        app->deskTop->insert(dialog);
        line->select();
        app->pump();
    }
    void TearDown() override
    {
        int (*none)(uint32_t) = [](uint32_t) { return -1; };
        pipedWordChar = none;
        AppTest::TearDown();
    }
    void show(const char *word)
    {
        char text[16] = {};
        std::strncpy(text, word, sizeof text - 1);
        line->setData(text);
    }
    void right(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            key(kbRight);
    }

    TDialog *dialog = nullptr;
    TInputLinePiped *line = nullptr;
    TInputLine *other = nullptr;
};

TEST_F(PipedInputTest, RightAtTheEndPullsUpToTabLineEndOrTheEndOfTheText)
{
    struct Case {
        const char *source;
        const char *result;
    };
    const Case cases[] = {
        {"count_1\tx", "count_1"}, {"count_1\rx", "count_1"}, {"count_1\nx", "count_1"},
        {"count_1", "count_1"},    {"count_1 + 2;", "count_1 + "},  // the line holds 10 characters
    };
    for (const Case &c : cases) {
        sourceText = c.source;
        show("co");
        right(12);
        EXPECT_STREQ(line->data, c.result) << c.source;
        EXPECT_EQ(line->curPos, int(std::strlen(c.result))) << c.source;
    }
}

TEST_F(PipedInputTest, RightInsideTheTextOnlyMovesTheCursor)
{
    sourceText = "value";
    show("val");
    key(kbHome);
    right();
    EXPECT_STREQ(line->data, "val");
    EXPECT_EQ(line->curPos, 1);
    right(2);
    EXPECT_STREQ(line->data, "val");
    right();  // now at the end: pulls
    EXPECT_STREQ(line->data, "valu");
}

// In a UTF-8 locale each Right pulls one character with all its bytes; a character that
// does not fit the line is refused whole with the bell.
TEST_F(PipedInputTest, RightPullsWholeUtf8Characters)
{
    screen->setUtf8Text(true);
    struct Case {
        const char *source;
        const char *shown;
        int rights;
        const char *result;
        int bells;
    };
    const Case cases[] = {
        {"p->gr\xC3\xB6\xC3\x9F" "e", "p", 5, "p->gr\xC3\xB6", 0},
        {"p->gr\xC3\xB6\xC3\x9F" "e", "p", 7, "p->gr\xC3\xB6\xC3\x9F" "e", 0},
        {"x\xE2\x82\xAC\xF0\x9F\x98\x80", "x", 2, "x\xE2\x82\xAC\xF0\x9F\x98\x80", 0},
        // Nine bytes and a character of two: the line holds ten.
        {"abcdefghi\xC3\xA4", "abcdefghi", 1, "abcdefghi", 1},
        // A lone lead byte is a character of its own.
        {"ab\xC3" "c", "ab", 2, "ab\xC3" "c", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.result);
        sourceText = c.source;
        show(c.shown);
        key(kbEnd);
        const int bells = screen->bellCount();
        right(c.rights);
        EXPECT_STREQ(line->data, c.result);
        EXPECT_EQ(line->curPos, int(std::strlen(c.result)));
        EXPECT_EQ(screen->bellCount() - bells, c.bells);
    }
}

TEST_F(PipedInputTest, WithoutAWordOrWithPullingOffRightIsJustRight)
{
    pipedWordChar = [](uint32_t) { return -1; };
    show("abc");
    right();
    EXPECT_STREQ(line->data, "abc");

    sourceText = "abcdef";
    pipedWordChar = stubSource;
    line->pipeFlags |= pfNoPull;
    right();
    EXPECT_STREQ(line->data, "abc");
}

TEST_F(PipedInputTest, ClipboardKeysAreSwallowedAndItsCommandsStayDisabled)
{
    EXPECT_EQ(line->pipeFlags, pfNoCopy | pfNoPaste);
    for (ushort code : {ushort(kbInsert | kbShiftCode), ushort(kbInsert | kbCtrlCode)}) {
        TEvent event;
        event.what = evKeyDown;
        event.keyDown.keyCode = code;
        line->handleEvent(event);
        EXPECT_EQ(event.what, evNothing);
    }
    for (ushort command : {cmInputLineCopy, cmInputLinePaste, cmInputLineCopyOS, cmInputLinePasteOS})
        EXPECT_FALSE(TView::commandEnabled(command)) << command;
    other->select();
    line->select();
    for (ushort command : {cmInputLineCopy, cmInputLinePaste, cmInputLineCopyOS, cmInputLinePasteOS})
        EXPECT_FALSE(TView::commandEnabled(command)) << command;
}

TEST_F(PipedInputTest, TheFactoryGivesTheStandardBoxesAPipedLine)
{
    sourceText = "argc + 1";
    inputLineFactory = CreatePipedInputLine;
    char buffer[20] = "ar";
    screen->pushKey(kbEnd);
    screen->pushKey(kbRight);
    screen->pushKey(kbRight);
    screen->pushKey(kbEnter);
    EXPECT_EQ(CenteredHistoryInputBox("Watch", "~E~xpression", buffer, sizeof buffer, 30), cmOK);
    inputLineFactory = DefaultInputLineFactory;
    EXPECT_STREQ(buffer, "argc");
}

// Shift+Ins puts the clipboard line in whole, in one edit, or refuses it with the bell
// where the line has no room for all of it.
TEST_F(PipedInputTest, ShiftInsPastesTheWholeClipboardLineOrNothing)
{
    static std::string clipboardLine;
    const PipedClipboard saved = pipedClipboard;
    pipedClipboard = {[] { return true; }, [](const char *, uint32_t) {}, [] { return clipboardLine; }};
    line->pipeFlags = 0;
    show("ab");
    key(kbEnd);
    clipboardLine = "cdefghijk";  // one more than the room
    key(kbInsert | kbShiftCode);
    EXPECT_STREQ(line->data, "ab");
    EXPECT_EQ(screen->bellCount(), 1);
    clipboardLine = "cdefghij";
    key(kbInsert | kbShiftCode);
    EXPECT_STREQ(line->data, "abcdefghij");
    EXPECT_EQ(line->curPos, 10);
    EXPECT_EQ(screen->bellCount(), 1);
    pipedClipboard = saved;
}

} // namespace
