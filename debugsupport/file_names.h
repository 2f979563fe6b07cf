#pragma once
// File names with '/' as the only separator and an optional drive prefix (a letter
// and ':'). The extension is the part of the name from its last '.' on.

// The part after the last '/' (the whole name without one), cut at its last '.'
// unless keepExtension; a new heap string stored in *out and returned.
char *GetBaseName(const char *name, char **out, int keepExtension);
// The same in place: the base name is moved to the front of the buffer.
void StripDirectory(char *name, int keepExtension);
// Makes the held name absolute and normal ("." and ".." resolved, no doubled '/'),
// whether or not the file exists. newCopy 1: the held string is replaced by a new
// one; 0: the result is written over the held string when its block holds it, and
// otherwise the block is grown (the holder then points to the grown block).
void GetFullPath(char **holder, int newCopy);
// Splits into drive letter (0 when none), directory (up to and including the last
// '/'), base name and extension; the parts are new heap strings. Null outputs are skipped.
void SplitFileName(const char *name, char *drive, char **directory, char **base, char **extension);
// SplitFileName, with the drive letter and ':' put in front of the directory.
void GetDirectory(const char *name, char **directory, char **base, char **extension);
// Fills destination buffers from a format such as "%D%F" ('D' drive and directory,
// 'd' directory, 'F' base name, 'f' base name and extension, 'e' extension); each '%'
// starts the next destination, a null destination ends. A format that does not begin
// with '%' writes nothing.
void FormatFileName(const char *name, const char *format, ...);
