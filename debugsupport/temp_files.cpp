/*
 * Creates unique temporary files with mkstemp and moves descriptor 1 or 2 into them. Each handle
 * has one static Redirection record with the current file name, the file's descriptor and a
 * duplicate of the original handle. redirect fills the record and restore empties it, so restore
 * without a working redirect does nothing.
 */
#include "debugsupport/temp_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "debugsupport/heap_string.h"

namespace {

// savedHandle is -1 whenever the handle is not redirected; restore looks only at it.
struct Redirection {
    int handle;
    const char *prefix;
    FILE *stream;
    char *fileName = nullptr;
    int fileDescriptor = -1;
    int savedHandle = -1;
};

Redirection errorRedirection{STDERR_FILENO, "er", stderr};
Redirection outputRedirection{STDOUT_FILENO, "ou", stdout};

void restore(Redirection &redirection);

const char *redirect(Redirection &redirection)
{
    // A second redirection must not lose the handle saved by the first.
    restore(redirection);
    FreeString(&redirection.fileName);
    redirection.fileName = MakeTempFileName(redirection.prefix);
    if (!redirection.fileName)
        return nullptr;
    int file = open(redirection.fileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // An open failure still returns the name, with the handle left unchanged.
    if (file < 0)
        return redirection.fileName;
    int saved = fcntl(redirection.handle, F_DUPFD_CLOEXEC, 0);
    // Flushing before dup2 sends bytes already buffered in the stream to the old destination, not
    // into the file.
    std::fflush(redirection.stream);
    if (saved < 0 || dup2(file, redirection.handle) < 0) {
        // On failure both new descriptors are closed and savedHandle stays -1, so a later restore
        // does nothing.
        if (saved >= 0)
            close(saved);
        close(file);
        return redirection.fileName;
    }
    redirection.fileDescriptor = file;
    redirection.savedHandle = saved;
    return redirection.fileName;
}

void restore(Redirection &redirection)
{
    if (redirection.savedHandle < 0)
        return;
    std::fflush(redirection.stream);
    dup2(redirection.savedHandle, redirection.handle);
    close(redirection.savedHandle);
    close(redirection.fileDescriptor);
    redirection.savedHandle = -1;
    redirection.fileDescriptor = -1;
}

} // namespace

char *MakeTempFileName(const char *prefix, char *buffer, std::size_t bufferSize)
{
    const char *directory = std::getenv("TMPDIR");
    std::string pattern = std::string(directory && *directory ? directory : ".") + "/" +
                          (prefix ? prefix : "") + "XXXXXX";
    // The buffer gets the pattern, not the final name: mkstemp replaces the XXXXXX only in the
    // heap copy.
    if (buffer && bufferSize > 0) {
        std::size_t length = std::min(pattern.size(), bufferSize - 1);
        std::memcpy(buffer, pattern.data(), length);
        buffer[length] = 0;
    }
    char *name = NewString(pattern.c_str());
    int file = mkstemp(name);
    if (file < 0) {
        FreeString(&name);
        return nullptr;
    }
    // Only the name is returned; the descriptor is closed and the empty file stays on disk.
    close(file);
    return name;
}

const char *RedirectStderr()
{
    return redirect(errorRedirection);
}

void RestoreStderr()
{
    restore(errorRedirection);
}

const char *RedirectStdout()
{
    return redirect(outputRedirection);
}

void RestoreStdout()
{
    restore(outputRedirection);
}
