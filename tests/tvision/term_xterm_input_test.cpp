#include "tvision/xterm_input.h"

#include <gtest/gtest.h>
#include "tests/harness/case_names.h"

#include <vector>

namespace {

std::vector<TEvent> decode(std::string_view bytes, bool pause = false)
{
    TXtermInput input;
    input.feed(bytes);
    if (pause)
        input.flushPending();
    std::vector<TEvent> events;
    TEvent event;
    while (input.take(event))
        events.push_back(event);
    return events;
}

struct KeyCase {
    const char *bytes;
    ushort keyCode;
    uchar charCode;
};

void PrintTo(const KeyCase &c, std::ostream *os) { *os << testing::PrintToString(std::string(c.bytes)); }

class XtermKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(XtermKeys, DecodeToOneKey)
{
    const KeyCase &c = GetParam();
    auto events = decode(c.bytes, true);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].what, evKeyDown);
    EXPECT_EQ(events[0].keyDown.keyCode, c.keyCode) << std::hex << events[0].keyDown.keyCode;
    EXPECT_EQ(events[0].keyDown.charCode, c.charCode);
}

INSTANTIATE_TEST_SUITE_P(Table, XtermKeys, testing::Values(
    KeyCase{"a", kbA, 'a'},
    KeyCase{"A", kbShiftCode | kbA, 'A'},
    KeyCase{"7", kb7, '7'},
    KeyCase{"(", kbOpenPar, '('},
    KeyCase{" ", kbSpace, ' '},
    KeyCase{"\r", kbEnter, '\r'},
    KeyCase{"\t", kbTab, '\t'},
    KeyCase{"\x7f", kbBackSpace, 8},
    KeyCase{"\x08", kbBackSpace, 8},
    KeyCase{"\x01", kbCtrlCode | kbA, 1},
    KeyCase{"\x1a", kbCtrlCode | kbZ, 0x1A},
    KeyCase{"\x1b", kbEsc, 0x1B},
    KeyCase{"\x1bx", kbAltRCode | kbX, 0},
    KeyCase{"\x1bX", kbAltRCode | kbShiftCode | kbX, 0},
    KeyCase{"\x1b" "3", kbAltRCode | kb3, 0},
    KeyCase{"\x1b\x01", kbAltRCode | kbCtrlCode | kbA, 0},
    KeyCase{"\x1b\x7f", kbAltRCode | kbBackSpace, 0},
    KeyCase{"\x1b[", kbAltRCode | kbOpenBrace, 0},
    KeyCase{"\x1b[Z", kbShiftCode | kbTab, 0},
    KeyCase{"\x1b[A", kbUp, 0},
    KeyCase{"\x1bOB", kbDown, 0},
    KeyCase{"\x1b[H", kbHome, 0},
    KeyCase{"\x1bOF", kbEnd, 0},
    KeyCase{"\x1b[1~", kbHome, 0},
    KeyCase{"\x1b[4~", kbEnd, 0},
    KeyCase{"\x1b[1;5H", kbCtrlCode | kbHome, 0},  // 0x145
    KeyCase{"\x1b[1;2D", kbShiftCode | kbLeft, 0},
    KeyCase{"\x1b[1;6C", kbShiftCode | kbCtrlCode | kbRight, 0},
    KeyCase{"\x1b[1;3A", kbAltRCode | kbUp, 0},
    KeyCase{"\x1b[1;9A", kbAltRCode | kbUp, 0},
    KeyCase{"\x1b[5~", kbPgUp, 0},
    KeyCase{"\x1b[6;5~", kbCtrlCode | kbPgDn, 0},
    KeyCase{"\x1b[2~", kbInsert, 0},
    KeyCase{"\x1b[3;2~", kbShiftCode | kbDelete, 0},
    KeyCase{"\x1bOP", kbF1, 0},
    KeyCase{"\x1b[1;2S", kbShiftCode | kbF4, 0},
    KeyCase{"\x1bO2P", kbShiftCode | kbF1, 0},
    KeyCase{"\x1b[15~", kbF5, 0},
    KeyCase{"\x1b[19;2~", kbShiftCode | kbF8, 0},
    KeyCase{"\x1b[20;5~", kbCtrlCode | kbF9, 0},
    KeyCase{"\x1b[21~", kbF10, 0},
    KeyCase{"\x1b[23;3~", kbAltRCode | kbF11, 0},
    KeyCase{"\x1b[24~", kbF12, 0},
    KeyCase{"\x1b[[C", kbF3, 0},
    KeyCase{"\x1bOM", kbEnter, '\r'},
    KeyCase{"\x1bOk", kbPlus, '+'},
    KeyCase{"\xc3\xa9", kbUnknown, 0x82},  // e-acute
    KeyCase{"\xe2\x94\x82", kbUnknown, 0xB3}),  // a vertical box line
    pelix::test::namedBy(&KeyCase::bytes));

// Extended key reports, as xterm sends them with modifyOtherKeys and tmux with its
// extended-keys option: the Ctrl letters that share a byte with Tab, Enter and Backspace
// arrive as themselves.
INSTANTIATE_TEST_SUITE_P(ExtendedReports, XtermKeys, testing::Values(
    KeyCase{"\x1b[27;5;105~", kbCtrlCode | kbI, 9},
    KeyCase{"\x1b[27;5;109~", kbCtrlCode | kbM, 13},
    KeyCase{"\x1b[27;5;104~", kbCtrlCode | kbH, 8},
    KeyCase{"\x1b[27;6;73~", kbCtrlCode | kbShiftCode | kbI, 9},
    KeyCase{"\x1b[27;3;105~", kbAltRCode | kbI, 0},
    KeyCase{"\x1b[27;7;105~", kbAltRCode | kbCtrlCode | kbI, 0},
    KeyCase{"\x1b[27;5;9~", kbCtrlCode | kbTab, 0},
    KeyCase{"\x1b[27;2;9~", kbShiftCode | kbTab, 0},
    KeyCase{"\x1b[27;5;13~", kbCtrlCode | kbEnter, 0},
    KeyCase{"\x1b[27;3;13~", kbAltRCode | kbEnter, 0},
    KeyCase{"\x1b[27;5;127~", kbCtrlCode | kbBackSpace, 0},
    KeyCase{"\x1b[27;2;65~", kbShiftCode | kbA, 'A'},
    KeyCase{"\x1b[27;2;33~", keyCodeOfChar('!'), '!'},
    KeyCase{"\x1b[27;5;49~", kbCtrlCode | kb1, 0},
    KeyCase{"\x1b[27;5;32~", kbCtrlCode | kbSpace, 0},
    KeyCase{"\x1b[27;1;9~", kbTab, '\t'},
    KeyCase{"\x1b[105;5u", kbCtrlCode | kbI, 9},
    KeyCase{"\x1b[109;5u", kbCtrlCode | kbM, 13},
    KeyCase{"\x1b[104;5u", kbCtrlCode | kbH, 8},
    KeyCase{"\x1b[9;5u", kbCtrlCode | kbTab, 0},
    KeyCase{"\x1b[13u", kbEnter, '\r'},
    KeyCase{"\x1b[97;3u", kbAltRCode | kbA, 0},
    KeyCase{"\x1b[233u", kbUnknown, 0x82}),  // e-acute
    pelix::test::namedBy(&KeyCase::bytes));

TEST(XtermInput, ScanCodeAndShiftStateAreFilledIn)
{
    auto events = decode("\x1b[1;6H");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].keyDown.scanCode, 0x47);
    EXPECT_EQ(events[0].keyDown.shiftState, kbLeftShift | kbCtrlShift);
    events = decode("\r");
    EXPECT_EQ(events[0].keyDown.scanCode, 0x1C);
}

TEST(XtermInput, UnknownAndBrokenSequencesAreDroppedNotTyped)
{
    const char *const dropped[] = {
        "\x1b[99~", "\x1b[?1;2c", "\x1b[I", "\x1b[200~", "\x1b[1;5Y", "\x1b[>0;95;0c",
        "\xff", "\xe2\x82\xac" /* euro sign: not in the code page */, "\x1b[<0;1;1;1M",
        "\x1b[5:3~",
    };
    for (const char *bytes : dropped)
        EXPECT_TRUE(decode(bytes, true).empty()) << testing::PrintToString(std::string(bytes));
    // A sequence broken off by a control byte: the byte is read afresh.
    auto events = decode("\x1b[12\r");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].keyDown.keyCode, kbEnter);
    // Overlong garbage does not pile up.
    TXtermInput input;
    input.feed("\x1b[" + std::string(100, '1'));
    EXPECT_FALSE(input.hasPending());
}

TEST(XtermInput, SequencesSplitAcrossReadsAndRunTogether)
{
    TXtermInput input;
    input.feed("\x1b[1;");
    EXPECT_TRUE(input.hasPending());
    input.feed("5Hab\x1b");
    input.feed("[A\xc3");
    input.feed("\xa4");
    std::vector<ushort> keys;
    TEvent event;
    while (input.take(event))
        keys.push_back(event.keyDown.keyCode);
    EXPECT_EQ(keys, (std::vector<ushort>{kbCtrlCode | kbHome, kbA, kbB, kbUp, kbUnknown}));
    EXPECT_FALSE(input.hasPending());
}

TEST(XtermInput, TypedUtf8IsTheLocalesTextInAUtf8LocaleAndCodePage437Elsewhere)
{
    for (bool utf8 : {true, false}) {
        SCOPED_TRACE(utf8);
        TXtermInput input;
        input.setUtf8Text(utf8);
        input.feed("\xc3\xa9\xe4\xb8\xadz\x1b\xc3\xa9");   // é, 中 (not in the code page), z, Alt+é
        std::vector<uchar> chars;
        std::vector<ushort> keys;
        TEvent event;
        while (input.take(event)) {
            chars.push_back(event.keyDown.charCode);
            keys.push_back(event.keyDown.keyCode);
        }
        if (utf8)
            EXPECT_EQ(chars, (std::vector<uchar>{0xC3, 0xA9, 0xE4, 0xB8, 0xAD, 'z', 0}));
        else
            EXPECT_EQ(chars, (std::vector<uchar>{0x82, 'z', 0}));
        EXPECT_NE(keys.back() & (kbAltRCode | kbAltLCode), 0) << "Alt with a character types nothing";
    }
}

TEST(XtermInput, LoneEscWaitsForThePause)
{
    TXtermInput input;
    input.feed("\x1b");
    TEvent event;
    EXPECT_FALSE(input.take(event));
    EXPECT_TRUE(input.hasPending());
    input.flushPending();
    ASSERT_TRUE(input.take(event));
    EXPECT_EQ(event.keyDown.keyCode, kbEsc);
    // Esc twice gives two Esc keys; Esc before a sequence keeps the sequence whole.
    auto events = decode("\x1b\x1b", true);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].keyDown.keyCode, kbEsc);
    events = decode("\x1b\x1b[B");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].keyDown.keyCode, kbEsc);
    EXPECT_EQ(events[1].keyDown.keyCode, kbDown);
    // An unfinished longer sequence is dropped at the pause.
    EXPECT_TRUE(decode("\x1b[1;5", true).empty());
}

struct MouseCase {
    const char *bytes;
    ushort what;
    TPoint where;
    uchar buttons;
    ushort controlKeyState;
};

TEST(XtermInput, MouseReportsInBothForms)
{
    const MouseCase cases[] = {
        {"\x1b[<0;10;5M", evMouseDown, {9, 4}, mbLeftButton, 0},
        {"\x1b[<32;11;5M", evMouseMove, {10, 4}, mbLeftButton, 0},
        {"\x1b[<0;11;5m", evMouseUp, {10, 4}, 0, 0},
        {"\x1b[<2;1;1M", evMouseDown, {0, 0}, mbRightButton, 0},
        {"\x1b[<2;1;1m", evMouseUp, {0, 0}, 0, 0},
        {"\x1b[<20;3;4M", evMouseDown, {2, 3}, mbLeftButton, kbShift | kbCtrlShift},
        {"\x1b[<1;3;4M", evMouseDown, {2, 3}, mbLeftButton | mbMiddleButton, 0},
        {"\x1b[<1;3;4m", evMouseUp, {2, 3}, mbLeftButton, 0},
        {"\x1b[<0;3;4m", evMouseUp, {2, 3}, 0, 0},
        {"\x1b[<64;7;8M", evMouseDown, {6, 7}, mbButton4, 0},
        {"\x1b[<65;7;8M", evMouseDown, {6, 7}, mbButton5, 0},
        {"\x1b[<8;2000;1000M", evMouseDown, {1999, 999}, mbLeftButton, kbAltShift},
        {"\x1b[<0;2000;1000m", evMouseUp, {1999, 999}, 0, 0},
        {"\x1b[M !!", evMouseDown, {0, 0}, mbLeftButton, 0},
        {"\x1b[M@\"!", evMouseMove, {1, 0}, mbLeftButton, 0},
        {"\x1b[M#\"!", evMouseUp, {1, 0}, 0, 0},
        {"\x1b[Ma*+", evMouseDown, {9, 10}, mbButton5, 0},
    };
    TXtermInput input;  // one decoder: it keeps track of the buttons held
    for (const MouseCase &c : cases) {
        input.feed(c.bytes);
        TEvent event;
        ASSERT_TRUE(input.take(event)) << c.bytes + 1;
        EXPECT_EQ(event.what, c.what) << c.bytes + 1;
        EXPECT_EQ(event.mouse.where, c.where) << c.bytes + 1;
        EXPECT_EQ(event.mouse.buttons, c.buttons) << c.bytes + 1;
        EXPECT_EQ(event.mouse.controlKeyState, c.controlKeyState) << c.bytes + 1;
        EXPECT_FALSE(input.take(event));
    }
}

TEST(XtermInput, ImpossibleMouseReportsAreDropped)
{
    const char *const dropped[] = {
        "\x1b[<0;0;5M",    // column 0
        "\x1b[<128;1;1M",  // extra buttons
        "\x1b[<66;1;1M",   // sideways wheel
        "\x1b[<3;1;1M",    // press of no button
        "\x1b[M \x20\x21", // classic column 0
    };
    for (const char *bytes : dropped)
        EXPECT_TRUE(decode(bytes, true).empty()) << bytes + 1;
}

} // namespace

// A wait that answers only a few keys takes one out of the middle; the others keep
// their order, and the bytes of those not taken come back as the terminal sent them.
TEST(XtermInput, AKeyTakenFromTheMiddleLeavesTheOthersInOrderWithTheirBytes)
{
    TXtermInput input;
    const std::string bytes = "a\x1b[19~\x1b" "b\x1b[1;5A";   // a, F8, Alt+B, Ctrl+Up
    input.feed(bytes + "\x1b[1");                              // and a sequence cut short
    auto isAltKey = [](const TEvent &event) { return (event.keyDown.keyCode & kbAltRCode) != 0; };
    TEvent taken;
    ASSERT_TRUE(input.takeFirst(taken, isAltKey));
    EXPECT_EQ(taken.keyDown.keyCode, kbB | kbAltRCode);
    EXPECT_FALSE(input.takeFirst(taken, isAltKey));

    TEvent first;
    ASSERT_TRUE(input.take(first));
    EXPECT_EQ(first.keyDown.charCode, 'a');
    EXPECT_EQ(input.takeUnreadBytes(), "\x1b[19~\x1b[1;5A\x1b[1");
    EXPECT_FALSE(input.take(first));
    EXPECT_EQ(input.takeUnreadBytes(), "");

    // A lone Esc made a key by the pause keeps its byte too.
    input.feed("\x1b");
    input.flushPending();
    EXPECT_EQ(input.takeUnreadBytes(), "\x1b");
}

namespace {

// What `input` holds now: the pasted texts and the characters of keys, in order.
std::vector<std::string> takeAll(TXtermInput &input)
{
    std::vector<std::string> taken;
    TEvent event;
    while (input.take(event))
        taken.push_back(event.what == evPaste ? "paste:" + std::string(event.pastedText())
                                              : std::string(1, char(event.keyDown.charCode)));
    return taken;
}

} // namespace

// A paste is one event with its text, whatever it holds (line ends, tabs, key
// sequences, another start marker, which is left out) and wherever the reads split it;
// the keys around it stay keys.
TEST(XtermInput, APasteIsOneEventWhereverTheReadsSplitIt)
{
    const std::string bytes = "a\x1b[200~one\r\ntwo\tthree\x1b[Afour\x1b[200~\x1b[201~z";
    const std::vector<std::string> expected = {"a", "paste:one\r\ntwo\tthree\x1b[Afour", "z"};
    const size_t textStart = bytes.find("one");
    for (size_t split = 0; split <= bytes.size(); ++split) {
        for (size_t second = split; second <= bytes.size(); second += 3) {
            TXtermInput input;
            input.feed(bytes.substr(0, split));
            // A pause inside a paste ends nothing: only the end marker does.
            if (split >= textStart)
                input.flushPending();
            input.feed(bytes.substr(split, second - split));
            input.feed(bytes.substr(second));
            ASSERT_EQ(takeAll(input), expected) << "split at " << split << " and " << second;
            EXPECT_FALSE(input.hasPending());
        }
    }
}

TEST(XtermInput, APasteWaitsForItsEndMarkerAndGivesItsBytesBackUntilThen)
{
    TXtermInput input;
    input.feed("\x1b[200~half a line");
    EXPECT_FALSE(input.hasPending()) << "a pause does not end a paste";
    EXPECT_TRUE(takeAll(input).empty());
    EXPECT_EQ(input.takeUnreadBytes(), "\x1b[200~half a line");

    input.feed("\x1b[200~whole\x1b[201~");
    EXPECT_EQ(input.takeUnreadBytes(), "\x1b[200~whole\x1b[201~");
    // Without the start marker the end marker is nothing.
    input.feed("x\x1b[201~y");
    EXPECT_EQ(takeAll(input), (std::vector<std::string>{"x", "y"}));
}

TEST(XtermInput, AMegabytePasteInSmallReadsComesWhole)
{
    std::string text;
    for (int i = 0; text.size() < (1 << 20); ++i)
        text += "line " + std::to_string(i) + "\n";
    const std::string bytes = "\x1b[200~" + text + "\x1b[201~";
    TXtermInput input;
    for (size_t at = 0; at < bytes.size(); at += 511)
        input.feed(std::string_view(bytes).substr(at, 511));
    TEvent event;
    ASSERT_TRUE(input.take(event));
    ASSERT_EQ(event.what, evPaste);
    EXPECT_TRUE(event.pastedText() == text);
    EXPECT_FALSE(input.take(event));
}

// Pasted text is what typing it would give: the locale's UTF-8, or code page 437; bytes
// that make no character are left out.
TEST(XtermInput, PastedTextIsTheLocalesText)
{
    for (bool utf8 : {true, false}) {
        SCOPED_TRACE(utf8);
        TXtermInput input;
        input.setUtf8Text(utf8);
        input.feed("\x1b[200~\xc3\xa9\xe4\xb8\xad\xffz\xc3\x1b[201~");   // é, 中, a stray byte, z, a cut é
        TEvent event;
        ASSERT_TRUE(input.take(event));
        EXPECT_EQ(std::string(event.pastedText()), utf8 ? "\xc3\xa9\xe4\xb8\xadz" : "\x82z");
    }
}
