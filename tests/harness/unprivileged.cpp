#include "tests/harness/unprivileged.h"

#include "tests/harness/fixtures.h"

#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelix::test {

namespace {

// The ids of "nobody" (Debian's 65534 when the name is unknown).
constexpr uid_t nobodyId = 65534;

} // namespace

Unprivileged::Unprivileged(const TempDir &dir, const std::vector<std::string> &owned)
{
    if (geteuid() != 0)
        return;
    const passwd *nobody = getpwnam("nobody");
    const uid_t user = nobody ? nobody->pw_uid : nobodyId;
    const gid_t group = nobody ? nobody->pw_gid : nobodyId;
    ok_ = chmod(dir.path().c_str(), 0755) == 0;
    for (const std::string &name : owned)
        ok_ = ok_ && chown(name.c_str(), user, group) == 0;
    const int count = getgroups(0, nullptr);
    groups_.resize(count > 0 ? count : 0);
    if (count > 0 && getgroups(count, groups_.data()) != count)
        ok_ = false;
    // The group ids first: once the user id is given up, they cannot be changed.
    ok_ = ok_ && setgroups(0, nullptr) == 0 && setresgid(group, group, 0) == 0 &&
          setresuid(user, user, 0) == 0;
    dropped_ = true;
}

Unprivileged::~Unprivileged()
{
    if (!dropped_)
        return;
    // Back from the saved ids; nothing else may go on as another user after a failure.
    if (setresuid(0, 0, 0) != 0 || setresgid(0, 0, 0) != 0 ||
        setgroups(groups_.size(), groups_.data()) != 0)
        _exit(99);
    // Changing ids made the process undumpable; it is again what it was.
    prctl(PR_SET_DUMPABLE, 1);
}

} // namespace pelix::test
