// PELIX installed by `cmake --install` into a temporary prefix, then run from there
// under tmux on the example program in another directory: it finds the data files of
// its own prefix.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

// The quoted words of the command that starts at `start` of a CMake script, and where
// the command ends.
std::vector<std::string> quotedWords(const std::string &script, size_t start, size_t &end)
{
    std::vector<std::string> words;
    end = start;
    while (end < script.size() && script[end] != ')') {
        if (script[end++] != '"')
            continue;
        size_t close = script.find('"', end);
        words.push_back(script.substr(end, close - end));
        end = close == std::string::npos ? script.size() : close + 1;
    }
    return words;
}

// The files of the build directory that `cmake --install` takes, optional ones aside,
// as the install script and those it includes name them, relative to the build directory.
void filesTheInstallTakes(const std::string &scriptPath, std::vector<std::string> &files)
{
    const std::string build = pelix::test::buildDir() + "/";
    std::stringstream text;
    text << std::ifstream(scriptPath).rdbuf();
    const std::string script = text.str();
    for (size_t at = 0; (at = script.find('(', at)) != std::string::npos;) {
        size_t name = script.find_last_of(" \n", at) + 1;
        const std::string command = script.substr(name, at - name);
        size_t end;
        std::vector<std::string> words = quotedWords(script, at, end);
        const std::string arguments = script.substr(at + 1, end - at - 1);
        bool installs = command == "file" && arguments.starts_with("INSTALL ") &&
                        arguments.find(" OPTIONAL ") == std::string::npos;
        for (const std::string &word : words) {
            if (!word.starts_with(build))
                continue;
            if (command == "include")
                filesTheInstallTakes(word, files);
            else if (installs)
                files.push_back(word.substr(build.size()));
        }
        at = end;
    }
}

// Every file of the build directory that building `target` makes or reads.
std::set<std::string> filesBuiltFor(const std::string &target)
{
    std::istringstream graph(pelix::test::runCommand("ninja -C '" + pelix::test::buildDir() + "' -t graph " + target));
    std::set<std::string> files;
    for (std::string line; std::getline(graph, line);) {
        size_t label = line.find("[label=\"");
        if (label != std::string::npos && line.find("->") == std::string::npos)
            files.insert(line.substr(label + 8, line.rfind('"') - label - 8));
    }
    return files;
}

// The README's install command works after either of its two commands alone: the start
// command builds `pelix_demo`, the test command everything.
TEST(InstallAfterTheReadmeCommands, TakesOnlyFilesThatEitherCommandBuilds)
{
    std::vector<std::string> taken;
    filesTheInstallTakes(pelix::test::buildDir() + "/cmake_install.cmake", taken);
    ASSERT_NE(std::find(taken.begin(), taken.end(), "pelix"), taken.end());
    for (const char *target : {"pelix_demo", "all"}) {
        std::set<std::string> built = filesBuiltFor(target);
        for (const std::string &file : taken)
            EXPECT_TRUE(built.contains(file)) << file << " is not built by " << target;
    }
}

} // namespace
