#include "platform/data_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#ifndef PELIX_DATA_DIR
#define PELIX_DATA_DIR "/usr/share/pelix"
#endif

namespace {

char dataFilePath[512];

// Directories, FIFOs and devices are passed over as if missing.
bool fileExists(const char *path)
{
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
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
        if (tryDirectory(PELIX_DATA_DIR, "", name))
            return dataFilePath;
    }
    copyName(name);
    return dataFilePath;
}
