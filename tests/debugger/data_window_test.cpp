#include "debugger/views/data_window.h"

#include "tests/debugger/views_test_app.h"
#include "tests/harness/fifo.h"
#include "tvision/scroll_bar.h"

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <fstream>

namespace {

using viewtest::ViewsTest;

// Attributes of the test palette (entry n is attribute n): the data window maps its
// entries to 192..202; the memory view's colours are window entries 6..8.
constexpr uchar normalAttr = 192 + 5;
constexpr uchar changedAttr = 192 + 6;

class DataWindows : public ViewsTest {
protected:
    void SetUp() override
    {
        fixture = "views_program_fixed";
        ViewsTest::SetUp();
        dataWindowCascade = 0;
    }
    // Runs to the return of main, where buffer holds "hello".
    void openOnBuffer()
    {
        runTo("main");
        continueTo(22);
        window = OpenDataWindow("buffer");
        ASSERT_NE(window, nullptr);
        app->deskTop->insert(window);
        app->pump();
    }
    TMemoryView *view() { return window->view; }
    uint64_t bufferAddress()
    {
        uint64_t address = 0;
        EvaluateAddress("buffer", address);
        return address;
    }
    std::string shownRow(int row) { return this->row(view()->makeGlobal({0, row}).y).substr(size_t(view()->makeGlobal({0, 0}).x)); }
    uchar attrAt(int column, int row)
    {
        TPoint at = view()->makeGlobal({column, row});
        return screen->attrAt(at.x, at.y);
    }
    std::string memory(uint64_t address, size_t length)
    {
        std::string bytes(length, '\0');
        EXPECT_EQ(ReadTargetMemory(address, reinterpret_cast<unsigned char *>(bytes.data()), length), 0);
        return bytes;
    }

    TDataWindow *window = nullptr;
};

TEST_F(DataWindows, ARowOfHexadecimalBytes)
{
    openOnBuffer();
    char address[16];
    std::snprintf(address, sizeof address, "%08lX: ", static_cast<unsigned long>(bufferAddress()));
    EXPECT_EQ(shownRow(0).substr(0, 64), std::string(address) + "68 65 6C 6C 6F 00 00 00 00 00 00 00 00 00 00 00  hello");
    EXPECT_EQ(window->size.x, 79);
    EXPECT_NE(screenText().find("buffer"), std::string::npos);   // the title
}

TEST_F(DataWindows, TypedDigitsAreWrittenWithEnterAndDroppedByARefresh)
{
    openOnBuffer();
    key(kbRight);
    key(kbRight);   // the second byte (the first is the marked one)
    text("41");
    EXPECT_EQ(shownRow(0).substr(13, 3), "41 ");
    EXPECT_EQ(attrAt(13, 0), changedAttr);
    EXPECT_EQ(attrAt(16, 0), normalAttr);
    EXPECT_EQ(view()->indicator->flags[1], '*');
    RefreshDataWindows();
    EXPECT_EQ(shownRow(0).substr(13, 3), "65 ");
    EXPECT_EQ(view()->indicator->flags[1], ' ');

    view()->setCursor(13, 0);
    text("41");
    key(kbEnter);
    EXPECT_EQ(memory(bufferAddress(), 3), "hAl");
    EXPECT_EQ(view()->indicator->flags[1], ' ');
    EXPECT_EQ(attrAt(13, 0), normalAttr);
}

TEST_F(DataWindows, WordsInEitherByteOrder)
{
    openOnBuffer();
    key(kbD | kbCtrlCode);
    EXPECT_EQ(view()->mode, dmWords);
    EXPECT_EQ(shownRow(0).substr(10, 10), "6568 6C6C ");
    key(kbE | kbCtrlCode);
    EXPECT_EQ(shownRow(0).substr(10, 10), "6865 6C6C ");
    EXPECT_EQ(view()->indicator->flags[2], 'E');
    key(kbX | kbCtrlCode);
    EXPECT_EQ(shownRow(0).substr(10, 12), "26725 27756 ");
}

TEST_F(DataWindows, UnreadableMemoryShowsDashes)
{
    openOnBuffer();
    view()->update(0x1000, false);
    EXPECT_EQ(shownRow(0).substr(0, 21), "00001000: -- -- -- --");
}

TEST_F(DataWindows, TheBaseAddressAndScrollingBack)
{
    openOnBuffer();
    uint64_t start = view()->address;
    screen->pushKey(kbB | kbCtrlCode);
    screen->pushKey(kbEnter);   // the box starts with the cursor element's address
    app->pump();
    EXPECT_EQ(shownRow(0).substr(0, 10), "00000000: ");
    EXPECT_EQ(view()->indicator->flags[5], 'B');

    key(kbUp);
    EXPECT_EQ(view()->address, start - 16);
    EXPECT_EQ(view()->vScrollBar->minVal, TScrollBar::Value(start - 16));
    EXPECT_EQ(shownRow(0).substr(0, 18), "FFFFFFFFFFFFFFF0: ");   // wider than eight digits
    // Every row has the wider column, and the window grew with it.
    EXPECT_EQ(shownRow(1).substr(0, 18), "0000000000000000: ");
    EXPECT_EQ(view()->dataColumn(), 18);
    EXPECT_GT(window->size.x, 79);
}

TEST_F(DataWindows, MoveBlockCopiesOnlyWhatCanBeRead)
{
    openOnBuffer();
    // The first program segment starts at 0x400000 and nothing is mapped below it.
    screen->pushKey(kbM | kbCtrlCode);
    screen->pushText("0x3ffff8,buffer,16");
    screen->pushKey(kbEnter);
    app->pump();
    std::string expected = std::string("hello") + std::string(3, '\0') + memory(0x400000, 8);
    EXPECT_EQ(memory(bufferAddress(), 16), expected);
}

TEST_F(DataWindows, WriteBlockWritesTheReadablePartAndReportsAFailedWrite)
{
    openOnBuffer();
    pelix::test::TempDir directory;
    std::string file = directory.path() + "/block.bin";
    screen->pushKey(kbW | kbCtrlCode);
    screen->pushText(file);
    screen->pushKey(kbEnter);
    screen->pushText("0x3ffff8,16");   // half unreadable: nothing before it to write
    screen->pushKey(kbEnter);
    app->pump();
    EXPECT_TRUE(viewtest::SawOnScreen(*app, "0 bytes written.")) << screenText();

    // A file that cannot take the bytes (here: over the file size limit) is reported.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &small);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    app->dryScreens.clear();
    screen->pushKey(kbW | kbCtrlCode);
    screen->pushText(file);
    screen->pushKey(kbEnter);
    screen->pushText("buffer,16");
    screen->pushKey(kbEnter);
    app->pump();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(viewtest::SawOnScreen(*app, "16 bytes written.")) << screenText();
    EXPECT_TRUE(viewtest::SawOnScreen(*app, "could not be written")) << screenText();
}

TEST_F(DataWindows, TabEnterAndBackspaceAreNeverTypedAsCharacters)
{
    openOnBuffer();
    key(kbD | kbCtrlCode);
    key(kbD | kbCtrlCode);
    key(kbD | kbCtrlCode);
    key(kbD | kbCtrlCode);
    ASSERT_EQ(view()->mode, dmCharacters);
    key(kbTab, '\t');
    key(kbBackSpace, 8);
    key(kbAltRCode | kbQ);
    EXPECT_EQ(view()->indicator->flags[1], ' ');   // nothing edited
    key(kbX, 'x');   // a character is typed
    EXPECT_EQ(view()->indicator->flags[1], '*');
}

TEST_F(DataWindows, AltHIAndMDoWhatCtrlHIAndMDo)
{
    openOnBuffer();
    app->dryScreens.clear();
    screen->pushKey(kbAltRCode | kbI);
    app->pump();
    EXPECT_TRUE(viewtest::SawOnScreen(*app, "Fill Block")) << screenText();
    app->dryScreens.clear();
    screen->pushKey(kbEsc);
    screen->pushKey(kbAltRCode | kbM);
    app->pump();
    EXPECT_TRUE(viewtest::SawOnScreen(*app, "Move Block")) << screenText();
    screen->pushKey(kbEsc);
    app->pump();
    view()->update(view()->address + 16, false);
    key(kbAltRCode | kbH);
    EXPECT_EQ(view()->address, bufferAddress());
}

TEST_F(DataWindows, TheStackWindowShowsOneQuadWordASlot)
{
    runTo("twice");
    window = OpenStackWindow();
    ASSERT_NE(window, nullptr);
    app->deskTop->insert(window);
    app->pump();
    EXPECT_EQ(view()->mode, dmQuadWords);
    const char *slot = EvaluateExpression("/x *(unsigned long *)$sp");
    ASSERT_NE(slot, nullptr);
    char expected[40];
    std::snprintf(expected, sizeof expected, "%016lX ", std::strtoul(slot, nullptr, 16));
    EXPECT_EQ(shownRow(0).substr(size_t(view()->dataColumn()), 17), expected) << shownRow(0);
    // Ctrl+D goes on from quad words to characters.
    key(kbD | kbCtrlCode);
    EXPECT_EQ(view()->mode, dmCharacters);
}

TEST_F(DataWindows, FillClearAndParameterErrors)
{
    openOnBuffer();
    screen->pushKey(kbI | kbCtrlCode);   // the box holds the address and two commas
    screen->pushKey(kbEnd);
    screen->pushKey(kbLeft);
    screen->pushText("16");
    screen->pushKey(kbEnd);
    screen->pushText("65");
    screen->pushKey(kbEnter);
    app->pump();
    EXPECT_EQ(memory(bufferAddress(), 17), std::string(16, 'A') + '\0');
    EXPECT_EQ(shownRow(0).substr(10, 6), "41 41 ");

    screen->pushKey(kbL | kbCtrlCode);
    screen->pushKey(kbEnd);
    screen->pushText("4");
    screen->pushKey(kbEnter);
    app->pump();
    EXPECT_EQ(memory(bufferAddress(), 5), std::string(4, '\0') + 'A');

    for (const char *parameters : {"buffer,0x100001,1", "buffer,16"}) {
        app->dryScreens.clear();
        screen->pushKey(kbI | kbCtrlCode);
        screen->pushText(parameters);   // replaces the selected start text
        screen->pushKey(kbEnter);
        app->pump();
        EXPECT_TRUE(viewtest::SawOnScreen(*app, "Parameter Error!")) << parameters;
    }
}

TEST_F(DataWindows, TheStackWindowFollowsTheStackPointer)
{
    runTo("twice");
    window = OpenStackWindow();
    ASSERT_NE(window, nullptr);
    app->deskTop->insert(window);
    uint64_t sp = 0;
    EvaluateAddress("$sp", sp);
    EXPECT_EQ(view()->address, sp);
    EXPECT_EQ(view()->bytesPerLine, 8);
    EXPECT_EQ(view()->indicator->flags[4], 'A');
    continueTo(20);
    RefreshDataWindows();
    uint64_t later = 0;
    EvaluateAddress("$sp", later);
    EXPECT_NE(later, sp);
    EXPECT_EQ(view()->address, later);
}

TEST_F(DataWindows, BlocksGoToAndComeFromFiles)
{
    openOnBuffer();
    pelix::test::TempDir directory;
    std::string file = directory.path() + "/block.bin";

    screen->pushKey(kbW | kbCtrlCode);
    screen->pushText(file);
    screen->pushKey(kbEnter);          // the file dialog
    screen->pushText("buffer,5");      // replaces the offered start text
    screen->pushKey(kbEnter);
    app->pump();
    EXPECT_TRUE(viewtest::SawOnScreen(*app, "5 bytes written."));
    EXPECT_EQ(pelix::test::runCommand("cat " + file), "hello");

    // A file shorter than the length writes what it holds.
    app->dryScreens.clear();
    screen->pushKey(kbR | kbCtrlCode);
    screen->pushText(file);
    screen->pushKey(kbEnter);
    screen->pushText("buffer+8,16");
    screen->pushKey(kbEnter);
    app->pump();
    EXPECT_TRUE(viewtest::SawOnScreen(*app, "5 bytes read."));
    EXPECT_EQ(memory(bufferAddress() + 8, 6), std::string("hello") + '\0');
    EXPECT_EQ(shownRow(0).substr(34, 3), "68 ");   // refreshed

    // A cancelled parameter box leaves an empty file.
    screen->pushKey(kbW | kbCtrlCode);
    screen->pushText(file);
    screen->pushKey(kbEnter);
    screen->pushKey(kbEsc);
    app->pump();
    EXPECT_EQ(pelix::test::runCommand("wc -c < " + file), "0\n");
}

TEST_F(DataWindows, AFifoIsRefusedForBlocks)
{
    openOnBuffer();
    pelix::test::TempDir directory;
    pelix::test::Fifo fifo(directory.path() + "/pipe");
    for (ushort command : {ushort(kbR | kbCtrlCode), ushort(kbW | kbCtrlCode)}) {
        app->dryScreens.clear();
        screen->pushKey(command);
        screen->pushText(fifo.path());
        screen->pushKey(kbEnter);
        EXPECT_TRUE(fifo.returnsPromptly([&] { app->pump(); })) << command;
        EXPECT_TRUE(viewtest::SawOnScreen(*app, "a regular file.")) << command;
        screen->pushKey(kbEnter);
        app->pump();
    }
}

TEST_F(DataWindows, GoingToPointersAndExpressions)
{
    openOnBuffer();
    uint64_t start = view()->address;
    // The cursor element's address as a pointer: the first eight bytes of "hello".
    key(kbD | kbCtrlCode);
    key(kbD | kbCtrlCode);   // double words
    EXPECT_EQ(view()->mode, dmDoubleWords);
    screen->pushKey(kbG | kbCtrlCode);
    screen->pushText("counter");
    screen->pushKey(kbEnter);
    app->pump();
    uint64_t counter = 0;
    EvaluateAddress("counter", counter);
    EXPECT_EQ(view()->address, counter);
    EXPECT_EQ(view()->markedAddress, counter);
    EXPECT_TRUE(view()->moved);
    EXPECT_EQ(view()->expression, "buffer");   // the window keeps its own expression

    key(kbH | kbCtrlCode);
    EXPECT_EQ(view()->address, start);

    // Ctrl+O opens another window on the element under the cursor taken as an address.
    TDataWindow *first = dataWindows;
    key(kbO | kbCtrlCode);
    ASSERT_NE(dataWindows, first);
    char expected[40];
    std::snprintf(expected, sizeof expected, "*%#lx", static_cast<unsigned long>(start));
    EXPECT_EQ(dataWindows->view->expression, expected);
}

} // namespace
