#include "debugger/views/evaluate_dialog.h"
#include "debugger/views/value_window.h"

#include "tests/debugger/views_test_app.h"
#include "tests/harness/gdb_abilities.h"
#include "dialogs/piped_input_line.h"
#include "tvision/input_line.h"
#include "tvision/utf8_text.h"

#include <cstring>
#include <string>

namespace {

using viewtest::ViewsTest;

class Evaluate : public ViewsTest {
protected:
    TEvaluateDialog *openDialog(const char *startText, bool evaluateMode = true)
    {
        auto *dialog = new TEvaluateDialog(TRect(10, 2, 70, 14), "Evaluate and modify", startText, evaluateMode);
        app->deskTop->insert(dialog);
        app->pump();
        return dialog;
    }
    void command(TView *view, ushort command)
    {
        message(view, evCommand, command, nullptr);
        app->pump();
    }
};

TEST_F(Evaluate, EvalShowsTheValueEmptiesTheNewValueAndSelectsTheExpression)
{
    runTo("twice");
    TEvaluateDialog *dialog = openDialog("sample.e");
    std::strcpy(dialog->newValueLine->data, "99");
    command(dialog, cmEvaluateExpression);
    EXPECT_STREQ(dialog->resultLine->data, "4");
    EXPECT_STREQ(dialog->newValueLine->data, "");
    // The whole expression is selected, so typing replaces it.
    text("counter");
    EXPECT_STREQ(dialog->expressionLine->data, "counter");
    key(kbEnter);
    EXPECT_STREQ(dialog->resultLine->data, "0");
    TObject::destroy(dialog);
}

TEST_F(Evaluate, ChangeAssignsTheNewValue)
{
    runTo("twice");
    TEvaluateDialog *dialog = openDialog("sample.b.c");
    std::strcpy(dialog->newValueLine->data, "41 + 1");
    command(dialog, cmModifyExpression);
    EXPECT_STREQ(dialog->resultLine->data, "42");
    EXPECT_STREQ(EvaluateExpression("sample.b.c"), "42");

    std::strcpy(dialog->expressionLine->data, "nosuchname");
    command(dialog, cmModifyExpression);
    EXPECT_STREQ(dialog->resultLine->data, "could not change");
    TObject::destroy(dialog);
}

TEST_F(Evaluate, ChangeThatGdbRefusesSaysItCouldNotChange)
{
    runTo("twice");
    TEvaluateDialog *dialog = openDialog(nullptr);
    struct Case {
        const char *expression;
        const char *newValue;
    } cases[] = {
        {"counter", "abc"},          // no such name
        {"counter + 1", "5"},        // not an lvalue
        {"counter", "1 +"},          // no expression
        {"sample", "3"},             // a structure from an integer
    };
    for (const Case &c : cases) {
        std::strcpy(dialog->expressionLine->data, c.expression);
        std::strcpy(dialog->newValueLine->data, c.newValue);
        command(dialog, cmModifyExpression);
        EXPECT_STREQ(dialog->resultLine->data, "could not change") << c.expression << " := " << c.newValue;
    }
    EXPECT_STREQ(EvaluateExpression("counter"), "0");
    TObject::destroy(dialog);
}

// A call of the program's function shows its value; where gdb cannot make the call, the
// result line says so and gdb's reason reaches its output. Both are seen whatever this
// machine's gdb can do: a stand-in answers the call as gdb does on the other kind.
TEST_F(Evaluate, ACallShowsItsValueOrNotAvailableWithGdbsReason)
{
    const std::string refusal = "Couldn't write extended state status: Bad address.";
    const struct {
        const char *gdb;
        std::string answer;   // the stand-in's answer to the call; empty: this machine's gdb
        std::string refusal;  // empty: the call is made
    } cases[] = {
        {"this machine's", "", pelix::test::GdbCannotCallFunctions()},
        {"calling", "~\"$1 = 10\\n\"\n^done", ""},
        {"refusing", "^error,msg=\"" + refusal + "\"", refusal},
    };
    static std::string gdbSaid;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gdb);
        if (!c.answer.empty())
            useAnsweringGdb("twice(5)", c.answer);
        runTo("twice");
        gdbSaid.clear();
        debuggerHooks.gdbOutput = [](const char *text) { gdbSaid += text; };
        TEvaluateDialog *dialog = openDialog("twice(5)");
        command(dialog, cmEvaluateExpression);
        if (c.refusal.empty()) {
            EXPECT_STREQ(dialog->resultLine->data, "10");
        } else {
            EXPECT_STREQ(dialog->resultLine->data, "not available");
            EXPECT_NE(gdbSaid.find(c.refusal), std::string::npos) << gdbSaid;
        }
        TObject::destroy(dialog);
    }
}

TEST_F(Evaluate, AnEmptyExpressionIsNotAvailable)
{
    screen->pushKey(kbEnter);
    ShowEvaluateDialog(nullptr);
    EXPECT_TRUE(viewtest::SawOnScreen(*app, "not available"));
}

TEST_F(Evaluate, ABlankExpressionHasNoValueAfterAnotherOne)
{
    runTo("twice");
    TEvaluateDialog *dialog = openDialog("sizeof(buffer)");
    command(dialog, cmEvaluateExpression);
    ASSERT_STREQ(dialog->resultLine->data, "32");
    // gdb would print its last value again for each of these; none is sent.
    for (const char *expression : {"", "   ", "\t", "/x", " /d  "}) {
        std::strcpy(dialog->expressionLine->data, expression);
        unsigned long before = GdbCommandCount();
        command(dialog, cmEvaluateExpression);
        EXPECT_STREQ(dialog->resultLine->data, "not available") << '"' << expression << '"';
        EXPECT_EQ(GdbCommandCount(), before) << '"' << expression << '"';
    }
    std::strcpy(dialog->expressionLine->data, "/x sizeof(buffer)");
    command(dialog, cmEvaluateExpression);
    EXPECT_STREQ(dialog->resultLine->data, "0x20");
    TObject::destroy(dialog);
}

// A value longer than the result line is cut between characters, before a mark: every
// place a character of one to four bytes (or a byte that is none) can straddle the end.
TEST(EvaluateResult, AValueLongerThanTheLineIsCutBetweenCharactersBeforeAMark)
{
    constexpr size_t room = 255;
    EXPECT_EQ(FitResult("{a = 1}", room), "{a = 1}");
    EXPECT_EQ(FitResult(std::string(room, 'a'), room), std::string(room, 'a'));
    for (const std::string character : {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xFF"}) {
        for (size_t lead = 0; lead < 4; ++lead) {
            std::string value(lead, 'x');
            while (value.size() < 2 * room)
                value += character;
            SCOPED_TRACE(std::to_string(character.size()) + "-byte characters after " + std::to_string(lead));
            std::string shown = FitResult(value, room);
            ASSERT_LE(shown.size(), room);
            ASSERT_TRUE(shown.ends_with("..."));
            size_t kept = shown.size() - 3;
            EXPECT_EQ(shown.substr(0, kept), value.substr(0, kept));
            EXPECT_EQ(utf8BoundaryBefore(value, kept), kept);   // a whole character last
            EXPECT_GT(kept + character.size(), room - 3);        // and no room for one more
        }
    }
}

// The value of a structure longer than the result line: its start, marked as going on,
// and the Inspect button closes the dialog and opens an inspector with the whole value.
TEST_F(Evaluate, AValueLongerThanTheResultLineIsMarkedAndInspectShowsItWhole)
{
    fixture = "long_value";
    runTo("main");
    const char *whole = EvaluateExpression("long_value");
    ASSERT_NE(whole, nullptr);
    const std::string value = whole;
    ASSERT_GT(value.size(), 255u);

    TEvaluateDialog *dialog = openDialog("long_value");
    command(dialog, cmEvaluateExpression);
    std::string shown = dialog->resultLine->data;
    EXPECT_EQ(shown, FitResult(value, 255));
    EXPECT_GE(rowWith("The value goes on: Inspect shows it whole."), 0) << screenText();
    std::strcpy(dialog->expressionLine->data, "long_value.values[1]");
    command(dialog, cmEvaluateExpression);
    EXPECT_STREQ(dialog->resultLine->data, "101");
    EXPECT_EQ(rowWith("The value goes on"), -1) << screenText();
    TObject::destroy(dialog);

    screen->pushKey(kbEnter);
    screen->pushKey(tvtest::alt(kbI));
    ShowEvaluateDialog("long_value");
    app->pump();
    auto *inspector = static_cast<TInspectorWindow *>(app->deskTop->current);
    ASSERT_NE(inspector, nullptr);
    EXPECT_STREQ(inspector->getTitle(0), "long_value");
    EXPECT_GE(rowWith("values = {"), 0) << screenText();
    bool lastElementListed = false;   // the end of the value
    for (int item = 0; item < inspector->listBox->range; ++item) {
        char line[64];
        inspector->listBox->getText(line, item, sizeof line - 1);
        lastElementListed |= std::string(line).find("131") != std::string::npos;
    }
    EXPECT_TRUE(lastElementListed);
}

TEST_F(Evaluate, WatchModeHasOnlyTheExpressionAndEnterIsOk)
{
    auto *dialog = new TEvaluateDialog(TRect(10, 2, 70, 12), "Add to watch list", "counter", false);
    EXPECT_EQ(dialog->resultLine, nullptr);
    EXPECT_EQ(dialog->newValueLine, nullptr);
    screen->pushKey(kbEnter);
    EXPECT_EQ(app->deskTop->execView(dialog), cmOK);
    EXPECT_STREQ(dialog->expressionLine->data, "counter");
    TObject::destroy(dialog);
}

} // namespace
