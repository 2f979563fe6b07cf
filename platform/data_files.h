#pragma once
#include <string>

// Where PELIX finds its data files (syntax definitions, default options, user
// words, pseudo-macros): the name as given, then $DJDIR/share/kelvo/NAME, then
// PELIX's installed data directory.

// Returns the first candidate that is a regular file (or a link to one); when none
// is, the name itself, so that the caller's own open fails. The result lives in one
// static string, whole whatever its length, that the next call overwrites.
const char *FindDataFile(const char *name);

// PREFIX/share/SUBDIRECTORY for the prefix PELIX is installed under, that is the
// directory above the one holding the running program (PREFIX/bin/pelix), when that
// directory exists; otherwise `fallback` (the build tree's stand-in). So an installed
// PELIX finds its files wherever its prefix was moved.
std::string InstalledShareDirectory(const char *subdirectory, const char *fallback);

// The installed data directory: share/kelvo under the prefix.
const std::string &InstalledDataDirectory();
