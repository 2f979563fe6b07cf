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

char dataFilePath[PATH_MAX];

// Directories, FIFOs and devices are passed over as if missing.
bool fileExists(const char *path)
{
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// The installation prefix: the parent of the directory holding the running program.
std::string installationPrefix()
{
    char program[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0)
        return {};
    std::string path(program, size_t(length));
    for (int level = 0; level < 2; ++level) {
        size_t slash = path.rfind('/');
        if (slash == std::string::npos)
            return {};
        path.erase(slash);
    }
    return path;
}

// Builds DIR/SUBDIR/NAME in the result buffer; false when it does not fit or no
// such file exists.
bool tryDirectory(const char *dir, const char *subdir, const char *name)
{
    int written = std::snprintf(dataFilePath, sizeof dataFilePath, "%s%s/%s", dir, subdir, name);
    if (written < 0 || size_t(written) >= sizeof dataFilePath)
        return false;
    return fileExists(dataFilePath);
}

void copyName(const char *name)
{
    std::snprintf(dataFilePath, sizeof dataFilePath, "%s", name);
}

} // namespace

const char *FindDataFile(const char *name)
{
    if (name == nullptr)
        name = "";
    if (std::strlen(name) < sizeof dataFilePath && fileExists(name)) {
        copyName(name);
        return dataFilePath;
    }
    if (*name != '\0' && name[0] != '/') {
        const char *djdir = std::getenv("DJDIR");
        if (djdir != nullptr && *djdir != '\0' && tryDirectory(djdir, "/share/kelvo", name))
            return dataFilePath;
        if (tryDirectory(InstalledDataDirectory().c_str(), "", name))
            return dataFilePath;
    }
    copyName(name);
    return dataFilePath;
}

std::string InstalledShareDirectory(const char *subdirectory, const char *fallback)
{
    std::string installed = installationPrefix() + "/share/" + subdirectory;
    return IsDirectory(installed) ? installed : fallback;
}

const std::string &InstalledDataDirectory()
{
    static const std::string directory = InstalledShareDirectory("kelvo", PELIX_DATA_DIR);
    return directory;
}
