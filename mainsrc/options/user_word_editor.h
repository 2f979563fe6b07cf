#pragma once
// Editing the user words of each syntax language in dialogs and writing them back to
// their file.
#include <string>
#include <vector>

#include "dialogs/stringable.h"
#include "mainsrc/options/language_list_dialog.h"

// The words of one language, sorted, each once.
class TStrStringable : public TStringable {
public:
    explicit TStrStringable(std::vector<std::string> someWords = {});

    void getText(char *dest, unsigned item, int maxLen) override;
    uint32_t getCount() override { return uint32_t(words.size()); }

    // False when the word is empty or already there.
    bool insert(const std::string &word);
    void remove(int index);

    std::vector<std::string> words;
};

// The "List of words" dialog over the user words of the definition; on OK with
// changes the definition takes the words and the file of UserWordsDialog is
// rewritten. True when it was.
bool EditUserWords(int definition);

// The languages with Edit and OK.
class TDiaUW : public TLanguageListDialog {
public:
    TDiaUW();
};

// "User words": the languages with Edit and OK. Writes to fileName. Nothing happens
// while no language list exists.
void UserWordsDialog(const char *fileName, unsigned short helpContext);
