#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

namespace pelix::test {

class TempDir;

// Permission checks for a test that runs as root, who passes all of them. While an
// object lives, a root process is the user "nobody" (real and effective ids, so that
// access() answers for that user too); the saved ids stay root's, so the destructor
// takes root's ids back. For any other user it changes nothing. `dir` is opened for
// everyone to enter and read, and the `owned` files become the user's first.
class Unprivileged {
public:
    Unprivileged(const TempDir &dir, const std::vector<std::string> &owned = {});
    ~Unprivileged();
    Unprivileged(const Unprivileged &) = delete;
    Unprivileged &operator=(const Unprivileged &) = delete;

    // False when the ids could not be given up: the test is then run as root.
    bool ok() const { return ok_; }

private:
    bool dropped_ = false;
    bool ok_ = true;
    std::vector<gid_t> groups_;
};

} // namespace pelix::test
