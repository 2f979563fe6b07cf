// The file dialog over a fixture directory: listing by wildcard, changing
// directory, the chosen full path, and a missing directory.
#include <sys/stat.h>
#include <cstring>
#include <filesystem>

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

// Directories of "dïr" names below root, a file in the last: its path from root is
// `length` bytes long, with two-byte characters across byte 260.
std::string deepFile(const std::string &root, size_t length)
{
    std::string relative;
    for (int i = 0; relative.size() + 30 < length; ++i)
        relative += "d\xC3\xAFr" + std::to_string(10 + i) + "_0000000000000000000/";
    relative += std::string(length - relative.size() - 2, 'f') + ".c";
    std::filesystem::create_directories(root + "/" + relative.substr(0, relative.rfind('/')));
    return relative;
}

// The name line takes a path of any length; the dialog acts on it whole up to 4,095
// bytes, and refuses a longer one with a message instead of cutting it.
TEST_F(FileDialogTest, APathIsTakenWholeOrRefusedWithAMessage)
{
    screen->setUtf8Text(true);
    struct Case {
        std::string typed;
        bool accepted;
    };
    const std::string longName = deepFile(root, 444);
    temp.write(longName, "int deep;\n");
    const Case cases[] = {
        {longName, true},
        {root + "/" + std::string(4094 - root.size(), 'n'), true},   // 4,095 bytes
        {root + "/" + std::string(4095 - root.size(), 'n'), false},  // one more
        {std::string(4095 - root.size(), 'n'), false},               // joined to the directory
    };
    for (const Case &c : cases) {
        TObject::destroy(dialog);
        open(root + "/*.c");
        app->dryScreens.clear();
        screen->pushKey(ctrl(kbY));
        screen->pushText(c.typed);
        screen->pushKey(kbEnter);
        const ushort result = app->deskTop->execView(dialog);
        const std::string expected = c.typed[0] == '/' ? c.typed : root + "/" + c.typed;
        EXPECT_EQ(std::string(dialog->fileName->data), c.typed);
        if (c.accepted) {
            EXPECT_EQ(result, cmFileOpen) << c.typed.size();
            EXPECT_TRUE(app->dryScreens.empty());
            std::vector<char> record(fdMaxPath);
            dialog->getData(record.data());
            EXPECT_EQ(std::string(record.data()), expected);
        } else {
            EXPECT_EQ(result, cmCancel) << c.typed.size();
            ASSERT_GE(app->dryScreens.size(), 1u);
            EXPECT_NE(app->dryScreens[0].find("The path is longer than 4095 bytes."), std::string::npos)
                << app->dryScreens[0];
        }
    }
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
