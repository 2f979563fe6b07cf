/*
 * Turns a language's default-options record into editable settings, lets the user add and remove
 * them in the list-editing dialog, then rebuilds the record and rewrites the options file.
 * TSetting converts the record into items sorted by name and back again with toRecord. addSetting
 * asks for a missing option and its value, SettingsDialog joins these through RunCountedListEdit,
 * and DefaultOptionsDialog picks the language and sets the file SettingsDialog writes to.
 */
#include "mainsrc/options/default_option_editor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "dialogs/dialog_utils.h"
#include "dialogs/easy_dialog.h"
#include "dialogs/easy_dialog_controls.h"
#include "dialogs/string_collections.h"
#include "mainsrc/options/counted_list_edit.h"
#include "mainsrc/options/editor_option_streams.h"
#include "mainsrc/options/language_list_dialog.h"
#include "mainsrc/options/section_file.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "platform/data_files.h"
#include "tvision/list_box.h"
#include "tvision/msg_box.h"
#include "tvision/util.h"

namespace {

// The file DefaultOptionsDialog writes to while it runs.
std::string optionsTarget;

constexpr const char *noLanguageSection = "None";

// The column markers as the file writes them.
void markersText(const std::vector<int> &columns, char *buffer, size_t size)
{
    std::vector<int> list(columns);
    // The copy gets -1 after the last column, the end mark the list is passed to
    // colMarkersToString with.
    list.push_back(-1);
    colMarkersToString(list.data(), buffer, size);
}

const LocalOptionEntry *optionNamed(const char *name)
{
    for (const LocalOptionEntry &entry : localOptionTable)
        if (std::strcmp(entry.name, name) == 0)
            return &entry;
    return nullptr;
}

TNoCaseStringCollection *availableOptions(const TSetting &settings)
{
    auto *names = new TNoCaseStringCollection(22, 4);
    for (const char *name : AvailableOptionNames(settings))
        names->insert(newStr(name));
    return names;
}

bool askFlag(SettingItem &item)
{
    TSViewCol layout("What to do");
    layout.insert(xCentered, yRow1, BuildLabeledRadioButtons("Action", "~E~nable", "~D~isable", nullptr));
    InsertOKCancelRow(&layout, 1);
    uint32_t choice = 0;
    if (layout.exec(&choice) == cmCancel)
        return false;
    // Radio button 0 is Enable and gives 1; Disable gives 0.
    item.value = choice == 0 ? 1 : 0;
    return true;
}

bool askInteger(SettingItem &item)
{
    constexpr int digits = 6;
    std::string text;
    if (!AskLine("Associated value", "Value:", digits + 1, 0, text))
        return false;
    char *end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // The file keeps 16-bit values above 0; anything else would be dropped on reading.
    if (end == text.c_str() || value < 1 || value > 0xFFFF) {
        messageBox("The value must be a number from 1 to 65535", mfError | mfOKButton);
        return false;
    }
    item.value = int(value);
    return true;
}

bool askText(SettingItem &item)
{
    constexpr int textSize = 256;
    std::string text;
    if (!AskLine("Associated string", "Value:", textSize, 40, text))
        return false;
    // snprintf cuts the text to the item's buffer and always terminates it.
    std::snprintf(item.text, sizeof item.text, "%s", text.c_str());
    return true;
}

// The Add step: an option not yet set, then its value.
int addSetting(TSetting &settings)
{
    TNoCaseStringCollection *names = availableOptions(settings);
    TDialog *dialog = BuildListBoxDialog(0, 0, "Available", 12, 24, 0);
    TListBoxRec chosen{names, 0};
    ushort command = RunDialog(dialog, &chosen, true);
    if (dialog)
        TObject::destroy(dialog);
    const LocalOptionEntry *entry = nullptr;
    // The selection is checked against the list, and the entry is looked up before the names are
    // destroyed; entry points into localOptionTable, not into the collection.
    if (command != cmCancel && chosen.selection >= 0 && chosen.selection < names->getCount())
        entry = optionNamed(static_cast<const char *>(names->at(chosen.selection)));
    TObject::destroy(names);
    if (entry == nullptr)
        return 0;
    SettingItem item = settingFor(*entry);
    bool answered = false;
    switch (item.kind) {
    case LocalOptionKind::flag: answered = askFlag(item); break;
    case LocalOptionKind::integer: answered = askInteger(item); break;
    case LocalOptionKind::text: answered = askText(item); break;
    }
    if (!answered)
        return 0;
    // Returning 1 makes the Add count as a change.
    settings.insert(item);
    return 1;
}

DefaultOptions &recordOf(int language)
{
    // -1 selects the record for files of no language; a reference is returned so that
    // SettingsDialog can overwrite the record in place.
    return language < 0 ? noneDefaultOptions() : syntaxDefinitions[size_t(language)].defaultOptions;
}

} // namespace

// ---- TSetting

std::vector<const char *> AvailableOptionNames(const TSetting &settings)
{
    std::vector<const char *> names;
    for (const LocalOptionEntry &entry : localOptionTable)
        if (settings.indexOf(entry.name) < 0)
            names.push_back(entry.name);
    return names;
}

SettingItem settingFor(const LocalOptionEntry &entry)
{
    SettingItem item{entry.name, entry.matchLength, entry.kind, entry.bitOrField, 0, {}};
    return item;
}

TSetting::TSetting(const DefaultOptions &record)
{
    for (const LocalOptionEntry &entry : localOptionTable) {
        SettingItem item = settingFor(entry);
        switch (entry.kind) {
        case LocalOptionKind::flag:
            // A bit in setMask gives an enabled item, and a bit absent from both masks gives a
            // disabled item; a bit only in keepMask gets no item.
            if (record.setMask & entry.bitOrField)
                item.value = 1;
            else if (!(record.keepMask & entry.bitOrField))
                item.value = 0;
            else
                continue;
            break;
        case LocalOptionKind::integer:
            // bitOrField picks the field: 1 is the tab size, 2 the wrap column and any other value
            // the indent size; a zero value gets no item.
            item.value = entry.bitOrField == 1 ? record.tabSize
                         : entry.bitOrField == 2 ? record.wrapColumn
                                                 : record.indentSize;
            if (item.value == 0)
                continue;
            break;
        case LocalOptionKind::text:
            if (record.columnMarkers.empty())
                continue;
            markersText(record.columnMarkers, item.text, sizeof item.text);
            break;
        }
        insert(item);
    }
}

void TSetting::getText(char *dest, unsigned index, int maxLen)
{
    const SettingItem &item = items.at(index);
    // The buffer holds maxLen characters plus the terminator; a negative maxLen leaves room for
    // the terminator only.
    size_t size = size_t(std::max(maxLen, 0)) + 1;
    switch (item.kind) {
    case LocalOptionKind::flag: std::snprintf(dest, size, "%c%s", item.value ? '+' : '-', item.name); break;
    case LocalOptionKind::integer: std::snprintf(dest, size, "+%s=%d", item.name, item.value); break;
    case LocalOptionKind::text: std::snprintf(dest, size, "+%s=\"%s\"", item.name, item.text); break;
    }
}

void TSetting::insert(const SettingItem &item)
{
    // Items are ordered with strcmp, and lower_bound places an item before any existing item with
    // the same name.
    auto place = std::lower_bound(items.begin(), items.end(), item, [](const SettingItem &a, const SettingItem &b) {
        return std::strcmp(a.name, b.name) < 0;
    });
    items.insert(place, item);
}

void TSetting::remove(int index) { items.erase(items.begin() + index); }

int TSetting::indexOf(const char *name) const
{
    for (size_t i = 0; i < items.size(); ++i)
        if (strcasecmp(items[i].name, name) == 0)
            return int(i);
    return -1;
}

DefaultOptions TSetting::toRecord() const
{
    // The record starts default-constructed, so an option without an item keeps that record's
    // value.
    DefaultOptions record;
    for (const SettingItem &item : items) {
        switch (item.kind) {
        case LocalOptionKind::flag:
            if (item.value)
                record.setMask |= item.bitOrField;
            else
                record.keepMask &= ~item.bitOrField;
            break;
        case LocalOptionKind::integer: {
            // The value is truncated to 16 bits; askInteger accepts only 1 to 65535, so entered
            // values fit.
            auto value = std::uint16_t(item.value);
            if (item.bitOrField == 1)
                record.tabSize = value;
            else if (item.bitOrField == 2)
                record.wrapColumn = value;
            else
                record.indentSize = value;
            break;
        }
        case LocalOptionKind::text: record.columnMarkers = parseColMarkers(item.text); break;
        }
    }
    return record;
}

void SaveDefaultOptions(const char *languageName, TSetting &settings, std::FILE *file)
{
    std::fprintf(file, ".%s\n", languageName);
    char line[300];
    for (uint32_t i = 0; i < settings.getCount(); ++i) {
        settings.getText(line, i, int(sizeof line) - 1);
        std::fprintf(file, "%s\n", line);
    }
    std::fputc('\n', file);
}

// ---- The dialogs

bool SettingsDialog(int language)
{
    TSetting settings(recordOf(language));
    CountedListEdit edit;
    edit.add = [&] { return addSetting(settings) != 0; };
    edit.remove = [&](int index) { settings.remove(index); };
    // This is asked only when Cancel comes after at least one change.
    edit.mayCancel = [](int) {
        return messageBox("Do you want to discard the changes?", mfConfirmation | mfYesButton | mfNoButton) == cmYes;
    };
    // Cancel, or OK without changes, leaves both the record and the file untouched.
    if (!RunCountedListEdit("Settings", 12, 36, settings, edit))
        return false;

    // The record is replaced before the file is written, so it changes even when saving fails.
    recordOf(language) = settings.toRecord();
    // Files of no language are saved under the section name "None".
    const char *name = language < 0 ? noLanguageSection : syntaxDefinitions[size_t(language)].name.c_str();
    // deflopts.txt is located with FindDataFile and passed as the source, together with the target
    // that DefaultOptionsDialog set.
    std::string source = FindDataFile("deflopts.txt");
    return SaveSectionFile(source.c_str(), optionsTarget.c_str(), name, language < 0,
                           [&](std::FILE *file) { SaveDefaultOptions(name, settings, file); });
}

// TWindowInit is a virtual base, so this most derived class has to pass the frame maker itself.
TDiaDO::TDiaDO() : TWindowInit(&TDialog::initFrame), TLanguageListDialog("Default global options", true) {}

void DefaultOptionsDialog(const char *fileName, unsigned short helpContext)
{
    // Without a language list no dialog opens and optionsTarget is left unchanged.
    if (syntaxLanguages == nullptr)
        return;
    optionsTarget = fileName;
    RunLanguageListDialog(new TDiaDO, helpContext, [](int position) {
        // A negative position means the files of no language; a position that maps to no
        // definition number opens nothing.
        int language = position < 0 ? -1 : syntaxByListPosition(position);
        if (position < 0 || language >= 0)
            SettingsDialog(language);
    });
    // Clearing the target leaves a later SettingsDialog call with an empty target.
    optionsTarget.clear();
}
