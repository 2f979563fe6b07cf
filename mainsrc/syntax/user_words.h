#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct SyntaxDefinition;

// Extra words per language ("userword.txt") that the highlighter shows as user
// words. The file name can be pointed elsewhere by the host.
extern const char *userWordsFileName;

// The longest word the user-word editor takes; the file's words are read whole,
// whatever their length (a word's line starts with "+").
constexpr int userWordMaxLength = 78;

// Reads the words of one definition's language the first time it is used and
// builds its user-word table; marks the definition so the file is read at most
// once for it.
void LoadUserWords(SyntaxDefinition &definition, int index);
// Writes one language section.
void WriteUserWords(const char *languageName, const std::vector<std::string> &words, std::FILE *file);
