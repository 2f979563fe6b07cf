/*
 * Edits the user words of one syntax language. UserWordsDialog records the target file and runs
 * the language list, whose Edit calls EditUserWords for the chosen definition. EditUserWords loads
 * the words if needed and edits a sorted, duplicate-free copy in a counted-list dialog. On OK it
 * stores the words, rebuilds the definition's lookup table and rewrites that language's section of
 * the file. wordsTarget holds a name only while the dialog runs.
 */
#include "mainsrc/options/user_word_editor.h"

#include <algorithm>
#include <cstring>

#include "dialogs/easy_dialog.h"
#include "dialogs/easy_dialog_controls.h"
#include "mainsrc/options/counted_list_edit.h"
#include "mainsrc/syntax/keyword_table.h"
#include "mainsrc/options/language_list_dialog.h"
#include "mainsrc/options/section_file.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "mainsrc/syntax/user_words.h"
#include "platform/data_files.h"

namespace {

// The file UserWordsDialog writes to while it runs.
std::string wordsTarget;

// Asks for a word; empty when cancelled.
std::string askWord()
{
    // The input line's length counts the terminating NUL.
    std::string word;
    if (!AskLine("New user word", "Word:", userWordMaxLength + 1, 20, word))
        return {};
    return word;
}

} // namespace

TDiaUW::TDiaUW() : TWindowInit(&TDialog::initFrame), TLanguageListDialog("User words", false) {}

// Sorting and then erasing adjacent repeats leaves each word once, for example {"b", "a", "b"}
// becomes {"a", "b"}.
TStrStringable::TStrStringable(std::vector<std::string> someWords) : words(std::move(someWords))
{
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
}

void TStrStringable::getText(char *dest, unsigned item, int maxLen)
{
    const std::string &word = words.at(item);
    // dest gets at most maxLen characters plus a NUL, so it must hold maxLen + 1 bytes; a negative
    // maxLen gives an empty text.
    size_t length = std::min(word.size(), size_t(std::max(maxLen, 0)));
    std::memcpy(dest, word.data(), length);
    dest[length] = '\0';
}

bool TStrStringable::insert(const std::string &word)
{
    // lower_bound keeps the list sorted. A cancelled askWord returns an empty word, which is
    // refused here, so add reports no change.
    auto place = std::lower_bound(words.begin(), words.end(), word);
    if (word.empty() || (place != words.end() && *place == word))
        return false;
    words.insert(place, word);
    return true;
}

void TStrStringable::remove(int index) { words.erase(words.begin() + index); }

bool EditUserWords(int index)
{
    if (index < 0 || index >= syntaxDefinitionCount())
        return false;
    SyntaxDefinition &definition = syntaxDefinitions[size_t(index)];
    if (!(definition.flagsA & shlUserWordsLoaded))
        LoadUserWords(definition, index);
    // The editing works on a copy, so cancelling the list leaves the definition's words as they
    // were.
    TStrStringable copy(definition.userWords.value_or(std::vector<std::string>{}));
    CountedListEdit edit;
    edit.add = [&] { return copy.insert(askWord()); };
    edit.remove = [&](int focused) { copy.remove(focused); };
    edit.startWithAdd = copy.words.empty();
    if (!RunCountedListEdit("List of words", 12, 35, copy, edit))
        return false;

    definition.userWords = copy.words;
    std::vector<std::string> tableWords = copy.words;
    buildKeywordTable(definition.userWordTable, definition.wordsCaseSensitive(), tableWords);
    const std::string name = definition.name;
    std::string source = FindDataFile(userWordsFileName);
    // The old sections are read from the data file FindDataFile locates and written to
    // wordsTarget. The language's section line is matched ignoring case.
    return SaveSectionFile(source.c_str(), wordsTarget.c_str(), name.c_str(), true,
                           [&](std::FILE *file) { WriteUserWords(name.c_str(), copy.words, file); });
}

void UserWordsDialog(const char *fileName, unsigned short helpContext)
{
    if (syntaxLanguages == nullptr)
        return;
    wordsTarget = fileName;
    // The list position is turned into a definition index by syntaxByListPosition; whether the
    // edit saved anything is not used.
    RunLanguageListDialog(new TDiaUW, helpContext, [](int position) { EditUserWords(syntaxByListPosition(position)); });
    wordsTarget.clear();
}
