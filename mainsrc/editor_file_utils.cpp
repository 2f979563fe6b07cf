/*
 * POSIX file helpers for the editor. They identify files by device and i-node, test for regular
 * and identical files, derive the read-only attribute from write access, rewrite the last
 * component of a name, copy files byte for byte, and keep a session list of backup names without
 * duplicates.
 */
#include "mainsrc/editor_file_utils.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include "platform/data_files.h"

std::vector<std::string> sessionBackups;

bool getFileIdentity(FileIdentity &identity, const char *name, const struct stat *status)
{
    struct stat own;
    // A status whose device and i-node are both 0 counts as absent. If the fallback stat fails,
    // the identity is zeroed and the result is false.
    if (!status || (status->st_dev == 0 && status->st_ino == 0)) {
        if (!name || ::stat(name, &own) != 0) {
            identity = FileIdentity{};
            return false;
        }
        status = &own;
    }
    // Both values are truncated to 32 bits.
    identity.device = uint32_t(status->st_dev);
    identity.inode = uint32_t(status->st_ino);
    return true;
}

bool IsRegularFileStat(const char *name, struct stat &status)
{
    return ::stat(name, &status) == 0 && S_ISREG(status.st_mode);
}

bool IsRegularFile(const char *name)
{
    struct stat status;
    return IsRegularFileStat(name, status);
}

bool IsSameFile(const char *name1, const char *name2)
{
    struct stat a, b;
    return ::stat(name1, &a) == 0 && ::stat(name2, &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

uint8_t readFileAttributes(const char *name)
{
    // Only write access is checked, so every other attribute bit is 0.
    return ::access(name, W_OK) == 0 ? 0 : faReadOnly;
}

bool clearReadOnlyAttribute(const char *name)
{
    struct stat status;
    // Adds the owner's write bit to the current mode, then confirms with access that writing is
    // now allowed.
    if (::stat(name, &status) != 0 || ::chmod(name, status.st_mode | S_IWUSR) != 0)
        return false;
    return ::access(name, W_OK) == 0;
}

namespace {
size_t lastComponentStart(const std::string &name)
{
    size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? 0 : slash + 1;
}
} // namespace

std::string ReplaceExtension(const std::string &name, const std::string &extension)
{
    size_t base = lastComponentStart(name);
    size_t dot = name.find_last_of('.');
    // Only a dot after the start of the last component counts. "a/b.c" with ".o" gives "a/b.o",
    // while "a.d/b" gives "a.d/b.o" because the dot at 1 lies before base 4.
    if (dot != std::string::npos && dot > base)
        return name.substr(0, dot) + extension;
    return name + extension;
}

std::string AddTildeToExtension(const std::string &name, const std::string &text)
{
    return name + text;
}

std::string ReplaceFromSubstring(const std::string &name, const std::string &replacement,
                                 const std::string &marker)
{
    // The marker is searched only within the last component: "x/y.cpp" with replacement ".bak" and
    // marker "." gives "x/y.bak".
    size_t at = name.find(marker, lastComponentStart(name));
    if (at == std::string::npos)
        return name + replacement;
    return name.substr(0, at) + replacement;
}

bool CopyFile(const char *source, const char *destination)
{
    FILE *in = std::fopen(source, "rb");
    if (!in)
        return false;
    FILE *out = std::fopen(destination, "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    char piece[16300];
    size_t got;
    bool ok = true;
    while ((got = std::fread(piece, 1, sizeof piece, in)) > 0)
        if (std::fwrite(piece, 1, got, out) != got) {
            ok = false;
            break;
        }
    // A read error, a short write or a failed close of the destination makes the result false; a
    // partial destination file is left in place.
    ok = !std::ferror(in) && ok;
    std::fclose(in);
    ok = std::fclose(out) == 0 && ok;
    return ok;
}

void RememberBackup(const char *name)
{
    // A name already in the list is not added again.
    if (std::find(sessionBackups.begin(), sessionBackups.end(), name) == sessionBackups.end())
        sessionBackups.emplace_back(name);
}

const char *FindEditorDataFile(const char *name) { return FindDataFile(name); }
