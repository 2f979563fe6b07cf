/*
 * Lets the user edit each language's list of user words. UserWordsDialog stores the target file in
 * wordsTarget and runs a language list; picking a language calls EditUserWords. EditUserWords
 * edits a sorted, duplicate-free copy (TStrStringable) in a list dialog. Only when that dialog
 * ends with OK after at least one change does it write the words back to the definition, rebuild
 * its keyword table and save the language's section to wordsTarget. wordsTarget holds a name only
 * while UserWordsDialog runs.
 */
#include "mainsrc/user_word_editor.h"

#include <algorithm>
#include <cstring>

#include "dialogs/dialog_utils.h"
#include "dialogs/easy_dialog.h"
#include "dialogs/easy_dialog_controls.h"
#include "dialogs/stringable_list.h"
#include "mainsrc/keyword_table.h"
#include "mainsrc/language_list_dialog.h"
#include "mainsrc/section_file.h"
#include "mainsrc/syntax_definitions.h"
#include "mainsrc/user_words.h"
#include "platform/data_files.h"
#include "tvision/program.h"

namespace {

// The file UserWordsDialog writes to while it runs.
std::string wordsTarget;

// Asks for a word; empty when cancelled.
std::string askWord()
{
    constexpr int wordSize = 80;
    TSViewCol layout("New user word");
    layout.insert(xCentered, yRow1, new TSHzLabel("Word:", new TSInputLine(wordSize, 20)));
    InsertOKCancelRow(&layout, 1);
    // The buffer has the input line's maximum length, wordSize, so exec can fill it.
    char word[wordSize] = "";
    if (layout.exec(word) == cmCancel)
        return {};
    return word;
}

void startWithAdd()
{
    TEvent event;
    event.what = evCommand;
    event.message.command = cmListEditAdd;
    event.message.infoPtr = nullptr;
    // The command is queued, so the list dialog opens the add prompt as soon as it runs.
    TProgram::application->putEvent(event);
}

} // namespace

TStrStringable::TStrStringable(std::vector<std::string> someWords) : words(std::move(someWords))
{
    // Sorting and removing duplicates up front is what lets insert find the place with
    // lower_bound.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
}

void TStrStringable::getText(char *dest, unsigned item, int maxLen)
{
    const std::string &word = words.at(item);
    // The copy is clamped to maxLen, and a negative maxLen copies nothing. dest must hold maxLen +
    // 1 bytes.
    size_t length = std::min(word.size(), size_t(std::max(maxLen, 0)));
    std::memcpy(dest, word.data(), length);
    dest[length] = '\0';
}

bool TStrStringable::insert(const std::string &word)
{
    auto place = std::lower_bound(words.begin(), words.end(), word);
    // Empty words, which include a cancelled prompt, and duplicates are refused, leaving the list
    // as it was.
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
    // Words are loaded on first use, as marked by shlUserWordsLoaded.
    if (!(definition.flagsA & shlUserWordsLoaded))
        LoadUserWords(definition, index);
    // The dialog edits a copy, so a cancel leaves the definition untouched.
    TStrStringable copy(definition.userWords.value_or(std::vector<std::string>{}));
    int changes = 0;
    TDialogAID *dialog = BuildListEditDialog(0, 0, "List of words", 12, 35, aidOkWhenEmpty);
    dialog->list->newList(&copy);
    dialog->addAction = [&] {
        // changes counts every add and delete, so deleting a word and adding it back still counts
        // as a change and leads to a save.
        int added = copy.insert(askWord()) ? 1 : 0;
        changes += added;
        return added;
    };
    dialog->deleteAction = [&](int focused) {
        copy.remove(focused);
        ++changes;
        return 1;
    };
    if (copy.words.empty())
        startWithAdd();
    TDialog *run = dialog;
    ushort command = RunDialog(run, nullptr, false);
    if (run)
        TObject::destroy(run); // the list box leaves the copy alone
    EnableListEditCommands();
    if (command != cmOK || changes == 0)
        return false;

    definition.userWords = copy.words;
    // buildKeywordTable gets its own vector, so nothing it does to it reaches copy.words, which is
    // saved below.
    std::vector<std::string> tableWords = copy.words;
    buildKeywordTable(definition.userWordTable, definition.caseSensitive(), tableWords);
    const std::string name = definition.name;
    std::string source = FindDataFile(userWordsFileName);
    // The callback writes this language's new word list, and the save's outcome becomes the return
    // value.
    return SaveSectionFile(source.c_str(), wordsTarget.c_str(), name.c_str(), true,
                           [&](std::FILE *file) { WriteUserWords(name.c_str(), copy.words, file); });
}

void UserWordsDialog(const char *fileName, unsigned short helpContext)
{
    if (syntaxLanguages == nullptr)
        return;
    wordsTarget = fileName;
    TLanguageListDialog *dialog = BuildLanguageListDialog("User words", syntaxLanguages, false, helpContext);
    dialog->editAction = [](int position) { EditUserWords(syntaxByListPosition(position)); };
    RunLanguageListDialog(dialog);
    wordsTarget.clear();
}
