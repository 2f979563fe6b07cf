/*
 * Provides the editor's POSIX file helpers: identity and type tests through stat, file name
 * rewriting for backups and extensions, and copying. It also locates the home, temporary and
 * program directories and can redirect stderr to a file. sessionBackups holds the names of backups
 * made in the session: RememberBackup adds to it without duplicates, ReplaceSessionBackups swaps
 * in a new list and returns the old one, and DeleteSessionBackups unlinks every name listed.
 * RememberProgramDirectory must run before PathNextToProgram, which builds on the directory it
 * stores.
 */
#include "mainsrc/text/editor_file_utils.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fnmatch.h>
#include <limits.h>
#include <unistd.h>

#include "platform/data_files.h"
#include "tvision/file_replacement.h"
#include "tvision/regular_file.h"

// Backup files made in this session.
std::vector<std::string> sessionBackups;

// Takes the device and inode from status when it is given. A null status, or one with both numbers
// zero, is replaced by a stat of name; if that fails, identity is cleared and false is returned.
// Both numbers are cut to 32 bits.
bool getFileIdentity(FileIdentity &identity, const char *name, const struct stat *status)
{
    struct stat own;
    if (!status || (status->st_dev == 0 && status->st_ino == 0)) {
        if (!name || ::stat(name, &own) != 0) {
            identity = FileIdentity{};
            return false;
        }
        status = &own;
    }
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

// Read-only here means the process lacks write access, whatever the mode bits say.
uint8_t readFileAttributes(const char *name)
{
    return ::access(name, W_OK) == 0 ? 0 : faReadOnly;
}

// Adds the owner write bit, then confirms with access, since the bit alone may not give this
// process write access.
bool clearReadOnlyAttribute(const char *name)
{
    struct stat status;
    if (::stat(name, &status) != 0 || ::chmod(name, status.st_mode | S_IWUSR) != 0)
        return false;
    return ::access(name, W_OK) == 0;
}

namespace {
// Index just past the last slash, or 0 for a name without one.
size_t lastComponentStart(const std::string &name)
{
    size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? 0 : slash + 1;
}
} // namespace

// Only a dot inside the last component and after its first character starts an extension: "a.txt"
// becomes "a.bkp", while "dir.d/file" and ".profile" get the extension appended.
std::string ReplaceExtension(const std::string &name, const std::string &extension)
{
    size_t base = lastComponentStart(name);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > base)
        return name.substr(0, dot) + extension;
    return name + extension;
}

std::string BackupFileName(const std::string &name) { return ReplaceExtension(name, ".bkp"); }

bool ShortFileNamesInUse() { return false; }

bool LongFileNamesInUse() { return true; }

std::string AddTildeToExtension(const std::string &name, const std::string &text)
{
    // Long names are always in use, so text is simply appended.
    return LongFileNamesInUse() ? name + text : AddTildeToShortName(name, text);
}

// With no extension, text follows a new dot, and with an extension under three characters or an
// empty text, text is appended. Otherwise the last extension character that is not a tilde is
// replaced by the first character of text: "a.txt" with "~" gives "a.tx~", and that name gives
// "a.t~~". An all-tilde extension is returned unchanged.
std::string AddTildeToShortName(const std::string &name, const std::string &text)
{
    size_t base = lastComponentStart(name);
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot <= base)
        return name + "." + text;
    if (name.size() - dot < 4 || text.empty())
        return name + text;
    std::string shortName = name;
    for (size_t at = shortName.size() - 1; at > dot; --at)
        if (shortName[at] != '~') {
            shortName[at] = text[0];
            break;
        }
    return shortName;
}

std::string ReplaceFromSubstring(const std::string &name, const std::string &replacement,
                                 const std::string &marker)
{
    // Cuts the name at the first marker in its last component and puts replacement there; with no
    // marker, replacement is appended. "dir/a.txt" with ".bak" at "." gives "dir/a.bak".
    size_t at = name.find(marker, lastComponentStart(name));
    if (at == std::string::npos)
        return name + replacement;
    return name.substr(0, at) + replacement;
}

bool CopyFile(const char *source, const char *destination)
{
    FILE *in = OpenRegularStream(source);
    if (!in)
        return false;
    // The copy runs in 16300-byte pieces, and a short write or a read error fails it. A null
    // destination fails without writing, and the source is closed in every case.
    const bool ok = destination && SaveFileByName(destination, [in](FILE *out) {
        char piece[16300];
        size_t got;
        while ((got = std::fread(piece, 1, sizeof piece, in)) > 0)
            if (std::fwrite(piece, 1, got, out) != got)
                return false;
        return !std::ferror(in);
    });
    std::fclose(in);
    return ok;
}

void RememberBackup(const char *name)
{
    // Each name is kept once, in the order first seen.
    if (std::find(sessionBackups.begin(), sessionBackups.end(), name) == sessionBackups.end())
        sessionBackups.emplace_back(name);
}

const char *FindEditorDataFile(const char *name) { return FindDataFile(name); }

// Changes nothing; it returns true only when stat fails for the name.
bool HideFile(const char *name)
{
    struct stat status;
    return ::stat(name, &status) != 0;
}

bool BackupMustBeCopied(const char *) { return false; }

std::vector<std::string> ReplaceSessionBackups(std::vector<std::string> list)
{
    std::swap(list, sessionBackups);
    return list;
}

// Failed unlinks are ignored, and the list is kept.
void DeleteSessionBackups()
{
    for (const std::string &name : sessionBackups)
        ::unlink(name.c_str());
}

std::string HomeDirectory()
{
    // HOME is tried first, then HOMEDIR, and an empty value is returned as is; with neither set,
    // the current directory is used.
    for (const char *variable : {"HOME", "HOMEDIR"})
        if (const char *value = std::getenv(variable))
            return value;
    return ".";
}

bool RemoveFile(const char *name) { return ::unlink(name) == 0; }

bool IsAbsoluteName(const char *name)
{
    // A leading slash or backslash, or a drive letter followed by a colon, counts as absolute;
    // name[1] is read only after a letter.
    if (name[0] == '/' || name[0] == '\\')
        return true;
    return ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z')) && name[1] == ':';
}

std::string ShortFileName(const char *name) { return name; }

bool IsDirectory(const char *name)
{
    struct stat status;
    return ::stat(name, &status) == 0 && S_ISDIR(status.st_mode);
}

int DeleteMatchingFiles(const char *pattern)
{
    // Scans only the current directory, matches names with fnmatch and no flags, and deletes
    // regular files. It returns how many were deleted, or 0 if the directory cannot be opened.
    DIR *directory = ::opendir(".");
    if (!directory)
        return 0;
    int deleted = 0;
    while (dirent *entry = ::readdir(directory))
        if (::fnmatch(pattern, entry->d_name, 0) == 0 && IsRegularFile(entry->d_name) && ::unlink(entry->d_name) == 0)
            ++deleted;
    ::closedir(directory);
    return deleted;
}

namespace {
std::string programDirectory;
} // namespace

void RememberProgramDirectory(const char *programPath)
{
    std::string path = programPath;
    size_t slash = path.find_last_of('/');
    // Keeps the path through its last slash, so the stored directory ends with one or is empty.
    programDirectory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string PathNextToProgram(const char *subdirectory, const char *name)
{
    // If the directory contains "bin", or else "BIN", it is cut at the first occurrence and
    // subdirectory takes its place: "/usr/local/bin/" with "share" and "x" gives
    // "/usr/local/share/x". Otherwise name goes straight after the directory.
    std::string directory = programDirectory;
    size_t bin = directory.find("bin");
    if (bin == std::string::npos)
        bin = directory.find("BIN");
    if (bin != std::string::npos)
        directory = directory.substr(0, bin) + subdirectory + "/";
    return directory + name;
}

std::string ChooseTemporaryDirectory()
{
    // The first of TMPDIR, TEMP and TMP that names an existing directory wins, then /tmp, then the
    // current directory. Backslashes become slashes, and the choice is exported as TMPDIR,
    // overwriting any value, so later lookups and child processes see the same directory.
    std::string chosen;
    for (const char *variable : {"TMPDIR", "TEMP", "TMP"}) {
        const char *value = std::getenv(variable);
        if (value && IsDirectory(value)) {
            chosen = value;
            break;
        }
    }
    if (chosen.empty())
        chosen = IsDirectory("/tmp") ? "/tmp" : ".";
    std::replace(chosen.begin(), chosen.end(), '\\', '/');
    ::setenv("TMPDIR", chosen.c_str(), 1);
    return chosen;
}

std::string RedirectStderrToFile(const std::string &directory)
{
    char pattern[PATH_MAX];
    // The directory is joined with no separator, so it must end in one; a path that would not fit
    // gives an empty name.
    if (std::snprintf(pattern, sizeof pattern, "%serXXXXXX", directory.c_str()) >= int(sizeof pattern))
        return {};
    int file = ::mkstemp(pattern);
    if (file < 0)
        return {};
    // Flushing first sends output that is already buffered to the old stderr.
    std::fflush(stderr);
    // On success stderr refers to the file through its own descriptor, so the one from mkstemp is
    // closed either way.
    bool redirected = ::dup2(file, STDERR_FILENO) >= 0;
    ::close(file);
    // A failed redirect removes the file it created.
    if (!redirected) {
        ::unlink(pattern);
        return {};
    }
    return pattern;
}

std::string CurrentDirectoryOrExit()
{
    char directory[PATH_MAX];
    // Without a readable current directory, or with one longer than PATH_MAX, the editor exits
    // with status 1.
    if (!::getcwd(directory, sizeof directory)) {
        std::fputs("\nError! please run the editor from a valid directory\n\n", stderr);
        std::exit(1);
    }
    return directory;
}
