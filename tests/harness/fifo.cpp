/*
 * Runs an action on a worker thread and waits up to a time limit. If the action is still running,
 * it opens the FIFO without blocking at both ends until the action ends, so an open, read or write
 * blocked inside it can return. The destructor unlinks the FIFO.
 */
#include "tests/harness/fifo.h"

#include <fcntl.h>
#include <future>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace pelix::test {

Fifo::Fifo(std::string path) : path_(std::move(path))
{
    if (::mkfifo(path_.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make a FIFO at " + path_);
}

Fifo::~Fifo() { ::unlink(path_.c_str()); }

bool Fifo::returnsPromptly(const std::function<void()> &action, std::chrono::seconds limit) const
{
    std::packaged_task<void()> task(action);
    std::future<void> done = task.get_future();
    std::thread worker(std::move(task));
    const bool prompt = done.wait_for(limit) == std::future_status::ready;
    if (!prompt) {
        // A reader frees a blocked writer, a writer that closes at once a blocked reader.
        int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        // The reader is opened first because a non-blocking open for writing fails while no reader
        // holds the FIFO.
        int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
        char drain[4096];
        // Draining goes on until the action ends, so a writer stopped by a full pipe can finish.
        while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            if (reader >= 0)
                while (::read(reader, drain, sizeof drain) > 0) {
                }
        if (reader >= 0)
            ::close(reader);
    }
    worker.join();
    // This rethrows any exception the action threw, after the worker has been joined.
    done.get();
    return prompt;
}

} // namespace pelix::test
