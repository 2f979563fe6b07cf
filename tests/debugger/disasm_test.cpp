#include "debugger/views/disassembler_window.h"

#include "debugger/views/register_view.h"
#include "tests/debugger/views_test_app.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

using viewtest::ViewsTest;

// Attributes of the test palette (entry n is attribute n): the window maps its
// entries to 176..191 of the application.
constexpr uchar stopLineAttr = 176 + 8;
constexpr uchar unchangedRegisterAttr = 176 + 10;
constexpr uchar changedRegisterAttr = 176 + 11;

class Disassembler : public ViewsTest {
protected:
    void open()
    {
        OpenDisassemblerWindow();
        window = static_cast<TDisassemblerWindow *>(disassemblerWindow);
        app->pump();
    }
    TDisassemblyViewer *viewer() { return window->disassembly; }
    int lineOf(uint64_t address)
    {
        const auto &lines = viewer()->listedLines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (!lines[i].symbolLine && lines[i].address == address)
                return int(i);
        return -1;
    }
    // Screen row of a register in the pane, found by its name at the row's start.
    int registerRow(const std::string &name)
    {
        TPoint corner = window->registers->makeGlobal({0, 0});
        for (int y = corner.y; y < corner.y + window->registers->size.y; ++y)
            if (row(y).substr(size_t(corner.x)).starts_with(name + " "))
                return y;
        return -1;
    }
    int registerColumn() { return window->registers->makeGlobal({0, 0}).x; }
    // The address of one of the program's functions; 0 when gdb knows none.
    uint64_t addressOf(const std::string &function)
    {
        char *value = EvaluateExpression(("(long)&" + function).c_str());
        return value ? std::strtoull(value, nullptr, 10) : 0;
    }
    // The screen row of a disassembly line.
    int screenRow(int line) { return viewer()->makeGlobal({0, line - viewer()->topItem}).y; }

    // What gdb does with a register write.
    enum class Outcome { Taken, Refused, EitherWay };

    // Stops in twice with the disassembler open, after a step (whose marks change none
    // of the registers written here).
    void stopInTwice()
    {
        runTo("twice");
        open();
        NextInstruction();
        app->pump();
    }
    // Types `typed` into the pane's box for register `name`; checks the pane against what
    // gdb holds then, and that `expected` is what gdb did.
    void expectThePaneShowsWhatGdbHolds(const char *name, const char *typed, Outcome expected)
    {
        SCOPED_TRACE(name);
        TRegisterView *pane = window->registers;
        int index = 0;
        while (index < pane->count && pane->entries[size_t(index)].name != name)
            ++index;
        ASSERT_LT(index, pane->count);
        app->dryScreens.clear();
        const std::string before = pane->formatRegister(index, pane->size.x);
        screen->pushText(typed);
        screen->pushKey(kbEnter);
        pane->changeRegister(index);
        app->pump();
        const RegisterEntry &entry = pane->entries[size_t(index)];
        bool isFloat = IsFloatRegister(index);
        uint64_t typedValue = std::strtoull(typed, nullptr, 16);
        long double typedFloat = std::strtold(typed, nullptr);
        bool took = isFloat ? ReadFloatRegister(index) == typedFloat : ReadRegister(index) == typedValue;
        if (expected != Outcome::EitherWay) {
            EXPECT_EQ(took, expected == Outcome::Taken);
        }
        if (isFloat) {
            EXPECT_EQ(entry.floatValue, ReadFloatRegister(index));
        } else {
            EXPECT_EQ(entry.value, ReadRegister(index));
        }
        EXPECT_EQ(entry.changed, took);   // the changed colour only for a new value
        std::string refused = std::string("Register ") + name + " was not changed:";
        EXPECT_EQ(viewtest::SawOnScreen(*app, refused), !took) << screenText();
        if (took)
            return;
        EXPECT_EQ(pane->formatRegister(index, pane->size.x), before);
        // The box gives gdb's own reason (wrapped to the box's width).
        std::string why;
        EXPECT_NE(isFloat ? StoreRegisterBytes(index, typedFloat, &why) : WriteRegister(index, typedValue, &why), 0);
        ASSERT_FALSE(why.empty());
        std::istringstream words(why);
        for (std::string word; words >> word;)
            EXPECT_TRUE(viewtest::SawOnScreen(*app, word)) << word << " of " << why;
    }

    TDisassemblerWindow *window = nullptr;
};

TEST_F(Disassembler, OpensAtTheStopAddressWithTheStopLineColoured)
{
    runTo("twice");
    open();
    uint64_t stop = GetStopAddress();
    int line = lineOf(stop);
    ASSERT_GE(line, 0) << screenText();
    EXPECT_EQ(viewer()->focused, line);
    EXPECT_EQ(viewer()->firstAddress, stop);
    int y = screenRow(line);
    char address[32];
    std::snprintf(address, sizeof address, "%08lx:", static_cast<unsigned long>(stop));
    EXPECT_NE(row(y).find(address), std::string::npos) << screenText();
    EXPECT_EQ(screen->attrAt(4, y), stopLineAttr);
    EXPECT_NE(screen->attrAt(4, y + 1), stopLineAttr);
}

TEST_F(Disassembler, ScrollingPastEitherEndDisassemblesMore)
{
    runTo("twice");
    open();
    uint64_t oldFirst = viewer()->firstAddress;
    viewer()->focusItemNum(0);
    key(kbUp);
    EXPECT_LT(viewer()->firstAddress, oldFirst);
    EXPECT_GE(oldFirst - viewer()->firstAddress, 1u);
    EXPECT_LE(oldFirst - viewer()->firstAddress, 15u);
    EXPECT_EQ(viewer()->focused, 0);
    EXPECT_GT(lineOf(oldFirst), 0);   // the old first instruction is still listed, further down

    key(kbPgUp);
    key(kbPgUp);
    EXPECT_EQ(viewer()->focused, 0);
    EXPECT_LT(viewer()->firstAddress, oldFirst - 2);

    int range = viewer()->range;
    uint64_t next = viewer()->nextAddress;
    viewer()->focusItemNum(range - 1);
    key(kbDown);
    EXPECT_GT(viewer()->range, range);
    EXPECT_EQ(viewer()->lastAddress, next);
    EXPECT_EQ(viewer()->focused, range);
}

TEST_F(Disassembler, ScrollingUpFromTheStopShowsTheFunctionAsDisassembledFromItsStart)
{
    runTo("twice");
    open();
    uint64_t stop = GetStopAddress();
    ASSERT_EQ(viewer()->firstAddress, stop);
    uint64_t start = addressOf("twice");
    ASSERT_NE(start, 0u);
    ASSERT_LT(start, stop);

    std::vector<uint64_t> expected;   // the instructions of twice before the stop
    int count = 32;
    uint64_t next = 0;
    char **text = DisassembleLines(start, &count, 0, 0, &next);
    for (int i = 0; i < count; ++i) {
        uint64_t at = std::strtoull(text[i], nullptr, 16);
        if (at < stop)
            expected.push_back(at);
    }
    ASSERT_FALSE(expected.empty());

    viewer()->focusItemNum(0);
    for (size_t i = 0; i < expected.size() + 4; ++i)
        key(kbUp);
    std::vector<uint64_t> shown;
    int labels = 0;
    for (const DisassemblyLine &line : viewer()->listedLines()) {
        if (line.symbolLine) {
            labels += line.text.starts_with("twice") ? 1 : 0;
            continue;
        }
        if (line.address >= start && line.address < stop)
            shown.push_back(line.address);
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(labels, 1);   // scrolling on past the function's start adds no second label
    int stopLine = lineOf(stop);
    ASSERT_GT(stopLine, 0);
    EXPECT_EQ(viewer()->listedLines()[size_t(stopLine - 1)].address, expected.back());
}

// Late in a function of some thousand instructions, lines and pages scrolled up are
// those of one disassembly from the function's start, however the walk was read.
TEST_F(Disassembler, ScrollingUpLateInALongFunctionListsItAsDisassembledFromItsStart)
{
    fixture = "long_function";
    programPath = pelix::test::fixturePath(fixture);
    RunToCursor("long_function.c", 16);
    ASSERT_TRUE(IsProgramRunning());
    app->pump();
    open();
    uint64_t stop = GetStopAddress();
    ASSERT_EQ(viewer()->firstAddress, stop);
    uint64_t start = addressOf("long_function");
    ASSERT_NE(start, 0u);

    std::vector<std::string> expected;   // the function's lines before the stop, label included
    int count = 1 << 13;
    uint64_t next = 0;
    char **text = DisassembleLines(start, &count, 1, 1, &next);
    for (int i = 0; i < count && (text[i][0] == ' ' || std::strtoull(text[i], nullptr, 16) < stop); ++i)
        expected.push_back(text[i][0] == ' ' ? text[i] + 1 : text[i]);
    ASSERT_GT(expected.size(), 1000u);

    viewer()->focusItemNum(0);
    auto shownBeforeTheStop = [&] {
        std::vector<std::string> shown;
        for (const DisassemblyLine &line : viewer()->listedLines()) {
            if (!line.symbolLine && line.address == stop)
                break;
            shown.push_back(line.text);
        }
        return shown;
    };
    // A few lines, then pages, then lines again, until past the function's start.
    for (int i = 0; i < 5; ++i)
        key(kbUp);
    std::vector<std::string> shown = shownBeforeTheStop();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), expected.end() - 5));
    while (viewer()->firstAddress > start + 200)
        key(kbPgUp);
    while (viewer()->firstAddress > start)
        key(kbUp);
    key(kbUp);
    shown = shownBeforeTheStop();
    ASSERT_GE(shown.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), shown.end() - std::ptrdiff_t(expected.size())));
    EXPECT_EQ(viewer()->focused, 0);
}

TEST_F(Disassembler, ShowingAnAddressMovesTheFocusOrRefills)
{
    runTo("twice");
    open();
    const auto &lines = viewer()->listedLines();
    ASSERT_GE(lines.size(), 3u);
    uint64_t first = viewer()->firstAddress;
    uint64_t third = lines[2].address;
    viewer()->setAddress(third);
    EXPECT_EQ(viewer()->firstAddress, first);
    EXPECT_EQ(viewer()->focused, 2);

    viewer()->setAddress(third + 1);   // inside an instruction: the focus stays
    EXPECT_EQ(viewer()->focused, 2);

    uint64_t elsewhere = addressOf("name_of");
    ASSERT_GT(elsewhere, viewer()->lastAddress);
    viewer()->setAddress(elsewhere);
    EXPECT_EQ(viewer()->firstAddress, elsewhere);
    EXPECT_TRUE(viewer()->listedLines()[0].text.starts_with("name_of (at ")) << viewer()->listedLines()[0].text;
    EXPECT_TRUE(viewer()->listedLines()[0].symbolLine);
    EXPECT_EQ(viewer()->focused, 1);
}

TEST_F(Disassembler, RegistersThatChangedAreColoured)
{
    runTo("twice");
    open();
    int rip = registerRow("rip");
    int r15 = registerRow("r15");
    ASSERT_GT(rip, 0) << screenText();
    ASSERT_GT(r15, 0) << screenText();
    // The stop position and the refresh that follow a step both re-read the registers;
    // the marks are those of the step, and a later refresh keeps them.
    NextInstruction();
    app->pump();
    EXPECT_EQ(screen->attrAt(registerColumn(), rip), changedRegisterAttr) << screenText();
    EXPECT_EQ(screen->attrAt(registerColumn(), r15), unchangedRegisterAttr);
    refreshViewsHook();
    app->pump();
    EXPECT_EQ(screen->attrAt(registerColumn(), rip), changedRegisterAttr);

    // Values show with two digits per byte.
    char expected[32];
    std::snprintf(expected, sizeof expected, "%016lX", static_cast<unsigned long>(GetStopAddress()));
    EXPECT_NE(row(rip).find(expected), std::string::npos) << row(rip);
}

TEST_F(Disassembler, TheRegisterPaneScrollsWhenShorterThanTheRegisters)
{
    runTo("twice");
    open();
    TRegisterView *pane = window->registers;
    EXPECT_LT(pane->size.y, pane->count);   // the window is 19 rows, the registers more
    EXPECT_EQ(pane->size.y, 17);
    pane->select();
    for (int i = 0; i < pane->size.y; ++i)
        key(kbDown);
    EXPECT_EQ(pane->current, pane->size.y);
    EXPECT_EQ(pane->top, 1);
    // A click on a row makes the register drawn there current.
    TPoint rowStart = pane->makeGlobal(TPoint{1, 3});
    screen->pushClick(rowStart);
    app->pump();
    EXPECT_EQ(pane->current, 4);
}

TEST_F(Disassembler, ChangingARegisterWritesItInTheTypedBase)
{
    runTo("twice");
    open();
    TRegisterView *pane = window->registers;
    int rdi = 0;
    while (rdi < pane->count && pane->entries[size_t(rdi)].name != "rdi")
        ++rdi;
    ASSERT_LT(rdi, pane->count);
    for (auto [typed, expected] : {std::pair{"0x10", 16}, {"010", 8}, {"10", 10}}) {
        screen->pushText(typed);   // replaces the offered value
        screen->pushKey(kbEnter);
        pane->changeRegister(rdi);
        EXPECT_EQ(ReadRegister(rdi), uint64_t(expected)) << typed;
        EXPECT_EQ(pane->entries[size_t(rdi)].value, uint64_t(expected));
    }
    // The box offers the value in hexadecimal (and is cancelled when input runs out).
    pane->changeRegister(rdi);
    EXPECT_EQ(ReadRegister(rdi), 10u);
    EXPECT_TRUE(viewtest::SawOnScreen(*app, "0xa")) << app->dryScreens.size();
}

TEST_F(Disassembler, RegisterValueTexts)
{
    struct Case {
        const char *text;
        bool valid;
        uint64_t value;
    } cases[] = {
        {"0x10", true, 16}, {"0X1f", true, 31}, {"010", true, 8},  {"10", true, 10},
        {"0x", false, 0},   {"09", false, 0},   {"", false, 0},    {"0xffffffffffffffff", true, UINT64_MAX},
    };
    for (const Case &c : cases) {
        uint64_t value = 0;
        EXPECT_EQ(TRegisterValueValidator::parse(c.text, value), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    TRegisterValueValidator twoBytes(0xFFFF);
    EXPECT_TRUE(twoBytes.isValid("0xffff"));
    EXPECT_FALSE(twoBytes.isValid("0x10000"));
    // Whatever an 80-bit register holds is a number; beyond its largest magnitude, or
    // so small that nothing but zero is left, is out of range.
    using Reading = TFloatValidator::Reading;
    const struct {
        const char *text;
        Reading reading;
    } floatTexts[] = {
        {"2.5e3", Reading::Number},          {"2.5.3", Reading::NotANumber},
        {"", Reading::NotANumber},           {"1e400", Reading::Number},
        {"1e-4940", Reading::Number},        {"-1.18973149535723176502e4932", Reading::Number},
        {"0e-9999", Reading::Number},        {"1.2e4932", Reading::OutOfRange},
        {"-1e5000", Reading::OutOfRange},    {"1e-5000", Reading::OutOfRange},
    };
    for (const auto &c : floatTexts) {
        long double value;
        EXPECT_EQ(TFloatValidator::read(c.text, value), c.reading) << c.text;
        TFloatValidator floats;
        EXPECT_EQ(floats.isValid(c.text), c.reading == Reading::Number) << c.text;
    }
    TFloatValidator floats;

    // An accepted number is written back with nine significant digits, or as many more
    // as keep its value; a text the line cannot hold in that form stays as typed.
    const struct {
        const char *typed;
        int maxLen;
        const char *shown;
    } reformats[] = {
        {"2.5e3", 30, "2500"},
        {"1e-12", 30, "1E-12"},
        {"3.14159265358979", 30, "3.14159265358979"},
        {"-0.000001", 30, "-1E-06"},
        {"123456789012", 30, "123456789012"},
        {"1.00000000000000000021684", 30, "1.0000000000000000002"},
        {"1e400", 30, "1E+400"},
        {"3.14159265358979", 10, "3.14159265358979"},
    };
    for (const auto &c : reformats) {
        char text[32];
        std::snprintf(text, sizeof text, "%s", c.typed);
        floats.reformat(text, c.maxLen);
        EXPECT_STREQ(text, c.shown) << c.typed;
    }
}

} // namespace

namespace {

// Every gdb refuses a made-up segment selector and takes a general register; whether it
// can write the x87 state differs between machines: the pane tells the truth either way.
TEST_F(Disassembler, TheRegisterPaneShowsWhatGdbHoldsAfterAWrite)
{
    stopInTwice();
    expectThePaneShowsWhatGdbHolds("cs", "0x1234", Outcome::Refused);
    expectThePaneShowsWhatGdbHolds("rdi", "0x77", Outcome::Taken);
    expectThePaneShowsWhatGdbHolds("st0", "2.5", Outcome::EitherWay);
}

// Magnitudes beyond a double's range and digits beyond its precision reach the register
// whole, where gdb takes the write; where it does not, its reason is told.
TEST_F(Disassembler, AFloatRegisterHoldsTheTypedValueToTheLastBit)
{
    stopInTwice();
    for (const char *typed : {"1e400", "1e-4940", "1.00000000000000000021684", "-1e400"})
        expectThePaneShowsWhatGdbHolds("st0", typed, Outcome::EitherWay);
}

// A number no float register can hold is refused in the box, and nothing is written.
TEST_F(Disassembler, AFloatRegisterRefusesANumberOutOfItsRange)
{
    stopInTwice();
    TRegisterView *pane = window->registers;
    int st0 = 0;
    while (st0 < pane->count && pane->entries[size_t(st0)].name != "st0")
        ++st0;
    ASSERT_LT(st0, pane->count);
    for (const char *typed : {"1e5000", "-1e-5000"}) {
        app->dryScreens.clear();
        long double before = ReadFloatRegister(st0);
        screen->pushText(typed);
        screen->pushKey(kbEnter);
        pane->changeRegister(st0);
        app->pump();
        EXPECT_TRUE(viewtest::SawOnScreen(*app, "Number out of range")) << typed;
        EXPECT_EQ(ReadFloatRegister(st0), before) << typed;
    }
}

// A float register write, refused as gdb refuses it on processors whose state it cannot
// write back, and taken as gdb takes it elsewhere, whatever this machine's gdb does.
TEST_F(Disassembler, AFloatRegisterWriteIsShownWhetherGdbTakesItOrNot)
{
    const struct {
        const char *answer;
        const char *rewrite;   // how gdb's register values read after the answer
        Outcome outcome;
    } gdbs[] = {
        {"^error,msg=\"Couldn't write extended state status: Bad address.\"", "", Outcome::Refused},
        // st0 is the first register of ten bytes gdb lists; 2.5 in the x87 format.
        {"^done", "s/(value=\"0x)[0-9a-f]{20}\"/\\14000a000000000000000\"/", Outcome::Taken},
    };
    for (const auto &gdb : gdbs) {
        SCOPED_TRACE(gdb.answer);
        useAnsweringGdb("set var $st0 = ", gdb.answer, gdb.rewrite);
        stopInTwice();
        expectThePaneShowsWhatGdbHolds("st0", "2.5", gdb.outcome);
    }
}

} // namespace
