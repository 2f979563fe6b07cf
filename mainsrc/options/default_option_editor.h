#pragma once
// Editing the default options of each syntax language in dialogs and writing them
// back to their file.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "dialogs/stringable.h"
#include "mainsrc/syntax/default_options.h"
#include "mainsrc/options/language_list_dialog.h"

// One option of a language's settings.
struct SettingItem {
    const char *name;
    int matchLength;
    LocalOptionKind kind;
    std::uint32_t bitOrField;
    int value;      // flag: 1 on, 0 off; integer: the value
    char text[260]; // text options
};

// The settings of one language, ordered by option name.
class TSetting : public TStringable {
public:
    TSetting() = default;
    // One item per flag set or cleared, per non-zero integer and for the column
    // markers when there are any.
    explicit TSetting(const DefaultOptions &record);

    // "+Name" or "-Name" for a flag, "+Name=n" for an integer, "+Name=\"text\"" for a text.
    void getText(char *dest, unsigned item, int maxLen) override;
    uint32_t getCount() override { return uint32_t(items.size()); }

    void insert(const SettingItem &item);
    void remove(int index);
    SettingItem &at(int index) { return items[size_t(index)]; }
    // The index of the option, the name compared without case; -1 when absent.
    int indexOf(const char *name) const;
    // The record the settings stand for.
    DefaultOptions toRecord() const;

private:
    std::vector<SettingItem> items;
};

// An item for an option of localOptionTable, without its value.
SettingItem settingFor(const LocalOptionEntry &entry);

// The names of the options the settings lack, in table order: what Add offers.
std::vector<const char *> AvailableOptionNames(const TSetting &settings);

// Writes ".language", one line per item and an empty line.
void SaveDefaultOptions(const char *languageName, TSetting &settings, std::FILE *file);

// The "Settings" dialog over the default options of the language (its definition
// number), or of files of no language for -1; on OK with changes the record is
// rebuilt and the file of DefaultOptionsDialog rewritten. True when it was.
bool SettingsDialog(int language);

// The languages with Edit, OK and No SHL.
class TDiaDO : public TLanguageListDialog {
public:
    TDiaDO();
};

// "Default global options": the languages with Edit, OK and No SHL. Writes to
// fileName. Nothing happens while no language list exists.
void DefaultOptionsDialog(const char *fileName, unsigned short helpContext);
