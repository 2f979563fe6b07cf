// PELIX installed by `cmake --install` into a temporary prefix, then run from there
// under tmux on the example program in another directory: it finds the data files of
// its own prefix.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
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

// The files of the build directory `build` that `cmake --install` takes, optional ones
// aside, as the install script and those it includes name them, relative to `build`.
void filesTheInstallTakes(const std::string &build, const std::string &scriptPath, std::vector<std::string> &files)
{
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
            if (!word.starts_with(build + "/"))
                continue;
            if (command == "include")
                filesTheInstallTakes(build, word, files);
            else if (installs)
                files.push_back(word.substr(build.size() + 1));
        }
        at = end;
    }
}

// A value of the build's CMake cache.
std::string cacheValue(const std::string &name)
{
    std::ifstream cache(pelix::test::buildDir() + "/CMakeCache.txt");
    for (std::string line; std::getline(cache, line);)
        if (line.starts_with(name + ":"))
            return line.substr(line.find('=') + 1);
    return "";
}

nlohmann::json readJson(const std::string &path)
{
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// The project as CMake describes it, configured afresh in `build` with the generator and
// build type of the build under test, nothing built: its targets, what each depends on
// and makes, which of them `all` builds, and what the install takes. The targets and
// their outputs come from CMake's file API, so every generator gives the same answer.
class ProjectModel {
public:
    explicit ProjectModel(const std::string &build) : build_(build)
    {
        const std::string query = build + "/.cmake/api/v1/query";
        pelix::test::runCommand("mkdir -p '" + query + "' && touch '" + query + "/codemodel-v2'");
        int status = -1;
        configureOutput_ = pelix::test::runCommand(
            "cmake -S '" + pelix::test::sourceDir() + "' -B '" + build + "' -G '" + cacheValue("CMAKE_GENERATOR") +
                "' -DCMAKE_BUILD_TYPE='" + cacheValue("CMAKE_BUILD_TYPE") + "' -DCMAKE_PROJECT_INCLUDE='" +
                pelix::test::sourceDir() + "/tests/install/targets_in_all.cmake' 2>&1",
            &status);
        configured_ = status == 0;
        if (!configured_)
            return;
        readTargets();
        std::ifstream inAll(build + "/targets-in-all.txt");
        std::string name;
        for (int built; inAll >> name >> built;)
            targets_[name].inAll = built != 0;
        filesTheInstallTakes(build, build + "/cmake_install.cmake", installed_);
    }

    bool configured() const { return configured_; }
    const std::string &configureOutput() const { return configureOutput_; }
    const std::vector<std::string> &installed() const { return installed_; }

    // Every file of the build directory that building `target` makes.
    std::set<std::string> filesBuiltFor(const std::string &target) const
    {
        std::set<std::string> files;
        std::set<std::string> visited;
        collect(target, visited, files);
        return files;
    }

    // Every file of the build directory that building `all` makes.
    std::set<std::string> filesBuiltForAll() const
    {
        std::set<std::string> files;
        std::set<std::string> visited;
        for (const auto &[name, target] : targets_)
            if (target.inAll)
                collect(name, visited, files);
        return files;
    }

private:
    struct Target {
        std::vector<std::string> dependencies;
        std::vector<std::string> makes;
        bool inAll = false;
    };

    void readTargets()
    {
        const std::string reply = build_ + "/.cmake/api/v1/reply/";
        std::string index = pelix::test::runCommand("ls '" + reply + "' | grep '^codemodel-v2-'");
        index.erase(index.find_last_not_of('\n') + 1);
        const nlohmann::json codemodel = readJson(reply + index);
        std::map<std::string, std::string> nameOfId;
        for (const nlohmann::json &entry : codemodel["configurations"][0]["targets"])
            nameOfId[entry["id"]] = entry["name"];
        for (const nlohmann::json &entry : codemodel["configurations"][0]["targets"]) {
            const nlohmann::json described = readJson(reply + entry["jsonFile"].get<std::string>());
            Target &target = targets_[entry["name"]];
            for (const nlohmann::json &dependency : described.value("dependencies", nlohmann::json::array()))
                target.dependencies.push_back(nameOfId[dependency["id"]]);
            for (const nlohmann::json &artifact : described.value("artifacts", nlohmann::json::array()))
                target.makes.push_back(inBuild(artifact["path"], build_));
            // A custom command's output is a generated source of its target, named with
            // ".rule" appended.
            for (const nlohmann::json &source : described.value("sources", nlohmann::json::array())) {
                std::string path = source["path"];
                if (source.value("isGenerated", false) && path.ends_with(".rule"))
                    target.makes.push_back(inBuild(path.substr(0, path.size() - 5), pelix::test::sourceDir()));
            }
        }
    }

    // A path of the file API, relative to `base` unless absolute, relative to the build.
    std::string inBuild(const std::string &path, const std::string &base) const
    {
        const std::string full = path.starts_with("/") ? path : base + "/" + path;
        return full.starts_with(build_ + "/") ? full.substr(build_.size() + 1) : full;
    }

    void collect(const std::string &name, std::set<std::string> &visited, std::set<std::string> &files) const
    {
        auto target = targets_.find(name);
        if (target == targets_.end() || !visited.insert(name).second)
            return;
        files.insert(target->second.makes.begin(), target->second.makes.end());
        for (const std::string &dependency : target->second.dependencies)
            collect(dependency, visited, files);
    }

    std::string build_;
    bool configured_ = false;
    std::string configureOutput_;
    std::map<std::string, Target> targets_;
    std::vector<std::string> installed_;
};

// The README's install command works after either of its two commands alone: the start
// command builds `pelix_demo`, the test command everything.
TEST(InstallAfterTheReadmeCommands, TakesOnlyFilesThatEitherCommandBuilds)
{
    pelix::test::TempDir dir;
    ProjectModel project(dir.path() + "/build");
    ASSERT_TRUE(project.configured()) << project.configureOutput();
    const std::vector<std::string> &taken = project.installed();
    ASSERT_NE(std::find(taken.begin(), taken.end(), "pelix"), taken.end());
    ASSERT_NE(std::find(taken.begin(), taken.end(), "man/pelix.1.gz"), taken.end());
    const std::set<std::string> builtForStart = project.filesBuiltFor("pelix_demo");
    const std::set<std::string> builtForAll = project.filesBuiltForAll();
    for (const std::string &file : taken) {
        EXPECT_TRUE(builtForStart.contains(file)) << file << " is not built by pelix_demo";
        EXPECT_TRUE(builtForAll.contains(file)) << file << " is not built by all";
    }
}

} // namespace
