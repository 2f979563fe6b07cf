#include "tests/harness/pelix_launch.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "tests/harness/fixtures.h"
#include "tests/harness/tmux_session.h"

namespace pelix::test {

std::string pelixProgram()
{
    return buildDir() + "/pelix";
}

bool copyFixture(const std::string &fixture, const std::string &destination)
{
    std::error_code error;
    std::filesystem::copy_file(fixturePath(fixture), destination,
                               std::filesystem::copy_options::overwrite_existing, error);
    return !error;
}

std::string readTextFile(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void quitPelix(TmuxSession &tmux)
{
    if (tmux.hasExited())
        return;
    tmux.sendKeys({"Esc", "Esc", "Alt+X"});
    tmux.waitForExit(std::chrono::seconds(5));
}

} // namespace pelix::test
