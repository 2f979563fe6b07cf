#pragma once

// Where PELIX finds its data files (syntax definitions, default options, user
// words, pseudo-macros): the name as given, then $DJDIR/share/kelvo/NAME, then
// PELIX's installed data directory.

// Returns the first candidate that is a regular file (or a link to one); when none
// is, the name itself, so that the caller's own open fails. The result lives in one
// static buffer of 512 bytes that the next call overwrites.
const char *FindDataFile(const char *name);
