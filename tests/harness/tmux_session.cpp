#include "tests/harness/tmux_session.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace pelix::test {

namespace {

// Runs argv and returns its standard output. With captureOutput false the output goes
// to /dev/null: a program that leaves a daemon behind (the tmux server) would
// otherwise hold the pipe open forever.
std::string runProgram(const std::vector<std::string> &argv, int *status, bool captureOutput = true)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (captureOutput)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char *> args;
    for (const auto &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start " + argv[0]);
    }
    std::string output;
    char chunk[8192];
    ssize_t got;
    while ((got = read(pipeFds[0], chunk, sizeof chunk)) > 0)
        output.append(chunk, size_t(got));
    close(pipeFds[0]);
    int raw = 0;
    waitpid(pid, &raw, 0);
    if (status)
        *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

// Removes the directory of this process's tmux servers once the process has ended, however
// it ended: a test killed by a time-out or by Ctrl+C leaves no server or socket behind.
// The guard runs in a session of its own, so that a signal to the test's process group
// does not reach it, and with its output on /dev/null, so that it does not hold open the
// pipes a test runner reads to its end.
void startServerGuard(const std::string &directory)
{
    const std::string script = "while kill -0 " + std::to_string(getpid()) +
                               " 2>/dev/null; do sleep 1; done; "
                               "for socket in \"$0\"/*.socket; do "
                               "[ -S \"$socket\" ] && tmux -S \"$socket\" kill-server; done 2>/dev/null; "
                               "rm -rf \"$0\"";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    const char *argv[] = {"sh", "-c", script.c_str(), directory.c_str(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "sh", &actions, &attributes, const_cast<char **>(argv), environ) != 0)
        throw std::runtime_error("cannot start the guard of the tmux servers");
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

// The private directory of this process's tmux servers: their sockets, configurations
// and exit statuses. Made, and its guard started, at the first session.
const std::string &serverDirectory()
{
    static const std::string directory = [] {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pelix-test-tmux-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a directory for tmux in " + pattern);
        startServerGuard(pattern);
        return pattern;
    }();
    return directory;
}

// A path of its own for each session: "<directory>/<n>" with the extension given.
std::string uniqueSessionPath()
{
    static std::atomic<int> counter{0};
    return serverDirectory() + "/" + std::to_string(counter++);
}

bool startsWith(const std::string &s, const std::string &prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// The number of bytes of the UTF-8 sequence that starts with byte c.
size_t utf8Length(unsigned char c)
{
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1;
}

void applySgr(const std::string &params, ScreenCell &pen)
{
    std::vector<int> codes;
    size_t pos = 0;
    while (pos <= params.size()) {
        size_t end = params.find_first_of(";:", pos);
        if (end == std::string::npos) end = params.size();
        codes.push_back(end > pos ? std::atoi(params.substr(pos, end - pos).c_str()) : 0);
        pos = end + 1;
    }
    for (size_t i = 0; i < codes.size(); ++i) {
        int c = codes[i];
        if (c == 0) { pen = ScreenCell{}; }
        else if (c == 1) pen.bold = true;
        else if (c == 22) pen.bold = false;
        else if (c == 7) pen.reverse = true;
        else if (c == 27) pen.reverse = false;
        else if (c >= 30 && c <= 37) pen.fg = c - 30;
        else if (c == 39) pen.fg = -1;
        else if (c >= 40 && c <= 47) pen.bg = c - 40;
        else if (c == 49) pen.bg = -1;
        else if (c >= 90 && c <= 97) pen.fg = c - 90 + 8;
        else if (c >= 100 && c <= 107) pen.bg = c - 100 + 8;
        else if ((c == 38 || c == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
            (c == 38 ? pen.fg : pen.bg) = codes[i + 2];
            i += 2;
        } else if ((c == 38 || c == 48) && i + 4 < codes.size() && codes[i + 1] == 2) {
            i += 4; // true colour: not used by PELIX
        }
    }
}

} // namespace

std::vector<std::vector<ScreenCell>> parseColouredCapture(const std::string &captured, int columns, int rows)
{
    std::vector<std::vector<ScreenCell>> screen(size_t(rows), std::vector<ScreenCell>(size_t(columns), ScreenCell{}));
    ScreenCell pen;
    int row = 0, column = 0;
    for (size_t i = 0; i < captured.size() && row < rows;) {
        unsigned char c = static_cast<unsigned char>(captured[i]);
        if (c == '\n') {
            ++row;
            column = 0;
            ++i;
        } else if (c == 0x1B && i + 1 < captured.size() && captured[i + 1] == '[') {
            size_t end = i + 2;
            while (end < captured.size() && !(captured[end] >= 0x40 && captured[end] <= 0x7E))
                ++end;
            if (end < captured.size() && captured[end] == 'm')
                applySgr(captured.substr(i + 2, end - i - 2), pen);
            i = end + 1;
        } else if (c == 0x1B) {
            i += 2; // other escapes (charset selection) carry no cell
        } else {
            size_t len = utf8Length(c);
            if (column < columns) {
                ScreenCell cell = pen;
                cell.glyph = captured.substr(i, len);
                screen[size_t(row)][size_t(column)] = cell;
            }
            ++column;
            i += len;
        }
    }
    return screen;
}

namespace {
// The pane's title once the command ended.
const std::string exitedTitle = "command-ended";
} // namespace

TmuxSession::TmuxSession(const std::string &shellCommand) : TmuxSession(shellCommand, Options{}) {}

TmuxSession::TmuxSession(const std::string &shellCommand, const Options &options)
    : columns_(options.columns), rows_(options.rows)
{
    const std::string path = uniqueSessionPath();
    socketPath_ = path + ".socket";
    configPath_ = path + ".conf";
    statusPath_ = path + ".status";
    {
        std::ofstream config(configPath_);
        config << "set -g default-terminal xterm-256color\n"
                  "set -g status off\n"
                  "set -g remain-on-exit on\n"
                  "set -s escape-time 0\n"
                  "setw -g xterm-keys on\n";
        if (options.extendedKeys)
            config << "set -s extended-keys on\n";
    }
    std::vector<std::string> args = {"-f", configPath_, "new-session", "-d", "-x", std::to_string(columns_),
                                     "-y", std::to_string(rows_)};
    if (!options.workingDirectory.empty()) {
        args.push_back("-c");
        args.push_back(options.workingDirectory);
    }
    for (const auto &[name, value] : options.environment) {
        args.push_back("-e");
        args.push_back(name + "=" + value);
    }
    // tmux may mark a pane dead before it knows the exit status, so the shell that runs
    // the command writes the status down itself. And a pane whose process has ended may
    // be closed before tmux read all it wrote: the shell stays, out of the way, and sets
    // the pane's title once the command ended. What the command wrote came before the
    // title, so tmux has read all of it when the title is set.
    args.push_back(shellCommand + "\nstatus=$?; printf '\\033]2;" + exitedTitle + "\\033\\\\'; echo $status > '" +
                   statusPath_ + "'; cd / && exec sleep 3600");
    std::vector<std::string> argv = {"tmux", "-S", socketPath_};
    argv.insert(argv.end(), args.begin(), args.end());
    int status = 0;
    runProgram(argv, &status, false);
    if (status != 0)
        throw std::runtime_error("tmux could not start: " + shellCommand);
}

TmuxSession::~TmuxSession()
{
    try {
        tmux({"kill-server"});
    } catch (...) {
    }
    std::remove(socketPath_.c_str());
    std::remove(configPath_.c_str());
    std::remove(statusPath_.c_str());
}

std::string TmuxSession::tmux(const std::vector<std::string> &arguments, int *status)
{
    std::vector<std::string> argv = {"tmux", "-S", socketPath_};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runProgram(argv, status);
}

std::string TmuxSession::tmuxKeyName(const std::string &keyName)
{
    static const std::map<std::string, std::string> names = {
        {"Esc", "Escape"}, {"PgUp", "PPage"}, {"PgDn", "NPage"}, {"PageUp", "PPage"}, {"PageDown", "NPage"},
        {"Ins", "IC"}, {"Insert", "IC"}, {"Del", "DC"}, {"Delete", "DC"}, {"Backspace", "BSpace"},
        {"Space", "Space"},
    };
    std::string rest = keyName, prefix;
    for (;;) {
        if (startsWith(rest, "Ctrl+")) { prefix += "C-"; rest = rest.substr(5); }
        else if (startsWith(rest, "Alt+")) { prefix += "M-"; rest = rest.substr(4); }
        else if (startsWith(rest, "Shift+")) { prefix += "S-"; rest = rest.substr(6); }
        else break;
    }
    // tmux has its own name for the back-tab key.
    if (prefix == "S-" && rest == "Tab")
        return "BTab";
    auto found = names.find(rest);
    if (found != names.end())
        rest = found->second;
    // tmux reads "M-X" as Alt with a capital; keys are named by their unshifted letter.
    if (rest.size() == 1 && !prefix.empty() && rest[0] >= 'A' && rest[0] <= 'Z')
        rest[0] = char(rest[0] - 'A' + 'a');
    return prefix + rest;
}

void TmuxSession::sendKeys(const std::vector<std::string> &keyNames)
{
    for (const auto &name : keyNames)
        tmux({"send-keys", "-t", "0", tmuxKeyName(name)});
}

void TmuxSession::sendKeysAtOnce(const std::vector<std::string> &keyNames)
{
    std::vector<std::string> command = {"send-keys", "-t", "0"};
    for (const auto &name : keyNames)
        command.push_back(tmuxKeyName(name));
    tmux(command);
}

void TmuxSession::resize(int columns, int rows)
{
    tmux({"resize-window", "-t", "0", "-x", std::to_string(columns), "-y", std::to_string(rows)});
    columns_ = columns;
    rows_ = rows;
}

void TmuxSession::recordOutput(const std::string &path)
{
    if (path.empty())
        tmux({"pipe-pane", "-t", "0"});
    else
        tmux({"pipe-pane", "-o", "-t", "0", "cat >> '" + path + "'"});
}

void TmuxSession::typeText(const std::string &text)
{
    tmux({"send-keys", "-t", "0", "-l", text});
}

void TmuxSession::pasteText(const std::string &text)
{
    // Through a file: a megabyte does not go on a command line.
    const std::string bufferPath = socketPath_ + ".paste";
    {
        std::ofstream buffer(bufferPath, std::ios::binary);
        buffer << text;
    }
    tmux({"load-buffer", "-b", "pasted", bufferPath});
    std::remove(bufferPath.c_str());
    // Line ends go as carriage returns, as terminals paste them.
    tmux({"paste-buffer", "-p", "-d", "-b", "pasted", "-t", "0"});
}

std::string TmuxSession::capture(bool withColours)
{
    std::vector<std::string> args = {"capture-pane", "-p", "-N", "-t", "0"};
    if (withColours)
        args.push_back("-e");
    return tmux(args);
}

std::vector<std::string> TmuxSession::screenLines()
{
    std::string text = capture(false);
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size() && int(lines.size()) < rows_) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    lines.resize(size_t(rows_));
    return lines;
}

std::string TmuxSession::screenText()
{
    std::string joined;
    for (auto line : screenLines()) {
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        joined += line + "\n";
    }
    return joined;
}

std::vector<std::vector<ScreenCell>> TmuxSession::screenCells()
{
    return parseColouredCapture(capture(true), columns_, rows_);
}

namespace {
template <typename Done>
bool pollUntil(std::chrono::milliseconds timeout, Done done)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
} // namespace

bool TmuxSession::waitForText(const std::string &text, std::chrono::milliseconds timeout)
{
    return pollUntil(timeout, [&] { return screenText().find(text) != std::string::npos; });
}

bool TmuxSession::waitForTextGone(const std::string &text, std::chrono::milliseconds timeout)
{
    return pollUntil(timeout, [&] { return screenText().find(text) == std::string::npos; });
}

bool TmuxSession::waitUntilStable(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout)
{
    std::string last = capture(true);
    auto lastChange = std::chrono::steady_clock::now();
    return pollUntil(timeout, [&] {
        std::string now = capture(true);
        auto t = std::chrono::steady_clock::now();
        if (now != last) {
            last = now;
            lastChange = t;
            return false;
        }
        return t - lastChange >= quiet;
    });
}

std::string TmuxSession::paneState(const std::string &format)
{
    std::string state = tmux({"display-message", "-p", "-t", "0", format});
    while (!state.empty() && state.back() == '\n')
        state.pop_back();
    return state;
}

bool TmuxSession::hasExited()
{
    struct stat info;
    return stat(statusPath_.c_str(), &info) == 0 && info.st_size > 0 &&
           tmux({"display-message", "-p", "-t", "0", "#{pane_title}"}).rfind(exitedTitle, 0) == 0;
}

int TmuxSession::exitStatus()
{
    std::ifstream in(statusPath_);
    int status = -1;
    in >> status;
    return status;
}

bool TmuxSession::waitForExit(std::chrono::milliseconds timeout)
{
    return pollUntil(timeout, [&] { return hasExited(); });
}

} // namespace pelix::test
