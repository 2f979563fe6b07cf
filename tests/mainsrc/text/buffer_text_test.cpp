/*
 * Exercises how TextModel turns raw text into its buffer and line table. setText normalises every
 * line end to CR LF, warns on NUL bytes, refuses lines over 65535 bytes and shows progress for
 * large texts, and the tests check buffer, lineTable, lastLine and limit together. Other tests
 * call the buffer sizing, LineTable growth and editing, offset-to-line lookups and the EditorText
 * fill helpers directly. A Recorder in scope collects questions, message boxes and progress calls,
 * so a test can check what the user would have seen.
 */
#include <gtest/gtest.h>

#include "tests/mainsrc/support/editor_test_support.h"

using namespace editor_test;
using Lines = std::vector<std::string>;

namespace {

// One table row: the raw text given to setText and the lines expected afterwards, each with its CR
// LF; name labels the row in test output.
struct NormaliseCase {
    const char *name;
    std::string raw;
    Lines expected;
};

// Lets gtest print a failing row by its name instead of dumping the strings.
void PrintTo(const NormaliseCase &c, std::ostream *os) { *os << c.name; }

class LineEndNormalisation : public ::testing::TestWithParam<NormaliseCase> {};

// Beyond the lines, each row checks that the buffer stays NUL-terminated at bufLen, that lastLine
// is the last line's index and limit.y the line count, and that no question was asked. For
// blank_lines, "\n\n\r\r\n" holds four line ends (LF, LF, CR, CR LF) and gives exactly four lines,
// with no empty fifth line after the final end.
TEST_P(LineEndNormalisation, MakesEveryLineEndCrLfWithoutPhantomLines)
{
    Recorder recorder;
    TextModel editor;
    setText(editor, GetParam().raw);
    EXPECT_EQ(lines(editor), GetParam().expected);
    EXPECT_TRUE(editor.isValid);
    EXPECT_EQ(editor.buffer[editor.bufLen], '\0');
    EXPECT_EQ(editor.lastLine, GetParam().expected.size() - 1);
    EXPECT_EQ(editor.limit.y, int(GetParam().expected.size()));
    EXPECT_TRUE(recorder.questions.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LineEndNormalisation,
    ::testing::Values(
        NormaliseCase{"crlf", "a\r\nb\r\n", {"a\r\n", "b\r\n"}},
        NormaliseCase{"lf", "a\nb\n", {"a\r\n", "b\r\n"}},
        NormaliseCase{"cr_only", "a\rb\r", {"a\r\n", "b\r\n"}},
        NormaliseCase{"mixed_cr_lf_crlf", std::string("a\rb\nc\r\n"), {"a\r\n", "b\r\n", "c\r\n"}},
        NormaliseCase{"lf_then_crlf", "a\nb\r\n", {"a\r\n", "b\r\n"}},
        NormaliseCase{"crlf_then_lf", "a\r\nb\nc", {"a\r\n", "b\r\n", "c"}},
        NormaliseCase{"lone_cr_at_end", "x\r", {"x\r\n"}},
        NormaliseCase{"lone_lf_at_end", "x\n", {"x\r\n"}},
        NormaliseCase{"lf_first_byte", "\nx", {"\r\n", "x"}},
        NormaliseCase{"blank_lines", "\n\n\r\r\n", {"\r\n", "\r\n", "\r\n", "\r\n"}},
        NormaliseCase{"no_final_line_end", "last", {"last"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextBuffer, EmptyTextHasOneEmptyLine)
{
    TextModel editor;
    setText(editor, "");
    EXPECT_EQ(editor.lineTable.count, 1u);
    EXPECT_EQ(editor.lineTable.lengths[0], 0);
    EXPECT_EQ(editor.lastLine, 0u);
    // Unlike a one-line text, where limit.y is 1, the empty text keeps one zero-length table entry
    // yet reports limit.y 0; its width limit.x is 80.
    EXPECT_EQ(editor.limit.y, 0);
    EXPECT_EQ(editor.limit.x, 80);
}

TEST(TextBuffer, NulByteWarnsOnceAndKeepsTheText)
{
    Recorder recorder;
    TextModel editor;
    // Two NULs still give only one warning box; the NULs stay in place while the LFs become CR LF,
    // so 7 bytes grow to 9.
    setText(editor, std::string("a\0b\nc\0\n", 7));
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0], "This file contains ASCII 0 values, all the characters in this line after it "
                                 "become invisible. Be careful.");
    EXPECT_EQ(text(editor), std::string("a\0b\r\nc\0\r\n", 9));
}

TEST(TextBuffer, LineOf65535BytesIsAcceptedAndOneMoreIsRefused)
{
    Recorder recorder;
    TextModel editor;
    // 65533 bytes plus CR LF make a first line of 65535, the largest accepted, and limit.x follows
    // that length.
    setText(editor, std::string(65533, 'x') + "\r\nend");
    EXPECT_TRUE(editor.isValid);
    EXPECT_EQ(editor.lineTable.lengths[0], 65535);
    EXPECT_EQ(editor.limit.x, 65535);

    // Here the second line is 65534 bytes plus CR LF, 65536 in all, so the whole text is refused
    // with edLineTooLong even though the first line is short.
    setText(editor, "short\n" + std::string(65534, 'x') + "\r\nend\n");
    EXPECT_EQ(recorder.questionNumbers(), std::vector<int>{edLineTooLong});
    // The refused text leaves a consistent, empty and invalid editor.
    EXPECT_FALSE(editor.isValid);
    EXPECT_EQ(editor.bufLen, 0u);
    EXPECT_EQ(editor.lineTable.count, 1u);
    EXPECT_EQ(editor.lineTable.lengths[0], 0);
    EXPECT_EQ(editor.limit.y, 0);
    EXPECT_EQ(editor.buffer[0], '\0');
}

TEST(TextBuffer, ProgressIsShownOnlyAboveOneMebibyte)
{
    // The two sizes sit on either side of one mebibyte; which of them should show progress is
    // derived from EditorText::progressThreshold rather than written in.
    for (uint32_t size : {1048576u, 1048577u}) {
        Recorder recorder;
        TextModel editor;
        std::string text;
        // Fill with 64-byte lines (62 'y' plus CR LF) while another fits, then pad with 'z':
        // 1048576 is exactly 16384 lines, and 1048577 adds one 'z' as an unterminated last line.
        while (text.size() + 64 <= size)
            text += std::string(62, 'y') + "\r\n";
        text.append(size - text.size(), 'z');
        setText(editor, text);
        bool shown = size > EditorText::progressThreshold;
        EXPECT_EQ(recorder.progressTitles, shown ? std::vector<std::string>{"Parsing file"}
                                                 : std::vector<std::string>{});
        // progressOpen must be back at 0, so any progress window is closed again after parsing.
        EXPECT_EQ(recorder.progressOpen, 0);
        if (shown) {
            EXPECT_GE(recorder.progressUpdates.size(), 100u);
            EXPECT_LE(recorder.progressUpdates.size(), 110u);
        }
    }
}

TEST(TextBuffer, LongLineClosesTheProgressWindow)
{
    Recorder recorder;
    TextModel editor;
    // A single line of 1048000 bytes is refused with edLineTooLong; progressOpen at 0 shows that
    // the refusal leaves no progress window open.
    setText(editor, std::string(1048000, 'a') + "\n");
    EXPECT_EQ(recorder.progressOpen, 0);
    EXPECT_EQ(recorder.questionNumbers(), std::vector<int>{edLineTooLong});
}

TEST(TextBuffer, BufferSizeIsRoundedStrictlyAboveTheNeed)
{
    TextModel editor;
    // bufSize is the smallest multiple of 4064 strictly above need: 0 and 4063 give 4064, 4064
    // gives 8128, asking for 4064 again keeps 8128, and a later need of 100 goes back down to
    // 4064.
    struct { uint32_t need, size; } steps[] = {{0, 4064}, {4063, 4064}, {4064, 8128}, {4064, 8128}, {100, 4064}};
    for (auto step : steps) {
        EXPECT_TRUE(editor.setBufSize(step.need));
        EXPECT_EQ(editor.bufSize, step.size) << step.need;
    }
}

TEST(TextBuffer, BufferThatCannotGrowAsksQuestionZero)
{
    Recorder recorder;
    TextModel editor;
    uint32_t before = editor.bufSize;
    // No multiple of 4064 above UINT32_MAX - 10 fits in 32 bits, so setBufSize returns false,
    // keeps the old bufSize and asks edOutOfMemory.
    EXPECT_FALSE(editor.setBufSize(UINT32_MAX - 10));
    EXPECT_EQ(editor.bufSize, before);
    EXPECT_EQ(recorder.questionNumbers(), std::vector<int>{edOutOfMemory});
}

TEST(LineTable, GrowsByDoublingFromWholeSteps)
{
    // A fresh table holds 1020 entries; index 1019 still fits, index 1020 doubles capacity to 2040
    // and index 2040 to 4080. setLineState far beyond the end, at 9000, grows the table and makes
    // count 9001.
    LineTable table;
    EXPECT_EQ(table.capacity, 1020u);
    table.setLine(1019, 1, 0);
    EXPECT_EQ(table.capacity, 1020u);
    table.setLine(1020, 1, 0);
    EXPECT_EQ(table.capacity, 2040u);
    table.setLine(2040, 1, 0);
    EXPECT_EQ(table.capacity, 4080u);
    table.setLineState(9000, 7);
    EXPECT_EQ(table.count, 9001u);
    EXPECT_EQ(table.states[9000], 7u);
}

TEST(LineTable, InsertAndRemoveKeepNeighbours)
{
    LineTable table;
    // Entries get lengths 10-13 and states 100-103, so after each step the origin of every entry
    // can be read off its numbers.
    for (uint32_t i = 0; i < 4; ++i)
        table.setLine(i, uint16_t(10 + i), 100 + i);
    table.insertLine(1, 99);
    EXPECT_EQ(table.count, 5u);
    EXPECT_EQ(table.lengths[1], 99);
    EXPECT_EQ(table.lengths[2], 11);
    EXPECT_EQ(table.states[1], 101u); // keeps the state of the entry that moved up
    // Removes two entries from index 1, the inserted 99 and the old length 11, leaving lengths 10,
    // 12, 13; index 2 now holds the old last entry, state 103.
    table.removeLines(1, 2);
    EXPECT_EQ(table.count, 3u);
    EXPECT_EQ(table.lengths[1], 12);
    EXPECT_EQ(table.states[2], 103u);
}

TEST(TextBuffer, LineOfOffsetFromEveryStartingPoint)
{
    TextModel editor;
    setText(editor, "ab\ncde\n\nf\n");
    // Offsets: "ab\r\n" 0-3, "cde\r\n" 4-8, "\r\n" 9-10, "f\r\n" 11-13.
    struct { int cursorLine; uint32_t offset, line, column; } cases[] = {
        {0, 0, 0, 0}, {0, 5, 1, 1},  {0, 13, 3, 2}, {3, 11, 3, 0},
        {3, 2, 0, 2}, {3, 9, 2, 0},  {2, 8, 1, 4},  {2, 10, 2, 1},
    };
    const uint32_t lineStarts[] = {0, 4, 9, 11};
    for (auto c : cases) {
        editor.cursorY = c.cursorLine;
        // curLineStart is kept at the start of the cursor line so that it agrees with cursorY.
        editor.curLineStart = editor.buffer + lineStarts[c.cursorLine];
        // 99 is no valid column here, so a lookup that left column unset would fail the check.
        uint32_t column = 99;
        EXPECT_EQ(editor.lineOfOffset(c.offset, &column), c.line) << c.offset << " from " << c.cursorLine;
        EXPECT_EQ(column, c.column) << c.offset << " from " << c.cursorLine;
    }
    for (uint32_t line = 0; line < 4; ++line)
        EXPECT_EQ(editor.lineStartOffset(line), lineStarts[line]) << line;
    editor.cursorY = 0;
    editor.curLineStart = editor.buffer;
    EXPECT_EQ(editor.lineStartOffset(3), 11u);
    EXPECT_EQ(editor.lineLength(1, editor.buffer + 4), 3u);
    EXPECT_EQ(editor.lineLength(9, editor.buffer), 0u);
}

TEST(TextBuffer, FillWithAndWithoutTabs)
{
    struct { uint32_t from, to; bool tabs; std::string fill; } cases[] = {
        {0, 0, true, ""},      {3, 5, false, "  "},   {0, 8, true, "\t"},  {7, 9, true, "  "},
        {6, 17, true, "\t\t "}, {8, 9, true, " "},    {0, 10, false, std::string(10, ' ')},
    };
    // With tab width 8, 0-8 is one tab and 6-17 is tab, tab, space, yet 7-9, where a tab would
    // reach only column 8, is two spaces. Without tabs the fill is all spaces, and fillCount must
    // match the length writeFill writes.
    for (auto c : cases) {
        char out[32];
        char *end = EditorText::writeFill(out, c.from, c.to, 8, c.tabs);
        EXPECT_EQ(std::string(out, end), c.fill) << c.from << "-" << c.to;
        EXPECT_EQ(EditorText::fillCount(c.from, c.to, 8, c.tabs), c.fill.size()) << c.from << "-" << c.to;
    }
}

} // namespace
