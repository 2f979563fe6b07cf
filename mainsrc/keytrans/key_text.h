#pragma once
// Key codes as text: modifier prefixes "Sh", "Ct", "al", "Al" (in that order) and the
// key name, e.g. "ShCtLeft", "AlX", "F1".

// Room for the longest key text and its terminator.
constexpr unsigned keyTextSize = 24;

// Writes the text of `keyCode` into `buffer` (at least keyTextSize bytes) and returns it.
char *KeyCodeToText(char *buffer, unsigned keyCode);
// Reads a key text into `keyCode`: 0 on success, 1 when the key name is unknown.
// Prefixes are read only in the fixed order; the key name must match exactly.
int TextToKeyCode(const char *text, unsigned &keyCode);
