/*
 * Turns a data file name into a path to open by trying the name itself, then
 * $DJDIR/share/kelvo/NAME, then the installed data directory. Each candidate is written into one
 * file-level string, whose c_str() is what callers get back. The installed directory comes from
 * /proc/self/exe with its last two components cut off. It is worked out on the first call and kept
 * from then on.
 */
#include "platform/data_files.h"

#include "tvision/regular_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#ifndef PELIX_DATA_DIR
#define PELIX_DATA_DIR "/usr/share/kelvo"
#endif

namespace {

// Every candidate tried overwrites this, so a pointer returned by FindDataFile is valid only until
// the next call.
std::string dataFilePath;

// Directories, FIFOs and devices are passed over as if missing.
bool fileExists(const char *path)
{
    struct stat info;
    // stat follows symbolic links, so a link to a regular file passes.
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// The installation prefix: the parent of the directory holding the running program.
std::string installationPrefix()
{
    char program[PATH_MAX];
    // readlink writes no terminating NUL, so the string is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0)
        return {};
    std::string path(program, size_t(length));
    // For example, /opt/p/bin/pelix loses "/pelix" and then "/bin", leaving /opt/p.
    for (int level = 0; level < 2; ++level) {
        size_t slash = path.rfind('/');
        if (slash == std::string::npos)
            return {};
        path.erase(slash);
    }
    return path;
}

// Builds DIR/SUBDIR/NAME as the result; false when no such file exists.
bool tryDirectory(const char *dir, const char *subdir, const char *name)
{
    dataFilePath = std::string(dir) + subdir + "/" + name;
    return fileExists(dataFilePath.c_str());
}

} // namespace

const char *FindDataFile(const char *name)
{
    if (name == nullptr)
        name = "";
    // A relative name is tried against the working directory before any search.
    if (fileExists(name)) {
        dataFilePath = name;
        return dataFilePath.c_str();
    }
    // An empty or absolute name skips the directory search.
    if (*name != '\0' && name[0] != '/') {
        const char *djdir = std::getenv("DJDIR");
        if (djdir != nullptr && *djdir != '\0' && tryDirectory(djdir, "/share/kelvo", name))
            return dataFilePath.c_str();
        if (tryDirectory(InstalledDataDirectory().c_str(), "", name))
            return dataFilePath.c_str();
    }
    dataFilePath = name;
    return dataFilePath.c_str();
}

std::string InstalledShareDirectory(const char *subdirectory, const char *fallback)
{
    std::string installed = installationPrefix() + "/share/" + subdirectory;
    // When the prefix cannot be found, this tests "/share/SUBDIRECTORY" from the root.
    return IsDirectory(installed) ? installed : fallback;
}

const std::string &InstalledDataDirectory()
{
    static const std::string directory = InstalledShareDirectory("kelvo", PELIX_DATA_DIR);
    return directory;
}
