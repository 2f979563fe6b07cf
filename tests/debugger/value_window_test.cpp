/*
 * Tests InspectorLines, which breaks a value as gdb prints it into one line per member, indented
 * by brace depth, and TInspectorWindow, which fills a list box with those lines for an expression
 * evaluated in the debugged program. The splitter is checked on strings alone: commas and braces
 * inside quotes, characters, angle-bracketed symbols and pretty-printer summaries must not split.
 * The window tests run a fixture program to a function and then check the list's range, the
 * screen, resizing, a failing expression, and a call that stops at a breakpoint.
 */
#include "debugger/views/value_window.h"

#include "tests/debugger/views_test_app.h"
#include "tests/harness/gdb_abilities.h"

#include <gmock/gmock.h>

namespace {

using viewtest::ViewsTest;

std::vector<std::string> linesOf(TCollection *list)
{
    std::vector<std::string> lines;
    // A null list gives no lines, so a failed fill compares like any other result.
    for (int i = 0; list && i < list->getCount(); ++i)
        lines.emplace_back(static_cast<const char *>(list->at(i)));
    return lines;
}

using Lines = std::vector<std::string>;

// An opening brace ends its line and its contents go one space deeper; each member keeps its comma
// at its line's end; a closing brace goes back out and carries the comma after it. For "{a = 1, b
// = {c = 2}}" the lines are "{", " a = 1,", " b = {", "  c = 2", " }", "}".
TEST(InspectorLines, OneLinePerMemberIndentedByNesting)
{
    struct Case {
        const char *value;
        Lines lines;
    } cases[] = {
        {"{a = 1, b = {c = 2, d = 3}, e = 4}", {"{", " a = 1,", " b = {", "  c = 2,", "  d = 3", " },", " e = 4", "}"}},
        {"42", {"42"}},
        {"{f = 0x1234 <f(int, char)>, s = 'x'}", {"{", " f = 0x1234 <f(int, char)>,", " s = 'x'", "}"}},
        {"{t = \"a, {b}\", u = 1}", {"{", " t = \"a, {b}\",", " u = 1", "}"}},
        // A quote of the other kind inside a character or a string does not start one.
        {"{q = 34 '\"', r = 2}", {"{", " q = 34 '\"',", " r = 2", "}"}},
        {"{s = \"it's\", r = 2}", {"{", " s = \"it's\",", " r = 2", "}"}},
        {"{{1, 2}, {3}}", {"{", " {", "  1,", "  2", " },", " {", "  3", " }", "}"}},
        {"{c = 92 '\\\\', d = 0}", {"{", " c = 92 '\\\\',", " d = 0", "}"}},
        // gdb's own output for a C++ structure: a symbol with a template's arguments and a
        // pretty printer's summary hold commas that separate nothing.
        {"{fp = 0x555555555301 <geo::make_map<int, double>(int, double)>, v = std::vector of length 3, "
         "capacity 3 = {1, 2, 3}, name = 0x555555556008 \"a, b\", n = 7}",
         {"{", " fp = 0x555555555301 <geo::make_map<int, double>(int, double)>,",
          " v = std::vector of length 3, capacity 3 = {", "  1,", "  2,", "  3", " },",
          " name = 0x555555556008 \"a, b\",", " n = 7", "}"}},
        // A base class, an empty structure, vectors in a vector, children named in
        // brackets and by a call, an operator's symbol and an anonymous union.
        {"{<Base> = {b = 1}, e = {<No data fields>}, vv = std::vector of length 2, capacity 2 = "
         "{std::vector of length 1, capacity 1 = {1}, std::vector of length 0, capacity 0}, "
         "m = std::map with 1 element = {[1] = \"x, y\"}, o = std::optional<int> = {[contained value] = 5}, "
         "u = std::unique_ptr<int> = {get() = 0x555555572eb0}, op = 0x5555555562fa <operator<(D const&, D const&)>, "
         "{x = 2, y = 2.80259693e-45}}",
         {"{", " <Base> = {", "  b = 1", " },", " e = {", "  <No data fields>", " },",
          " vv = std::vector of length 2, capacity 2 = {", "  std::vector of length 1, capacity 1 = {", "   1",
          "  },", "  std::vector of length 0, capacity 0", " },", " m = std::map with 1 element = {",
          "  [1] = \"x, y\"", " },", " o = std::optional<int> = {", "  [contained value] = 5", " },",
          " u = std::unique_ptr<int> = {", "  get() = 0x555555572eb0", " },",
          " op = 0x5555555562fa <operator<(D const&, D const&)>,", " {", "  x = 2,", "  y = 2.80259693e-45", " }",
          "}"}},
        // A character array and its repeated tail are one value, alone or as a member.
        {"\"abc\", '\\000' <repeats 96 times>", {"\"abc\", '\\000' <repeats 96 times>"}},
        {"{buf = \"abc\", '\\000' <repeats 96 times>, n = 2}",
         {"{", " buf = \"abc\", '\\000' <repeats 96 times>,", " n = 2", "}"}},
        {"{p = 0x1139 <Shape::operator->()>, q = 0x1140 <operator>>(int, int)>, r = 1}",
         {"{", " p = 0x1139 <Shape::operator->()>,", " q = 0x1140 <operator>>(int, int)>,", " r = 1", "}"}},
    };
    for (const Case &c : cases) {
        // The collection returned belongs to the caller, which is why each one is destroyed after
        // the comparison.
        TPlainCollection *lines = InspectorLines(c.value);
        EXPECT_EQ(linesOf(lines), c.lines) << c.value;
        TObject::destroy(lines);
    }
}

class Inspector : public ViewsTest {};

TEST_F(Inspector, TheWindowShowsTheValueAndFollowsItsSize)
{
    // The debugged program is stopped in twice before the window evaluates its expression.
    runTo("twice");
    auto *window = new TInspectorWindow(TRect(0, 0, 40, 12), "sample");
    window->fill("sample");
    app->deskTop->insert(window);
    app->pump();
    // range counts the list's rows: the value of sample splits into eight lines.
    EXPECT_EQ(window->listBox->range, 8);
    EXPECT_NE(screenText().find(" b = {"), std::string::npos) << screenText();
    window->growTo(30, 8);
    // The list box keeps one cell of frame on each side, so a 30 by 8 window gives it 1,1 to 29,7.
    EXPECT_EQ(window->listBox->getBounds(), TRect(1, 1, 29, 7));

    // Shrunk while shown, the window's last row is its frame again, not a list row.
    std::string bottom = row(8).substr(0, 30);
    EXPECT_EQ(bottom.front(), '\xc8') << screenText();
    // No value punctuation may remain in that row, which shows that no stale list row is left
    // drawn over the frame.
    EXPECT_EQ(bottom.find_first_of("{}=,"), std::string::npos) << screenText();

    auto *failing = new TInspectorWindow(TRect(0, 0, 40, 12), "nosuchname");
    failing->fill("nosuchname");
    // An expression the debugger cannot evaluate leaves the list empty, while the title still
    // names the expression.
    EXPECT_EQ(failing->listBox->range, 0);
    EXPECT_STREQ(failing->getTitle(100), "nosuchname");
    // This window was never inserted in the desktop, so the test destroys it itself.
    TObject::destroy(failing);
}

// A call that stops at a breakpoint has no value: the window says where it stopped, and
// the program stays where it stood.
TEST_F(Inspector, ACallThatStopsSaysWhereItStopped)
{
    // Skipped wherever the gdb in use cannot call functions in the debugged program.
    PELIX_SKIP_UNLESS_GDB_CAN_CALL_FUNCTIONS();
    runTo("main");
    // A breakpoint on the function twice makes the evaluation of twice(5) stop inside the call.
    BreakpointRecord inTwice = {bfEnabled | bfFunction, -1, 0, nullptr, nullptr, const_cast<char *>("twice"), 0, 0};
    AddBreakpoint(&inTwice);
    // The stop address before the call, compared afterwards to show the program did not move.
    const uint64_t stopAddress = GetStopAddress();
    auto *window = new TInspectorWindow(TRect(0, 0, 40, 12), "twice(5)");
    window->fill("twice(5)");
    ASSERT_EQ(window->listBox->range, 1);
    EXPECT_THAT(linesOf(window->listBox->list()),
                testing::ElementsAre(testing::AllOf(testing::StartsWith("not available: Breakpoint "),
                                                    testing::HasSubstr(", twice (value=5) at "))));
    // After the interrupted call, the same stop address and a one-frame stack topped by main show
    // the call's frame is gone.
    EXPECT_EQ(GetStopAddress(), stopAddress);
    GetCallStack(1);
    ASSERT_EQ(frameCount, 1);
    EXPECT_STREQ(frameRecords[0]->function, "main");
    TObject::destroy(window);
}

TEST_F(Inspector, ACppStructureShowsOneLinePerMember)
{
    // Set before runTo, so that the cpp_values program is the one started.
    fixture = "cpp_values";
    runTo("inspect_here");
    auto *window = new TInspectorWindow(TRect(0, 0, 78, 20), "*holder");
    window->fill("*holder");
    app->deskTop->insert(window);
    Lines lines = linesOf(window->listBox->list());
    ASSERT_EQ(lines.size(), 10u) << screenText();
    EXPECT_EQ(lines[0], "{");
    // Addresses change from run to run, so the lines holding pointers are matched by pattern
    // rather than exact text.
    EXPECT_THAT(lines[1], ::testing::MatchesRegex(" fp = 0x[0-9a-f]+ <geo::make_map<int, double>\\(int, double\\)>,"));
    EXPECT_EQ(lines[2], " v = std::vector of length 3, capacity 3 = {");
    EXPECT_EQ(Lines(lines.begin() + 3, lines.begin() + 7), (Lines{"  1,", "  2,", "  3", " },"}));
    EXPECT_THAT(lines[7], ::testing::MatchesRegex(" name = 0x[0-9a-f]+ \"a, b\","));
    EXPECT_EQ(Lines(lines.begin() + 8, lines.end()), (Lines{" n = 7", "}"}));
}

} // namespace
