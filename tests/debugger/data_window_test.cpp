#include "debugger/views/data_window.h"

#include "tests/debugger/views_test_app.h"
#include "tests/harness/fifo.h"
#include "tvision/scroll_bar.h"

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <cstring>
#include <fstream>
#include <functional>

namespace {

using viewtest::ViewsTest;

std::string &lastSaid()
{
    static std::string text;
    return text;
}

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
    // Types a block operation's whole parameter text in place of the offered start.
    void pushParameters(const std::string &parameters)
    {
        screen->pushKey(kbY | kbCtrlCode);
        screen->pushText(parameters);
    }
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

// In a UTF-8 locale the character column shows the program's UTF-8 text as characters,
// also one that begins at the end of a row and ends on the next.
TEST_F(DataWindows, TheCharacterColumnShowsUtf8AcrossRows)
{
    screen->setUtf8Text(true);
    openOnBuffer();
    const unsigned char text[] = {'c', 'a', 'f', 0xC3, 0xA9, 'x', 0xB3};
    ASSERT_EQ(WriteTargetMemory(bufferAddress() + 12, text, sizeof text), 0);
    RefreshDataWindows();
    app->pump();
    const TPoint first = view()->makeGlobal({0, 0});
    const std::string row0 = screen->shownRow(first.y), row1 = screen->shownRow(first.y + 1);
    EXPECT_NE(row0.find("  hello       café"), std::string::npos) << row0;
    EXPECT_NE(row1.find("  x\u2502 "), std::string::npos) << "the tail of é, then a stray byte: " << row1;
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

// Values set elsewhere since the window read its block (from the evaluate dialog, say)
// survive Enter: only what was typed is written back.
TEST_F(DataWindows, EnterWritesBackOnlyWhatWasTyped)
{
    openOnBuffer();
    view()->setCursor(13, 0);
    text("41");   // over the second byte
    ASSERT_NE(EvaluateExpression("buffer[3] = 'X'"), nullptr);
    key(kbEnter);
    EXPECT_EQ(memory(bufferAddress(), 5), "hAlXo");

    ASSERT_NE(EvaluateExpression("buffer[0] = 'Z'"), nullptr);
    key(kbEnter);   // nothing typed: nothing written
    EXPECT_EQ(memory(bufferAddress(), 5), "ZAlXo");
    EXPECT_EQ(shownRow(0).substr(10, 12), "5A 41 6C 58 ");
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
    // Every row has the wider column, and rows hold fewer bytes so as to fit.
    EXPECT_EQ(view()->dataColumn(), 18);
    EXPECT_LE(view()->rowWidth(), view()->size.x);
    EXPECT_EQ(view()->bytesPerLine, 14);
    EXPECT_EQ(shownRow(1).substr(0, 18), "FFFFFFFFFFFFFFFE: ");
    // Back among eight-digit addresses, rows hold sixteen bytes again.
    view()->update(start, false);
    EXPECT_EQ(view()->bytesPerLine, 16);
    EXPECT_EQ(window->size.x, 79);
}

TEST_F(DataWindows, MoveBlockCopiesOnlyWhatCanBeRead)
{
    openOnBuffer();
    // The first program segment starts at 0x400000 and nothing is mapped below it.
    screen->pushKey(kbM | kbCtrlCode);
    pushParameters("0x3ffff8,buffer,16");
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
    pushParameters("0x3ffff8,16");   // half unreadable: nothing before it to write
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
    screen->pushText("y");   // replace the file of the first write
    pushParameters("buffer,16");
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
        pushParameters(parameters);
        screen->pushKey(kbEnter);
        app->pump();
        EXPECT_TRUE(viewtest::SawOnScreen(*app, "Parameter Error!")) << parameters;
    }
}

// A block operation's box offers the cursor's address and waits after it for the rest.
TEST_F(DataWindows, TheRestOfTheParametersIsTypedAfterTheOfferedAddress)
{
    openOnBuffer();
    const struct {
        ushort key;
        const char *rest;
        std::string expected;   // buffer's first 16 bytes afterwards
    } cases[] = {
        {kbM | kbCtrlCode, "buffer+8,6", std::string("hello\0\0\0hello\0\0\0", 16)},
        {kbI | kbCtrlCode, "3,0x42", std::string("BBBlo\0\0\0hello\0\0\0", 16)},
        {kbL | kbCtrlCode, "2", std::string("\0\0Blo\0\0\0hello\0\0\0", 16)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rest);
        app->dryScreens.clear();
        screen->pushKey(c.key);
        screen->pushText(c.rest);
        screen->pushKey(kbEnter);
        app->pump();
        EXPECT_FALSE(viewtest::SawOnScreen(*app, "Parameter Error!")) << screenText();
        EXPECT_EQ(memory(bufferAddress(), 16), c.expected);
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
    pushParameters("buffer,5");
    screen->pushKey(kbEnter);
    app->pump();
    EXPECT_TRUE(viewtest::SawOnScreen(*app, "5 bytes written."));
    EXPECT_EQ(pelix::test::runCommand("cat " + file), "hello");

    // A file shorter than the length writes what it holds.
    app->dryScreens.clear();
    screen->pushKey(kbR | kbCtrlCode);
    screen->pushText(file);
    screen->pushKey(kbEnter);
    pushParameters("buffer+8,16");
    screen->pushKey(kbEnter);
    app->pump();
    EXPECT_TRUE(viewtest::SawOnScreen(*app, "5 bytes read."));
    EXPECT_EQ(memory(bufferAddress() + 8, 6), std::string("hello") + '\0');
    EXPECT_EQ(shownRow(0).substr(34, 3), "68 ");   // refreshed

}

// Write Block touches the file only after the parameters were given, and replaces a
// file that exists only when the user agrees; a zero length makes an empty file.
TEST_F(DataWindows, WriteBlockReplacesAFileOnlyWhenAsked)
{
    openOnBuffer();
    pelix::test::TempDir directory;
    struct Case {
        const char *answer;       // to "Replace it?"; empty: the file is new
        bool cancelParameters;
        const char *parameters;
        const char *expected;     // the file afterwards
        const char *said;
    };
    const Case cases[] = {
        {"n", false, "", "kept", nullptr},
        {"y", true, "", "kept", nullptr},
        {"y", false, "buffer,5", "hello", "5 bytes written."},
        {"", false, "buffer,0", "", "0 bytes written."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("answer '") + c.answer + "', parameters '" + c.parameters + "'");
        std::string file = directory.path() + "/block.bin";
        std::remove(file.c_str());
        if (*c.answer)
            directory.write("block.bin", "kept");
        app->dryScreens.clear();
        screen->pushKey(kbW | kbCtrlCode);
        screen->pushText(file);
        screen->pushKey(kbEnter);
        screen->pushText(c.answer);
        if (c.cancelParameters)
            screen->pushKey(kbEsc);
        else if (*c.parameters) {
            pushParameters(c.parameters);
            screen->pushKey(kbEnter);
        }
        app->pump();
        EXPECT_EQ(pelix::test::runCommand("cat " + file), c.expected);
        if (c.said) {
            EXPECT_TRUE(viewtest::SawOnScreen(*app, c.said)) << screenText();
        }
    }
}

// A block operation that could not change the memory says so, with gdb's reason, and
// never reports success; a move says how much of its source could not be read.
TEST_F(DataWindows, BlockOperationsSayWhatFailed)
{
    openOnBuffer();
    pelix::test::TempDir directory;
    std::string file = directory.write("ten.bin", "0123456789");
    struct Case {
        ushort key;
        std::string input;
        const char *said;
        const char *notSaid;
    };
    const Case cases[] = {
        {kbR | kbCtrlCode, file, "could not be written", "bytes read."},
        {kbI | kbCtrlCode, "0,16,65", "could not be written", nullptr},
        {kbL | kbCtrlCode, "0,16", "could not be written", nullptr},
        {kbM | kbCtrlCode, "buffer,0,16", "could not be written", nullptr},
        {kbM | kbCtrlCode, "0x3ffff8,buffer,16", "8 of 16 bytes could not be read", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        app->dryScreens.clear();
        screen->pushKey(c.key);
        if (c.key == (kbR | kbCtrlCode))
            screen->pushText(c.input);   // the file
        else
            pushParameters(c.input);
        screen->pushKey(kbEnter);
        if (c.key == (kbR | kbCtrlCode)) {
            pushParameters("0,10");   // to address 0
            screen->pushKey(kbEnter);
        }
        app->pump();
        EXPECT_TRUE(viewtest::SawOnScreen(*app, c.said)) << screenText();
        if (c.said == std::string("could not be written")) {
            EXPECT_TRUE(viewtest::SawOnScreen(*app, "Cannot access memory")) << screenText();
        }
        if (c.notSaid) {
            EXPECT_FALSE(viewtest::SawOnScreen(*app, c.notSaid)) << screenText();
        }
    }
    EXPECT_EQ(memory(bufferAddress(), 6), std::string("hello") + '\0');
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

// An expression gdb refuses opens no window and shows gdb's reason; so does going to one
// in an open window.
TEST_F(DataWindows, AnExpressionGdbRefusesShowsGdbsReason)
{
    openOnBuffer();
    const struct {
        const char *expression;
        const char *said;
    } cases[] = {
        {"nosuchname", "No symbol \"nosuchname\" in"},
        {"1 / 0", "Division by zero"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression);
        app->dryScreens.clear();
        TDataWindow *first = dataWindows;
        EXPECT_EQ(OpenDataWindow(c.expression), nullptr);
        EXPECT_EQ(dataWindows, first);
        EXPECT_TRUE(viewtest::SawOnScreen(*app, c.said)) << screenText();

        app->dryScreens.clear();
        uint64_t shown = view()->address;
        screen->pushKey(kbG | kbCtrlCode);
        screen->pushText(c.expression);
        screen->pushKey(kbEnter);
        app->pump();
        EXPECT_TRUE(viewtest::SawOnScreen(*app, c.said)) << screenText();
        EXPECT_EQ(view()->address, shown);
    }
}

// A window on a position-independent C++ program: twelve-digit addresses and names
// with namespaces and classes.
class PieDataWindows : public DataWindows {
protected:
    void SetUp() override
    {
        DataWindows::SetUp();
        fixture = "cpp_names";
    }
    void open(const char *expression)
    {
        window = OpenDataWindow(expression);
        ASSERT_NE(window, nullptr) << expression;
        app->deskTop->insert(window);
        app->pump();
    }
    // The address of a name, asked of gdb without the data window's help.
    uint64_t addressOf(const std::string &name)
    {
        const char *value = EvaluateExpression(("(unsigned long)&" + name).c_str());
        return value ? std::strtoull(value, nullptr, 10) : 0;
    }
    static std::string hex(uint64_t address)
    {
        char text[24];
        std::snprintf(text, sizeof text, "%#lx", static_cast<unsigned long>(address));
        return text;
    }
};

TEST_F(PieDataWindows, DigitsTypedFromTheFirstKeyMarkTheByteUnderTheCursor)
{
    runTo("main");
    dataWindowCascade = 5;   // a window that would reach past the desktop's right edge
    open("geometry::detail::hidden_total");
    uint64_t address = addressOf("geometry::detail::hidden_total");
    ASSERT_GT(address, 0xffffffffu);   // twelve digits
    ASSERT_EQ(view()->address, address);
    EXPECT_EQ(view()->dataColumn(), 14);
    EXPECT_EQ(view()->cursor.x, 14);

    key(kbDown);
    text("5");   // the first byte of the second row
    EXPECT_EQ(shownRow(1).substr(14, 1), "5") << shownRow(1);
    const size_t row = size_t(view()->bytesPerLine);
    EXPECT_TRUE(view()->flags[row] & TMemoryView::fChanged);
    EXPECT_FALSE(view()->flags[row - 1] & TMemoryView::fChanged);
    key(kbUp);
    key(kbLeft);
    text("41");
    EXPECT_EQ(shownRow(0).substr(14, 3), "41 ") << shownRow(0);
    EXPECT_TRUE(view()->flags[0] & TMemoryView::fChanged);
    key(kbEnter);
    EXPECT_EQ(memory(address, 1), "A");

    // The whole window lies on the desktop.
    TRect desk = app->deskTop->getExtent();
    TRect bounds = window->getBounds();
    EXPECT_GE(bounds.a.x, 0);
    EXPECT_LE(bounds.b.x, desk.b.x);
    EXPECT_LE(bounds.b.y, desk.b.y);
}

// Twelve-digit addresses leave no room for sixteen bytes a row on 80 columns: rows hold
// as many as fit, in every mode, also in a window narrowed by hand, and grow back.
TEST_F(PieDataWindows, ARowAlwaysFitsTheView)
{
    runTo("main");
    open("geometry::detail::hidden_total");
    ASSERT_EQ(view()->dataColumn(), 14);
    auto rowsFit = [&](const std::string &what) {
        for (int row = 0; row < view()->size.y; ++row) {
            std::string line = view()->formatLine(row);
            EXPECT_LE(int(line.size()), view()->size.x) << what << ": " << line;
            EXPECT_EQ(shownRow(row).substr(0, line.size()), line) << what;
        }
    };
    const struct {
        const char *what;
        ushort key;
        int bytesPerLine;
    } steps[] = {
        {"hexadecimal bytes", 0, 15},   // 14 + 15 * 3 + 1 + 15 = 75 columns
        {"decimal bytes", kbX | kbCtrlCode, 15},   // 14 + 15 * 4 = 74
        {"decimal words", kbD | kbCtrlCode, 16},
        {"hexadecimal words", kbX | kbCtrlCode, 16},
    };
    for (const auto &step : steps) {
        if (step.key)
            key(step.key);
        EXPECT_EQ(view()->bytesPerLine, step.bytesPerLine) << step.what;
        EXPECT_LE(window->size.x, app->deskTop->size.x);
        rowsFit(step.what);
    }

    // Narrowed by hand: fewer words a row; widened again: the sixteen bytes come back.
    TRect bounds = window->getBounds();
    TRect narrow(bounds.a.x, bounds.a.y, bounds.a.x + 40, bounds.b.y);
    window->locate(narrow);
    app->pump();
    EXPECT_EQ(view()->bytesPerLine, 8);   // 14 + 4 * 5 = 34 of 37 columns
    rowsFit("narrowed");
    window->locate(bounds);
    app->pump();
    EXPECT_EQ(view()->bytesPerLine, 16);
    rowsFit("widened");
}

TEST_F(PieDataWindows, BlockOperationsAndGoingOnStartAtTheWindowsAddress)
{
    runTo("main");
    open("geometry::Counter::instances");
    uint64_t address = addressOf("geometry::Counter::instances");
    pelix::test::TempDir directory;
    struct Case {
        ushort key;
        std::string startText;
    };
    for (const Case &c : {Case{kbI | kbCtrlCode, hex(address) + ",,"}, Case{kbM | kbCtrlCode, hex(address) + ",,"},
                          Case{kbW | kbCtrlCode, hex(address) + ","}}) {
        app->dryScreens.clear();
        screen->pushKey(c.key);
        if (c.key == (kbW | kbCtrlCode)) {   // first the file
            screen->pushText(directory.path() + "/block.bin");
            screen->pushKey(kbEnter);
        }
        app->pump();
        EXPECT_TRUE(viewtest::SawOnScreen(*app, c.startText + " ")) << c.startText << "\n" << screenText();
        key(kbEsc);
    }
    key(kbF | kbCtrlCode);
    EXPECT_EQ(view()->address, address);
    EXPECT_EQ(view()->markedAddress, address);
    key(kbO | kbCtrlCode);
    EXPECT_EQ(dataWindows->view->expression, "*" + hex(address));
    EXPECT_EQ(dataWindows->view->address, address);
}

TEST_F(PieDataWindows, EnterKeepsAValueSetByAnExpression)
{
    runTo("main");
    open("geometry::detail::hidden_total");
    ASSERT_EQ(shownRow(0).substr(14, 3), "07 ");
    ASSERT_NE(EvaluateExpression("geometry::detail::hidden_total = 99"), nullptr);
    key(kbEnter);
    const char *value = EvaluateExpression("geometry::detail::hidden_total");
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, "99");
    EXPECT_EQ(shownRow(0).substr(14, 3), "63 ");
}

TEST_F(PieDataWindows, NamesInNamespacesAndClassesHaveAddresses)
{
    runTo("main");
    for (const char *name : {"geometry::Counter::instances", "geometry::detail::hidden_total",
                             "&geometry::Counter::label", "geometry::Counter::label[0]"}) {
        std::string object = name[0] == '&' ? name + 1 : name;
        uint64_t address = 0;
        EXPECT_TRUE(EvaluateAddress(name, address)) << name;
        EXPECT_EQ(address, addressOf(object)) << name;
    }
    open("geometry::Counter::instances");
    screen->pushKey(kbG | kbCtrlCode);
    screen->pushKey(kbEnd);   // the box holds the window's expression
    for (int i = 0; i < int(std::strlen("Counter::instances")); ++i)
        screen->pushKey(kbBackSpace);
    screen->pushText("detail::hidden_total");
    screen->pushKey(kbEnter);
    app->pump();
    EXPECT_EQ(view()->address, addressOf("geometry::detail::hidden_total"));
    EXPECT_EQ(shownRow(0).substr(14, 3), "07 ");

    // A name gdb does not know opens nothing, and says why in gdb's output.
    std::string said;
    debuggerHooks.gdbOutput = [](const char *text) { lastSaid() += text; };
    lastSaid().clear();
    EXPECT_EQ(OpenDataWindow("geometry::nothing"), nullptr);
    EXPECT_NE(lastSaid().find("nothing"), std::string::npos) << lastSaid();
}

TEST_F(PieDataWindows, PartlyReadableMemoryShowsWhatCanBeRead)
{
    runTo("main");
    open("geometry::Counter::instances");
    // Nothing is mapped just below the program's first page, its ELF header.
    std::string mappings;
    pelix::gdb::QueryConsole("info proc mappings", &mappings);
    size_t line = mappings.find(fixture);
    ASSERT_NE(line, std::string::npos) << mappings;
    uint64_t start = std::strtoull(mappings.c_str() + mappings.rfind('\n', line) + 1, nullptr, 16);
    ASSERT_NE(start, 0u);
    view()->update(start - 8, false);
    EXPECT_EQ(shownRow(0).substr(14, 36), "-- -- -- -- -- -- -- -- 7F 45 4C 46 ") << shownRow(0);
    const size_t characters = 14 + 3 * size_t(view()->bytesPerLine) + 1;
    EXPECT_EQ(shownRow(0).substr(characters, 8), std::string(8, ' ')) << shownRow(0);
    EXPECT_EQ(shownRow(0).substr(characters + 9, 3), "ELF") << shownRow(0);
}

// Each data window asks gdb at most twice a stop, whatever it shows: once for memory
// and, when it follows its expression, once for the address where nothing is readable.
TEST_F(DataWindows, AWindowAsksGdbAtMostTwiceAStop)
{
    openOnBuffer();
    auto cost = [&](const std::function<void()> &action) {
        pelix::gdb::EngineTraffic before = pelix::gdb::Traffic();
        action();
        pelix::gdb::EngineTraffic after = pelix::gdb::Traffic();
        return std::pair<unsigned long, unsigned long>(after.commands - before.commands,
                                                       after.roundTrips - before.roundTrips);
    };
    view()->update(0x1000, false);
    EXPECT_EQ(cost(RefreshDataWindows), std::make_pair(1ul, 1ul));
    TObject::destroy(window);

    // Following an expression whose memory is unreadable: the read, then the address.
    window = OpenDataWindow("*(char *)0x1000");
    ASSERT_NE(window, nullptr);
    app->deskTop->insert(window);
    key(kbA | kbCtrlCode);
    EXPECT_EQ(cost(RefreshDataWindows), std::make_pair(2ul, 2ul));
    EXPECT_EQ(view()->address, 0x1000u);
    EXPECT_EQ(shownRow(0).substr(10, 6), "-- -- ");
    TObject::destroy(window);

    // The stack window: the stack pointer and the memory there in one round trip.
    window = OpenStackWindow();
    ASSERT_NE(window, nullptr);
    app->deskTop->insert(window);
    EXPECT_EQ(cost(RefreshDataWindows), std::make_pair(1ul, 1ul));
    // Once the program is gone there is neither a stack pointer nor memory.
    ResetProgram();
    EXPECT_LE(cost(RefreshDataWindows).first, 2ul);
    EXPECT_EQ(shownRow(0).substr(size_t(view()->dataColumn()), 3), "---") << shownRow(0);
}

} // namespace
