#pragma once
// Opens the file named on the cursor line: by its "#include" directive, else by the
// file name under the cursor.
#include <cstdint>
#include <string>

// Receives every message of the opener (already translated).
using OpenerReport = void (*)(const char *message, void *data);

// How the host opens a window on a file it located; true when it did. Null until the
// host sets it.
extern bool (*HostOpenFileWindow)(const char *fileName);

// lineStart: the cursor line's text, lineLength bytes without its end; cursor: the
// byte offset of the cursor in it. True when a file was opened.
bool openFileUnderCursor(const char *lineStart, uint32_t cursor, uint32_t lineLength, OpenerReport report,
                         void *reportData, const char *editorFileName);

// The file name the line gives for a cursor offset, empty when there is none.
std::string fileNameUnderCursor(const char *lineStart, uint32_t cursor, uint32_t lineLength);
