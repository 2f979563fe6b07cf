// The file viewer: loading, appending and scrolling lines, and saving them through
// its "Save to file" command.
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "tests/harness/fifo.h"
#include "tests/harness/fixtures.h"
#include "tests/harness/full_disk.h"
#include "test_app.h"
#include "tvision/file_viewer.h"
#include "tvision/scroll_bar.h"

namespace tvtest {
namespace {

std::string contents(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class FileViewerTest : public AppTest {
protected:
    // A 30 x 8 window whose viewer fills its interior (28 x 6).
    void make(const std::string &path)
    {
        window = new TWindow(TRect(0, 0, 30, 8), "Viewer", 3);
        TScrollBar *h = window->standardScrollBar(sbHorizontal | sbHandleKeyboard);
        TScrollBar *v = window->standardScrollBar(sbVertical | sbHandleKeyboard);
        TRect r = window->getExtent();
        r.grow(-1, -1);
        viewer = new TFileViewer(r, h, v, path.c_str());
        window->insert(viewer);
        app->deskTop->insert(window);
        app->pump();
    }
    std::string shown(int y) { return row(viewer->makeGlobal({0, y}).y).substr(1, 28); }
    // Queues a command; the input queued after it goes to what the command opens.
    void queueCommand(ushort cmd)
    {
        TEvent event;
        event.what = evCommand;
        event.message.command = cmd;
        screen->pushEvent(event);
    }

    pelix::test::TempDir temp;
    TWindow *window = nullptr;
    TFileViewer *viewer = nullptr;
};

TEST_F(FileViewerTest, ShowsTheLinesOfAFile)
{
    make(temp.write("text.txt", "first line\nsecond\r\nthird"));
    EXPECT_TRUE(viewer->valid(cmValid));
    ASSERT_EQ(viewer->lineCount(), 3);
    EXPECT_EQ(viewer->line(1), "second");
    EXPECT_EQ(shown(0).substr(0, 12), "first line  ");
    EXPECT_EQ(shown(2).substr(0, 6), "third ");
}

// Lines come from outside: in a UTF-8 locale their characters show, scrolled sideways
// too; a byte that is no UTF-8 keeps its code page 437 glyph.
TEST_F(FileViewerTest, Utf8LinesShowTheirCharacters)
{
    screen->setUtf8Text(true);
    make(temp.write("text.txt", "caf\xC3\xA9 \xB3\n"));
    const int y = viewer->makeGlobal({0, 0}).y;
    EXPECT_EQ(screen->shownRow(y).substr(0, std::string("║café  │ ").size()), "║café  │ ");
    viewer->delta.x = 4;   // the text is narrower than the view: no scrolling by keys
    viewer->drawView();
    EXPECT_EQ(screen->shownRow(y).substr(0, std::string("║  │ ").size()), "║  │ ") << "the tail of é is blank";
}

TEST_F(FileViewerTest, AppendedLinesScrollIntoView)
{
    make("/dev/null");
    EXPECT_EQ(viewer->lineCount(), 0);
    for (int i = 1; i <= 10; ++i)
        viewer->appendLine(("line " + std::to_string(i)).c_str());
    viewer->appendLine("");
    viewer->appendLine(std::string(40, 'w').c_str());
    viewer->scrollTo(0, viewer->lineCount());
    app->pump();
    // The vertical limit keeps the last page in view: lines 7 to 12 show.
    EXPECT_EQ(viewer->delta.y, 6);
    EXPECT_EQ(shown(0).substr(0, 8), "line 7  ");
    EXPECT_EQ(shown(4), std::string(28, ' '));
    EXPECT_EQ(shown(5), std::string(28, 'w'));
    viewer->scrollTo(30, viewer->lineCount());
    app->pump();
    EXPECT_EQ(viewer->delta.x, 12);  // the widest line's end
    EXPECT_EQ(shown(5), std::string(28, 'w'));
}

TEST_F(FileViewerTest, SaveCommandWritesTheLinesToTheChosenFile)
{
    make("/dev/null");
    viewer->appendLine("alpha");
    viewer->appendLine("beta\n");
    std::string target = temp.path() + "/saved.txt";
    queueCommand(cmSaveFileViewer);
    screen->pushKey(ctrl(kbY));
    screen->pushText(target);
    screen->pushKey(kbEnter);
    app->pump();
    EXPECT_TRUE(app->dryScreens.empty());
    EXPECT_EQ(contents(target), "alpha\nbeta\n");
}

// Saving over a file that exists asks first; only Yes replaces it, also through a link.
// Without an answer the question runs dry and is cancelled.
TEST_F(FileViewerTest, SavingOverAnExistingFileAsksFirst)
{
    struct Case {
        const char *answer;
        bool throughLink;
        const char *expected;
    };
    for (const Case &c : {Case{"n", false, "int main;\n"}, Case{"", false, "int main;\n"},
                          Case{"y", false, "alpha\n"}, Case{"n", true, "int main;\n"}}) {
        SCOPED_TRACE(std::string("answer '") + c.answer + (c.throughLink ? "' through a link" : "'"));
        make("/dev/null");
        viewer->appendLine("alpha");
        std::string kept = temp.write("prog.c", "int main;\n");
        std::string target = kept;
        if (c.throughLink) {
            target = temp.path() + "/link.c";
            ASSERT_EQ(symlink(kept.c_str(), target.c_str()), 0);
        }
        app->dryScreens.clear();
        queueCommand(cmSaveFileViewer);
        screen->pushKey(ctrl(kbY));
        screen->pushText(target);
        screen->pushKey(kbEnter);
        screen->pushText(c.answer);
        app->pump();
        EXPECT_EQ(contents(kept), c.expected);
        if (!*c.answer) {
            ASSERT_EQ(app->dryScreens.size(), 1u);
            EXPECT_NE(app->dryScreens[0].find("already exists. Replace"), std::string::npos) << app->dryScreens[0];
        } else {
            EXPECT_TRUE(app->dryScreens.empty());
        }
        TObject::destroy(window);
    }
}

TEST_F(FileViewerTest, SaveDialogIsTitledSaveToFile)
{
    make("/dev/null");
    viewer->appendLine("alpha");
    queueCommand(cmSaveFileViewer);  // runs dry, then Esc cancels
    app->pump();
    ASSERT_EQ(app->dryScreens.size(), 1u);
    EXPECT_NE(app->dryScreens[0].find(" Save to file "), std::string::npos);
}

TEST_F(FileViewerTest, AFailedSaveShowsAnError)
{
    make("/dev/null");
    viewer->appendLine("alpha");
    queueCommand(cmSaveFileViewer);
    screen->pushKey(ctrl(kbY));
    screen->pushText("/proc/no-such-file-here");
    screen->pushKey(kbEnter);
    app->pump();
    ASSERT_EQ(app->dryScreens.size(), 1u);
    EXPECT_NE(app->dryScreens[0].find("Could not write the file"), std::string::npos);
}

// A name typed into the save dialog that is a FIFO would wait for a reader forever.
TEST_F(FileViewerTest, SavingToAFifoIsRefusedAtOnce)
{
    make("/dev/null");
    viewer->appendLine("alpha");
    pelix::test::Fifo fifo(temp.path() + "/fifo");
    bool saved = true;
    EXPECT_TRUE(fifo.returnsPromptly([&] { saved = viewer->saveToFile(fifo.path().c_str()); }));
    EXPECT_FALSE(saved);
}

// A save that cannot be completed (here: over the file size limit) keeps the old file.
TEST_F(FileViewerTest, AFailedSaveLeavesTheOldFileWhole)
{
    make("/dev/null");
    for (int i = 0; i < 200; ++i)
        viewer->appendLine("a line of the engine's output");
    const std::string old = temp.write("kept.c", "int main(void) { return 0; }\n");
    bool saved = true;
    {
        pelix::test::FileSizeLimit limit(1024);
        saved = viewer->saveToFile(old.c_str());
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(contents(old), "int main(void) { return 0; }\n");
}

// A FIFO is never read (it would wait for a writer): the viewer starts empty, as on
// /dev/null.
TEST_F(FileViewerTest, AFifoIsNotWaitedOn)
{
    pelix::test::Fifo fifo(temp.path() + "/fifo");
    EXPECT_TRUE(fifo.returnsPromptly([&] { make(fifo.path()); }));
    EXPECT_TRUE(viewer->valid(cmValid));
    EXPECT_EQ(viewer->lineCount(), 0);
}

TEST_F(FileViewerTest, AMissingFileIsNotValid)
{
    viewer = new TFileViewer(TRect(1, 1, 20, 5), nullptr, nullptr, (temp.path() + "/missing").c_str());
    EXPECT_FALSE(viewer->valid(cmValid));
    EXPECT_EQ(viewer->lineCount(), 0);
    ASSERT_EQ(app->dryScreens.size(), 1u);
    EXPECT_NE(app->dryScreens[0].find("Failed to open file"), std::string::npos);
    TObject::destroy(viewer);
}

} // namespace
} // namespace tvtest
