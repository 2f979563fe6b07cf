#pragma once
// The gdb child process: started with the machine interface in its own process group,
// fed command lines on its standard input, read line by line on its standard output.

#include <string>
#include <poll.h>
#include <sys/types.h>
#include <vector>

namespace pelix::gdb {

class EngineProcess {
public:
    EngineProcess() = default;
    ~EngineProcess();
    EngineProcess(const EngineProcess &) = delete;
    EngineProcess &operator=(const EngineProcess &) = delete;

    // Starts `gdbPath` (searched in PATH when it holds no '/'). On failure returns false
    // with a one-line reason in `error`.
    bool start(const std::string &gdbPath, std::string &error);
    // Kills the whole process group and reaps the child.
    void stop();
    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // False once gdb has ended (it is reaped then, and its status kept); true while it
    // runs or has not been started.
    bool alive();
    // Waits up to graceMs for an ending gdb to exit by itself (its output already
    // ended), then stops it. Returns how it ended, as endDescription() tells it.
    std::string finish(int graceMs);
    // True while gdb is stopped by a signal (SIGSTOP and the like).
    bool stoppedBySignal() const;
    // The last of what gdb wrote on its standard error (read so far).
    const std::string &errorTail() const { return errorTail_; }

    // Sends one command line (a line feed is added): what gdb takes at once is written
    // now, the rest by the waits that follow, a pipe's room at a time, so that no write
    // keeps PELIX from reading gdb or hearing what woke a wait. False when gdb is gone.
    bool writeLine(const std::string &line);
    // How much of the lines sent gdb has not taken yet.
    size_t unsentBytes() const { return unsent_.size() - unsentFrom_; }

    // Waits up to timeoutMs (-1: no limit) for output; a readable extra descriptor (-1
    // entries are skipped) ends the wait too, and so does a piece of an unsent line
    // written. Complete lines of standard output are appended to `lines`; standard error
    // text to `errors`. Returns false when gdb's output has ended (gdb died).
    struct Input {
        std::string lines;      // complete lines, each ending with '\n'
        std::string errors;
        bool timedOut = false;
        std::vector<int> readyExtras;   // the extra descriptors found readable
    };
    bool wait(int timeoutMs, const std::vector<int> &extraFds, Input &input);
    // gdb writes some records a character at a time (what a console command prints at a
    // stop: one write for every character it escapes), and a reader woken for every piece
    // spends more on the waking than on the piece, and so does gdb. While this is set, a
    // few bytes read that end inside a line give gdb a moment to finish the line before
    // the next look.
    void setWaitForWholeLines(bool on) { wholeLines_ = on; }
    // How much of a line not yet ended was read.
    size_t unfinishedLineBytes() const { return partial_.size(); }

private:
    pid_t pid_ = -1;
    int toGdb_ = -1;
    int fromGdb_ = -1;
    int gdbErrors_ = -1;
    void keepErrors(const char *text, size_t length);
    void readRemainingErrors();
    // Writes what gdb takes now of the unsent lines, without waiting.
    void sendSome();

    std::string unsent_;   // lines sent, written to gdb from unsentFrom_ on
    size_t unsentFrom_ = 0;

    std::string partial_;   // standard output after the last line feed
    bool lineBeingWritten_ = false;   // the last read was a few bytes that ended inside a line
    bool wholeLines_ = false;
    std::string errorTail_;
    int endStatus_ = -1;    // the wait status of a gdb found ended
    std::vector<pollfd> pollFds_;   // kept between waits, not built again for each
};

// The name of the gdb to run: $PELIX_GDB, else "gdb".
std::string EnginePath();

// How a child ended ("it exited with status 3", "it was killed by signal 9 (Killed)"),
// followed by the last lines it wrote on its standard error, all on one line.
std::string EndDescription(int waitStatus, const std::string &errors);

} // namespace pelix::gdb
