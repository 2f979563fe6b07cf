// The editor's notices on the screen, installed as the real program installs them.
#include <gtest/gtest.h>

#include <string>

#include "debugger/editor_services.h"
#include "mainsrc/text/editor_dialog.h"
#include "mainsrc/text/editor_notices.h"
#include "mainsrc/view/editor_view.h"
#include "tests/harness/fixtures.h"
#include "tests/tvision/test_app.h"
#include "tvision/driver_state.h"

namespace {

class EditorNoticesOnScreen : public tvtest::AppTest {
protected:
    // Saves whichever notices and dialog hook were installed, so TearDown can put them back, then
    // installs the program's own through InstallEditorServices.
    void SetUp() override
    {
        AppTest::SetUp();
        previous = setEditorNotices(nullptr);
        previousDialog = editorDialog;
        InstallEditorServices();
    }
    // Restores the saved notices and dialog before the base TearDown, so later tests get back what
    // they had before this one.
    void TearDown() override
    {
        setEditorNotices(previous);
        editorDialog = previousDialog;
        AppTest::TearDown();
    }
    // Searches every recorded dry screen rather than the current one, so a box that has already
    // closed still counts.
    bool anyDryScreenShows(const std::string &text) const
    {
        for (const std::string &shown : app->dryScreens)
            if (shown.find(text) != std::string::npos)
                return true;
        return false;
    }
    EditorNotices *previous = nullptr;
    TEditorDialog previousDialog = nullptr;
    pelix::test::TempDir dir;
};

TEST_F(EditorNoticesOnScreen, AFileWithNulBytesShowsAWarningBox)
{
    // The explicit length of 17 keeps the embedded NUL byte; built from the literal alone, the
    // string would end at the \0.
    const std::string path = dir.write("nul.c", std::string("int a;\nch\0ar b;\n", 17));
    // The warning box appears while the editor is being constructed on the file, before any pump.
    TCEditor *editor = new TCEditor(TRect(0, 0, 40, 10), nullptr, nullptr, nullptr, path.c_str(), true);
    EXPECT_TRUE(anyDryScreenShows("ASCII 0 values"));
    TObject::destroy(editor);
}

TEST_F(EditorNoticesOnScreen, ErrorBoxProgressWindowBellAndBusyIndicator)
{
    editorNotices().messageBox(EditorNotices::error, "Unhandled undo");
    EXPECT_TRUE(anyDryScreenShows("Unhandled undo"));
    EXPECT_TRUE(anyDryScreenShows("Error"));

    // The total of 3 << 32 is beyond 32 bits; the update passes 3 << 31, half of it.
    editorNotices().openProgress("Parsing file", 3ull << 32);
    editorNotices().updateProgress(3ull << 31);
    EXPECT_NE(screen->screenText().find("Parsing file"), std::string::npos);
    editorNotices().closeProgress();
    // The pump lets the closed progress window's removal reach the screen before its text is
    // checked.
    app->pump();
    EXPECT_EQ(screen->screenText().find("Parsing file"), std::string::npos);

    const int bells = screen->bellCount();
    editorNotices().beep();
    EXPECT_EQ(screen->bellCount(), bells + 1);

    // Each call returns the busy state it replaces: false on turning busy on, true on turning it
    // back off.
    EXPECT_FALSE(editorNotices().setBusy(true));
    EXPECT_TRUE(TDriverState::isBusy());
    EXPECT_TRUE(editorNotices().setBusy(false));
}

} // namespace
