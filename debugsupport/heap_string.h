#pragma once
// Heap strings: NUL-terminated 8-bit strings in blocks from malloc, owned by the
// variable that holds the pointer (the holder). Functions that create or change
// one take the holder's address.

// Frees the held string, if any, and clears the holder.
void FreeString(char **holder);
// A new copy; a null or empty text gives a new empty string, never null.
char *NewString(const char *text);
// Stores NewString(text) in the holder and returns it; the old string is not freed.
char *SetString(char **holder, const char *text);
// Appends text to the held string (growing its block); an empty holder gets a copy,
// a null text changes nothing. Returns the held string.
char *AppendString(char **holder, const char *text);
// AppendString of each text in turn, up to a null pointer.
char *AppendStrings(char **holder, ...);

// In-place conversions through the code page 437 case tables; null is left alone.
void StringToLower(char *text);
void StringToUpper(char *text);
// Every '\' becomes '/'; null is left alone.
void BackslashesToSlashes(char *text);
