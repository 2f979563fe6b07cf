#pragma once
#include <chrono>
#include <functional>
#include <string>

namespace pelix::test {

// A FIFO for showing that code never blocks on a name that is no regular file. Code that
// does block (opening it for reading waits for a writer, for writing waits for a reader)
// is set free when the test stops waiting, so a failing test ends instead of hanging.
class Fifo {
public:
    explicit Fifo(std::string path);
    ~Fifo();
    Fifo(const Fifo &) = delete;
    Fifo &operator=(const Fifo &) = delete;
    const std::string &path() const { return path_; }

    // Runs the action on another thread; true when it returned within the time. When it
    // did not, the FIFO gets a reader and a writer that leave at once, and false.
    bool returnsPromptly(const std::function<void()> &action,
                         std::chrono::seconds limit = std::chrono::seconds(20)) const;

private:
    std::string path_;
};

} // namespace pelix::test
