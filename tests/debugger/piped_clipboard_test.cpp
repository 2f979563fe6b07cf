// The input lines' copy and paste through the editor that serves as clipboard, with
// the hooks the program installs, on the in-memory screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "debugger/editor_services.h"
#include "dialogs/piped_input_line.h"
#include "mainsrc/view/editor_view.h"
#include "tests/tvision/test_app.h"
#include "tvision/dialog.h"

namespace {

using tvtest::ctrl;
using tvtest::shift;

const ushort clipboardCommands[] = {cmInputLineCopy, cmInputLinePaste, cmInputLineCopyOS, cmInputLinePasteOS};

class PipedClipboardTest : public tvtest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        InstallEditorServices();
    }
    void TearDown() override
    {
        if (dialog)
            TObject::destroy(dialog);
        TCEditor::clipboardEditor = nullptr;
        if (clipboard)
            TObject::destroy(clipboard);
        AppTest::TearDown();
    }
    void makeClipboard(const char *selected)
    {
        clipboard = new TCEditor(TRect(0, 0, 40, 10), nullptr, nullptr, nullptr, nullptr, false);
        clipboard->insertText(selected, 0, uint32_t(std::strlen(selected)), false, true, false);
        TCEditor::clipboardEditor = clipboard;
    }
    // A dialog with two piped lines of 12 characters, the first one focused.
    void makeDialog()
    {
        dialog = new TDialog(TRect(5, 3, 45, 10), "Watch");
        line = new TInputLinePiped(TRect(2, 2, 20, 3), 13, 0);
        dialog->insert(line);
        other = new TInputLinePiped(TRect(2, 4, 20, 5), 13, 0);
        dialog->insert(other);
        app->deskTop->insert(dialog);
        line->select();
        app->pump();
    }
    void command(ushort command)
    {
        TEvent event{};
        event.what = evCommand;
        event.message.command = command;
        app->putEvent(event);
        app->pump();
    }
    std::string clipboardSelection() const
    {
        return std::string(clipboard->buffer + clipboard->blockStart, clipboard->blockEnd - clipboard->blockStart);
    }

    TCEditor *clipboard = nullptr;
    TDialog *dialog = nullptr;
    TInputLinePiped *line = nullptr;
    TInputLinePiped *other = nullptr;
};

TEST_F(PipedClipboardTest, CopyAndPasteGoThroughTheClipboardEditor)
{
    makeClipboard("");
    makeDialog();
    EXPECT_EQ(line->pipeFlags, 0u);
    for (ushort c : clipboardCommands)
        EXPECT_TRUE(TView::commandEnabled(c)) << c;

    screen->pushText("count");
    screen->pushKey(ctrl(kbInsert));
    app->pump();
    EXPECT_EQ(clipboardSelection(), "count");
    EXPECT_STREQ(line->data, "count") << "the line keeps its text";

    other->select();
    screen->pushText("n=");
    screen->pushKey(shift(kbInsert));
    app->pump();
    EXPECT_STREQ(other->data, "n=count");
    EXPECT_EQ(other->curPos, 7);

    // The commands do the same as the keys; copying again adds to the clipboard.
    line->select();
    command(cmInputLineCopy);
    EXPECT_EQ(clipboardSelection(), "count");
    EXPECT_EQ(std::string(clipboard->buffer, clipboard->bufLen), "countcount");
    command(cmInputLinePaste);
    EXPECT_STREQ(line->data, "count") << "the pasted text replaced the selected text";
    screen->pushKey(kbEnd);
    app->pump();
    command(cmInputLinePaste);
    EXPECT_STREQ(line->data, "countcount");
}

// The first line of the selection goes in whole, or, longer than the line's room, not
// at all, with the bell.
TEST_F(PipedClipboardTest, PasteTakesTheWholeFirstLineOfTheSelectionOrNothing)
{
    makeClipboard("a_rather_long_name\r\nsecond line");
    makeDialog();
    screen->pushKey(shift(kbInsert));
    app->pump();
    EXPECT_STREQ(line->data, "");
    EXPECT_EQ(screen->bellCount(), 1);

    clipboard->blockStart = 9;  // "long_name\r\nsecond line"
    other->select();
    command(cmInputLinePaste);
    EXPECT_STREQ(other->data, "long_name");
    EXPECT_EQ(screen->bellCount(), 1);
}

TEST_F(PipedClipboardTest, WithoutAClipboardEditorCopyAndPasteAreOff)
{
    makeDialog();
    EXPECT_EQ(line->pipeFlags, pfNoCopy | pfNoPaste);
    for (ushort c : clipboardCommands)
        EXPECT_FALSE(TView::commandEnabled(c)) << c;
    screen->pushText("x");
    screen->pushKey(shift(kbInsert));
    screen->pushKey(ctrl(kbInsert));
    app->pump();
    EXPECT_STREQ(line->data, "x");

    // A clipboard editor made later does not switch on a line made before it.
    makeClipboard("pasted");
    command(cmInputLinePaste);
    EXPECT_STREQ(line->data, "x");
}

TEST_F(PipedClipboardTest, AClipboardEditorThatWentAwayIsNotUsed)
{
    makeClipboard("gone");
    makeDialog();
    TCEditor::clipboardEditor = nullptr;
    screen->pushText("y");
    screen->pushKey(ctrl(kbInsert));
    screen->pushKey(shift(kbInsert));
    app->pump();
    EXPECT_STREQ(line->data, "y");
    EXPECT_EQ(std::string(clipboard->buffer, clipboard->bufLen), "gone");
}

}  // namespace
