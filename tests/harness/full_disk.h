#pragma once
// Disks that fill up, for showing that a failed save loses nothing.
#include <string>
#include <sys/resource.h>

namespace pelix::test {

// While it lives, no file of this process may grow past `bytes`: a write beyond fails
// with EFBIG as on a full disk (the signal such a write raises is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    struct rlimit saved_ {};
    void (*savedHandler_)(int) = nullptr;
};

// A small memory file system of `bytes` mounted on a new directory, where writes fail
// with ENOSPC once it is full. Only the superuser may mount one: mounted() says whether
// it is there. Unmounted and removed when the object goes away.
class SmallDisk {
public:
    explicit SmallDisk(unsigned long bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    bool mounted() const { return mounted_; }
    const std::string &path() const { return path_; }

private:
    std::string path_;
    bool mounted_ = false;
};

} // namespace pelix::test
