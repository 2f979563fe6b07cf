#include "debugger/gdbbridge/engine_process.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace pelix::gdb {

std::string EnginePath()
{
    const char *path = std::getenv("PELIX_GDB");
    return path && *path ? path : "gdb";
}

// gdb's own messages stay untranslated: LC_MESSAGES=C, no LANGUAGE, and an LC_ALL
// (which would override LC_MESSAGES) becomes LANG. gdb starts the program with
// SHELL, which is /bin/sh, the shell its argument quoting is written for. The program
// gets the user's values back through "set environment".
static std::vector<std::string> engineEnvironment()
{
    std::vector<std::string> env;
    const char *all = std::getenv("LC_ALL");
    for (char **entry = environ; *entry; ++entry) {
        std::string_view var(*entry);
        if (var.starts_with("LC_MESSAGES=") || var.starts_with("LANGUAGE=") || var.starts_with("LC_ALL=")
            || var.starts_with("SHELL="))
            continue;
        if (all && *all && var.starts_with("LANG="))
            continue;
        env.emplace_back(var);
    }
    if (all && *all)
        env.push_back(std::string("LANG=") + all);
    env.emplace_back("LC_MESSAGES=C");
    env.emplace_back("SHELL=/bin/sh");
    return env;
}

EngineProcess::~EngineProcess() { stop(); }

static void closeFd(int &fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

bool EngineProcess::start(const std::string &gdbPath, std::string &error)
{
    stop();
    int in[2], out[2], err[2], report[2];
    if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC) || pipe2(report, O_CLOEXEC)) {
        error = std::string("cannot start gdb: ") + std::strerror(errno);
        return false;
    }
    std::vector<std::string> envStrings = engineEnvironment();
    std::vector<char *> envp;
    for (auto &s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    const char *argv[] = {gdbPath.c_str(), "--interpreter=mi3", "--nx", "-q", nullptr};

    const pid_t parent = getpid();
    pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        // gdb never outlives PELIX, however PELIX ends (gdb ends its program with it).
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        signal(SIGINT, SIG_DFL);
        signal(SIGPIPE, SIG_DFL);
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        execvpe(argv[0], const_cast<char **>(argv), envp.data());
        int failure = errno;
        (void)!write(report[1], &failure, sizeof failure);
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    close(report[1]);
    if (child < 0) {
        error = std::string("cannot start gdb: ") + std::strerror(errno);
        close(in[1]), close(out[0]), close(err[0]), close(report[0]);
        return false;
    }
    int failure = 0;
    ssize_t got;
    do
        got = read(report[0], &failure, sizeof failure);
    while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got == sizeof failure) {
        waitpid(child, nullptr, 0);
        close(in[1]), close(out[0]), close(err[0]);
        error = "cannot start gdb (" + gdbPath + "): " + std::strerror(failure);
        return false;
    }
    // A gdb that dies between two commands must not take this process with it.
    struct sigaction pipeAction {};
    if (sigaction(SIGPIPE, nullptr, &pipeAction) == 0 && pipeAction.sa_handler == SIG_DFL)
        signal(SIGPIPE, SIG_IGN);
    pid_ = child;
    toGdb_ = in[1];
    fromGdb_ = out[0];
    gdbErrors_ = err[0];
    fcntl(gdbErrors_, F_SETFL, O_NONBLOCK);
    fcntl(toGdb_, F_SETFL, O_NONBLOCK);
    partial_.clear();
    errorTail_.clear();
    endStatus_ = -1;
    return true;
}

void EngineProcess::stop()
{
    closeFd(toGdb_);
    closeFd(fromGdb_);
    closeFd(gdbErrors_);
    if (pid_ > 0) {
        // Its children too (a shell gdb started the program with), even when gdb itself ended.
        kill(-pid_, SIGKILL);
        if (endStatus_ < 0) {
            kill(pid_, SIGKILL);
            while (waitpid(pid_, &endStatus_, 0) < 0 && errno == EINTR) {
            }
        }
    }
    pid_ = -1;
    partial_.clear();
    unsent_.clear();
    unsentFrom_ = 0;
    lineBeingWritten_ = false;
}

bool EngineProcess::alive()
{
    if (pid_ <= 0 || endStatus_ >= 0)
        return endStatus_ < 0;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_)
        return true;
    endStatus_ = status;
    return false;
}

std::string EngineProcess::finish(int graceMs)
{
    for (int waited = 0; alive() && waited < graceMs; waited += 10)
        usleep(10000);
    readRemainingErrors();
    stop();
    return EndDescription(endStatus_, errorTail_);
}

bool EngineProcess::stoppedBySignal() const
{
    if (pid_ <= 0 || endStatus_ >= 0)
        return false;
    std::string path = "/proc/" + std::to_string(pid_) + "/stat";
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[512];
    ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    if (got <= 0)
        return false;
    text[got] = '\0';
    // The state follows the command name, which may hold any character, and one blank.
    const char *nameEnd = std::strrchr(text, ')');
    return nameEnd && nameEnd[1] == ' ' && nameEnd[2] == 'T';
}

void EngineProcess::keepErrors(const char *text, size_t length)
{
    constexpr size_t tailLimit = 4096;
    errorTail_.append(text, length);
    if (errorTail_.size() > tailLimit)
        errorTail_.erase(0, errorTail_.size() - tailLimit);
}

void EngineProcess::readRemainingErrors()
{
    char chunk[4096];
    for (int reads = 0; gdbErrors_ >= 0 && reads < 64; ++reads) {
        ssize_t n = read(gdbErrors_, chunk, sizeof chunk);
        if (n <= 0)
            return;
        keepErrors(chunk, size_t(n));
    }
}

std::string EndDescription(int waitStatus, const std::string &errors)
{
    std::string text;
    if (waitStatus < 0)
        text = "it has ended";
    else if (WIFEXITED(waitStatus))
        text = "it exited with status " + std::to_string(WEXITSTATUS(waitStatus));
    else if (WIFSIGNALED(waitStatus))
        text = "it was killed by signal " + std::to_string(WTERMSIG(waitStatus)) + " ("
             + strsignal(WTERMSIG(waitStatus)) + ")";
    else
        text = "it has ended";
    // The last lines it wrote, at most a few hundred bytes of them, on the same line.
    constexpr size_t shownLimit = 300;
    std::string said;
    size_t end = errors.size();
    while (end > 0) {
        size_t start = errors.find_last_of('\n', end - 1);
        start = start == std::string::npos ? 0 : start + 1;
        std::string line = errors.substr(start, end - start);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
            line.pop_back();
        if (!line.empty()) {
            if (!said.empty() && line.size() + said.size() + 2 > shownLimit)
                break;
            said = said.empty() ? line : line + "; " + said;
        }
        if (start == 0)
            break;
        end = start - 1;
    }
    if (said.size() > shownLimit)
        said = "..." + said.substr(said.size() - shownLimit);
    for (char &c : said)
        if (static_cast<unsigned char>(c) < ' ')
            c = ' ';
    return said.empty() ? text : text + ": " + said;
}

bool EngineProcess::writeLine(const std::string &line)
{
    if (toGdb_ < 0)
        return false;
    unsent_.append(line).push_back('\n');
    sendSome();
    return toGdb_ >= 0;
}

void EngineProcess::sendSome()
{
    if (unsentBytes() == 0)
        return;
    // One write: no more than the pipe has room for, so whoever waits looks around in between.
    ssize_t n;
    do
        n = ::write(toGdb_, unsent_.data() + unsentFrom_, unsentBytes());
    while (n < 0 && errno == EINTR);
    if (n < 0 && errno == EAGAIN)
        return;
    if (n < 0) {
        // gdb reads no more: its end is seen where its output ends.
        closeFd(toGdb_);
        n = ssize_t(unsentBytes());
    }
    unsentFrom_ += size_t(n);
    if (unsentBytes() == 0) {
        unsent_.clear();
        unsent_.shrink_to_fit();   // a huge line's room is not kept
        unsentFrom_ = 0;
    }
}

namespace {

// A short read that ended inside a line: gdb is still writing that line.
constexpr ssize_t dribbleBytes = 256;
constexpr long midLinePauseNs = 10000;   // the timer's slack makes it a few tens of microseconds

} // namespace

bool EngineProcess::wait(int timeoutMs, const std::vector<int> &extraFds, Input &input)
{
    if (fromGdb_ < 0)
        return false;
    if (lineBeingWritten_ && wholeLines_) {
        lineBeingWritten_ = false;
        timespec pause = {0, midLinePauseNs};
        nanosleep(&pause, nullptr);
    }
    std::vector<pollfd> &fds = pollFds_;
    // (poll passes over a negative descriptor: gdb's input is watched only while there
    // is something to write.)
    constexpr size_t firstExtra = 3;
    fds.assign({{fromGdb_, POLLIN, 0}, {gdbErrors_, POLLIN, 0}, {unsentBytes() > 0 ? toGdb_ : -1, POLLOUT, 0}});
    for (int fd : extraFds)
        if (fd >= 0)
            fds.push_back({fd, POLLIN, 0});
    int ready = poll(fds.data(), nfds_t(fds.size()), timeoutMs);
    if (ready < 0)
        return errno == EINTR;
    if (ready == 0) {
        input.timedOut = true;
        return true;
    }
    for (size_t i = firstExtra; i < fds.size(); ++i)
        if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
            input.readyExtras.push_back(fds[i].fd);
    if (fds[2].revents & (POLLOUT | POLLERR))
        sendSome();
    char chunk[65536];
    if (fds[1].revents & (POLLIN | POLLHUP)) {
        ssize_t n = read(gdbErrors_, chunk, sizeof chunk);
        if (n > 0) {
            input.errors.append(chunk, size_t(n));
            keepErrors(chunk, size_t(n));
        }
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        ssize_t n = read(fromGdb_, chunk, sizeof chunk);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
            return false;
        if (n > 0) {
            // Only the bytes just read can end a line: a long record read in many
            // pieces is not searched again from its start each time.
            const char *lastEnd = static_cast<const char *>(memrchr(chunk, '\n', size_t(n)));
            lineBeingWritten_ = n < dribbleBytes && chunk[n - 1] != '\n';
            if (!lastEnd) {
                partial_.append(chunk, size_t(n));
            } else {
                size_t lineBytes = size_t(lastEnd - chunk) + 1;
                input.lines += partial_;
                input.lines.append(chunk, lineBytes);
                partial_.assign(lastEnd + 1, size_t(chunk + n - (lastEnd + 1)));
            }
        }
    }
    return true;
}

} // namespace pelix::gdb
