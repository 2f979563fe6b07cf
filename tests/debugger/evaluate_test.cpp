#include "debugger/views/evaluate_dialog.h"

#include "tests/debugger/views_test_app.h"
#include "tests/harness/gdb_abilities.h"
#include "dialogs/piped_input_line.h"
#include "tvision/input_line.h"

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
