/*
 * Makes disks that run out of room for as long as an object lives. FileSizeLimit lowers this
 * process's soft file size limit, and its destructor puts back the saved limit and SIGXFSZ
 * handler. SmallDisk mounts a sized tmpfs on a fresh temporary directory, and its destructor
 * unmounts and removes it.
 */
#include "tests/harness/full_disk.h"

#include <csignal>
#include <cstdlib>
#include <sys/mount.h>
#include <unistd.h>

namespace pelix::test {

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // SIGXFSZ is ignored before the limit drops, so an oversized write returns EFBIG rather than
    // ending the process.
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved_;
    // Only the soft limit changes and the hard limit stays, so the destructor can raise it back
    // without privilege.
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedHandler_);
}

SmallDisk::SmallDisk(unsigned long bytes)
{
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pelix-disk-XXXXXX";
    // On failure path_ stays empty, and the destructor then touches nothing.
    if (::mkdtemp(pattern.data()) == nullptr)
        return;
    path_ = pattern;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    // Without root the directory still exists, unmounted, and mounted_ stays false.
    mounted_ = ::geteuid() == 0 && ::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

SmallDisk::~SmallDisk()
{
    if (mounted_)
        ::umount2(path_.c_str(), MNT_DETACH);
    if (!path_.empty())
        ::rmdir(path_.c_str());
}

} // namespace pelix::test
