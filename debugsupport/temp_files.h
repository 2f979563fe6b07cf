#pragma once
// Unique temporary files under $TMPDIR (the current directory when it is not set),
// and the redirection of the error and output handles into such files.
#include <cstddef>
#include <string>
#include <sys/types.h>

// Creates a new empty file (mode 0600) named from $TMPDIR, the prefix and six unique
// characters, and returns its name as a new heap string; null when it cannot be
// created. With a buffer, the name pattern (ending in "XXXXXX") is also copied into
// it, cut to bufferSize bytes with the terminator.
char *MakeTempFileName(const char *prefix, char *buffer = nullptr, std::size_t bufferSize = 0);

// Sends handle 2 into a new temporary file and returns the file's name (kept by this
// module until the next redirection of the handle); null, with the handle left
// where it was, when no file could be made.
const char *RedirectStderr();
// Puts handle 2 back and closes the temporary file; the file itself stays.
void RestoreStderr();
// The same for handle 1.
const char *RedirectStdout();
void RestoreStdout();

