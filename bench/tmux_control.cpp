/*
 * Starts tmux as a control-mode client on its own socket, with pipes to its stdin and stdout, and
 * then drives it. command writes one tmux command line, and sendKeys quotes keys into a send-keys
 * command. readAvailable splits tmux's replies into lines and keeps only the %output payloads; a
 * line cut off by a read waits in partial_ until its newline comes. readUntilQuiet and
 * waitForOutput build on readAvailable to time an update or to wait for a screen.
 */
#include "bench/tmux_control.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <vector>

extern char **environ;

namespace pelix::bench {

namespace {

// Counts the sessions started in this process, so each TmuxControl gets its own socket name and
// therefore its own tmux server.
int sessionsStarted = 0;

// Undoes the octal escapes of a %output line.
std::string decodeOutput(const std::string &escaped)
{
    std::string bytes;
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '\\' && i + 3 < escaped.size() && std::isdigit(static_cast<unsigned char>(escaped[i + 1]))) {
            // A backslash followed by three octal digits makes one byte: \033 gives 0*64 + 3*8 + 3
            // = 27. Any other character is copied as it is.
            bytes += char((escaped[i + 1] - '0') * 64 + (escaped[i + 2] - '0') * 8 + (escaped[i + 3] - '0'));
            i += 3;
        } else {
            bytes += escaped[i];
        }
    }
    return bytes;
}

std::string quoted(const std::string &text)
{
    // Puts the text in single quotes and writes each quote inside it as '\'', so it's becomes
    // 'it'\''s'.
    std::string result = "'";
    for (char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

} // namespace

TmuxControl::TmuxControl(const std::string &shellCommand, int columns, int rows, const std::string &workingDirectory)
    : socketName_("pelix-bench-" + std::to_string(getpid()) + "-" + std::to_string(sessionsStarted++))
{
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // -f /dev/null keeps any user configuration out, and -C makes this client a control-mode
    // client that takes its commands on stdin.
    std::vector<std::string> argv = {"tmux", "-L", socketName_, "-f", "/dev/null", "-C", "new-session",
                                     "-x", std::to_string(columns), "-y", std::to_string(rows),
                                     "-c", workingDirectory, shellCommand};
    std::vector<char *> args;
    for (std::string &a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    if (posix_spawnp(&pid_, "tmux", &actions, nullptr, args.data(), environ) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    toTmux_ = in[1];
    fromTmux_ = out[0];
    // With the status line off, every row goes to the pane, and refresh-client -C sets the control
    // client's size to columns x rows.
    command("set-option -g status off");
    command("refresh-client -C " + std::to_string(columns) + "x" + std::to_string(rows));
}

TmuxControl::~TmuxControl()
{
    if (pid_ > 0) {
        // Kills the server, then closes the command pipe and drains output until 2 s pass without
        // any or the pipe ends, before reaping tmux.
        command("kill-server");
        close(toTmux_);
        std::string rest;
        while (readAvailable(2000, rest, nullptr)) {
        }
        waitpid(pid_, nullptr, 0);
    }
    close(fromTmux_);
}

void TmuxControl::command(const std::string &line)
{
    std::string text = line + "\n";
    for (size_t done = 0; done < text.size();) {
        ssize_t n = write(toTmux_, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

void TmuxControl::sendKeys(const std::string &keys, bool literal)
{
    command(std::string("send-keys ") + (literal ? "-l " : "") + quoted(keys));
}

// Appends the program output of the control lines read within timeoutMs; false when
// nothing came.
bool TmuxControl::readAvailable(int timeoutMs, std::string &output, Clock::time_point *lastAt)
{
    pollfd poller = {fromTmux_, POLLIN, 0};
    if (poll(&poller, 1, timeoutMs) <= 0)
        return false;
    char buffer[65536];
    ssize_t got = read(fromTmux_, buffer, sizeof buffer);
    if (got <= 0)
        return false;
    partial_.append(buffer, size_t(got));
    size_t end;
    while ((end = partial_.find('\n')) != std::string::npos) {
        std::string line = partial_.substr(0, end);
        partial_.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with("%output ")) {
            // A line reads "%output %0 text": the search from offset 8 finds the space after the
            // pane id, and the payload starts after that space.
            size_t text = line.find(' ', 8);
            if (text != std::string::npos) {
                output += decodeOutput(line.substr(text + 1));
                if (lastAt)
                    *lastAt = Clock::now();
            }
        }
    }
    return true;
}

TmuxControl::Update TmuxControl::readUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout,
                                                Clock::time_point sentAt)
{
    Update update;
    Clock::time_point lastAt = sentAt;
    Clock::time_point deadline = sentAt + timeout;
    for (;;) {
        Clock::time_point now = Clock::now();
        if (now >= deadline)
            break;
        // Until the first output arrives, the quiet period is not counted, so only the timeout
        // limits that wait. Example: with quiet 300 ms and the last byte at 40 ms after sentAt,
        // the loop ends near 340 ms and elapsed is 40 ms.
        Clock::time_point quietEnd = update.text.empty() ? deadline : lastAt + quiet;
        if (now >= quietEnd)
            break;
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(std::min(quietEnd, deadline) - now);
        readAvailable(int(wait.count()) + 1, update.text, &lastAt);
    }
    update.bytes = update.text.size();
    update.elapsed = std::chrono::duration_cast<std::chrono::microseconds>(lastAt - sentAt);
    return update;
}

bool TmuxControl::waitForOutput(const std::string &text, std::chrono::milliseconds timeout)
{
    Clock::time_point deadline = Clock::now() + timeout;
    std::string seen;
    while (seen.find(text) == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        readAvailable(int(left.count()), seen, nullptr);
    }
    // The trailing output is read and dropped, so a later readUntilQuiet times only what follows.
    // This wait has its own timeout, so the whole call can take up to twice timeout.
    readUntilQuiet(std::chrono::milliseconds(300), timeout, Clock::now());
    return true;
}

} // namespace pelix::bench
