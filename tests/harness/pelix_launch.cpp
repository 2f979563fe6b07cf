/*
 * Shared helpers for the pelix tests: launching the program, copying fixtures, reading files and
 * waiting on a TmuxSession screen or another process. The waits poll at fixed intervals up to a
 * bound. They report through their return value whether the condition came true and leave the
 * asserting to the test.
 */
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
    // 300 rounds of 50 ms bound the wait to about 15 seconds, and each round reads the screen
    // afresh.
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
    // The error_code overload reports failure instead of throwing.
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

bool processEnds(pid_t pid, std::chrono::milliseconds within)
{
    const auto until = std::chrono::steady_clock::now() + within;
    // A do-while checks at least once, even when `within` is zero.
    do {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        // The state letter follows the last ") " in /proc/<pid>/stat; searching from the end copes
        // with a command name that itself contains parentheses.
        size_t state = text.rfind(") ");
        // No readable stat file means the process is already gone, and Z marks a zombie.
        if (!stat || state == std::string::npos || text[state + 2] == 'Z')
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

void quitPelix(TmuxSession &tmux)
{
    // Nothing is sent once the pane's command has ended.
    if (tmux.hasExited())
        return;
    tmux.sendKeys({"Esc", "Esc", "Alt+X"});
    // The result is not checked; this only gives pelix up to 5 seconds to leave.
    tmux.waitForExit(std::chrono::seconds(5));
}

} // namespace pelix::test
