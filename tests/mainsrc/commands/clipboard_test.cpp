/*
 * Tests copying, cutting and pasting through TCEditor::clipboardEditor, a static pointer to
 * another editor that holds the clipboard text. It also tests a clipboard file in the working
 * directory. The Clipboard fixture clears that pointer after each test, because the editor it
 * points to dies with the test. The file tests move into a temp dir and back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "mainsrc/view/editor_commands.h"
#include "tests/harness/fixtures.h"
#include "tests/mainsrc/support/edit_test_support.h"

using namespace edit_test;

namespace {

void run(TCEditor &editor, ushort command) { editor.handleCommand(command); }

class Clipboard : public ::testing::Test {
protected:
    void TearDown() override { TCEditor::clipboardEditor = nullptr; }
};

TEST_F(Clipboard, CopyWithoutAClipboardEditorChangesNothing)
{
    editor_test::Recorder recorder;
    EditorPtr editor = makeEditor("abc");
    editor->blockStart = 0;
    editor->blockEnd = 2;
    run(*editor, cmcCopy);
    run(*editor, cmcCut);
    EXPECT_EQ(plain(*editor), "abc");
    // With no clipboard editor, copy and cut change nothing and show no message box.
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(Clipboard, CutAndPasteThroughTheClipboardEditor)
{
    EditorPtr clip = makeEditor("");
    TCEditor::clipboardEditor = clip.get();
    EditorPtr editor = makeEditor("hello world");
    editor->PersistentBlocks = true;
    editor->blockStart = 5;
    editor->blockEnd = 11;
    run(*editor, cmcCut);
    EXPECT_EQ(plain(*editor), "hello");
    EXPECT_EQ(plain(*clip), " world");
    // The clipboard holds text from a cut, not from typing, so it stays unmodified.
    EXPECT_FALSE(clip->modified);
    char first[4];
    // A 4-byte buffer takes 3 bytes of the selection and a NUL.
    EXPECT_EQ(clip->selectionText(first, sizeof first), 3u);
    EXPECT_STREQ(first, " wo");

    editor->gotoPosition(0, 0, false);
    run(*editor, cmcPaste);
    EXPECT_EQ(plain(*editor), " worldhello");
    EXPECT_EQ(editor->cursorX, 0); // the cursor stays before the pasted text
    EXPECT_EQ(editor->blockStart, 0u);
    // The pasted ' world' is selected, from 0 to 6.
    EXPECT_EQ(editor->blockEnd, 6u);

    run(*clip, cmcPaste); // the clipboard does not paste into itself
    EXPECT_EQ(plain(*clip), " world");
}

// Input lines paste the first line of the clipboard's selection, however long it is.
TEST_F(Clipboard, TheClipboardSelectionLineIsTheWholeFirstLine)
{
    EXPECT_EQ(TCEditor::clipboardSelectionLine(), "");
    const std::string longLine(5000, 'w');
    EditorPtr clip = makeEditor("x" + longLine + "\nsecond");
    TCEditor::clipboardEditor = clip.get();
    // A clipboard with no selection also gives an empty line.
    EXPECT_EQ(TCEditor::clipboardSelectionLine(), "");
    clip->blockStart = 1;
    // The block reaches from after 'x' past the line end into 'second'. Only the 5000 bytes before
    // the line end come back.
    clip->blockEnd = uint32_t(longLine.size()) + 5;
    EXPECT_EQ(TCEditor::clipboardSelectionLine(), longLine);
}

TEST_F(Clipboard, PasteWithoutPersistentBlocksReplacesTheSelection)
{
    EditorPtr clip = makeEditor("");
    TCEditor::clipboardEditor = clip.get();
    EditorPtr editor = makeEditor("one two.");
    editor->blockStart = 0;
    editor->blockEnd = 3;
    run(*editor, cmcCopy);
    editor->blockStart = 4;
    editor->blockEnd = 7;
    editor->gotoPosition(4, 0, false);
    // PersistentBlocks is off, so the pasted 'one' takes the place of the selected 'two'.
    run(*editor, cmcPaste);
    EXPECT_EQ(plain(*editor), "one one.");
    EXPECT_EQ(plain(*clip), "onetwo"); // the replaced text went in behind the clipboard's cursor
}

TEST_F(Clipboard, ClipboardFileRoundTrip)
{
    pelix::test::TempDir dir;
    char previous[4096];
    // The clipboard file is written to the working directory, so the test runs in a temp dir and
    // returns at the end.
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    EditorPtr editor = makeEditor("first\nsecond");
    editor->PersistentBlocks = true;
    editor->blockStart = 0;
    editor->blockEnd = 7;
    run(*editor, cmcCopyClipFile);
    editor->gotoPosition(6, 1, false);
    // Raw, 'first' with CR LF is 7 bytes, and the end of 'second' is offset 13. So the pasted copy
    // is selected from 13 to 20.
    run(*editor, cmcPasteClipFile);
    EXPECT_EQ(plain(*editor), "first\nsecondfirst\n");
    EXPECT_EQ(editor->blockStart, 13u);
    EXPECT_EQ(editor->blockEnd, 20u);
    editor->gotoPosition(29999, 0, false);
    run(*editor, cmcPasteClipFile);
    EXPECT_EQ(plain(*editor), "first\nsecondfirst\n");
    ASSERT_EQ(::chdir(previous), 0);
}

// A clipboard file written by another tool comes in as a read block does: its line
// ends made CR LF, a NUL in it warned about.
TEST_F(Clipboard, AClipboardFileComesInWithTheTextsLineEnds)
{
    struct Case {
        std::string file, expected;
        bool warned;
    };
    const Case cases[] = {
        {"one\ntwo\n", "xone\r\ntwo\r\ny", false},
        {"lone\rcr", "xlone\r\ncry", false},
        {std::string("a\0b\n", 4), std::string("xa\0b\r\ny", 7), true},
        {"crlf\r\n", "xcrlf\r\ny", false},
    };
    pelix::test::TempDir dir;
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    for (const Case &c : cases) {
        dir.write("clipboard", c.file);
        editor_test::Recorder recorder;
        EditorPtr editor = makeEditor("xy");
        // Each file's text goes in at column 1, between 'x' and 'y'.
        editor->gotoPosition(1, 0, false);
        run(*editor, cmcPasteClipFile);
        EXPECT_EQ(editor_test::text(*editor), c.expected);
        // Only the file holding a NUL brings a message box.
        EXPECT_EQ(recorder.boxes.size(), c.warned ? 1u : 0u) << c.expected;
        expectConsistent(*editor);
    }
    ASSERT_EQ(::chdir(previous), 0);
}

TEST_F(Clipboard, NoOperatingSystemClipboardIsSaid)
{
    editor_test::Recorder recorder;
    EditorPtr editor = makeEditor("abc");
    editor->blockStart = 0;
    editor->blockEnd = 2;
    run(*editor, cmcCutOSClip);
    run(*editor, cmcPasteOSClip);
    EXPECT_EQ(plain(*editor), "abc");
    EXPECT_EQ(recorder.boxes, (std::vector<std::string>(2, "Sorry but no OS specific clipboard is available")));
}

} // namespace
