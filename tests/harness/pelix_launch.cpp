#include "tests/harness/pelix_launch.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "tests/harness/fixtures.h"
#include "tests/harness/tmux_session.h"

namespace pelix::test {

std::string pelixProgram()
{
    return buildDir() + "/pelix";
}

bool waitForSourceBackground(TmuxSession &tmux, const std::string &text, int colour)
{
    for (int i = 0; i < 300; ++i) {
        std::vector<std::string> lines = tmux.screenLines();
        for (size_t row = 0; row < lines.size(); ++row)
            if (lines[row].find(text) != std::string::npos && tmux.screenCells()[row][3].bg == colour)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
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
