// The debugger's windows in the real PELIX under tmux: the call stack after stops, the
// register pane and the disassembly, data and stack windows with the keys a terminal
// really sends (tmux's extended-keys option on and off), and the function list on a
// function past line 65535 of a file in another directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/harness/fixtures.h"
#include "tests/harness/pelix_launch.h"
#include "tests/harness/tmux_session.h"

namespace {

using pelix::test::TmuxSession;
using namespace std::chrono_literals;

// window_frames.c: leaf's first statement, main's call of outer.
constexpr int leafLine = 9;
constexpr int mainLine = 26;
// Terminal colours as tmux reports them.
constexpr int ansiRed = 1;
constexpr int ansiCyan = 6;

class DebuggerWindows : public testing::Test {
protected:
    void TearDown() override
    {
        if (tmux)
            pelix::test::quitPelix(*tmux);
    }

    void start(bool extendedKeys = false)
    {
        ASSERT_TRUE(pelix::test::copyFixture("e2e_window_frames", dir.path() + "/window_frames"));
        TmuxSession::Options options;
        options.workingDirectory = dir.path();
        options.extendedKeys = extendedKeys;
        tmux = std::make_unique<TmuxSession>(pelix::test::pelixProgram() + " ./window_frames", options);
        ASSERT_TRUE(waitForCursorLine(mainLine)) << tmux->screenText();
        ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    }

    // A symbol's offset from the start of the program file's image, as nm reports it.
    static std::string symbolOffset(const std::string &symbol)
    {
        std::string nm = pelix::test::runCommand("nm " + pelix::test::fixturePath("e2e_window_frames"));
        std::smatch match;
        if (!std::regex_search(nm, match, std::regex("([0-9a-f]+) [A-Za-z] " + symbol + "\n")))
            return "0";
        return "0x" + match[1].str();
    }

    // The C++ program, stopped at main's first line.
    void startInCppNames(int columns = 80)
    {
        ASSERT_TRUE(pelix::test::copyFixture("cpp_names", dir.path() + "/cpp_names"));
        TmuxSession::Options options;
        options.workingDirectory = dir.path();
        options.columns = columns;
        tmux = std::make_unique<TmuxSession>(pelix::test::pelixProgram() + " ./cpp_names", options);
        ASSERT_TRUE(tmux->waitForText("main.cpp")) << tmux->screenText();
        ASSERT_TRUE(tmux->waitUntilStable());
        tmux->sendKey("F8");
        waitForStopAt("geometry::Counter counter;");
    }

    bool waitForCursorLine(int line) { return tmux->waitForText(" " + std::to_string(line) + ":1 "); }

    // Sets a breakpoint on leaf's first line and runs to it (main, outer, middle, leaf).
    void stopInLeaf()
    {
        for (int line = mainLine; line > leafLine; --line)
            tmux->sendKey("Up");
        ASSERT_TRUE(waitForCursorLine(leafLine)) << tmux->screenText();
        tmux->sendKey("Ctrl+F8");
        ASSERT_TRUE(waitForBackground("int y = x + 1;", ansiRed)) << tmux->screenText();
        tmux->sendKey("Ctrl+F9");
        waitForStopAt("int y = x + 1;");
    }

    // Waits until the program stopped with the execution bar on the line showing text.
    void waitForStopAt(const std::string &text)
    {
        ASSERT_TRUE(waitForBackground(text, ansiCyan)) << tmux->screenText();
        ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    }

    bool waitForBackground(const std::string &text, int colour)
    {
        for (int i = 0; i < 300; ++i) {
            int row = rowOf(text);
            if (row >= 0 && tmux->screenCells()[size_t(row)][3].bg == colour)
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // Debug menu items by their hot letter.
    void debugMenu(const std::string &letter) { tmux->sendKeys({"Alt+D", letter}); }

    // Opens a data window on the program's text[] (after a stop).
    void openDataWindowOnText()
    {
        debugMenu("a");
        ASSERT_TRUE(tmux->waitForText("Expression")) << tmux->screenText();
        tmux->typeText("text");
        tmux->sendKey("Enter");
        ASSERT_TRUE(tmux->waitForText("hello, window")) << tmux->screenText();
    }

    int rowOf(const std::string &text)
    {
        std::vector<std::string> lines = tmux->screenLines();
        for (size_t row = 0; row < lines.size(); ++row)
            if (lines[row].find(text) != std::string::npos)
                return int(row);
        return -1;
    }

    // Polls the screen until a line matches (bounded).
    bool waitForLineMatching(const std::string &pattern)
    {
        std::regex expression(pattern);
        for (int i = 0; i < 300; ++i) {
            for (const std::string &line : tmux->screenLines())
                if (std::regex_search(line, expression))
                    return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    pelix::test::TempDir dir;
    std::unique_ptr<TmuxSession> tmux;
};

// A resize to a screen too small for the open dialogs and back to a big one: the
// breakpoint list and the dialog over it come back whole, every field and button.
TEST_F(DebuggerWindows, DialogsSqueezedByAResizeComeBackWholeWhenTheScreenGrows)
{
    start();
    tmux->sendKeys({"Alt+D", "b"});
    ASSERT_TRUE(tmux->waitForText("BreakPoints")) << tmux->screenText();
    tmux->sendKey("Alt+N");
    ASSERT_TRUE(tmux->waitForText("New Breakpoint")) << tmux->screenText();
    ASSERT_TRUE(tmux->waitForText("Cancel")) << tmux->screenText();
    tmux->resize(40, 12);
    ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    ASSERT_EQ(tmux->screenText().find("Cancel"), std::string::npos) << tmux->screenText();
    tmux->resize(200, 60);
    EXPECT_TRUE(tmux->waitForText("Cancel")) << tmux->screenText();
    ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    const std::string screen = tmux->screenText();
    for (const char *part : {"Count", "OK", "Disable", "Show"})
        EXPECT_NE(screen.find(part), std::string::npos) << part << "\n" << screen;
    // The list is its own width again, not the small screen's: its heading is whole.
    EXPECT_TRUE(std::regex_search(screen, std::regex("Line/Function *│Condition *│Count"))) << screen;
}

// Where the windows and dialogs are: the screen cells of their frames' corners.
std::vector<std::string> frameCorners(TmuxSession &tmux)
{
    std::vector<std::string> corners;
    const auto cells = tmux.screenCells();
    for (size_t row = 0; row < cells.size(); ++row)
        for (size_t column = 0; column < cells[row].size(); ++column)
            for (const char *corner : {"\u2554", "\u2557", "\u255A", "\u255D", "\u250C", "\u2510", "\u2514", "\u2518"})
                if (cells[row][column].glyph == corner)
                    corners.push_back(std::to_string(row) + "," + std::to_string(column) + corner);
    return corners;
}

// Whatever sizes the terminal passes through, the windows and the Evaluate dialog end
// where a direct resize to the last size puts them; the disassembler window too, whose
// smallest size is larger than a small desktop.
TEST_F(DebuggerWindows, WindowsEndAtTheirSizeWhateverTinySizesTheTerminalPassedThrough)
{
    start();
    tmux->sendKey("F8");
    waitForStopAt("int total = outer(argc);");
    auto travel = [&](const std::vector<std::pair<int, int>> &sizes) {
        for (auto [columns, rows] : sizes) {
            tmux->resize(columns, rows);
            EXPECT_TRUE(tmux->waitUntilStable()) << columns << "x" << rows;
        }
        return frameCorners(*tmux);
    };
    tmux->sendKey("Ctrl+F4");
    ASSERT_TRUE(tmux->waitForText("Evaluate and modify")) << tmux->screenText();
    ASSERT_TRUE(tmux->waitUntilStable());
    const std::vector<std::string> atStart = frameCorners(*tmux);
    ASSERT_GE(atStart.size(), 8u) << tmux->screenText();
    EXPECT_EQ(travel({{1, 1}, {80, 25}}), atStart) << tmux->screenText();
    EXPECT_EQ(travel({{2, 30}, {80, 25}}), atStart) << tmux->screenText();
    const std::vector<std::string> large = travel({{200, 60}});
    EXPECT_EQ(travel({{80, 25}}), atStart) << tmux->screenText();
    EXPECT_EQ(travel({{40, 12}, {1, 1}, {2, 30}, {200, 60}}), large) << tmux->screenText();
    EXPECT_EQ(travel({{80, 25}}), atStart) << tmux->screenText();
    tmux->sendKey("Esc");
    ASSERT_TRUE(tmux->waitForTextGone("Evaluate and modify")) << tmux->screenText();

    debugMenu("d");
    ASSERT_TRUE(tmux->waitForText("Disassembler window")) << tmux->screenText();
    ASSERT_TRUE(tmux->waitUntilStable());
    const std::vector<std::string> withDisassembler = frameCorners(*tmux);
    EXPECT_EQ(travel({{40, 12}, {80, 25}}), withDisassembler) << tmux->screenText();
    EXPECT_EQ(travel({{1, 1}, {80, 25}}), withDisassembler) << tmux->screenText();
}

TEST_F(DebuggerWindows, AStopSelectsTheInnermostFrameWhateverFrameWasHighlighted)
{
    start();
    stopInLeaf();
    tmux->sendKey("Ctrl+F3");
    ASSERT_TRUE(tmux->waitForText("window_frames.c:9: leaf(x=1)")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("middle(x=1)")) << tmux->screenText();
    tmux->sendKeys({"Down", "Down", "Down"});   // main's frame: its source line is shown
    ASSERT_TRUE(tmux->waitForText("int total = outer(argc);")) << tmux->screenText();

    tmux->sendKey("Ctrl+F9");   // leaf again, now called by outer: three frames
    waitForStopAt("int y = x + 1;");
    ASSERT_TRUE(tmux->waitForText("window_frames.c:9: leaf(x=11)")) << tmux->screenText();
    EXPECT_TRUE(waitForCursorLine(leafLine)) << tmux->screenText();
    tmux->sendKey("Ctrl+F4");
    ASSERT_TRUE(tmux->waitForText("Evaluate and modify")) << tmux->screenText();
    tmux->typeText("x * 1000 + 7");
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForText("11007")) << tmux->screenText();
}

TEST_F(DebuggerWindows, ChangedRegistersAreColouredAndScrollingUpShowsRealInstructions)
{
    start();
    stopInLeaf();
    debugMenu("d");
    ASSERT_TRUE(tmux->waitForText("Disassembler window")) << tmux->screenText();
    ASSERT_TRUE(tmux->waitForText("rip")) << tmux->screenText();
    tmux->sendKey("F8");   // one instruction: rip changes, r15 does not
    ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    int rip = rowOf("rip "), r15 = rowOf("r15 ");
    ASSERT_GE(rip, 0);
    ASSERT_GE(r15, 0);
    // The cell of the text's first character: the line is UTF-8, a cell a character.
    const std::string line = tmux->screenLines()[size_t(rip)];
    const size_t bytes = line.find("rip ");
    const auto column = std::count_if(line.begin(), line.begin() + std::ptrdiff_t(bytes),
                                      [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    auto cells = tmux->screenCells();
    ASSERT_LT(size_t(column), cells[size_t(rip)].size());
    const auto &changed = cells[size_t(rip)][size_t(column)];
    const auto &unchanged = cells[size_t(r15)][size_t(column)];
    EXPECT_TRUE(changed.fg != unchanged.fg || changed.bg != unchanged.bg) << tmux->screenText();

    // Above the stop: leaf's label and its instructions as objdump decodes them.
    std::string objdump = pelix::test::runCommand("objdump -d --no-show-raw-insn --disassemble=leaf " +
                                                  pelix::test::fixturePath("e2e_window_frames"));
    for (int i = 0; i < 12; ++i)
        tmux->sendKey("Up");
    ASSERT_TRUE(tmux->waitForText("leaf (at ")) << tmux->screenText();
    ASSERT_TRUE(tmux->waitUntilStable());
    // The program is position independent: objdump shows offsets in the file, the
    // window run-time addresses. leaf's label is followed by leaf's first instruction.
    std::smatch leafStart;
    ASSERT_TRUE(std::regex_search(objdump, leafStart, std::regex("([0-9a-f]+) <leaf>:"))) << objdump;
    const uint64_t leafOffset = std::stoull(leafStart[1].str(), nullptr, 16);
    std::regex instructionLine("([0-9a-f]{8,}):  ");
    uint64_t loadBase = 0;
    bool afterLeafLabel = false;
    int checked = 0;
    for (const std::string &line : tmux->screenLines()) {
        std::smatch match;
        if (line.find("leaf (at ") != std::string::npos) {
            afterLeafLabel = true;
            continue;
        }
        if (!std::regex_search(line, match, instructionLine))
            continue;
        const uint64_t address = std::stoull(match[1].str(), nullptr, 16);
        if (afterLeafLabel && loadBase == 0)
            loadBase = address - leafOffset;
        afterLeafLabel = false;
        if (loadBase == 0 || address < loadBase)
            continue;
        std::ostringstream offset;
        offset << std::hex << address - loadBase;
        if (objdump.find(" " + offset.str() + ":") == std::string::npos)
            continue;   // another function's line
        ++checked;
    }
    EXPECT_NE(loadBase, 0u) << tmux->screenText();
    EXPECT_GE(checked, 3) << tmux->screenText() << objdump;
    std::string screen = tmux->screenText();
    EXPECT_EQ(screen.find("leaf (at "), screen.rfind("leaf (at ")) << screen;   // one label
}

TEST_F(DebuggerWindows, DataWindowKeysWithoutExtendedKeyReports)
{
    start(false);
    stopInLeaf();
    openDataWindowOnText();
    tmux->sendKeys({"Ctrl+D", "Ctrl+D", "Ctrl+D", "Ctrl+D"});   // characters
    ASSERT_TRUE(waitForLineMatching(": hello, window ")) << tmux->screenText();
    tmux->sendKeys({"C-i", "BSpace", "Enter"});   // Tab, Backspace and Enter type nothing
    ASSERT_TRUE(tmux->waitUntilStable());
    EXPECT_TRUE(waitForLineMatching(": hello, window ")) << tmux->screenText();
    tmux->sendKey("Alt+I");   // Ctrl+I's work where the terminal cannot send it
    EXPECT_TRUE(tmux->waitForText("Fill Block")) << tmux->screenText();
    tmux->sendKey("Esc");
    ASSERT_TRUE(tmux->waitForTextGone("Fill Block"));
    tmux->sendKey("Alt+M");
    EXPECT_TRUE(tmux->waitForText("Move Block")) << tmux->screenText();
}

TEST_F(DebuggerWindows, DataWindowKeysWithExtendedKeyReports)
{
    start(true);
    stopInLeaf();
    openDataWindowOnText();
    tmux->sendKeys({"Ctrl+D", "Ctrl+D", "Ctrl+D", "Ctrl+D"});
    ASSERT_TRUE(waitForLineMatching(": hello, window ")) << tmux->screenText();
    tmux->typeText("\t");   // Tab types nothing
    tmux->typeText("\x1b[27;5;105~");   // Ctrl+I
    ASSERT_TRUE(tmux->waitForText("Fill Block")) << tmux->screenText();
    EXPECT_TRUE(waitForLineMatching(": hello, window ")) << tmux->screenText();
    tmux->sendKey("Esc");
    ASSERT_TRUE(tmux->waitForTextGone("Fill Block"));

    // Ctrl+M: a move from memory that is half unreadable copies only the readable half
    // and says so: the 8 bytes below the program's first page (unmapped) and its ELF header. The
    // program is position independent, so the page is found from text's offset in it.
    tmux->sendKeys({"Ctrl+D"});   // bytes
    tmux->typeText("\x1b[27;5;109~");
    ASSERT_TRUE(tmux->waitForText("Move Block")) << tmux->screenText();
    tmux->sendKey("Ctrl+Y");   // in place of the offered start
    tmux->typeText("(char *)&text - " + symbolOffset("text") + " - 8,text,16");
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForText("8 of 16 bytes could not be read")) << tmux->screenText();
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForText("68 65 6C 6C 6F 2C 20 77 7F 45 4C 46")) << tmux->screenText();

    // A base address above the shown one: every row has the wider address column.
    tmux->sendKey("Ctrl+B");
    ASSERT_TRUE(tmux->waitForText("Base Address")) << tmux->screenText();
    tmux->sendKey("Ctrl+Y");
    tmux->typeText("text+32");
    tmux->sendKey("Enter");
    // Rows of fourteen bytes fit the 80 columns, their characters included.
    EXPECT_TRUE(tmux->waitForText("FFFFFFFFFFFFFFE0: 68 65 6C")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("FFFFFFFFFFFFFFEE: ")) << tmux->screenText();
    EXPECT_TRUE(waitForLineMatching("FFFFFFFFFFFFFFE0: ([0-9A-F]{2} ){14} hello, w")) << tmux->screenText();

    tmux->typeText("\x1b[27;5;104~");   // Ctrl+H: back to the expression
    EXPECT_TRUE(tmux->waitForText("FFFFFFFFFFFFFFE0: 68 65 6C")) << tmux->screenText();

    // Fill Block offers the cursor's address and waits for the rest after it.
    tmux->typeText("\x1b[27;5;105~");   // Ctrl+I
    ASSERT_TRUE(tmux->waitForText("Fill Block")) << tmux->screenText();
    tmux->typeText("3,0x42");
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForText("FFFFFFFFFFFFFFE0: 42 42 42 6C 6F")) << tmux->screenText();
}

TEST_F(DebuggerWindows, TheStackWindowShowsOneEightByteSlotALine)
{
    start();
    stopInLeaf();
    debugMenu("t");
    ASSERT_TRUE(tmux->waitForText("$sp")) << tmux->screenText();
    EXPECT_TRUE(waitForLineMatching("[0-9A-F]{8,}: [0-9A-F]{16} ")) << tmux->screenText();
}

// A position-independent C++ program: twelve-digit addresses, names in namespaces and
// classes. Digits typed into a new window change the byte under the cursor at once.
TEST_F(DebuggerWindows, DataWindowsOnCppNamesOfAPositionIndependentProgram)
{
    startInCppNames();

    debugMenu("a");
    ASSERT_TRUE(tmux->waitForText("Expression")) << tmux->screenText();
    tmux->typeText("geometry::detail::hidden_total");
    tmux->sendKey("Enter");
    ASSERT_TRUE(waitForLineMatching("[0-9A-F]{12}: 07 00 00 00 ")) << tmux->screenText();
    tmux->typeText("41");
    EXPECT_TRUE(waitForLineMatching("[0-9A-F]{12}: 41 00 00 00 ")) << tmux->screenText();
    // The window's frame is whole on the 80 columns, and so are its rows: fifteen bytes
    // and their characters.
    int title = rowOf("geometry::detail::hidden_total");
    ASSERT_GE(title, 0);
    EXPECT_TRUE(tmux->screenLines()[size_t(title)].starts_with("\u2554")) << tmux->screenText();
    EXPECT_NE(tmux->screenLines()[size_t(title)].find("\u2557"), std::string::npos) << tmux->screenText();
    EXPECT_TRUE(waitForLineMatching("[0-9A-F]{12}: 41( [0-9A-F]{2}){14}  A ")) << tmux->screenText();

    tmux->sendKey("Ctrl+G");
    ASSERT_TRUE(tmux->waitForText("Data window")) << tmux->screenText();
    tmux->typeText("geometry::Counter::label");
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("Data window")) << tmux->screenText();
    // label holds a pointer into the program's read-only data: six bytes and two zeros.
    EXPECT_TRUE(waitForLineMatching("[0-9A-F]{12}: ([0-9A-F]{2} ){6}00 00 "))
        << tmux->screenText();
    EXPECT_FALSE(tmux->screenText().find("Error") != std::string::npos) << tmux->screenText();
}

TEST_F(DebuggerWindows, TheFunctionListOpensAFunctionPastLine65535FromAnotherDirectory)
{
    std::string sources = dir.path() + "/src";
    std::string elsewhere = dir.path() + "/elsewhere";
    pelix::test::runCommand("mkdir -p '" + sources + "' '" + elsewhere + "'");
    std::ostringstream far;
    far << "int far_function(int a);\n";
    for (int line = 2; line < 70000; ++line)
        far << "/* filler */\n";
    far << "int far_function(int a)\n{\n    return a + 1;\n}\n";   // lines 70000 to 70003
    dir.write("src/far.c", far.str());
    dir.write("src/near.c", "int far_function(int a);\n\nint main(void)\n{\n    return far_function(1);\n}\n");
    int status = -1;
    pelix::test::runCommand("cd '" + sources + "' && gcc -g -O0 -o near near.c far.c", &status);
    ASSERT_EQ(status, 0);

    TmuxSession::Options options;
    options.workingDirectory = elsewhere;
    tmux = std::make_unique<TmuxSession>(pelix::test::pelixProgram() + " ../src/near", options);
    ASSERT_TRUE(tmux->waitForText("near.c")) << tmux->screenText();
    ASSERT_TRUE(tmux->waitUntilStable());
    debugMenu("f");
    ASSERT_TRUE(tmux->waitForText("Regular expression")) << tmux->screenText();
    tmux->typeText("far_");
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForText("far_function(int)")) << tmux->screenText();
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForText("far.c")) << tmux->screenText();
    EXPECT_TRUE(waitForCursorLine(70001)) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("return a + 1;")) << tmux->screenText();
}

// Functions of a C++ program defined in a header and template instances are listed by
// their qualified names, with the expression in the classic syntax (\| alternates), and
// the chosen one opens in its header.
TEST_F(DebuggerWindows, TheFunctionListOfACppProgramShowsQualifiedNamesAndOpensTheHeader)
{
    startInCppNames(100);
    debugMenu("f");
    ASSERT_TRUE(tmux->waitForText("Regular expression")) << tmux->screenText();
    tmux->typeText("^geometry::t\\|make_map");
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForText("geometry::make_map<int, double>(int, double) | return type: std::map<int, double"))
        << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("geometry::twice(int) | return type: int  | file: ")) << tmux->screenText();
    EXPECT_LT(rowOf("geometry::make_map<"), rowOf("geometry::twice(")) << tmux->screenText();
    tmux->sendKey("Enter");   // the first: make_map
    EXPECT_TRUE(tmux->waitForText("names.h")) << tmux->screenText();
    EXPECT_TRUE(waitForCursorLine(26)) << tmux->screenText();
}

// A source file whose name holds an apostrophe: a breakpoint set with Ctrl+F8 and Go to
// cursor both reach it.
TEST_F(DebuggerWindows, BreakpointAndGoToCursorInAFileNamedWithAnApostrophe)
{
    dir.write("it's.c", "static int twice(int x)\n{\n    return 2 * x;\n}\n\n"
                        "int main(void)\n{\n    int total = 0;\n    total += twice(3);\n    total += twice(4);\n"
                        "    return total == 14 ? 0 : 1;\n}\n");
    int status = -1;
    pelix::test::runCommand("cd '" + dir.path() + "' && gcc -g -O0 -o prog \"it's.c\"", &status);
    ASSERT_EQ(status, 0);
    TmuxSession::Options options;
    options.workingDirectory = dir.path();
    tmux = std::make_unique<TmuxSession>(pelix::test::pelixProgram() + " ./prog", options);
    ASSERT_TRUE(tmux->waitForText("it's.c")) << tmux->screenText();
    ASSERT_TRUE(waitForCursorLine(7)) << tmux->screenText();
    ASSERT_TRUE(tmux->waitUntilStable());
    tmux->sendKeys({"Down", "Down", "Down"});
    ASSERT_TRUE(waitForCursorLine(10)) << tmux->screenText();
    tmux->sendKey("F4");
    waitForStopAt("total += twice(4);");
    tmux->sendKeys({"Up", "Up", "Up", "Up", "Up", "Up", "Up"});
    ASSERT_TRUE(waitForCursorLine(3)) << tmux->screenText();
    tmux->sendKey("Ctrl+F8");
    ASSERT_TRUE(waitForBackground("return 2 * x;", ansiRed)) << tmux->screenText();
    tmux->sendKey("Ctrl+F9");
    waitForStopAt("return 2 * x;");
}

} // namespace
