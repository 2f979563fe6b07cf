/*
 * Saves a file by writing a temporary beside it and renaming it over the target. SaveTargetOf
 * first follows symbolic links to the real file, and the constructor records that file's status.
 * begin then creates the temporary with the old mode and owner, the caller writes temporary(), and
 * commit renames it while abandon removes it. The destructor abandons, so an uncommitted temporary
 * is removed.
 */
#include "debugsupport/file_replacement.h"

#include "debugsupport/temp_files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <unistd.h>

namespace {

// Bounds the walk through links, so a cycle of links ends after this many steps with the last name
// reached.
constexpr int maxLinksFollowed = 40;

std::string directoryOf(const std::string &name)
{
    std::string::size_type slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

mode_t newFileMode()
{
    // The mask can only be read by setting it, so it is set to 0 and then put back. With mask 022
    // the mode is 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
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

FileReplacement::FileReplacement(const std::string &name) : target_(SaveTargetOf(name))
{
    exists_ = ::stat(target_.c_str(), &old_) == 0;
}

FileReplacement::~FileReplacement() { abandon(); }

bool FileReplacement::begin()
{
    abandon();
    temporary_ = MakeTemporaryBeside(target_, exists_ ? old_.st_mode : newFileMode());
    if (temporary_.empty())
        return false;
    if (!exists_)
        return true;
    struct stat made;
    // When the temporary already has the old owner and group, no chown is needed.
    if (::stat(temporary_.c_str(), &made) == 0 && made.st_uid == old_.st_uid && made.st_gid == old_.st_gid)
        return true;
    // The owner first: it clears set-user and set-group bits, which are set again after.
    if (::chown(temporary_.c_str(), old_.st_uid, old_.st_gid) != 0 ||
        ::chmod(temporary_.c_str(), old_.st_mode & 07777) != 0) {
        abandon();
        return false;
    }
    return true;
}

bool FileReplacement::commit()
{
    if (temporary_.empty())
        return false;
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        abandon();
        return false;
    }
    temporary_.clear();
    return true;
}

void FileReplacement::abandon()
{
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}
