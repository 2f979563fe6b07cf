/*
 * Reads one language's section of the user-word file into a definition's sorted word list, then
 * builds its user-word table; WriteUserWords writes a section in the same format. A section starts
 * with a line of "." and the language name, matched without case. It holds "+word" lines and ends
 * at the next "." line; other lines inside it are skipped.
 */
#include "mainsrc/syntax/user_words.h"

#include "mainsrc/syntax/default_options.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "platform/data_files.h"
#include "tvision/regular_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

const char *userWordsFileName = "userword.txt";

namespace {

void addWord(std::vector<std::string> &words, const char *word)
{
    // lower_bound keeps the vector sorted, and the equality test drops exact duplicates; the test
    // keeps case, so "Foo" and "foo" both stay.
    auto place = std::lower_bound(words.begin(), words.end(), word);
    if (place == words.end() || *place != word)
        words.insert(place, word);
}

} // namespace

void LoadUserWords(SyntaxDefinition &definition, int index)
{
    // The mark is set before opening, so a missing file also counts as loaded and is not looked
    // for again.
    definition.flagsA |= shlUserWordsLoaded;
    std::FILE *file = OpenRegularStream(FindDataFile(userWordsFileName));
    if (file == nullptr)
        return;
    const char *language = syntaxNameByIndex(index);
    // A line is read whole, however long its word.
    char *line = nullptr;
    size_t room = 0;
    bool inSection = false;
    while (getline(&line, &room, file) != -1) {
        StripLineEnd(line);
        if (!inSection) {
            // Only the first section with this language's name is read, since the next "." line
            // ends the loop.
            if (line[0] == '.' && strcasecmp(line + 1, language) == 0) {
                inSection = true;
                // The list is created even for an empty section, so its presence below means the
                // section was found.
                definition.userWords.emplace();
                definition.userWords->reserve(12);
            }
        } else if (line[0] == '+') {
            addWord(*definition.userWords, line + 1);
        } else if (line[0] == '.') {
            break;
        }
    }
    std::free(line);
    std::fclose(file);
    if (definition.userWords) {
        // buildKeywordTable is given a copy, so definition.userWords keeps the words as read.
        std::vector<std::string> words = *definition.userWords;
        buildKeywordTable(definition.userWordTable, definition.wordsCaseSensitive(), words);
    }
}

void WriteUserWords(const char *languageName, const std::vector<std::string> &words, std::FILE *file)
{
    // No closing line is written; the next section's "." line ends this one for the reader.
    std::fprintf(file, ".%s\n", languageName);
    for (const std::string &word : words)
        std::fprintf(file, "+%s\n", word.c_str());
}
