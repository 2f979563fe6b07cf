// The find and replace commands: asking, the search driver with its whole-word and
// comment filters, and the search-again and replace loop.
#include <algorithm>
#include <climits>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "debugsupport/heap_string.h"
#include "debugsupport/temp_files.h"
#include "mainsrc/syntax/text_characters.h"
#include "mainsrc/text/editor_dialog.h"
#include "mainsrc/text/editor_flags.h"
#include "mainsrc/commands/editor_navigation_commands.h"
#include "mainsrc/text/editor_notices.h"
#include "mainsrc/commands/editor_search_commands.h"
#include "mainsrc/view/editor_view.h"
#include "mainsrc/text/search_engine.h"

char searchString[80] = {};
char replaceString[80] = {};
uint16_t searchScope = 0;
uint16_t searchOrigin = 0;

namespace {

constexpr uint32_t commentStateBits = 0x943;
constexpr uint32_t plainPatternBit = 0x200;

void copyText(char (&to)[80], const char *from) { std::snprintf(to, sizeof to, "%s", from); }

RegExOptionsRecord currentRegexRecord() { return RegExOptionsRecord{regexStyle, replaceDollarTags, regexAlways}; }

void storeRegexRecord(const RegExOptionsRecord &record)
{
    regexStyle = uint16_t(record.style);
    replaceDollarTags = uint16_t(record.replaceMode);
    regexAlways = uint16_t(record.optimize);
}

} // namespace

void TCEditor::takeWordAsSearchString()
{
    if (char *word = wordUnderCursor(sizeof searchString, 0)) {
        copyText(searchString, word);
        delete[] word;
    }
    editorFlags &= ~plainPatternBit;
}

void TCEditor::findDialog()
{
    takeWordAsSearchString();
    FindDialogRecord find{};
    copyText(find.text, searchString);
    find.options = editorFlags;
    find.scope = searchScope;
    find.origin = searchOrigin;
    find.regEx = currentRegexRecord();
    if (editorDialog(edFind, &find, &find.regEx) == answerCancel)
        return;
    copyText(searchString, find.text);
    editorFlags = find.options & ~uint32_t(sfReplacing);
    searchScope = uint16_t(find.scope);
    searchOrigin = uint16_t(find.origin);
    storeRegexRecord(find.regEx);
    commitEditLine();
    searchStart = searchOrigin == 1 ? 0 : cursorByteOffset();
    if (compileSearch(searchString, nullptr) == 0)
        searchAgain();
}

void TCEditor::replaceDialog()
{
    if (readOnly)
        return;
    takeWordAsSearchString();
    ReplaceDialogRecord replace{};
    copyText(replace.text, searchString);
    copyText(replace.newText, replaceString);
    replace.options = editorFlags;
    replace.scope = searchScope;
    replace.origin = searchOrigin;
    replace.regEx = currentRegexRecord();
    const unsigned answer = editorDialog(edReplace, &replace, &replace.regEx);
    if (answer == answerCancel)
        return;
    copyText(searchString, replace.text);
    copyText(replaceString, replace.newText);
    editorFlags = replace.options | sfReplacing;
    if (answer == answerYes)
        editorFlags |= sfReplaceAll;
    searchScope = uint16_t(replace.scope);
    searchOrigin = uint16_t(replace.origin);
    storeRegexRecord(replace.regEx);
    commitEditLine();
    searchStart = searchOrigin == 1 ? 0 : cursorByteOffset();
    if (compileSearch(searchString, replaceString) == 0)
        searchAgain();
}

bool TCEditor::acceptsHit(uint32_t flags, uint32_t hit, uint32_t length) const
{
    if (flags & sfWholeWords) {
        const TextCharacters chars(outsideTextIsUtf8());
        if (chars.wordCharBefore(buffer, hit))
            return false;
        if (hit + length < bufLen && chars.wordCharAt(buffer, bufLen, hit + length))
            return false;
    }
    const uint32_t commentFilter = flags & (sfInsideComments | sfOutsideComments);
    if (highlightKind != 0 && commentFilter && commentFilter != (sfInsideComments | sfOutsideComments)) {
        const bool inComment = stateAtOffset(hit) & commentStateBits;
        if (inComment != bool(commentFilter & sfInsideComments))
            return false;
    }
    return true;
}

bool TCEditor::searchText(uint32_t flags, uint32_t refuseEmptyAt)
{
    commitEditLine();
    uint32_t from = searchStart, to = bufLen;
    if (searchScope == 1) {
        if (selectionEmpty())
            return false;
        from = std::max(searchStart, blockStart);
        to = std::min(blockEnd, bufLen);
    }
    uint32_t length = 0;
    long hit = -1;
    // The range's end is a place too: an empty match may stand there.
    for (uint32_t start = from; start <= to;) {
        hit = runSearch(buffer, to, start, length);
        if (hit < 0 || ((length > 0 || uint32_t(hit) != refuseEmptyAt) && acceptsHit(flags, uint32_t(hit), length)))
            break;
        start = uint32_t(hit) + 1;
        hit = -1;
    }
    if (hit < 0)
        return false;

    ++lockCount;
    lineMarkStart = uint32_t(hit);
    lineMarkEnd = uint32_t(hit) + length;
    addUndo(undoMotion);
    // A terminal does not report Scroll Lock, so centring follows visibility alone.
    const bool centre = cursorY < delta.y || cursorY >= delta.y + size.y;
    moveToOffset(lineMarkEnd);
    trackCursor(centre);
    moveToOffset(lineMarkStart);
    trackCursor(centre || cursorY < delta.y || cursorY >= delta.y + size.y);
    if (flags & sfShowFunction)
        showWhichFunction(*this);
    update(updateWholeView | updateLineMark);
    unlock();
    return true;
}

uint32_t TCEditor::replaceHit(uint32_t hit, uint32_t length)
{
    ++undoGroup;
    bool mustFree = false;
    uint32_t replacementLength = 0;
    const char *made = buildReplacement(mustFree, replacementLength);
    const std::string replacement(made ? made : "", made ? replacementLength : 0);
    if (mustFree)
        std::free(const_cast<char *>(made));
    // Only the hit goes: blanks before a hit that ends a line stay.
    const bool savedPurge = DontPurgeSpaces;
    DontPurgeSpaces = true;
    const bool deleted = length == 0 || deleteRange(buffer + hit, buffer + hit + length, undoEnabled);
    DontPurgeSpaces = savedPurge;
    // A hit the text cannot give up stays, and the search goes on behind it.
    uint32_t behind = hit + length;
    if (deleted) {
        moveToOffset(hit);
        const bool inserted =
            insertText(replacement.data(), 0, uint32_t(replacement.size()), undoEnabled, false, true);
        behind = hit + (inserted ? uint32_t(replacement.size()) : 0);
    }
    trackCursor(false);
    endUndoGroup();
    return behind;
}

bool TCEditor::searchAgain(bool *foundAny)
{
    const uint32_t prompt = editorFlags & sfPromptOnReplace;
    ++lockCount;
    // Everything one operation replaces is undone together, as one record however
    // many places it changed.
    ++undoGroup;
    const bool replacing = editorFlags & sfReplacing;
    if (replacing) {
        commitEditLine();
        beginUndoRecord();
    }
    bool replaced = false;
    if (foundAny)
        *foundAny = false;
    auto finish = [&](bool result) {
        if (replacing)
            storeUndoRecord(undoRewrite);
        endUndoGroup();
        unlock();
        editorFlags = (editorFlags & ~uint32_t(sfPromptOnReplace)) | prompt;
        return result;
    };
    // The search goes on behind the last hit or its replacement; an empty match right
    // there would be the same place again.
    uint32_t refuseEmptyAt = UINT32_MAX;
    for (;;) {
        if (!searchText(editorFlags, refuseEmptyAt)) {
            const bool replacingAll = (editorFlags & sfReplacing) && (editorFlags & sfReplaceAll);
            if (!(editorFlags & sfQuietFailure) && !replacingAll)
                editorDialog(edSearchFailed);
            return finish(false);
        }
        if (foundAny)
            *foundAny = true;
        if (!(editorFlags & sfReplacing))
            return finish(true);
        const uint32_t hit = lineMarkStart, length = lineMarkEnd - lineMarkStart;
        if (editorFlags & sfPromptOnReplace) {
            unlock();
            TPoint where = makeGlobal(TPoint{cursorX - delta.x, cursorY - delta.y});
            const unsigned answer = editorDialog(edReplacePrompt, &where);
            ++lockCount;
            if (answer == answerOK) {
                editorFlags &= ~uint32_t(sfPromptOnReplace);
            } else if (answer != answerYes) {
                searchStart = refuseEmptyAt = hit + length;
                if (answer == answerNo && (editorFlags & sfReplaceAll))
                    continue;
                return finish(replaced);
            }
        }
        searchStart = refuseEmptyAt = replaceHit(hit, length);
        replaced = true;
        if (!(editorFlags & sfReplaceAll))
            return finish(true);
    }
}

bool TCEditor::replaceFrom(uint32_t from, bool onlySelection, uint32_t options)
{
    constexpr uint32_t optionBits =
        sfWholeWords | sfInsideComments | sfOutsideComments | sfShowFunction | sfPromptOnReplace | sfReplaceAll;
    const uint32_t savedFlags = editorFlags;
    const uint16_t savedScope = searchScope;
    editorFlags = (editorFlags & ~optionBits) | (options & optionBits) | sfReplacing | sfQuietFailure;
    searchScope = onlySelection ? 1 : 0;
    commitEditLine();
    searchStart = from;
    bool found = false;
    searchAgain(&found);
    editorFlags = savedFlags;
    searchScope = savedScope;
    return found;
}

bool TCEditor::searchFor(const char *pattern, uint32_t flags)
{
    const uint32_t savedFlags = editorFlags;
    const uint16_t savedStyle = regexStyle, savedScope = searchScope, savedOrigin = searchOrigin;
    const uint32_t savedStart = searchStart;
    editorFlags = (editorFlags & ~0xFFu) | (flags & 0xFF);
    regexStyle = 0;
    searchScope = 0;
    searchOrigin = 1;
    searchStart = 0;
    bool found = compileSearch(pattern, nullptr) == 0 && searchText(editorFlags);
    if (!found)
        searchStart = savedStart;
    editorFlags = savedFlags;
    regexStyle = savedStyle;
    searchScope = savedScope;
    searchOrigin = savedOrigin;
    compileSearch(searchString, nullptr);
    return found;
}

std::string TCEditor::writeTempCopy()
{
    commitEditLine();
    char pattern[PATH_MAX];
    char *created = MakeTempFileName("di", pattern, sizeof pattern);
    const bool exists = created != nullptr;
    const std::string name = exists ? created : pattern;
    FreeString(&created);
    FILE *file = exists ? std::fopen(name.c_str(), "w") : nullptr;
    bool written = file && (bufLen == 0 || std::fwrite(buffer, 1, bufLen, file) == bufLen);
    if (file)
        written = std::fclose(file) == 0 && written;
    if (!written) {
        if (exists)
            ::unlink(name.c_str());
        editorDialog(edWriteError, name.c_str());
        return {};
    }
    return name;
}

void TCEditor::profileEditor()
{
    if (lastLine + 1 < 1000) {
        editorNotices().messageBox(EditorNotices::error, "Use a file with 1000 lines or more for that");
        return;
    }
    const int32_t firstShown = delta.y;
    const auto started = std::chrono::steady_clock::now();
    for (uint32_t line = 0; line <= lastLine; ++line) {
        update(updateWholeView);
        delta.y = int32_t(line);
        drawView();
    }
    const double seconds =
        std::max(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 1e-9);
    const double lines = double(lastLine + 1);
    char text[200];
    std::snprintf(text, sizeof text, "Time: %f seconds\nSpeed: %f lines/second\n%f chars/sec", seconds,
                  size.y * lines / seconds, double(size.x) * size.y * lines / seconds);
    editorNotices().messageBox(EditorNotices::information, text);
    delta.y = firstShown;
    update(updateWholeView);
}
