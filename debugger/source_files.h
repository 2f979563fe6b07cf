#pragma once
// Finding a program's source files along the source path and showing them: the single
// way the debugger opens or raises a source window, the execution mark, and the cursor
// of the current source window.
#include <string>
#include <vector>

// The name as given when that file exists, else the first source directory (expanded)
// holding a file of its base name, else the name with found 0. baseName receives a new
// heap string. The result stays valid until the next call.
const char *FindSourceFile(const char *name, char **baseName, int *found);
// FindSourceFile; 1 when found. baseName receives a new heap string; path, when given,
// FindSourceFile's result.
int LocateSourceFile(const char *name, char **baseName, const char **path = nullptr);

// Opens or raises the source window of a file at a line counted from 1, optionally
// marking it as the execution line. A missing file is asked for unless the user declined
// that name before (quietly skipped with quiet 1). 1 when shown, else 0.
int OpenSourceFile(const char *name, int line, int markExecution, int quiet);
void ClearExecutionMark();
// A new source window of the file at (1,1)-(79,20), numbered and inserted on the desktop
// (none when the file could not be read).
void OpenSourceWindow(const char *fileName);
// The editor's way to show a file it found: raises the file's source window when one is
// open, else opens one with OpenSourceWindow. Always true (the window shows the file or
// says why it could not be read).
bool OpenFileWindow(const char *fileName);
// Centres the cursor line of the current source window.
void TrackSourceCursor();
// The word under the current source window's cursor (a new heap string), or null.
char *GetWordAtSourceCursor();
// Cursor line and column (from 1) and the absolute path of the current source window's file;
// null (outputs unchanged) when no source window is current.
const char *GetSourceCursorPosition(int *line, int *column, const char **fileName);

// The directory and the file name joined; a file name that is already absolute stays.
std::string JoinSourcePath(const char *directory, const char *fileName);

// Whether a source of that name is found on disk or along the source path, or already
// shown in a window.
bool SourceIsAvailable(const char *name);
// Shows a source at the execution position (a stop, or main's line at start) from the
// first of several names for the same file that is available. When none is, the user
// is asked about the first name at most once: a declined file is not asked for again.
// 1 when shown.
int OpenFirstAvailableSource(const std::vector<std::string> &names, int line);

// Forgets the names the user declined to look for (the source directories changed).
void ForgetMissingSource();
