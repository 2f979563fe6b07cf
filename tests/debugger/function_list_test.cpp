/*
 * Drives the function list dialog through the test app's scripted screen: keys and text pushed
 * before a modal run are consumed by that run, and results come back through
 * RunFunctionListDialog's out-parameters or the rows drawn. The tests cover choosing by a typed
 * prefix, showing and scrolling a UTF-8 file name, sort order, an empty list, a refused expression
 * and ties in the collection.
 */
#include "debugger/views/function_list_dialog.h"

#include "tests/debugger/views_test_app.h"

#include <cstring>

namespace {

using viewtest::ViewsTest;

class FunctionList : public ViewsTest {};

TEST_F(FunctionList, TypingJumpsByNameAndEnterChooses)
{
    runTo("main");
    // Queued before the dialog runs, "na" moves the selection to name_of, which the queued Enter
    // then chooses.
    screen->pushText("na");
    screen->pushKey(kbEnter);
    // Receives the chosen entry's shown line, which the checks below read as a whole.
    char text[1025] = "";
    std::string symbol;
    FunctionInfo *record = nullptr;
    EXPECT_EQ(RunFunctionListDialog("Select a function", "^name_", text, &symbol, &record), cmOK);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(symbol, "name_of");
    EXPECT_EQ(record->line, 31);   // where its code starts: the line of the brace
    std::string shown = text;
    EXPECT_TRUE(shown.starts_with("name_of(int) | return type: const char * | file: ")) << shown;
    EXPECT_TRUE(shown.ends_with("views_program.c")) << shown;
}

TEST_F(FunctionList, FilesShowTheirCharactersAndEveryLineScrollsToItsEnd)
{
    screen->setUtf8Text(true);   // as in a UTF-8 locale
    auto *dialog = new TFunctionListDialog("List", "^zzz");   // no program: an empty list
    char name[] = "longsig(int, char)", symbol[] = "longsig", type[] = "int";
    const std::string file = "st\xC3\xA4l\xC3\xA9/" + std::string(40, 'd') + "/longsig.c";
    FunctionInfo record{name, symbol, file.c_str(), type, 1};
    // The record lives in this stack frame; setRange then gives the list box the collection's new
    // count of one.
    functionCollection->insert(&record);
    TFunctionListBox &box = *dialog->listBox;
    box.setRange(functionCollection->getCount());
    app->deskTop->insert(dialog);
    app->pump();
    const TPoint origin = box.makeGlobal({0, 0});
    auto shownLine = [&] { return screen->shownRow(origin.y); };
    EXPECT_NE(shownLine().find("file: st\u00E4 l\u00E9 /ddd"), std::string::npos) << shownLine();

    // Scrolled to the end, the line's last character is in the list's last column.
    box.hScrollBar->setValue(box.hScrollBar->maxVal);
    app->pump();
    // Takes the row's bytes from the list's left edge for the list's width, so the ending check
    // covers only what the list shows.
    const std::string bytes = screen->rowText(origin.y).substr(size_t(origin.x), size_t(box.size.x));
    EXPECT_TRUE(bytes.ends_with("/longsig.c")) << bytes;
    TObject::destroy(dialog);
}

TEST_F(FunctionList, TheListIsSortedByName)
{
    runTo("main");
    // Keeps names starting with m, n or t followed only by lowercase letters and underscores,
    // which admits all four of the program's functions.
    auto *dialog = new TFunctionListDialog("List", "^[mnt][a-z_]*$");
    app->deskTop->insert(dialog);
    std::vector<std::string> names;
    // The program's own functions, among those of the C library.
    for (int i = 0; i < dialog->listBox->range; ++i) {
        FunctionInfo *function = dialog->listBox->functionAt(i);
        if (std::string(function->file).ends_with("views_program.c"))
            names.emplace_back(function->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"main(void)", "name_of(int)", "tally(int, char)", "twice(int)"}));
    TObject::destroy(dialog);
}

TEST_F(FunctionList, AnExpressionMatchingNothingGivesAnEmptyListEndedOnlyByEsc)
{
    runTo("main");
    // The Enter, pushed first, must not end the dialog on the empty list; only the Esc after it
    // does, and the run returns cmCancel.
    screen->pushKey(kbEnter);
    screen->pushKey(kbEsc);
    FunctionInfo *record = nullptr;
    EXPECT_EQ(RunFunctionListDialog("Select a function", "^zzz", nullptr, nullptr, &record), cmCancel);
    EXPECT_EQ(record, nullptr);
}

TEST_F(FunctionList, AnInvalidExpressionIsRefusedWithItsReason)
{
    runTo("main");
    screen->pushText("name_\\(of");
    screen->pushKey(kbEnter);   // the error box then waits, and is closed with Esc
    FunctionListCommand();
    EXPECT_TRUE(viewtest::SawOnScreen(*app, "Invalid regular expression:"));
    EXPECT_TRUE(viewtest::SawOnScreen(*app, "Unmatched ( or \\("));
    EXPECT_TRUE(app->sourceRequests.empty());
}

TEST_F(FunctionList, EqualNamesKeepTheBridgesOrder)
{
    FunctionInfo first = {const_cast<char *>("f(void)"), const_cast<char *>("f"), "a.c", const_cast<char *>("int"), 1};
    FunctionInfo second = {const_cast<char *>("f(void)"), const_cast<char *>("f"), "b.c", const_cast<char *>("int"), 2};
    FunctionInfo early = {const_cast<char *>("e(void)"), const_cast<char *>("e"), "c.c", const_cast<char *>("int"), 3};
    TFunctionCollection collection(4);
    collection.insert(&first);
    collection.insert(&second);
    collection.insert(&early);
    // Inserted as first, second, early: sorted by name, e(void) comes first, and the two f(void)
    // entries keep their insertion order, a.c before b.c.
    EXPECT_EQ(collection.at(0), &early);
    EXPECT_EQ(collection.at(1), &first);
    EXPECT_EQ(collection.at(2), &second);
}

} // namespace
