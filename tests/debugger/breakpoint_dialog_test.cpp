#include "debugger/views/breakpoint_dialogs.h"

#include "debugger/views/function_list_dialog.h"
#include "debugger/views/view_commands.h"
#include "tests/debugger/views_test_app.h"
#include "tvision/input_line.h"

#include <cstring>

namespace {

using viewtest::ViewsTest;

class BreakpointDialogs : public ViewsTest {
protected:
    // The list dialog leaves its commands as it last set them; each test starts afresh.
    void SetUp() override
    {
        ViewsTest::SetUp();
        for (ushort command : {cmBreakpointModify, cmBreakpointDelete, cmBreakpointNew, cmBreakpointDisable,
                               cmBreakpointEnable, cmBreakpointShow})
            TView::enableCommand(command);
    }
    void add(unsigned short flags, const char *file, int line, const char *function = nullptr,
             const char *condition = nullptr, int count = 0)
    {
        BreakpointRecord record = {flags, -1, 0, const_cast<char *>(file), const_cast<char *>(condition),
                                   const_cast<char *>(function), count, line};
        AddBreakpoint(&record);
    }
    // A new breakpoint dialog on the desktop with the function picked through Ctrl+F1
    // from the list of those that match `expression` (the first of them).
    TBreakpointEditDialog *pickFunction(const std::string &expression)
    {
        auto *dialog = new TBreakpointEditDialog("New Breakpoint");
        app->deskTop->insert(dialog);
        dialog->typeButtons->press(1);
        dialog->functionInput->select();
        screen->pushText(expression);
        screen->pushKey(kbEnter);   // the expression box
        screen->pushKey(kbEnter);   // the function list
        message(dialog->functionInput, evCommand, cmSelectFunction, nullptr);
        return dialog;
    }
    std::string rowText(TBreakpointViewer &viewer, int item)
    {
        char text[200];
        viewer.getText(text, item, 199);
        return text;
    }
};

TEST_F(BreakpointDialogs, RowsInFixedColumns)
{
    add(bfEnabled | bfFileLine, "views_program.c", 42);
    add(bfFunction | bfCondition, "", 0, "twice", "value > 3", 0);
    add(bfEnabled | bfFileLine | bfCondition | bfIgnoreCount, "a/very/long/directory/name.c", 7, nullptr, "x", 5);
    auto *dialog = new TBreakpointsDialog(app->deskTop->getExtent(), "BreakPoints");
    TBreakpointViewer &viewer = *dialog->viewer;
    EXPECT_EQ(viewer.conditionWidth, 23);
    const std::string bar(1, char(179));
    const std::string mark(1, char(251));
    EXPECT_EQ(rowText(viewer, 0), mark + "views_program.c     " + bar + std::string(18, ' ') + "42" + bar +
                                      std::string(23, ' ') + bar + std::string(10, ' '));
    EXPECT_EQ(rowText(viewer, 0).size(), 77u);   // the count column ends at position 76
    EXPECT_EQ(rowText(viewer, 1), " " + std::string(20, ' ') + bar + "twice               " + bar + "value > 3" +
                                      std::string(14, ' ') + bar + std::string(10, ' '));
    // A long path keeps its end, where the file's own name is.
    EXPECT_EQ(rowText(viewer, 2), mark + "..g/directory/name.c" + bar + std::string(19, ' ') + "7" + bar + "x" +
                                      std::string(22, ' ') + bar + std::string(9, ' ') + "5");
    char cut[10];
    viewer.getText(cut, 0, 4);
    EXPECT_STREQ(cut, (mark + "vie").c_str());
    TObject::destroy(dialog);
}

TEST_F(BreakpointDialogs, NamesShowTheirCharactersAndAreCutBetweenThem)
{
    screen->setUtf8Text(true);   // as in a UTF-8 locale
    const std::string bar(1, char(179));
    struct Case {
        const char *file, *function, *condition;
        std::string fileColumn;
    } cases[] = {
        {"caf\xC3\xA9.c", nullptr, nullptr, "caf\xC3\xA9.c" + std::string(13, ' ')},
        // A long path keeps its end from the first whole character on.
        {"dir/\xC3\xBC" "123456789abcdef.c", nullptr, nullptr, "..123456789abcdef.c "},
        // A function and a condition are cut before a character that does not fit.
        {"", "fffffffffffffffff\xC3\xA9\xC3\xA9", "cccccccccccccccccccccc\xC3\xA9", std::string(20, ' ')},
        // The first byte of a character ends the name, right before the separator (whose
        // code page 437 byte could complete it): it stays a byte of its own.
        {"nineteen-bytes-long\xC3", nullptr, nullptr, "nineteen-bytes-long\xC3"},
    };
    for (const Case &c : cases)
        add(bfEnabled | (c.function ? bfFunction : bfFileLine) | (c.condition ? bfCondition : 0), c.file, 3,
            c.function, c.condition);
    auto *dialog = new TBreakpointsDialog(app->deskTop->getExtent(), "BreakPoints");
    TBreakpointViewer &viewer = *dialog->viewer;
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(rowText(viewer, int(i)).substr(1, 20), cases[i].fileColumn) << i;
    EXPECT_EQ(rowText(viewer, 2).substr(22, 21), std::string(17, 'f') + "\xC3\xA9 " + bar);
    EXPECT_EQ(rowText(viewer, 2).substr(43, 24), std::string(22, 'c') + " " + bar);

    app->deskTop->insert(dialog);
    viewer.update();
    app->pump();
    const int top = viewer.makeGlobal({0, 0}).y;
    EXPECT_NE(screen->shownRow(top).find("\u221Acaf\u00E9 .c "), std::string::npos) << screen->shownRow(top);
    EXPECT_NE(screen->shownRow(top + 2).find(std::string(17, 'f') + "\u00E9  \u2502"), std::string::npos)
        << screen->shownRow(top + 2);
    EXPECT_NE(screen->shownRow(top + 3).find("nineteen-bytes-long\u251C\u2502"), std::string::npos)
        << screen->shownRow(top + 3);
    TObject::destroy(dialog);
}

TEST_F(BreakpointDialogs, NewBreakpointFromTheEmptyList)
{
    screen->pushKey(tvtest::alt(kbN));      // New
    screen->pushKey(tvtest::alt(kbF));      // the edit dialog's file name
    screen->pushText("views_program.c");
    screen->pushKey(tvtest::alt(kbL));
    screen->pushText("13");
    screen->pushKey(tvtest::alt(kbT));      // count
    screen->pushText("2");
    screen->pushKey(tvtest::alt(kbO));
    screen->pushKey(tvtest::alt(kbN));      // a function breakpoint, with no count typed
    screen->pushKey(tvtest::alt(kbN));
    screen->pushKey(tvtest::alt(kbU));
    screen->pushText("twice");
    screen->pushKey(tvtest::alt(kbO));
    ShowBreakpointsDialog();
    ASSERT_EQ(GetBreakpointCount(), 2);
    EXPECT_EQ(GetBreakpoint(1)->flags, bfEnabled | bfFunction);
    EXPECT_STREQ(GetBreakpoint(1)->functionName, "twice");
    BreakpointRecord *record = GetBreakpoint(0);
    EXPECT_STREQ(record->fileName, "views_program.c");
    EXPECT_EQ(record->line, 13);
    EXPECT_EQ(record->count, 2);
    EXPECT_EQ(record->flags, bfEnabled | bfFileLine | bfIgnoreCount);
    EXPECT_EQ(record->functionName, nullptr);
    EXPECT_EQ(record->condition, nullptr);
}

TEST_F(BreakpointDialogs, DisableTogglesTheFocusedBreakpoint)
{
    add(bfEnabled | bfFileLine, "views_program.c", 13);
    add(bfEnabled | bfFileLine, "views_program.c", 19);
    screen->pushKey(kbDown);
    screen->pushKey(tvtest::alt(kbI));   // Disable
    ShowBreakpointsDialog();
    EXPECT_TRUE(GetBreakpoint(0)->flags & bfEnabled);
    EXPECT_FALSE(GetBreakpoint(1)->flags & bfEnabled);
}

TEST_F(BreakpointDialogs, DeleteRemovesTheFocusedBreakpoint)
{
    add(bfEnabled | bfFileLine, "views_program.c", 13);
    add(bfEnabled | bfFileLine, "views_program.c", 19);
    screen->pushKey(tvtest::alt(kbD));
    ShowBreakpointsDialog();
    ASSERT_EQ(GetBreakpointCount(), 1);
    EXPECT_EQ(GetBreakpoint(0)->line, 19);
}

TEST_F(BreakpointDialogs, ShowOpensTheSourceAtTheBreakpointsLine)
{
    add(bfEnabled | bfFileLine, "views_program.c", 13);
    screen->pushKey(tvtest::alt(kbS));
    ShowBreakpointsDialog();
    EXPECT_EQ(app->sourceRequests, (std::vector<std::string>{"show views_program.c", "line 13"}));
}

TEST_F(BreakpointDialogs, AConditionOfBlanksRemovesTheCondition)
{
    add(bfEnabled | bfFileLine | bfCondition, "views_program.c", 13, nullptr, "value > 1");
    screen->pushKey(tvtest::alt(kbD));   // the edit dialog's condition: its text is selected
    screen->pushText("   ");
    screen->pushKey(tvtest::alt(kbO));
    EditBreakpointDialog(0);
    EXPECT_EQ(GetBreakpoint(0)->condition, nullptr);
    EXPECT_FALSE(GetBreakpoint(0)->flags & bfCondition);
    EXPECT_EQ(GetBreakpoint(0)->line, 13);
}

// Modify and OK with nothing changed keeps a file path and a condition longer than the
// old lines whole, a character straddling their old ends included.
TEST_F(BreakpointDialogs, ModifyKeepsLongFilesAndConditionsWhole)
{
    screen->setUtf8Text(true);
    std::string file = "/nowhere";
    while (file.size() < 254)
        file += "/src";
    file += "/\xC3\xA4/views_program.c";
    std::string condition = "value > 1";
    while (condition.size() < 510)
        condition += " && value != 2";
    condition += " && \"\xC3\xA4\" != 0 && value != 3";
    add(bfEnabled | bfFileLine | bfCondition, file.c_str(), 13, nullptr, condition.c_str());
    screen->pushKey(tvtest::alt(kbO));
    EditBreakpointDialog(0);
    ASSERT_NE(GetBreakpoint(0)->fileName, nullptr);
    EXPECT_EQ(std::string(GetBreakpoint(0)->fileName), file);
    ASSERT_NE(GetBreakpoint(0)->condition, nullptr);
    EXPECT_EQ(std::string(GetBreakpoint(0)->condition), condition);
}

TEST_F(BreakpointDialogs, TheTypeDecidesWhichInputsAreSelectable)
{
    auto *dialog = new TBreakpointEditDialog("New Breakpoint");
    app->deskTop->insert(dialog);
    dialog->updateSelectable();
    EXPECT_FALSE(dialog->functionInput->options & ofSelectable);
    EXPECT_TRUE(dialog->fileInput->options & ofSelectable);
    dialog->typeButtons->press(1);
    EXPECT_TRUE(dialog->functionInput->options & ofSelectable);
    EXPECT_FALSE(dialog->fileInput->options & ofSelectable);
    EXPECT_FALSE(dialog->lineInput->options & ofSelectable);
    TObject::destroy(dialog);
}

TEST_F(BreakpointDialogs, AFunctionPickedFromTheListFillsFileAndLine)
{
    runTo("main");
    auto *dialog = pickFunction("^name_");
    EXPECT_STREQ(dialog->functionInput->data, "name_of");
    EXPECT_TRUE(std::string(dialog->fileInput->data).ends_with("views_program.c")) << dialog->fileInput->data;
    EXPECT_STREQ(dialog->lineInput->data, "31");   // the line where name_of's code starts
    TObject::destroy(dialog);
}

// A disabled breakpoint shows as disabled whatever gdb made of it; an enabled one gdb
// refused is never shown as set: '?' while it waits for the program's libraries, '!' once
// refused; the check mark is for the others.
TEST_F(BreakpointDialogs, TheFirstColumnTellsWhatGdbMadeOfTheBreakpoint)
{
    struct Case {
        unsigned short flags;
        BreakpointRefusal refusal;
        char mark;
    } cases[] = {
        {bfEnabled | bfFileLine, BreakpointRefusal::none, char(251)},
        {bfFileLine, BreakpointRefusal::none, ' '},
        {bfEnabled | bfFileLine, BreakpointRefusal::awaitingLibraries, '?'},
        {bfFileLine, BreakpointRefusal::awaitingLibraries, ' '},
        {bfEnabled | bfFileLine, BreakpointRefusal::refused, '!'},
        {bfFileLine, BreakpointRefusal::refused, ' '},
    };
    auto *dialog = new TBreakpointsDialog(app->deskTop->getExtent(), "BreakPoints");
    for (const Case &c : cases) {
        add(c.flags, "util.c", 4);
        GetBreakpoint(GetBreakpointCount() - 1)->refusal = c.refusal;
        EXPECT_EQ(rowText(*dialog->viewer, GetBreakpointCount() - 1)[0], c.mark) << GetBreakpointCount() - 1;
    }
    TObject::destroy(dialog);
}

// A C++ symbol of hundreds of bytes picked from the list is the whole symbol in the
// function line and in the entry, and gdb stops there.
TEST_F(BreakpointDialogs, AFunctionWithALongSymbolIsPickedWhole)
{
    fixture = "long_symbols";
    runTo("main");
    auto *dialog = pickFunction("_M_range_initialize<std::__cxx11::basic_string");
    const std::string symbol = dialog->functionInput->data;
    EXPECT_GT(symbol.size(), 500u) << symbol;
    EXPECT_TRUE(symbol.starts_with("std::vector<std::__cxx11::basic_string<char")) << symbol;
    EXPECT_TRUE(symbol.ends_with(" const*, std::forward_iterator_tag)")) << symbol;
    TObject::destroy(dialog);

    add(bfEnabled | bfFunction, nullptr, 0, symbol.c_str());
    ASSERT_EQ(GetBreakpointCount(), 1);
    EXPECT_EQ(GetBreakpoint(0)->functionName, symbol);
    EXPECT_GT(GetBreakpoint(0)->number, 0);
    RunOrContinue();
    ASSERT_NE(GetBreakpoint(0)->fileName, nullptr);
    EXPECT_EQ(std::string(GetBreakpoint(0)->fileName).substr(std::string(GetBreakpoint(0)->fileName).rfind('/')),
              "/stl_vector.h");
    EXPECT_EQ(GetStopAddress(), GetBreakpoint(0)->address);
}

} // namespace
