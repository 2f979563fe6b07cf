// Images of closed reopenable windows, their list and the window-list dialog's
// closed entries, on the in-memory screen.
#include "debugsupport/buffer_stream.h"
#include "debugsupport/closed_windows.h"
#include "debugsupport/heap_string.h"
#include "debugsupport/window_list.h"
#include "debugsupport/window_list_dialog.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/tvision/test_app.h"
#include "tvision/button.h"
#include "tvision/check_boxes.h"
#include "tvision/dialog.h"
#include "tvision/input_line.h"
#include "tvision/label.h"
#include "tvision/pstream.h"
#include "tvision/scroll_bar.h"
#include "tvision/static_text.h"

namespace {

using tvtest::AppTest;

// A window that can be written to a stream: its bounds, title and a note.
class NoteWindow : public TWindow {
public:
    NoteWindow(const TRect &r, const char *title, const char *aNote)
        : TWindowInit(&TWindow::initFrame), TWindow(r, title, wnNoNumber), note(aNote)
    {
    }
    // Builds an empty window that read then overwrites with the streamed bounds, title and note.
    static TStreamable *build() { return new NoteWindow(TRect(0, 0, 10, 5), nullptr, ""); }

    std::string note;

protected:
    const char *streamableName() const override { return "NoteWindow"; }
    void write(opstream &os) override
    {
        // Writes the origin and size, then the title and the note; read takes them back in the
        // same order.
        os << short(origin.x) << short(origin.y) << short(size.x) << short(size.y);
        os.writeString(title);
        os.writeString(note.c_str());
    }
    void *read(ipstream &is) override
    {
        short x, y, w, h;
        is >> x >> y >> w >> h;
        TRect r(x, y, x + w, y + h);
        locate(r);
        // The window owns its title, so the old one is freed before the streamed one replaces it.
        delete[] title;
        title = is.readString();
        char *text = is.readString();
        // A null string from the stream becomes an empty note.
        note = text ? text : "";
        delete[] text;
        return this;
    }
};

// Registers the name written by streamableName, so a stream can rebuild a NoteWindow.
const TStreamableClass registerNoteWindow("NoteWindow", &NoteWindow::build);

class ClosedWindowsTest : public AppTest {
protected:
    void TearDown() override
    {
        ClearClosedWindows();
        // Tests change the limit, so it is set back to 5 along with emptying the list.
        closedWindowsLimit = 5;
        AppTest::TearDown();
    }
    TWindow *open(const char *title, int reopenable = 1, int kind = 1, const char *note = "")
    {
        auto *window = new NoteWindow(TRect(5, 3, 45, 13), title, note);
        // reopenable and kind go into the window's record; kind 0 entries are never dropped for
        // the limit.
        InsertWindow(window, nullptr, 0, reopenable, kind, 0);
        app->pump();
        return window;
    }
    // Alt+F3 closes the desktop's current window through the close watcher.
    void close(TWindow *window)
    {
        window->select();
        key(tvtest::alt(kbF3));
    }
    // The list may not exist yet, which counts as empty.
    int closedCount() const { return closedWindows ? closedWindows->getCount() : 0; }
    std::vector<std::string> closedTitles() const
    {
        std::vector<std::string> titles;
        for (int i = 0; i < closedCount(); ++i)
            titles.push_back(static_cast<ClosedWindowRecord *>(closedWindows->at(i))->title);
        return titles;
    }
};

TEST_F(ClosedWindowsTest, TheBufferStreamReadsBackWhatWasWritten)
{
    TBufferStream out;
    EXPECT_EQ(out.size(), 0u);
    out.writeWord(0x1234);
    out.writeString("text");
    out.writeLong(7);
    // A word is 2 bytes, the string is 1 length byte plus 4 characters, and a long is 4 bytes: 11
    // in all.
    ASSERT_EQ(out.size(), 2u + 1u + 4u + 4u);
    // The low byte comes first.
    EXPECT_EQ(out.buffer()[0], 0x34);

    // A stream reading a block counts the bytes still there to read, not the block.
    TBufferStream in(out.buffer(), out.size());
    EXPECT_EQ(in.size(), out.size());
    EXPECT_EQ(in.readWord(), 0x1234);
    // After the word, 9 of the 11 bytes remain.
    EXPECT_EQ(in.size(), out.size() - 2);
    EXPECT_EQ(in.buffer()[0], 4) << "the length of the next string";
    char *text = in.readString();
    EXPECT_STREQ(text, "text");
    delete[] text;
    EXPECT_EQ(in.readLong(), 7u);
    EXPECT_EQ(in.size(), 0u);
    EXPECT_TRUE(in.good());
    // Reading past the end fails and leaves size at 0.
    in.readByte();
    EXPECT_TRUE(in.fail());  // nothing more
    EXPECT_EQ(in.size(), 0u);
    EXPECT_EQ(out.size(), 2u + 1u + 4u + 4u) << "the written bytes stay";
}

TEST_F(ClosedWindowsTest, ClosingAReopenableWindowKeepsItsImageNewestFirst)
{
    close(open("a.c"));
    close(open("b.c", 0));  // not reopenable
    close(open("c.c"));
    // b.c is not reopenable and keeps no entry; the newest closed window comes first.
    EXPECT_EQ(closedTitles(), (std::vector<std::string>{"c.c", "a.c"}));
    auto *record = static_cast<ClosedWindowRecord *>(closedWindows->at(0));
    EXPECT_GT(record->imageSize, 0u);
    EXPECT_EQ(record->kind, 1);
    // The match is on the whole title, so "a" finds nothing, and a null title gives -1.
    EXPECT_EQ(FindClosedWindow("a.c"), 1);
    EXPECT_EQ(FindClosedWindow("a"), -1);
    EXPECT_EQ(FindClosedWindow(nullptr), -1);
}

TEST_F(ClosedWindowsTest, AnOrdinaryWindowIsKeptAndReopensWithItsContents)
{
    auto *window = new TWindow(TRect(5, 3, 45, 13), "plain.c", wnNoNumber);
    window->insert(new TStaticText(TRect(2, 2, 30, 3), "kept inside"));
    InsertWindow(window, nullptr, 0, 1, 1, 0);
    app->pump();
    close(window);
    ASSERT_EQ(closedTitles(), (std::vector<std::string>{"plain.c"}));

    TWindow *reopened = ReopenWindow(0);
    ASSERT_NE(reopened, nullptr);
    app->pump();
    EXPECT_STREQ(reopened->getTitle(0), "plain.c");
    EXPECT_EQ(reopened->getBounds(), TRect(5, 3, 45, 13));
    TPoint text = reopened->makeGlobal({2, 2});
    // The static text comes back at the same place inside the rebuilt window.
    EXPECT_EQ(screen->rowText(text.y).substr(size_t(text.x), 11), "kept inside");
    // Reopening removes the entry.
    EXPECT_EQ(closedCount(), 0);
}

TEST_F(ClosedWindowsTest, NoImageIsKeptOfAnUntitledWindowOrWithoutKeepImage)
{
    // An untitled window, a close with keepImage 0 and a destruction without a close command all
    // keep no image.
    close(open("Untitled"));
    TWindow *w = open("kept.c");
    WindowClosed(w, 0);
    TObject::destroy(w);
    TObject::destroy(open("gone.c"));  // destroyed without a close command
    EXPECT_EQ(closedCount(), 0);
}

TEST_F(ClosedWindowsTest, OverTheLimitTheOldestDroppableEntriesGo)
{
    for (const char *title : {"1", "2", "3", "4", "5", "6"})
        close(open(title));
    // The sixth close pushes the count to 6, above the limit of 5, and the oldest, "1", goes.
    EXPECT_EQ(closedTitles(), (std::vector<std::string>{"6", "5", "4", "3", "2"}));

    ClearClosedWindows();
    close(open("keep1", 1, 0));
    close(open("keep2", 1, 0));
    for (const char *title : {"a", "b", "c", "d", "e"})
        close(open(title));
    // Only kind 1 entries may go; the list stays above the limit when those are gone.
    EXPECT_EQ(closedTitles(), (std::vector<std::string>{"e", "d", "c", "keep2", "keep1"}));
    for (const char *title : {"f", "g", "h"})
        close(open(title));
    // Adding f, g and h drops c, d and e.
    EXPECT_EQ(closedTitles(), (std::vector<std::string>{"h", "g", "f", "keep2", "keep1"}));
    closedWindowsLimit = 1;
    close(open("i", 1, 0));
    // With a limit of 1, every kind 1 entry goes; the kind 0 entries i, keep2 and keep1 remain,
    // three over a limit of one.
    EXPECT_EQ(closedTitles(), (std::vector<std::string>{"i", "keep2", "keep1"}));

    closedWindowsLimit = -1;
    for (int i = 0; i < 8; ++i)
        close(open("many"));
    // A limit of -1 drops nothing: 3 kept plus 8 new make 11.
    EXPECT_EQ(closedCount(), 11);
}

TEST_F(ClosedWindowsTest, ReopeningRebuildsTheWindowWithTheLowestFreeNumber)
{
    TWindow *first = open("first.c");
    close(open("notes.c", 1, 1, "remember me"));
    ASSERT_EQ(closedCount(), 1);
    auto *window = dynamic_cast<NoteWindow *>(ReopenWindow(0));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(closedCount(), 0);
    EXPECT_EQ(window->note, "remember me");
    EXPECT_STREQ(window->getTitle(100), "notes.c");
    EXPECT_EQ(window->origin, (TPoint{5, 3}));
    // first.c holds number 1, so the reopened window takes 2, the lowest free number.
    EXPECT_EQ(window->number, 2);
    EXPECT_TRUE(isWindow(window));
    WindowRecord *record = FindWindowRecord(window);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->reopenable, 1);
    // The reopened window can be closed and reopened again.
    close(window);
    EXPECT_EQ(closedTitles(), (std::vector<std::string>{"notes.c"}));
    // An index past the list gives null.
    EXPECT_EQ(ReopenWindow(5), nullptr);
    EXPECT_TRUE(isWindow(first));
}

TEST_F(ClosedWindowsTest, TheListGoesThroughAStreamWithoutItsKind)
{
    close(open("old.c", 1, 0, "old"));
    close(open("new.c", 1, 1, "new"));
    TBufferStream out;
    WriteClosedWindows(out);
    ClearClosedWindows();
    EXPECT_EQ(closedCount(), 0);

    TBufferStream in(out.buffer(), out.size());
    ReadClosedWindows(in);
    EXPECT_FALSE(in.fail());
    // Both entries come back in order, and each read entry gets kind 1 whatever it had before.
    EXPECT_EQ(closedTitles(), (std::vector<std::string>{"new.c", "old.c"}));
    for (int i = 0; i < closedCount(); ++i)
        EXPECT_EQ(static_cast<ClosedWindowRecord *>(closedWindows->at(i))->kind, 1);
    auto *window = dynamic_cast<NoteWindow *>(ReopenWindow(1));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->note, "old");

    // A stream cut short appends only the entries read whole.
    TBufferStream cut(out.buffer(), out.size() - 3);
    ClearClosedWindows();
    ReadClosedWindows(cut);
    EXPECT_EQ(closedTitles(), (std::vector<std::string>{"new.c"}));
}

TEST_F(ClosedWindowsTest, AnImageWithABarThatCannotBeDrawnIsNotReopened)
{
    for (TPoint damaged : {TPoint{254, 9}, TPoint{257, 9}}) {
        auto *window = new TWindow(TRect(5, 3, 45, 13), "bar.c", wnNoNumber);
        auto *bar = new TScrollBar(TRect(1, 11, 39, 12));
        window->insert(bar);
        InsertWindow(window, nullptr, 0, 1, 1, 0);
        app->pump();
        // Neither size is one row or one column, so the image cannot be rebuilt.
        bar->size = damaged; // a bar is one row or one column
        close(window);
        ASSERT_EQ(closedCount(), 1);
        EXPECT_EQ(ReopenWindow(0), nullptr) << damaged.x;
        // A failed reopen leaves the entry in the list.
        EXPECT_EQ(closedCount(), 1) << "the entry is kept";
        ClearClosedWindows();
    }
}

TEST_F(ClosedWindowsTest, ADamagedImageSizeDoesNotReadPastTheStream)
{
    TBufferStream out;
    out.writeWord(0);
    out.writeLong(1);
    out.writeWord(0);
    out.writeString("big");
    // The image size is far above the three bytes that follow, so the read fails and appends
    // nothing.
    out.writeLong(0xFFFFFFF0u);
    out.writeBytes("abc", 3);
    TBufferStream in(out.buffer(), out.size());
    ReadClosedWindows(in);
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(closedCount(), 0);
}

TEST_F(ClosedWindowsTest, AnEmptyImageIsReadAsAnEntry)
{
    TBufferStream out;
    out.writeWord(0);
    out.writeLong(1);
    out.writeWord(0);
    out.writeString("empty");
    // A zero-length image still makes an entry and leaves the stream good.
    out.writeLong(0);
    TBufferStream in(out.buffer(), out.size());
    ReadClosedWindows(in);
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(closedTitles(), (std::vector<std::string>{"empty"}));
}

TEST_F(ClosedWindowsTest, RetitleAndBackPointerUpdateTheRecord)
{
    TWindow *w = open("/src/old.c");
    delete[] w->title;
    w->title = newStr("/src/new.h");
    // Refreshes the record from the window's new title; baseName is the part after the last '/'.
    RetitleWindow(w);
    WindowRecord *record = FindWindowRecord(w);
    EXPECT_STREQ(record->title, "/src/new.h");
    EXPECT_STREQ(record->baseName, "new.h");

    TWindow *holder = w;
    SetWindowBackPointer(&holder);
    EXPECT_EQ(record->ownerVariable, &holder);
    close(w);
    // Closing the window sets the registered variable to null.
    EXPECT_EQ(holder, nullptr);
}

// A modeless dialog with controls, as a user would leave it.
TDialog *findDialog(const char *title)
{
    auto *dialog = new TDialog(TRect(10, 4, 50, 14), title);
    dialog->insert(new TStaticText(TRect(2, 1, 30, 2), "Look for a word"));
    auto *input = new TInputLine(TRect(3, 3, 30, 4), 40);
    dialog->insert(input);
    dialog->insert(new TLabel(TRect(2, 2, 20, 3), "~T~ext", input));
    dialog->insert(new TCheckBoxes(TRect(3, 5, 30, 7), new TSItem("~C~ase", new TSItem("~W~ords", nullptr))));
    dialog->insert(new TButton(TRect(3, 7, 13, 9), "O~K~", cmOK, bfDefault));
    // The input line is focused, so typed keys reach it.
    input->select();
    return dialog;
}

TCheckBoxes *checkBoxesOf(TGroup *group)
{
    TCheckBoxes *found = nullptr;
    // Visits every subview and keeps the last check boxes found.
    group->forEach([&found](TView *p) {
        if (auto *boxes = dynamic_cast<TCheckBoxes *>(p))
            found = boxes;
    });
    return found;
}

// The dialog's data: the input line's text, then the check boxes' value.
struct DialogData {
    std::string text;
    uint32_t boxes;
};

DialogData dataOf(TDialog *dialog)
{
    std::vector<char> data(dialog->dataSize());
    dialog->getData(data.data());
    DialogData result;
    // The input line's text comes first in the data and ends with a terminator.
    result.text = data.data();
    size_t boxesSize = checkBoxesOf(dialog)->dataSize();
    // Zeroed first, so a field shorter than 4 bytes leaves the upper bytes 0.
    result.boxes = 0;
    // The check boxes' value is the last field of the data.
    std::memcpy(&result.boxes, data.data() + data.size() - boxesSize, std::min<size_t>(boxesSize, 4));
    return result;
}

TEST_F(ClosedWindowsTest, AClosedDialogComesBackWithItsControlsAndWhatWasTyped)
{
    TWindow *first = open("first.c");
    TDialog *dialog = findDialog("Find");
    InsertWindow(dialog, nullptr, 0, 1, 1, 0);
    app->pump();
    // first.c holds 1, so the dialog gets 2.
    EXPECT_EQ(dialog->number, 2);
    for (char c : std::string("needle"))
        key(keyCodeOfChar(uchar(c)), uchar(c));
    checkBoxesOf(dialog)->select();
    // Space sets the focused first box, so the value becomes 1.
    key(kbSpace, 0x20);  // the first check box
    DialogData typed = dataOf(dialog);
    ASSERT_EQ(typed.text, "needle");
    ASSERT_EQ(typed.boxes, 1u);

    close(dialog);
    EXPECT_EQ(closedTitles(), (std::vector<std::string>{"Find"}));
    // The closed dialog's record is removed from the open windows.
    EXPECT_EQ(FindWindowRecord(dialog), nullptr);

    auto *reopened = dynamic_cast<TDialog *>(ReopenWindow(0));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(closedCount(), 0);
    EXPECT_STREQ(reopened->getTitle(100), "Find");
    EXPECT_EQ(reopened->number, 2);
    EXPECT_NE(FindWindowRecord(reopened), nullptr);
    DialogData shown = dataOf(reopened);
    EXPECT_EQ(shown.text, "needle");
    EXPECT_EQ(shown.boxes, 1u);
    // Shown on the desktop with its controls, and it still takes keys.
    app->pump();
    TPoint origin = reopened->makeGlobal({0, 0});
    EXPECT_NE(screen->rowText(origin.y + 1).find("Look for a word"), std::string::npos);
    reopened->select();
    key(kbSpace, 0x20);
    // The reopened dialog still takes keys: Space clears the first box again.
    EXPECT_EQ(dataOf(reopened).boxes, 0u);
    close(reopened);
    EXPECT_EQ(closedTitles(), (std::vector<std::string>{"Find"}));
    EXPECT_TRUE(isWindow(first));
}

// Runs the window-list cases on the same fixture and cleanup.
class ClosedEntriesInTheWindowList : public ClosedWindowsTest {};

TEST_F(ClosedEntriesInTheWindowList, ClosedEntriesFollowTheOpenOnes)
{
    open("open.c");
    close(open("shut.c"));
    TOpenWindowsList list(TRect(0, 0, 40, 5), 1, nullptr, openWindows, closedWindows);
    // One open window plus one closed entry gives 2 lines, with the closed ones after the open
    // ones.
    EXPECT_EQ(list.range, 2);
    char text[64];
    list.getText(text, 0, 63);
    EXPECT_STREQ(text, "1 open.c");
    list.getText(text, 1, 63);
    EXPECT_STREQ(text, "Closed (shut.c)");
    // At most 8 characters are copied, so the entry is cut to "Closed (".
    list.getText(text, 1, 8);
    EXPECT_STREQ(text, "Closed (");
}

// Records the broadcasts of reopened windows.
class ReopenWatcher : public TView {
public:
    // A zero-size view that still gets the app's broadcasts once evBroadcast is in its mask.
    ReopenWatcher() : TView(TRect(0, 0, 0, 0)) { eventMask |= evBroadcast; }
    void handleEvent(TEvent &event) override
    {
        if (event.what == evBroadcast && event.message.command == cmWindowReopened)
            titles.push_back(static_cast<const char *>(event.message.infoPtr));
    }
    std::vector<std::string> titles;
};

TEST_F(ClosedEntriesInTheWindowList, EnterOnAClosedEntryReopensItAndAnnouncesIt)
{
    auto *watcher = new ReopenWatcher;
    app->insert(watcher);
    open("open.c");
    close(open("shut.c"));
    // Queued before the modal list: End moves to the last line, the closed shut.c, and Enter
    // reopens it.
    screen->pushKey(kbEnd);
    screen->pushKey(kbEnter);
    ShowWindowList("Windows");
    EXPECT_EQ(closedCount(), 0);
    auto *window = static_cast<TWindow *>(app->deskTop->current);
    EXPECT_STREQ(window->getTitle(100), "shut.c");
    // open.c holds 1, so shut.c comes back as 2.
    EXPECT_EQ(window->number, 2);
    EXPECT_EQ(watcher->titles, (std::vector<std::string>{"shut.c"}));
}

TEST_F(ClosedEntriesInTheWindowList, ForgettingDropsTheEntryAndKeepsTheDialogOpen)
{
    open("open.c");
    close(open("one.c"));
    close(open("two.c"));
    // The list: open.c, Closed (two.c), Closed (one.c). Forget the last, then leave.
    screen->pushKey(kbEnd);
    TEvent forget;
    forget.what = evCommand;
    // Sent while the last line, Closed (one.c), is focused; the dialog stays open until the Esc
    // queued after it.
    forget.message.command = cmWindowListClose;
    forget.message.infoPtr = nullptr;
    screen->pushEvent(forget);
    screen->pushKey(kbEsc);
    ShowWindowList("Windows");
    EXPECT_EQ(closedTitles(), (std::vector<std::string>{"two.c"}));
    EXPECT_EQ(openWindows->getCount(), 1);
}

} // namespace
