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

    // Writes one command line (a line feed is added). False when gdb is gone.
    bool writeLine(const std::string &line);

    // Waits up to timeoutMs (-1: no limit) for output; a readable extra descriptor (-1
    // entries are skipped) ends the wait too. Complete lines of standard output are
    // appended to `lines`; standard error text to `errors`. Returns false when gdb's
    // output has ended (gdb died).
    struct Input {
        std::string lines;      // complete lines, each ending with '\n'
        std::string errors;
        bool timedOut = false;
        std::vector<int> readyExtras;   // the extra descriptors found readable
    };
    bool wait(int timeoutMs, const std::vector<int> &extraFds, Input &input);
    // How much of a line not yet ended was read.
    size_t unfinishedLineBytes() const { return partial_.size(); }

private:
    pid_t pid_ = -1;
    int toGdb_ = -1;
    int fromGdb_ = -1;
    int gdbErrors_ = -1;
    std::string partial_;   // standard output after the last line feed
    bool lineBeingWritten_ = false;   // the last read was a few bytes that ended inside a line
    std::vector<pollfd> pollFds_;   // kept between waits, not built again for each
};

// The name of the gdb to run: $PELIX_GDB, else "gdb".
std::string EnginePath();

} // namespace pelix::gdb
