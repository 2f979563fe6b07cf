// PELIX installed by `cmake --install` into a temporary prefix, then run from there
// under tmux on the example program in another directory: it finds the data files of
// its own prefix.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>

#include "tests/harness/fixtures.h"
#include "tests/harness/tmux_session.h"

namespace {

using pelix::test::TmuxSession;
using namespace std::chrono_literals;

bool isRegularFile(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

class InstalledPelix : public testing::Test {
protected:
    void SetUp() override
    {
        int status = -1;
        std::string output = pelix::test::runCommand("cmake --install '" + pelix::test::buildDir() + "' --prefix '" +
                                                         prefix() + "' 2>&1",
                                                     &status);
        ASSERT_EQ(status, 0) << output;
        pelix::test::runCommand("mkdir '" + work() + "' && cp '" + pelix::test::buildDir() + "/examples/demo' '" +
                                    pelix::test::sourceDir() + "/examples/demo.c' '" + work() + "'",
                                &status);
        ASSERT_EQ(status, 0);
    }

    void TearDown() override
    {
        if (tmux && !tmux->hasExited()) {
            tmux->sendKeys({"Esc", "Alt+X"});
            tmux->waitForExit(5s);
        }
    }

    std::string prefix() const { return dir.path() + "/prefix"; }
    std::string work() const { return dir.path() + "/work"; }

    void startInstalledPelix()
    {
        TmuxSession::Options options;
        options.workingDirectory = work();
        tmux = std::make_unique<TmuxSession>(prefix() + "/bin/pelix ./demo", options);
        ASSERT_TRUE(tmux->waitForText("demo.c")) << tmux->screenText();
        ASSERT_TRUE(tmux->waitForText("int minimum = 5;")) << tmux->screenText();
        ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    }

    // Whether the keyword "int" of "int minimum = 5;" is drawn unlike the name after it.
    bool keywordHighlighted()
    {
        std::vector<std::string> lines = tmux->screenLines();
        for (size_t row = 0; row < lines.size(); ++row) {
            size_t column = lines[row].find("int minimum = 5;");
            if (column == std::string::npos)
                continue;
            // The frame's glyph is one byte longer in UTF-8 than its one cell.
            const std::vector<pelix::test::ScreenCell> cells = tmux->screenCells()[row];
            size_t keyword = 0;
            while (keyword < cells.size() && !(cells[keyword].glyph == "i" && keyword + 4 < cells.size() &&
                                               cells[keyword + 1].glyph == "n" && cells[keyword + 4].glyph == "m"))
                ++keyword;
            EXPECT_LT(keyword, cells.size());
            if (keyword >= cells.size())
                return false;
            const pelix::test::ScreenCell &type = cells[keyword];
            const pelix::test::ScreenCell &name = cells[keyword + 4];
            return type.fg != name.fg || type.bold != name.bold;
        }
        ADD_FAILURE() << tmux->screenText();
        return false;
    }

    pelix::test::TempDir dir;
    std::unique_ptr<TmuxSession> tmux;
};

TEST_F(InstalledPelix, HasItsProgramDataManualAndCopyrightUnderThePrefix)
{
    for (const char *file : {"bin/pelix", "share/kelvo/syntaxhl.shl", "share/man/man1/pelix.1.gz",
                             "share/doc/pelix/copyright", "share/doc/pelix/changelog.gz"})
        EXPECT_TRUE(isRegularFile(prefix() + "/" + file)) << file;
    struct stat info;
    ASSERT_EQ(stat((prefix() + "/bin/pelix").c_str(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IXUSR);
}

TEST_F(InstalledPelix, HighlightsTheExampleFromAnotherDirectory)
{
    startInstalledPelix();
    EXPECT_TRUE(keywordHighlighted()) << tmux->screenText();
}

TEST_F(InstalledPelix, ReadsTheSyntaxDefinitionsOfItsOwnPrefix)
{
    // The installed definitions now read .c files as Pascal, where "int" is no keyword.
    pelix::test::runCommand("printf 'Name=Pascal\\nFiles=c\\nUseInternal=2\\nEnd\\n' > '" + prefix() +
                            "/share/kelvo/syntaxhl.shl'");
    startInstalledPelix();
    EXPECT_FALSE(keywordHighlighted()) << tmux->screenText();
}

} // namespace
