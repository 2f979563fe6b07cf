// Window numbering, the close watcher and the window-list dialog on the in-memory screen.
#include "debugsupport/window_list.h"
#include "debugsupport/window_list_dialog.h"

#include "tests/tvision/test_app.h"

namespace {

using tvtest::AppTest;

// A window that may refuse to close.
class StubbornWindow : public TWindow {
public:
    StubbornWindow(const TRect &r, const char *title)
        : TWindowInit(&TWindow::initFrame), TWindow(r, title, wnNoNumber)
    {
    }
    bool valid(ushort command) override { return !(command == cmClose && refuse) && TWindow::valid(command); }
    bool refuse = false;
};

class WindowListTest : public AppTest {
protected:
    TWindow *open(const char *title, TWindow **ownerVariable = nullptr, int number = 0)
    {
        auto *window = new StubbornWindow(TRect(5, 3, 45, 13), title);
        if (ownerVariable)
            *ownerVariable = window;
        InsertWindow(window, ownerVariable, 0, 0, 1, number);
        app->pump();
        return window;
    }
    // Alt+F3 goes to the desktop's current window.
    void closeCurrent() { key(tvtest::alt(kbF3)); }
    bool recorded(TWindow *window) const { return FindWindowRecord(window) != nullptr; }
};

TEST_F(WindowListTest, WindowsGetTheLowestFreeNumberAndAClosedNumberIsReused)
{
    TWindow *a = open("a.c");
    TWindow *b = open("b.c");
    TWindow *c = open("c.c");
    EXPECT_EQ(a->number, 1);
    EXPECT_EQ(b->number, 2);
    EXPECT_EQ(c->number, 3);
    b->select();
    closeCurrent();
    EXPECT_FALSE(isWindow(b));
    EXPECT_EQ(openWindows->getCount(), 2);
    EXPECT_EQ(open("d.c")->number, 2);
    EXPECT_EQ(open("e.c")->number, 4);
}

TEST_F(WindowListTest, ARequestedNumberIsTakenWhenFree)
{
    open("one");
    EXPECT_EQ(open("five", nullptr, 5)->number, 5);
    EXPECT_EQ(open("auto")->number, 2);
    EXPECT_EQ(open("taken", nullptr, 5)->number, 3);  // in use: the lowest free one
    EXPECT_EQ(open("far", nullptr, 130)->number, 130); // beyond the first block of the map
    EXPECT_EQ(open("auto")->number, 4);
}

TEST_F(WindowListTest, ANumberBeyondSixteenBitsIsKeptWholeAndFreed)
{
    TWindow *far = open("far", nullptr, 40000);
    ASSERT_NE(FindWindowRecord(far), nullptr);
    EXPECT_EQ(FindWindowRecord(far)->number, 40000);
    EXPECT_EQ(far->number, wnNoNumber);  // the window's own field cannot hold it
    closeCurrent();
    EXPECT_FALSE(isWindow(far));
    EXPECT_EQ(FindWindowRecord(open("again", nullptr, 40000))->number, 40000);  // it was freed
}

TEST_F(WindowListTest, TheRecordKeepsTheTitleAndItsBaseName)
{
    TWindow *w = open("/src/lib/main.c");
    WindowRecord *record = FindWindowRecord(w);
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->title, "/src/lib/main.c");
    EXPECT_STREQ(record->baseName, "main.c");
    EXPECT_EQ(record->device, 0u);  // no such file
    EXPECT_EQ(record->inode, 0u);
    EXPECT_EQ(record->kind, 1);
}

TEST_F(WindowListTest, TheCloseIconClearsTheOwnersVariable)
{
    TWindow *watches = nullptr;
    TWindow *w = open("Watches", &watches);
    ASSERT_EQ(watches, w);
    TPoint icon = w->makeGlobal({3, 0});
    click(icon);
    EXPECT_EQ(watches, nullptr);
    EXPECT_FALSE(isWindow(w));
    // The singleton can be opened again and gets the number back.
    EXPECT_EQ(open("Watches", &watches)->number, 1);
    // Closed here, so that nothing writes to watches after the test.
    closeCurrent();
    EXPECT_EQ(watches, nullptr);
}

TEST_F(WindowListTest, AWindowThatRefusesToCloseKeepsItsNumber)
{
    TWindow *owner = nullptr;
    auto *w = static_cast<StubbornWindow *>(open("stays", &owner));
    w->refuse = true;
    closeCurrent();
    EXPECT_TRUE(isWindow(w));
    EXPECT_TRUE(recorded(w));
    EXPECT_EQ(owner, w);
    EXPECT_EQ(open("next")->number, 2);
    // Closed once it agrees, so that nothing writes to owner after the test.
    w->refuse = false;
    w->select();
    closeCurrent();
    EXPECT_EQ(owner, nullptr);
}

int subviewCount(TGroup *group)
{
    int count = 0;
    group->forEach([&count](TView *) { ++count; });
    return count;
}

TEST_F(WindowListTest, AWindowDestroyedWithoutACloseCommandLeavesNoRecord)
{
    TWindow *owner = nullptr;
    auto *w = new StubbornWindow(TRect(5, 3, 45, 13), "gone");
    owner = w;
    int ownViews = subviewCount(w);
    InsertWindow(w, &owner, 0, 0, 1, 0);
    EXPECT_EQ(subviewCount(w), ownViews);  // the bookkeeping puts nothing inside
    TObject::destroy(w);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(FindWindowRecord(w), nullptr);
    EXPECT_EQ(open("again")->number, 1);

    // A recorded window inside a group that is destroyed goes with it.
    auto *outer = new TWindow(TRect(0, 0, 60, 20), "outer", wnNoNumber);
    app->deskTop->insert(outer);
    TWindow *inner = open("inner");
    app->deskTop->remove(inner);
    outer->insert(inner);
    TObject::destroy(outer);
    EXPECT_FALSE(recorded(inner));
    EXPECT_EQ(open("next")->number, 2);
}

TEST_F(WindowListTest, CloseCommandsForUnrecordedWindowsPassUntouched)
{
    open("recorded");
    two->select();
    closeCurrent();
    EXPECT_FALSE(isWindow(two));
    EXPECT_EQ(openWindows->getCount(), 1);
}

TEST_F(WindowListTest, EntriesShowTheNumberAndTheTitle)
{
    TWindow *w = open("main.c");
    open("other.c");
    TOpenWindowsList list(TRect(0, 0, 40, 5), 1, nullptr, openWindows);
    char text[64];
    list.getText(text, 0, 63);
    EXPECT_STREQ(text, "1 main.c");
    w->number = wnNoNumber;
    list.getText(text, 0, 63);
    EXPECT_STREQ(text, "  main.c");
    list.getText(text, 1, 4);
    EXPECT_STREQ(text, "2 ot");
    w->number = 1;

    TOpenWindowsList empty(TRect(0, 0, 40, 5), 1, nullptr, nullptr);
    empty.getText(text, 0, 63);
    EXPECT_STREQ(text, " ");
}

TEST_F(WindowListTest, TitlesShowTheirCharacters)
{
    screen->setUtf8Text(true);   // as in a UTF-8 locale
    open("/src/\xC3\xBCn\xC3\xAF/caf\xC3\xA9.c");
    ShowWindowList("Windows");
    ASSERT_EQ(app->dryShownScreens.size(), 1u);
    EXPECT_NE(app->dryShownScreens[0].find("1 /src/\u00FC n\u00EF /caf\u00E9 .c"), std::string::npos)
        << app->dryShownScreens[0];
}

TEST_F(WindowListTest, TheChosenWindowComesToTheFront)
{
    TWindow *first = open("first.c");
    open("second.c");
    TWindow *third = open("third.c");
    ASSERT_EQ(app->deskTop->current, third);
    screen->pushKey(kbHome);
    screen->pushKey(kbEnter);
    ShowWindowList("Windows");
    EXPECT_EQ(app->deskTop->current, first);
    EXPECT_EQ(app->deskTop->first(), first);
    EXPECT_TRUE(first->getState(sfActive));

    screen->pushKey(kbEsc);
    ShowWindowList("Windows");
    EXPECT_EQ(app->deskTop->current, first);  // cancelled: nothing changes

    // A double click on the third entry (screen row 7: the dialog's top is row 4).
    TPoint entry{5, 7};
    screen->pushClick(entry);
    screen->pushClick(entry);
    ShowWindowList("Windows");
    EXPECT_EQ(app->deskTop->current, third);
}

TEST_F(WindowListTest, TheDialogShowsTheEntriesCentred)
{
    open("alpha.c");
    open("beta.c");
    ShowWindowList("Windows");  // input runs dry: the screen is kept, Esc ends the dialog
    ASSERT_EQ(app->dryScreens.size(), 1u);
    const std::string &shot = app->dryScreens[0];
    // The desktop is rows 1 to 23 (23 rows): the 75 x 16 dialog lies at column 2, row 1 + 3.
    auto rowOf = [&](int y) {
        size_t start = 0;
        for (int i = 0; i < y; ++i)
            start = shot.find('\n', start) + 1;
        return shot.substr(start, shot.find('\n', start) - start);
    };
    EXPECT_NE(rowOf(4).substr(2, 75).find("Windows"), std::string::npos);
    EXPECT_EQ(rowOf(5).substr(4, 10), "1 alpha.c ");
    EXPECT_EQ(rowOf(6).substr(4, 10), "2 beta.c  ");
}

} // namespace
