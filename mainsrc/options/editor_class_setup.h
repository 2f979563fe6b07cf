#pragma once
// The editor's one-time class set-up, run by every editor's constructor.

// Reads the pseudo-macro file `fileName` (through the data-file lookup) into
// pmacrosGlobal and registers the clean-up that releases the class-wide objects at
// program exit. Does nothing when it has run already, unless forced (a forced run adds
// to the collection). Returns 1 when the file could not be opened or held an error,
// else 0.
int initEditorClass(const char *fileName, bool force);
