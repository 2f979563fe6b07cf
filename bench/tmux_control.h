#pragma once
// A program in a private tmux server, driven through a tmux control-mode client: keys go
// in as send-keys commands, and every byte the program writes comes back as it is
// written, so an update can be timed from the key to its last byte and its bytes counted.
#include <chrono>
#include <string>
#include <sys/types.h>

namespace pelix::bench {

class TmuxControl {
public:
    using Clock = std::chrono::steady_clock;

    TmuxControl(const std::string &shellCommand, int columns, int rows, const std::string &workingDirectory);
    ~TmuxControl();
    TmuxControl(const TmuxControl &) = delete;
    TmuxControl &operator=(const TmuxControl &) = delete;

    // A tmux key name ("F8", "C-x", "Enter") or, with literal, text typed as it stands.
    void sendKeys(const std::string &keys, bool literal = false);

    // What the program wrote after a key: from the moment the key was sent to the
    // last byte before `quiet` passed without output.
    struct Update {
        std::chrono::microseconds elapsed{0};
        size_t bytes = 0;
        std::string text;
    };
    Update readUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout,
                          Clock::time_point sentAt);
    // Reads until the program's output holds `text` (false on timeout), then until quiet.
    bool waitForOutput(const std::string &text, std::chrono::milliseconds timeout);

    bool running() const { return pid_ > 0; }

private:
    bool readAvailable(int timeoutMs, std::string &output, Clock::time_point *lastAt);
    void command(const std::string &line);

    pid_t pid_ = -1;
    int toTmux_ = -1;
    int fromTmux_ = -1;
    std::string socketName_;
    std::string partial_;
};

} // namespace pelix::bench
