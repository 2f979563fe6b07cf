/*
 * Opens named paths with O_NONBLOCK so that a FIFO or device cannot hang the open, then keeps the
 * descriptor only when fstat shows a regular file and puts it back in blocking mode. The public
 * calls wrap that helper: as a bare descriptor, as a C stream through fdopen, as a whole file read
 * into a string, or as a file created for writing and truncated afterwards. Each failure after a
 * successful open closes that descriptor before returning.
 */
#include "tvision/regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens without blocking, keeps the descriptor only for a regular file and makes it
// blocking again for ordinary reads and writes.
int openRegular(const char *name, int flags, bool *notRegular)
{
    if (notRegular)
        *notRegular = false;
    // An empty or null name fails as a missing file before any system call is made.
    if (!name || !*name) {
        errno = ENOENT;
        return -1;
    }
    int fd = ::open(name, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        // A FIFO without a reader refuses a non-blocking writer; it is still no file.
        struct stat status;
        if (notRegular && ::stat(name, &status) == 0 && !S_ISREG(status.st_mode))
            *notRegular = true;
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        if (notRegular)
            *notRegular = true;
        // status was zeroed, so when fstat itself fails the mode is no directory and errno becomes
        // EINVAL.
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::FILE *streamOf(int fd, const char *mode)
{
    if (fd < 0)
        return nullptr;
    std::FILE *file = ::fdopen(fd, mode);
    // fdopen failing leaves the descriptor unowned, so it is closed here; a -1 from a failed open
    // simply gives null.
    if (!file)
        ::close(fd);
    return file;
}

} // namespace

int OpenRegularFile(const char *name, bool *notRegular)
{
    return openRegular(name, O_RDONLY, notRegular);
}

std::FILE *OpenRegularStream(const char *name, bool *notRegular)
{
    return streamOf(OpenRegularFile(name, notRegular), "rb");
}

bool ReadRegularFile(const char *name, std::string &contents, bool *notRegular)
{
    contents.clear();
    int fd = OpenRegularFile(name, notRegular);
    if (fd < 0)
        return false;
    char piece[65536];
    for (;;) {
        ssize_t got = ::read(fd, piece, sizeof piece);
        // An interrupted read is retried instead of ending the loop.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ::close(fd);
            if (got < 0)
                contents.clear();
            // A count of zero is end of file and success; a negative count is a read error, which
            // also throws away what was read so far.
            return got == 0;
        }
        contents.append(piece, size_t(got));
    }
}

bool IsDirectory(const std::string &name)
{
    struct stat status;
    return !name.empty() && ::stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool RegularFileExists(const std::string &name)
{
    struct stat status;
    return !name.empty() && ::stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::FILE *CreateRegularStream(const char *name, bool *notRegular)
{
    // Emptied only once it is known to be a regular file.
    int fd = openRegular(name, O_WRONLY | O_CREAT, notRegular);
    if (fd >= 0 && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return nullptr;
    }
    return streamOf(fd, "wb");
}
