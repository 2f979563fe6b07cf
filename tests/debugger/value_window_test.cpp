#include "debugger/views/value_window.h"

#include "tests/debugger/views_test_app.h"

namespace {

using viewtest::ViewsTest;

std::vector<std::string> linesOf(TCollection *list)
{
    std::vector<std::string> lines;
    for (int i = 0; list && i < list->getCount(); ++i)
        lines.emplace_back(static_cast<const char *>(list->at(i)));
    return lines;
}

using Lines = std::vector<std::string>;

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
    };
    for (const Case &c : cases) {
        TPlainCollection *lines = InspectorLines(c.value);
        EXPECT_EQ(linesOf(lines), c.lines) << c.value;
        TObject::destroy(lines);
    }
}

class Inspector : public ViewsTest {};

TEST_F(Inspector, TheWindowShowsTheValueAndFollowsItsSize)
{
    runTo("twice");
    auto *window = new TInspectorWindow(TRect(0, 0, 40, 12), "sample");
    window->fill("sample");
    app->deskTop->insert(window);
    app->pump();
    EXPECT_EQ(window->listBox->range, 8);
    EXPECT_NE(screenText().find(" b = {"), std::string::npos) << screenText();
    window->growTo(30, 8);
    EXPECT_EQ(window->listBox->getBounds(), TRect(1, 1, 29, 7));

    auto *failing = new TInspectorWindow(TRect(0, 0, 40, 12), "nosuchname");
    failing->fill("nosuchname");
    EXPECT_EQ(failing->listBox->range, 0);
    EXPECT_STREQ(failing->getTitle(100), "nosuchname");
    TObject::destroy(failing);
}

} // namespace
