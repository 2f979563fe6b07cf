// Paths longer than a DOS file name typed into the real PELIX's file dialogs under tmux,
// in a UTF-8 locale: Open (F3), the dialog that looks for a missing source, and Options >
// Save options and Load options act on the whole path typed, whose two-byte characters
// lie across byte 260; a message quoting a long name shows its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "tests/harness/fixtures.h"
#include "tests/harness/pelix_launch.h"
#include "tests/harness/tmux_session.h"

namespace {

using pelix::test::TmuxSession;

constexpr int ansiRed = 1;
const std::string twoBytes = "\xC3\xAF";   // "ï"

// A relative path of `length` bytes that ends in fileName, its directories named by
// "ï" characters (and a last one of plain letters to fill the length): a character lies
// across each odd byte count of them, 259 among them.
std::string longPath(size_t length, const std::string &fileName)
{
    std::string component;
    for (int i = 0; i < 20; ++i)
        component += twoBytes;
    component += "/";
    const size_t directoriesEnd = length - fileName.size();
    std::string path;
    while (path.size() + component.size() + 2 <= directoriesEnd)
        path += component;
    path += std::string(directoriesEnd - path.size() - 1, 'g') + "/";
    return path + fileName;
}

std::set<std::string> filesBelow(const std::string &directory)
{
    std::set<std::string> files;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(directory))
        if (entry.is_regular_file())
            files.insert(entry.path().string());
    return files;
}

class LongPaths : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pelix::test::copyFixture("e2e_squares", dir.path() + "/squares"));
        TmuxSession::Options options;
        options.workingDirectory = dir.path();
        options.environment = {{"LANG", "C.UTF-8"}, {"LC_ALL", ""}, {"LC_CTYPE", ""}};
        tmux = std::make_unique<TmuxSession>(pelix::test::pelixProgram() + " ./squares", options);
        ASSERT_TRUE(tmux->waitForText("squares.c")) << tmux->screenText();
        ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    }

    void TearDown() override
    {
        if (tmux)
            pelix::test::quitPelix(*tmux);
    }

    // A file at the relative path, its directories made.
    void makeFile(const std::string &relative, const std::string &contents)
    {
        std::filesystem::create_directories(dir.path() + "/" + relative.substr(0, relative.rfind('/')));
        dir.write(relative, contents);
    }

    // Types the path into the file dialog titled `title`, which is open, and presses Enter.
    void choose(const std::string &title, const std::string &path)
    {
        ASSERT_TRUE(tmux->waitForText(title)) << tmux->screenText();
        tmux->typeText(path);
        tmux->sendKey("Enter");
    }

    pelix::test::TempDir dir;
    std::unique_ptr<TmuxSession> tmux;
};

TEST_F(LongPaths, F3OpensAFileByItsWholePath)
{
    const std::string path = longPath(444, "f" + twoBytes + "le.c");
    ASSERT_EQ(path.size(), 444u);
    ASSERT_EQ(path.substr(258, 2), twoBytes) << "a character across byte 260";
    makeFile(path, "int the_deep_file_is_shown;\n");
    tmux->sendKey("F3");
    choose("Open a file", path);
    EXPECT_TRUE(tmux->waitForText("int the_deep_file_is_shown;")) << tmux->screenText();
}

// The message names the missing file's own name; the dialog that follows it opens the
// file by the whole path typed there.
TEST_F(LongPaths, AMissingFileIsNamedAndTheFileDialogAfterItTakesTheWholePath)
{
    const std::string there = longPath(444, "there.c");
    const std::string missing = longPath(444, "a_file_that_is_not_there.c");
    makeFile(there, "int found_by_the_dialog;\n");
    std::filesystem::create_directories(dir.path() + "/" + missing.substr(0, missing.rfind('/')));
    tmux->sendKey("F3");
    choose("Open a file", missing);
    ASSERT_TRUE(tmux->waitForText("Could not find the source file")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("a_file_that_is_not_there.c.")) << tmux->screenText();
    tmux->sendKey("Enter");
    choose("Open a file", there);
    ASSERT_TRUE(tmux->waitForText("' to the search path for")) << tmux->screenText();
    tmux->sendKey("n");
    EXPECT_TRUE(tmux->waitForText("int found_by_the_dialog;")) << tmux->screenText();
}

TEST_F(LongPaths, OptionsAreSavedToAndLoadedFromTheWholePath)
{
    const std::string path = longPath(267, "session_options_with_a_long_n" + twoBytes + "ame.pxd");
    ASSERT_EQ(path.size(), 267u);
    ASSERT_EQ(path.substr(258, 2), twoBytes) << "a character across byte 260";
    std::filesystem::create_directories(dir.path() + "/" + path.substr(0, path.rfind('/')));
    const std::set<std::string> before = filesBelow(dir.path());

    tmux->sendKeys({"Alt+O", "s"});
    choose("Save options to file", path);
    ASSERT_TRUE(tmux->waitForTextGone("Save options to file")) << tmux->screenText();
    const std::string saved = dir.path() + "/" + path;
    std::set<std::string> expected = before;
    expected.insert(saved);
    EXPECT_EQ(filesBelow(dir.path()), expected);
    EXPECT_NE(pelix::test::readTextFile(saved).find("PROGRAM: "), std::string::npos);

    const std::string source = pelix::test::sourceDir() + "/tests/e2e/fixtures/squares.c";
    dir.write(path, "[BREAKPOINTS]\nTYPE: 3\nFILE: " + source + "\nLINE: 12\n[WATCHES]\n[IDE]\n");
    tmux->sendKeys({"Alt+O", "l"});
    choose("Read options from file", path);
    EXPECT_TRUE(pelix::test::waitForSourceBackground(*tmux, "int total = 0;", ansiRed)) << tmux->screenText();
}

// A path the system cannot take is refused in the dialog, which stays open.
TEST_F(LongPaths, APathLongerThanTheSystemTakesIsRefusedWithAMessage)
{
    tmux->sendKey("F3");
    choose("Open a file", "/" + std::string(4095, 'x'));
    EXPECT_TRUE(tmux->waitForText("The path is longer than 4095 bytes.")) << tmux->screenText();
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForText("Open a file")) << tmux->screenText();
}

} // namespace
