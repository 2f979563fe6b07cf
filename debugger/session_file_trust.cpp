#include "debugger/session_file_trust.h"

#include "platform/message_translation.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool ownedByUserOrRoot(const struct stat &status) { return status.st_uid == geteuid() || status.st_uid == 0; }

// A group of the owner's own, as many systems give each user: it bears the owner's name,
// is the owner's primary group and has no other member.
bool isOwnersPrivateGroup(gid_t gid, uid_t owner)
{
    const passwd *user = getpwuid(owner);
    if (!user || user->pw_gid != gid)
        return false;
    const std::string userName = user->pw_name;
    const group *ownGroup = getgrgid(gid);
    if (!ownGroup || userName != ownGroup->gr_name)
        return false;
    for (char **member = ownGroup->gr_mem; *member; ++member)
        if (userName != *member)
            return false;
    return true;
}

bool othersMayWrite(const struct stat &status)
{
    if (status.st_mode & S_IWOTH)
        return true;
    return (status.st_mode & S_IWGRP) && !isOwnersPrivateGroup(status.st_gid, status.st_uid);
}

std::string directoryOf(const std::string &name)
{
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// Why files in the directory could be swapped by another user; empty when they cannot.
std::string directoryDistrust(const std::string &directory)
{
    struct stat status;
    if (stat(directory.c_str(), &status) != 0)
        return TranslateText("the directory it is in cannot be examined");
    if (!ownedByUserOrRoot(status))
        return TranslateText("the directory it is in belongs to another user");
    if (othersMayWrite(status) && !(status.st_mode & S_ISVTX))
        return TranslateText("other users may write the directory it is in");
    return {};
}

// The name a link leads to: relative to the directory that holds the link.
std::string linkTarget(const std::string &link)
{
    char linked[PATH_MAX];
    const ssize_t length = readlink(link.c_str(), linked, sizeof linked - 1);
    if (length <= 0)
        return {};
    std::string next(linked, size_t(length));
    return next.front() == '/' ? next : directoryOf(link) + "/" + next;
}

// Why a link on the way to the session file is not the user's to trust: a link another
// user owns is as good as a file another user may write, whatever it leads to now.
std::string linkDistrust(const std::string &link, const struct stat &status)
{
    if (!ownedByUserOrRoot(status))
        return TranslateText("it is a symbolic link that belongs to another user");
    return directoryDistrust(directoryOf(link));
}

constexpr int maxLinksFollowed = 40;

} // namespace

std::string SessionFileDistrust(const std::string &name)
{
    // Every link on the way is judged by itself before what it leads to.
    std::string current = name;
    struct stat status;
    for (int links = 0; lstat(current.c_str(), &status) == 0 && S_ISLNK(status.st_mode); ++links) {
        std::string why = linkDistrust(current, status);
        if (!why.empty())
            return why;
        current = linkTarget(current);
        if (current.empty() || links == maxLinksFollowed)
            return {};
    }
    if (stat(name.c_str(), &status) != 0)
        return {};
    if (!ownedByUserOrRoot(status))
        return TranslateText("it belongs to another user");
    if (othersMayWrite(status))
        return TranslateText("other users may write it");
    std::string why = directoryDistrust(directoryOf(name));
    if (!why.empty())
        return why;
    // A link leads to a file in another directory, which must be as safe.
    if (char *real = realpath(name.c_str(), nullptr)) {
        std::string target = real;
        std::free(real);
        return directoryDistrust(directoryOf(target));
    }
    return {};
}
