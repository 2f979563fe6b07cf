// The file dialog over a fixture directory: listing by wildcard, changing
// directory, the chosen full path, and a missing directory.
#include <sys/stat.h>
#include <cstring>

#include "tests/harness/fixtures.h"
#include "test_app.h"
#include "tvision/file_dialog.h"

namespace tvtest {
namespace {

class FileDialogTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        root = temp.path();
        temp.write("a.c", "int a;\n");
        temp.write("b.c", "int b;\n");
        temp.write("notes.txt", "notes\n");
        temp.write("Makefile", "all:\n");
        mkdir((root + "/src").c_str(), 0755);
        temp.write("src/x.c", "int x;\n");
    }
    void TearDown() override
    {
        TObject::destroy(dialog);
        AppTest::TearDown();
    }
    // A dialog pointed at path (a wildcard with its directory).
    void open(const std::string &path, const char *wildCard = "*.c")
    {
        dialog = new TFileDialog(wildCard, "Open a file", "~N~ame", fdOpenButton, 0);
        char record[fdMaxPath] = {};
        std::strncpy(record, path.c_str(), sizeof record - 1);
        dialog->setData(record);
    }
    std::vector<std::string> listed()
    {
        std::vector<std::string> names;
        char text[256];
        for (int i = 0; i < dialog->fileList->range; ++i) {
            dialog->fileList->getText(text, i, 255);
            names.emplace_back(text);
        }
        return names;
    }

    pelix::test::TempDir temp;
    std::string root;
    TFileDialog *dialog = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(FileDialogTest, ListsMatchingFilesThenDirectories)
{
    open(root + "/*.c");
    EXPECT_EQ(dialog->directory, root + "/");
    EXPECT_EQ(dialog->wildCard, "*.c");
    EXPECT_EQ(listed(), (Names{"a.c", "b.c", "src/", "../"}));
    EXPECT_TRUE(app->dryScreens.empty());  // no error box
}

TEST_F(FileDialogTest, StarDotStarMatchesEveryFile)
{
    open(root + "/*.*", "*.*");
    EXPECT_EQ(listed(), (Names{"Makefile", "a.c", "b.c", "notes.txt", "src/", "../"}));
}

TEST_F(FileDialogTest, TypingADirectoryChangesToItAndTheChosenNameIsAFullPath)
{
    open(root + "/*.c");
    screen->pushKey(ctrl(kbY));
    screen->pushText("src");
    screen->pushKey(kbEnter);  // a directory: the dialog stays open and shows it
    screen->pushKey(shift(kbTab));
    screen->pushKey(shift(kbTab));
    screen->pushKey(shift(kbTab));  // back to the input line
    screen->pushText("x.c");
    screen->pushKey(kbEnter);
    EXPECT_EQ(app->deskTop->execView(dialog), cmFileOpen);
    EXPECT_TRUE(app->dryScreens.empty());
    EXPECT_EQ(dialog->directory, root + "/src/");
    EXPECT_EQ(dialog->getFileName(), root + "/src/x.c");
    char record[fdMaxPath];
    dialog->getData(record);
    EXPECT_EQ(std::string(record), root + "/src/x.c");
}

TEST_F(FileDialogTest, ChoosingADirectoryInTheListEntersIt)
{
    open(root + "/*.c");
    screen->pushKey(kbTab);   // the list
    screen->pushKey(kbDown);
    screen->pushKey(kbDown);  // "src/"
    screen->pushKey(kbEnter);
    screen->pushKey(kbEnter);  // "x.c", focused in the new list
    EXPECT_EQ(app->deskTop->execView(dialog), cmFileOpen);
    EXPECT_EQ(dialog->getFileName(), root + "/src/x.c");
    EXPECT_EQ(listed(), (Names{"x.c", "../"}));
}

TEST_F(FileDialogTest, TypingInTheListFindsFilesThenDirectories)
{
    open(root + "/*.*", "*.*");
    app->deskTop->insert(dialog);
    app->pump();
    key(kbTab);
    key(kbDown);
    key(shift(kbM), 'M');  // a capital still searches the files
    EXPECT_STREQ(dialog->fileName->data, "Makefile");
    key(kbBackSpace);
    key(kbS, 's');  // no file begins with "s"
    EXPECT_EQ(dialog->fileList->list()->at(dialog->fileList->focused)->name, "src");
    app->deskTop->remove(dialog);
}

TEST_F(FileDialogTest, NamesResolveAgainstTheDirectoryUnlessAbsolute)
{
    open(root + "/src/*.c");
    struct Case {
        const char *typed;
        std::string expected;
    };
    const Case cases[] = {
        {"x.c", root + "/src/x.c"},
        {"../a.c", root + "/a.c"},
        {"  ./x.c ", root + "/src/x.c"},
        {"/usr//include/../lib/file", "/usr/lib/file"},
        {"", root + "/src/*.c"},
    };
    for (const Case &c : cases) {
        std::strcpy(dialog->fileName->data, c.typed);
        EXPECT_EQ(dialog->getFileName(), c.expected) << c.typed;
    }
}

TEST_F(FileDialogTest, AMissingDirectoryShowsAnEmptyListAndAnError)
{
    open(root + "/missing/*.c");
    ASSERT_EQ(app->dryScreens.size(), 1u);
    EXPECT_NE(app->dryScreens[0].find("Invalid drive or directory"), std::string::npos);
    EXPECT_EQ(dialog->fileList->range, 0);
    EXPECT_EQ(dialog->directory, root + "/missing/");
}

TEST_F(FileDialogTest, ANameInAMissingDirectoryIsRefused)
{
    open(root + "/*.c");
    screen->pushKey(ctrl(kbY));
    screen->pushText("nothere/file.c");
    screen->pushKey(kbEnter);
    // The error box runs dry and is closed; the dialog stays and is cancelled.
    EXPECT_EQ(app->deskTop->execView(dialog), cmCancel);
    ASSERT_GE(app->dryScreens.size(), 1u);
    EXPECT_NE(app->dryScreens[0].find("Invalid file name."), std::string::npos);
}

TEST_F(FileDialogTest, ShowsTheDirectoryAndTheFocusedFile)
{
    open(root + "/*.c");
    app->deskTop->insert(dialog);
    app->pump();
    std::string text = screen->screenText();
    std::string shownPath = root + "/*.c";
    if (shownPath.size() > 45)
        shownPath = shownPath.substr(shownPath.size() - 20);
    EXPECT_NE(text.find(shownPath), std::string::npos);
    EXPECT_NE(text.find(" a.c "), std::string::npos);
    EXPECT_NE(text.find(" Open a file "), std::string::npos);
    app->deskTop->remove(dialog);
}

} // namespace
} // namespace tvtest
