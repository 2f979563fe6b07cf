// The one-line editors of the program's arguments and the source directories.
#include <cstdio>
#include <string>
#include <vector>

#include "debugsupport/dir_list.h"
#include "debugsupport/list_editors.h"
#include "debugsupport/param_list.h"
#include "tests/tvision/test_app.h"
#include "tvision/history_list.h"

namespace {

using tvtest::AppTest;

using ListEditorTest = AppTest;

std::vector<std::string> items(THeapStringList &list)
{
    std::vector<std::string> out;
    for (ccIndex i = 0; i < list.getCount(); ++i)
        out.push_back(list.text(i));
    return out;
}

TEST_F(ListEditorTest, AnUnmatchedQuoteIsReportedAndTheTextCanBeMended)
{
    TParamList args("a 'b c'");
    // The box shows the joined words; End, then an unclosed quote and OK.
    screen->pushKey(kbEnd);
    screen->pushText(" 'd");
    screen->pushKey(kbEnter);
    // The message box comes up; input runs dry there (kept, Esc closes it), and again
    // in the input box shown anew (kept, Esc cancels it).
    EXPECT_EQ(EditParameters(&args, "Arguments", 20), cmCancel);
    ASSERT_EQ(app->dryScreens.size(), 2u);
    EXPECT_NE(app->dryScreens[0].find("There is an unmatched quote in your"), std::string::npos);
    EXPECT_NE(app->dryScreens[1].find("a \"b c\" 'd"), std::string::npos);
    EXPECT_NE(app->dryScreens[1].find("Parameter"), std::string::npos);
    EXPECT_EQ(items(args), (std::vector<std::string>{"a", "b c"}));  // cancelled: unchanged

    // Unclosed, reported and closed with OK on the box; then the text is mended.
    app->dryScreens.clear();
    screen->pushKey(kbEnd);
    screen->pushText(" 'd");
    screen->pushKey(kbEnter);
    screen->pushKey(kbEnter);  // OK on the message box
    screen->pushKey(kbEnd);
    screen->pushText(" e'");
    screen->pushKey(kbEnter);
    EXPECT_EQ(EditParameters(&args, "Arguments", 20), cmOK);
    EXPECT_TRUE(app->dryScreens.empty());
    EXPECT_EQ(items(args), (std::vector<std::string>{"a", "b c", "d e"}));
}

// After the message the box shows the text with the cursor at its end and nothing
// selected: the missing quote is typed where it belongs.
TEST_F(ListEditorTest, AfterAnUnmatchedQuoteTheMissingQuoteIsTypedAtTheEnd)
{
    TParamList args;
    screen->pushText("'a b");
    screen->pushKey(kbEnter);
    screen->pushKey(kbEnter);  // OK on the message box
    screen->pushText("'");
    screen->pushKey(kbEnter);
    EXPECT_EQ(EditParameters(&args, "Arguments", 20), cmOK);
    EXPECT_TRUE(app->dryScreens.empty());
    EXPECT_EQ(items(args), (std::vector<std::string>{"a b"}));
}

// Both boxes take whatever length is typed or pasted, in a UTF-8 locale too.
TEST_F(ListEditorTest, ATypedOrPastedLineOfAnyLengthIsKeptWhole)
{
    screen->setUtf8Text(true);
    std::vector<std::string> words;
    std::string pasted;
    for (int i = 0; i < 800; ++i) {
        char word[16];
        std::snprintf(word, sizeof word, "w%05d_\xC3\xA9", i);
        words.push_back(word);
        pasted += (i ? " " : "") + std::string(word);
    }
    TParamList args;
    screen->pushText(pasted);
    screen->pushKey(kbEnter);
    EXPECT_EQ(EditParameters(&args, "Arguments", 20), cmOK);
    EXPECT_EQ(items(args), words);
    EXPECT_EQ(screen->bellCount(), 0);

    std::vector<std::string> directories;
    std::string typed;
    for (int i = 0; i < 300; ++i) {
        directories.push_back("/src/project/module" + std::to_string(i) + "/include");
        typed += (i ? " " : "") + directories.back();
    }
    TDirList dirs;
    screen->pushText(typed);
    screen->pushKey(kbEnter);
    EXPECT_EQ(EditPathList(&dirs, "Source directories", 21), cmOK);
    EXPECT_EQ(items(dirs), directories);
}

TEST_F(ListEditorTest, AnArgumentWithALineBreakIsRefusedUntilMended)
{
    // Such an argument can only come from the command line; the box shows it as it is.
    for (const char *lineBreak : {"\n", "\r"}) {
        TParamList args;
        args.add("x");
        args.add((std::string("a") + lineBreak + "b").c_str());
        app->dryScreens.clear();
        screen->pushKey(kbEnter);
        EXPECT_EQ(EditParameters(&args, "Arguments", 20), cmCancel);  // dry on the message box: Esc
        ASSERT_EQ(app->dryScreens.size(), 2u);
        EXPECT_NE(app->dryScreens[0].find("An argument cannot hold a line"), std::string::npos);
        EXPECT_EQ(args.getCount(), 2);

        // Refused again, then replaced by arguments of one line each.
        screen->pushKey(kbEnter);  // OK on the input box
        screen->pushKey(kbEnter);  // OK on the message box
        screen->pushKey(kbEnd);
        for (int i = 0; i < 8; ++i)
            screen->pushKey(kbBackSpace);
        screen->pushText("c d");
        screen->pushKey(kbEnter);
        EXPECT_EQ(EditParameters(&args, "Arguments", 20), cmOK);
        EXPECT_EQ(items(args), (std::vector<std::string>{"c", "d"}));
    }
}

TEST_F(ListEditorTest, ThePathEditorTurnsBackslashesIntoSlashes)
{
    TDirList dirs;
    dirs.add("c:\\src");
    dirs.add("d:/inc");
    EXPECT_EQ(EditPathList(&dirs, "Source directories", 21), cmCancel);  // dry: kept, Esc
    ASSERT_EQ(app->dryScreens.size(), 1u);
    EXPECT_NE(app->dryScreens[0].find("c:\\src d:/inc"), std::string::npos);
    EXPECT_NE(app->dryScreens[0].find("Pathlist"), std::string::npos);
    EXPECT_EQ(items(dirs), (std::vector<std::string>{"c:\\src", "d:/inc"}));

    screen->pushKey(kbEnter);
    EXPECT_EQ(EditPathList(&dirs, "Source directories", 21), cmOK);
    EXPECT_EQ(items(dirs), (std::vector<std::string>{"c:/src", "d:/inc"}));
}

TEST_F(ListEditorTest, ADirectoryWithABlankStaysOneDirectory)
{
    TDirList dirs;
    dirs.add("/home/me/My Sources");
    dirs.add("/usr/include");
    EXPECT_EQ(EditPathList(&dirs, "Source directories", 21), cmCancel);  // dry: shown, Esc
    ASSERT_EQ(app->dryScreens.size(), 1u);
    EXPECT_NE(app->dryScreens[0].find("/home/me/My Sources; /usr/include"), std::string::npos);

    screen->pushKey(kbEnd);
    screen->pushText(" ;  ; /opt/my inc ");
    screen->pushKey(kbEnter);
    EXPECT_EQ(EditPathList(&dirs, "Source directories", 21), cmOK);
    EXPECT_EQ(items(dirs), (std::vector<std::string>{"/home/me/My Sources", "/usr/include", "/opt/my inc"}));
}

TEST_F(ListEditorTest, ALongLineHasRoomToGrow)
{
    std::string word(1500, 'x');
    TParamList args(word.c_str());
    screen->pushKey(kbEnd);
    screen->pushText(" y");
    screen->pushKey(kbEnter);
    EXPECT_EQ(EditParameters(&args, "Arguments", 20), cmOK);
    EXPECT_EQ(items(args), (std::vector<std::string>{word, "y"}));
}

TEST_F(ListEditorTest, LinesBeyondSixtyFourKilobytesAreKeptWhole)
{
    // Edit rooms on both sides of the largest 16-bit size and far beyond it.
    for (size_t length : {size_t(32760), size_t(32768), size_t(70005)}) {
        const std::string word(length, 'x');
        TParamList args((word + " tail").c_str());
        screen->pushKey(kbEnter);
        EXPECT_EQ(EditParameters(&args, "Arguments", 20), cmOK);
        EXPECT_EQ(items(args), (std::vector<std::string>{word, "tail"})) << length;

        screen->pushKey(kbEnd);
        screen->pushText(" z");
        screen->pushKey(kbEnter);
        EXPECT_EQ(EditParameters(&args, "Arguments", 20), cmOK);
        EXPECT_EQ(items(args), (std::vector<std::string>{word, "tail", "z"})) << length;

        TDirList dirs;
        dirs.add(("/" + word).c_str());
        dirs.add("/usr/include");
        screen->pushKey(kbEnter);
        EXPECT_EQ(EditPathList(&dirs, "Source directories", 21), cmOK);
        EXPECT_EQ(items(dirs), (std::vector<std::string>{"/" + word, "/usr/include"})) << length;
    }
}

TEST_F(ListEditorTest, ALongerLineTakenFromTheHistoryIsKeptWhole)
{
    clearHistory();
    const std::string word(3000, 'h');
    historyAdd(20, (word + " tail").c_str());
    TParamList args("short");
    screen->pushKey(kbDown);    // the history: the current line, then the earlier one, focused
    screen->pushKey(kbEnter);
    screen->pushKey(kbEnter);   // OK
    EXPECT_EQ(EditParameters(&args, "Arguments", 20), cmOK);
    EXPECT_EQ(items(args), (std::vector<std::string>{word, "tail"}));
    clearHistory();
}

} // namespace
