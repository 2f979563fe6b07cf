#pragma once
// Opening files by name without ever blocking on them. Only regular files are used:
// opening a FIFO waits for a writer, a device may never end, and a directory cannot be
// read as text. Files named by a user or a setting are opened through here.
#include <cstdio>
#include <string>

// Opens a regular file for reading; a descriptor (blocking, close-on-exec), or -1.
// `notRegular`, when given, tells a name that exists but is no regular file from one
// that cannot be opened at all.
int OpenRegularFile(const char *name, bool *notRegular = nullptr);
// The same as a C stream for binary reading; null when it cannot be opened.
std::FILE *OpenRegularStream(const char *name, bool *notRegular = nullptr);
// Reads a whole regular file; false (and `contents` empty) when it cannot be opened
// or read.
bool ReadRegularFile(const char *name, std::string &contents, bool *notRegular = nullptr);

// True when the name is an existing directory (following symbolic links).
bool IsDirectory(const std::string &name);
// True when the name is an existing regular file (following symbolic links).
bool RegularFileExists(const std::string &name);

// Opens a regular file for writing, creating it (mode 0666 less the umask) or
// emptying it; an existing FIFO, directory or device is refused. A C stream for binary
// writing, or null.
std::FILE *CreateRegularStream(const char *name, bool *notRegular = nullptr);
