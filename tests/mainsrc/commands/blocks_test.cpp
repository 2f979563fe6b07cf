/*
 * Tests the block, bookmark, rectangle and block-file commands of TCEditor, mostly by running them
 * through handleCommand on editors built by makeEditor. Each test then checks the text, through
 * plain or the raw buffer, and the block offsets. Block offsets count raw bytes, and each LF given
 * to makeEditor becomes CR LF, so every line end counts two bytes. The BlockFiles fixture swaps
 * the global editorDialog hook for BlockFileUser::answer in SetUp and restores it in TearDown, so
 * each file question gets a scripted name and overwrite answer.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>

#include "mainsrc/view/editor_commands.h"
#include "tests/harness/fifo.h"
#include "tests/harness/fixtures.h"
#include "tests/harness/full_disk.h"
#include "tests/mainsrc/support/edit_test_support.h"

using namespace edit_test;

namespace {

void run(TCEditor &editor, ushort command) { editor.handleCommand(command); }

// Lays the rectangle copy out as rows, each ended by '|'. The copy starts with four int32 values:
// the width is header[2] - header[0], the rows run from 0 to header[3] - header[1], and the row
// bytes start at byte 24. For columns 1 to 10 over three lines this gives three rows of nine
// bytes.
std::string rectRows(const TCEditor &editor)
{
    int32_t header[4];
    std::memcpy(header, editor.rectCopy, sizeof header);
    const int width = header[2] - header[0];
    std::string rows;
    for (int r = 0; r <= header[3] - header[1]; ++r)
        rows += std::string(editor.rectCopy + 24 + r * width, size_t(width)) + "|";
    return rows;
}

TEST(Blocks, MoveBlockMovesTheTextAndDoesNothingFromInside)
{
    struct Case {
        uint32_t start, end;
        int cursor;
        const char *expected;
    };
    // In the first case 'abc' leaves, so the cursor at 8 falls to 5 and the block lands there:
    // 'defgh' + 'abc' + 'ij'. In the second case 'fgh' goes in at 1. In the third the cursor at 4
    // is inside the block 2 to 6, so the text stays.
    for (const Case &c : {Case{0, 3, 8, "defghabcij"}, Case{5, 8, 1, "afghbcdeij"}, Case{2, 6, 4, "abcdefghij"}}) {
        EditorPtr editor = makeEditor("abcdefghij");
        editor->PersistentBlocks = true;
        editor->blockStart = c.start;
        editor->blockEnd = c.end;
        editor->gotoPosition(c.cursor, 0, false);
        run(*editor, cmcMoveBlock);
        EXPECT_EQ(plain(*editor), c.expected) << c.start;
        // The moved block is selected where it now stands: the bytes from the new blockStart are
        // the ones that moved.
        EXPECT_EQ(plain(*editor).substr(editor->blockStart, c.end - c.start),
                  std::string("abcdefghij").substr(c.start, c.end - c.start));
        expectConsistent(*editor);
    }
}

// Taking the block out purges the blanks it leaves at a line end: the moved block is
// selected where it went, and the next block command takes it from there.
TEST(Blocks, MoveBlockSelectsTheBlockWhereItWentAfterBlanksArePurged)
{
    struct Case {
        const char *text;
        int cursorLine;
        const char *moved, *copiedAtStart;
    };
    for (const Case &c : {Case{"    abc\r\n\r\nz", 1, "\nabc\nz", "abc\nabc\nz"},
                          Case{"\r\n    abc", 0, "abc\n", "abcabc\n"}}) {
        const std::string original = c.text;
        EditorPtr editor = makeEditor(original);
        editor->PersistentBlocks = true;
        editor->blockStart = uint32_t(original.find('a'));
        editor->blockEnd = editor->blockStart + 3;
        editor->gotoPosition(0, c.cursorLine, false);
        run(*editor, cmcMoveBlock);
        EXPECT_EQ(plain(*editor), c.moved);
        // The raw text is read here because block offsets count the CR of each line end.
        EXPECT_EQ(editor_test::text(*editor).substr(editor->blockStart, editor->blockEnd - editor->blockStart), "abc");
        expectConsistent(*editor);
        editor->gotoPosition(0, 0, false);
        run(*editor, cmcCopyBlock);
        EXPECT_EQ(plain(*editor), c.copiedAtStart);
        expectConsistent(*editor);
    }
}

TEST(Blocks, AMoveThatWouldJoinTwoLongLinesLeavesTheTextAsItWas)
{
    // Taking "X\nY" out joins two lines of 40000 bytes; with the cursor before the
    // block and after it.
    const std::string pair = std::string(40000, 'a') + "X\r\nY" + std::string(40000, 'b');
    for (bool cursorBefore : {true, false}) {
        const std::string original = cursorBefore ? "z\r\n" + pair : pair + "\r\nz";
        EditorPtr editor = makeEditor(original);
        editor_test::Recorder recorder;
        editor->PersistentBlocks = true;
        editor->blockStart = uint32_t(original.find('X'));
        editor->blockEnd = editor->blockStart + 4;
        editor->gotoPosition(0, cursorBefore ? 0 : 2, false);
        run(*editor, cmcMoveBlock);
        // The whole text is compared, so the refused move neither takes the block out nor inserts
        // it anywhere.
        EXPECT_TRUE(editor_test::text(*editor) == original) << "cursor before " << cursorBefore;
        // edLineTooLong is the only question asked.
        EXPECT_EQ(recorder.questionNumbers(), std::vector<int>{edLineTooLong});
        expectConsistent(*editor);
    }
}

TEST(Blocks, CopyBlockInsertsASelectedCopyWithTheCursorBeforeIt)
{
    EditorPtr editor = makeEditor("one\ntwo");
    editor->PersistentBlocks = true;
    editor->blockStart = 0;
    editor->blockEnd = 3;
    editor->gotoPosition(3, 1, false);
    run(*editor, cmcCopyBlock);
    EXPECT_EQ(plain(*editor), "one\ntwoone");
    EXPECT_EQ(editor->blockStart, 8u);
    EXPECT_EQ(editor->blockEnd, 11u);
    EXPECT_EQ(editor->cursorX, 3);
    // The copy is a single undo step.
    run(*editor, cmcUndo);
    EXPECT_EQ(plain(*editor), "one\ntwo");
}

TEST(Blocks, BookmarksStoreAndReturn)
{
    EditorPtr editor = makeEditor("abc\ndef\nghi");
    editor->gotoPosition(2, 1, false);
    run(*editor, cmcPutMark4);
    editor->gotoPosition(0, 0, false);
    run(*editor, cmcGotoMark4);
    EXPECT_EQ((TPoint{editor->cursorX, editor->cursorY}), (TPoint{2, 1}));
    run(*editor, cmcGotoMark3); // never set: the start of the text
    EXPECT_EQ((TPoint{editor->cursorX, editor->cursorY}), (TPoint{0, 0}));
}

TEST(Blocks, MarkLineSelectsTheLineWithItsEnd)
{
    EditorPtr editor = makeEditor("abc\ndef\nghi");
    editor->gotoPosition(2, 1, false);
    run(*editor, cmcMarkLine);
    EXPECT_EQ(editor->blockStart, 5u);
    EXPECT_EQ(editor->blockEnd, 10u);
    EXPECT_EQ(editor->cursorX, 0);
}

TEST(Rectangles, CopyExpandsTabsAndFillsShortLines)
{
    EditorPtr editor = makeEditor("ab\tcd\nx\nabcdefghijk");
    editor->rectX1 = 1;
    editor->rectX2 = 10;
    editor->rectY1 = 0;
    editor->rectY2 = 7; // cut to the last line
    editor->rectHidden = false;
    editor->copyRectangle(false);
    ASSERT_NE(editor->rectCopy, nullptr);
    // The rectangle covers columns 1 to 9 of each line. The tab spans columns 2 to 7 and comes out
    // as six blanks before 'cd'. The short line 'x' comes out all blanks, and the long line is cut
    // after 'j'.
    EXPECT_EQ(rectRows(*editor), "b      cd|         |bcdefghij|");

    // rectCopy is freed and cleared first, so the check below sees only what the second copy
    // makes.
    delete[] editor->rectCopy;
    editor->rectCopy = nullptr;
    editor->rectX2 = 1; // no columns: nothing to copy
    editor->copyRectangle(false);
    EXPECT_EQ(editor->rectCopy, nullptr);
}

TEST(Rectangles, DeleteAndPasteRoundTripAndUndo)
{
    EditorPtr editor = makeEditor("0123456789\nab\tcdefgh\nxy\n");
    editor->rectX1 = 1;
    editor->rectY1 = 0;
    editor->rectX2 = 4;
    editor->rectY2 = 2;
    editor->rectHidden = false;
    run(*editor, cmcSelRectCut);
    // Columns 1 to 3 of rows 0 to 2 are cut; rectX2 is the first column kept. The cut takes '123'
    // from the first line and 'b' from the second. It also takes the first two columns of the tab,
    // which leaves four blanks up to column 8. From the third line it takes 'y'.
    EXPECT_EQ(plain(*editor), "0456789\na    cdefgh\nx\n");
    EXPECT_TRUE(editor->rectHidden);
    editor->gotoPosition(1, 0, false);
    run(*editor, cmcSelRectPaste);
    // Pasting at 1, 0 puts 'b' and two blanks before the four blanks left earlier, so the tab
    // becomes six blanks. Only the two undos below, one for the paste and one for the cut, bring
    // the tab back.
    EXPECT_EQ(plain(*editor), "0123456789\nab      cdefgh\nxy\n");
    expectConsistent(*editor);
    run(*editor, cmcUndo);
    run(*editor, cmcUndo);
    EXPECT_EQ(plain(*editor), "0123456789\nab\tcdefgh\nxy\n");
}

TEST(Rectangles, PasteBelowTheLastLineAsksAndDoesNothing)
{
    editor_test::Recorder recorder;
    EditorPtr editor = makeEditor("ab\ncd\nef");
    editor->rectX1 = 0;
    editor->rectY1 = 0;
    editor->rectX2 = 1;
    editor->rectY2 = 1;
    editor->rectHidden = false;
    editor->copyRectangle(false);
    editor->gotoPosition(0, 2, false);
    run(*editor, cmcSelRectPaste);
    // The copy has two rows, and the cursor is on the last line. The only question asked is 27,
    // and the text stays as it was.
    EXPECT_EQ(recorder.questionNumbers(), std::vector<int>{27});
    EXPECT_EQ(plain(*editor), "ab\ncd\nef");
}

// Names the file asked for by the block read and write questions.
struct BlockFileUser {
    static inline std::string name;
    static inline std::vector<int> asked;
    static inline bool overwrite = false;
    // Records each question. For 20 and 21 it writes name into the char buffer passed as the first
    // variadic argument, at most 512 bytes with the NUL. For 23 and 24 it returns 12 when
    // overwrite is set and 13 otherwise. Any other question gets 10.
    static unsigned answer(int question, ...)
    {
        asked.push_back(question);
        va_list args;
        va_start(args, question);
        if (question == 20 || question == 21)
            std::snprintf(va_arg(args, char *), 512, "%s", name.c_str());
        va_end(args);
        if (question == 23 || question == 24)
            return overwrite ? 12 : 13;
        return 10;
    }
};

// The block-file tests answer the editor's questions with BlockFileUser.
class BlockFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old hook is saved before it is replaced, so TearDown can put it back for the tests
        // that follow.
        saved = editorDialog;
        editorDialog = BlockFileUser::answer;
        // asked and overwrite are static, so each test starts them afresh here.
        BlockFileUser::asked.clear();
        BlockFileUser::overwrite = false;
    }
    void TearDown() override { editorDialog = saved; }

    static EditorPtr editorWithTheMiddleLineSelected()
    {
        EditorPtr editor = makeEditor("keep\nthis part\nend");
        editor->blockStart = at(*editor, 1, 0);
        editor->blockEnd = at(*editor, 2, 0);
        return editor;
    }

    pelix::test::TempDir dir;
    TEditorDialog saved = nullptr;
};

TEST_F(BlockFiles, WriteAndReadBlockFiles)
{
    BlockFileUser::name = dir.path() + "/block.txt";
    EditorPtr editor = editorWithTheMiddleLineSelected();
    EXPECT_TRUE(editor->writeBlock());
    editor->gotoPosition(0, 0, false);
    // Reading the file back at 0, 0 inserts the block before 'keep' and leaves the cursor at
    // column 0.
    run(*editor, cmcReadBlock);
    EXPECT_EQ(plain(*editor), "this part\nkeep\nthis part\nend");
    EXPECT_EQ(editor->cursorX, 0);
    // An existing file is overwritten only when the user agrees.
    EXPECT_FALSE(editor->writeBlock());
    // With overwrite false, question 24 is answered 13 and writeBlock returns false.
    EXPECT_EQ(BlockFileUser::asked.back(), 24);
}

// Even when the user agrees to overwrite it, a FIFO is no file to write a block to.
TEST_F(BlockFiles, WritingABlockToAFifoIsRefused)
{
    pelix::test::Fifo fifo(dir.path() + "/pipe");
    BlockFileUser::name = fifo.path();
    BlockFileUser::overwrite = true;
    EditorPtr editor = editorWithTheMiddleLineSelected();
    bool written = true;
    EXPECT_TRUE(fifo.returnsPromptly([&] { written = editor->writeBlock(); }));
    EXPECT_FALSE(written);
    // The questions are exactly 20, 23 and 2, in that order.
    EXPECT_EQ(BlockFileUser::asked, (std::vector<int>{20, 23, 2}));
}

// A block that cannot be written whole over an agreed file (here: over the file size
// limit) is reported and leaves the old file as it was.
TEST_F(BlockFiles, AFailedBlockWriteKeepsTheOldFile)
{
    BlockFileUser::name = dir.write("block.txt", "old text\n");
    BlockFileUser::overwrite = true;
    EditorPtr editor = editorWithTheMiddleLineSelected();
    bool written = true;
    {
        // The limit object lives only in this inner block, so the cat below runs without it.
        pelix::test::FileSizeLimit limit(4);
        written = editor->writeBlock();
    }
    EXPECT_FALSE(written);
    // The last question asked is 2, after the overwrite answer.
    EXPECT_EQ(BlockFileUser::asked.back(), 2);
    EXPECT_EQ(pelix::test::runCommand("cat " + BlockFileUser::name), "old text\n");
}

// The clipboard file is found like the other data files; a FIFO of that name in the
// working directory neither takes the copy nor gives a paste.
TEST_F(BlockFiles, AFifoNamedLikeTheClipboardFileIsNoClipboard)
{
    pelix::test::Fifo fifo(dir.path() + "/clipboard");
    const std::filesystem::path before = std::filesystem::current_path();
    // The FIFO lies in the temp dir, so the test moves the working directory there and sets it
    // back at the end.
    std::filesystem::current_path(dir.path());
    EditorPtr editor = editorWithTheMiddleLineSelected();
    bool copied = true;
    EXPECT_TRUE(fifo.returnsPromptly([&] { copied = editor->copyClipFile(); }));
    EXPECT_FALSE(copied);
    // The copy asks question 3 and nothing else.
    EXPECT_EQ(BlockFileUser::asked, std::vector<int>{3});
    editor->gotoPosition(0, 0, false);
    EXPECT_TRUE(fifo.returnsPromptly([&] { editor->pasteClipFile(); }));
    EXPECT_EQ(plain(*editor), "keep\nthis part\nend");
    std::filesystem::current_path(before);
}

} // namespace

namespace {

TEST(Blocks, MotionWhileSelectingStretchesFromTheAnchorAndStaysInsideTheText)
{
    EditorPtr editor = makeEditor("one\ntwo\nthree");
    editor->gotoPosition(1, 1, false);
    run(*editor, cmcSelectOn);
    run(*editor, cmcLineUp);
    EXPECT_EQ(editor->blockStart, 1u);
    EXPECT_EQ(editor->blockEnd, 6u);

    // An anchor left past the text's end by an outside change is cut to it.
    editor->selAnchor = editor->bufLen + 40;
    // LineDown brings the cursor back to offset 6. The anchor is cut to bufLen, so the block runs
    // from 6 to the end of the text.
    run(*editor, cmcLineDown);
    EXPECT_EQ(editor->blockStart, 6u);
    EXPECT_EQ(editor->blockEnd, editor->bufLen);
    expectConsistent(*editor);
}

} // namespace
