#include "tvision/file_replacement.h"

#include "tvision/regular_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int maxLinksFollowed = 40;

std::string directoryOf(const std::string &name)
{
    std::string::size_type slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

mode_t newFileMode()
{
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Flushes a closed file's data to the disk, where a full disk may still refuse it.
bool syncToDisk(const std::string &name)
{
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

// Writes `contents` as the whole file `name` and puts it on disk; errno tells a failure.
bool writeWholeFile(const std::string &name, const std::string &contents)
{
    std::FILE *file = CreateRegularStream(name.c_str());
    if (!file)
        return false;
    bool ok = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size() &&
              std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
    int error = errno;
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    errno = error;
    return ok;
}

} // namespace

std::string SaveTargetOf(const std::string &name)
{
    std::string target = name;
    for (int i = 0; i < maxLinksFollowed; ++i) {
        struct stat status;
        if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return target;
        char linked[PATH_MAX];
        ssize_t length = ::readlink(target.c_str(), linked, sizeof linked - 1);
        if (length <= 0)
            return target;
        std::string next(linked, size_t(length));
        // A relative link is relative to the directory that holds it.
        target = next.front() == '/' ? next : directoryOf(target) + next;
    }
    return target;
}

std::string MakeTemporaryBeside(const std::string &target, mode_t mode)
{
    // The unique part must fit in a file name and the whole in a path: a name near
    // either length limit is cut.
    std::string::size_type slash = target.rfind('/');
    std::string::size_type baseStart = slash == std::string::npos ? 0 : slash + 1;
    std::string base = target.substr(baseStart);
    const std::string::size_type unique = std::strlen(".XXXXXX");
    const std::string::size_type pathRoom = PATH_MAX - 1 - unique > baseStart ? PATH_MAX - 1 - unique - baseStart : 0;
    const std::string::size_type room = std::min<std::string::size_type>(NAME_MAX - unique, pathRoom);
    if (base.size() > room)
        base.resize(room);
    std::string pattern = target.substr(0, baseStart) + base + ".XXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return {};
    ::fchmod(fd, mode & 07777);
    ::close(fd);
    return pattern;
}

FileReplacement::FileReplacement(const std::string &name) : target_(SaveTargetOf(name))
{
    exists_ = ::stat(target_.c_str(), &old_) == 0;
}

FileReplacement::~FileReplacement() { abandon(); }

bool FileReplacement::fail(int error)
{
    error_ = error ? error : EIO;
    return false;
}

const std::string &FileReplacement::begin()
{
    abandon();
    if (!targetIsRegularOrMissing()) {
        fail(S_ISDIR(old_.st_mode) ? EISDIR : EINVAL);
        return written_;
    }
    int besideError = 0;
    if (!hasOtherLinks()) {
        temporary_ = MakeTemporaryBeside(target_, exists_ ? old_.st_mode : newFileMode());
        besideError = errno;
        struct stat made;
        bool keepsOwner = !temporary_.empty() &&
                          (!exists_ || (::stat(temporary_.c_str(), &made) == 0 && made.st_uid == old_.st_uid &&
                                        made.st_gid == old_.st_gid));
        // The owner first: it clears set-user and set-group bits, which are set again after.
        if (!temporary_.empty() && !keepsOwner)
            keepsOwner = ::chown(temporary_.c_str(), old_.st_uid, old_.st_gid) == 0 &&
                         ::chmod(temporary_.c_str(), old_.st_mode & 07777) == 0;
        if (keepsOwner) {
            written_ = temporary_;
            return written_;
        }
        if (!temporary_.empty())
            besideError = errno;
        abandon();
    }
    // In place: only over an existing file the user may write, whose old contents are
    // kept first.
    if (!exists_) {
        fail(besideError);
        return written_;
    }
    if (::access(target_.c_str(), W_OK) != 0 || !ReadRegularFile(target_.c_str(), oldContents_)) {
        fail(errno);
        return written_;
    }
    inPlace_ = true;
    written_ = target_;
    return written_;
}

bool FileReplacement::write(const std::function<bool(std::FILE *)> &writeContents)
{
    if (written_.empty())
        return fail(EINVAL);
    std::FILE *file = CreateRegularStream(written_.c_str());
    if (!file)
        return fail(errno);
    errno = 0;
    bool ok = writeContents(file);
    int error = errno;
    if (std::fflush(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    ok = ok && !std::ferror(file);
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    return ok || fail(error);
}

bool FileReplacement::keepBackup(const std::string &backupName)
{
    if (!exists_)
        return false;
    struct stat status;
    if (::lstat(backupName.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode))
            return fail(EEXIST);
        if (::unlink(backupName.c_str()) != 0)
            return fail(errno);
    }
    // Replaced by rename, the old file lives on under a second name; written in place,
    // it must be a copy.
    if (!inPlace_ && ::link(target_.c_str(), backupName.c_str()) == 0)
        return true;
    std::string copied;
    const std::string &contents = inPlace_ ? oldContents_ : copied;
    if (!inPlace_ && !ReadRegularFile(target_.c_str(), copied))
        return fail(errno);
    if (!writeWholeFile(backupName, contents))
        return fail(errno);
    ::chmod(backupName.c_str(), old_.st_mode & 0777);
    return true;
}

bool FileReplacement::commit()
{
    if (written_.empty())
        return fail(EINVAL);
    if (!syncToDisk(written_) || (!inPlace_ && std::rename(temporary_.c_str(), target_.c_str()) != 0)) {
        const int error = errno;
        abandon();
        return fail(error);
    }
    temporary_.clear();
    written_.clear();
    oldContents_.clear();
    inPlace_ = false;
    return true;
}

bool FileReplacement::restoreInPlace()
{
    // Untouched, the file is left alone. Otherwise the old contents take no more room
    // than they did, which the failed save freed.
    std::string now;
    if (ReadRegularFile(target_.c_str(), now) && now == oldContents_)
        return true;
    return writeWholeFile(target_, oldContents_);
}

void FileReplacement::abandon()
{
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    if (inPlace_ && !written_.empty())
        restoreInPlace();
    temporary_.clear();
    written_.clear();
    oldContents_.clear();
    inPlace_ = false;
}

bool SaveFileByName(const std::string &name, const std::function<bool(std::FILE *)> &writeContents,
                    std::string *problem)
{
    auto fail = [problem](const std::string &reason) {
        if (problem)
            *problem = reason;
        return false;
    };
    FileReplacement replacement(name);
    if (!replacement.targetIsRegularOrMissing())
        return fail("it is not a regular file");
    // A file the user may not write is not replaced behind his back.
    if (replacement.exists() && ::access(replacement.target().c_str(), W_OK) != 0)
        return fail(std::strerror(errno));
    if (replacement.begin().empty() || !replacement.write(writeContents) || !replacement.commit())
        return fail(std::strerror(replacement.error()));
    return true;
}
