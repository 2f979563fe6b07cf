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
#include "mainsrc/text/text_edits.h"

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

namespace {

// The hits of the compiled search in text[from, to), found as a stream editor finds
// them: each search starts behind the previous hit and sees the text before it, and an
// empty hit right behind the previous one does not count.
class HitWalk {
public:
    HitWalk(const char *text, uint32_t from, uint32_t to, uint32_t refuseEmptyAt)
        : text(text), position(from), to(to), refuseEmptyAt(refuseEmptyAt)
    {
    }
    // The next hit `accepts` takes; the search goes on from the byte after a candidate
    // it refuses.
    template <class Accepts> bool next(Accepts accepts, uint32_t &hit, uint32_t &length)
    {
        for (uint32_t start = position; start <= to;) {
            const long at = runSearch(text, to, start, length, &memo);
            if (at < 0)
                return false;
            if ((length > 0 || uint32_t(at) != refuseEmptyAt) && accepts(uint32_t(at), length)) {
                hit = uint32_t(at);
                return true;
            }
            start = uint32_t(at) + 1;
        }
        return false;
    }
    void goBehind(uint32_t hit, uint32_t length) { position = refuseEmptyAt = hit + length; }
    uint32_t resumesAt() const { return position; }

private:
    const char *text;
    uint32_t position, to, refuseEmptyAt;
    SearchMemo memo; // the text stays as it is while it is walked
};

// Plans the replacement of the last match for text[hit, hit + length), its line ends
// made whole; false when the text cannot take it. A replacement that changes nothing
// is no edit.
bool planReplacement(EditPlanner &planner, const char *text, uint32_t hit, uint32_t length, std::string &scratch)
{
    bool mustFree = false;
    uint32_t madeLength = 0;
    const char *made = buildReplacement(mustFree, madeLength);
    scratch.clear();
    if (made)
        appendWithCrLf(scratch, made, madeLength);
    if (mustFree)
        std::free(const_cast<char *>(made));
    if (scratch.size() == length && std::memcmp(scratch.data(), text + hit, length) == 0)
        return true;
    return planner.add(hit, hit + length, scratch.data(), uint32_t(scratch.size()));
}

} // namespace

bool TCEditor::searchRange(uint32_t &from, uint32_t &to) const
{
    from = searchStart;
    to = bufLen;
    if (searchScope == 1) {
        if (selectionEmpty())
            return false;
        from = std::max(searchStart, blockStart);
        to = selectionEndForSearch();
    }
    return from <= to;
}

uint32_t TCEditor::selectionEndForSearch() const
{
    // A character or a CR LF pair the selection's end cuts is no part of it, so no hit
    // takes its first bytes alone.
    const uint32_t end = std::min(blockEnd, bufLen);
    if (end > 0 && end < bufLen && buffer[end - 1] == '\r' && buffer[end] == '\n')
        return end - 1;
    return uint32_t(TextCharacters(outsideTextIsUtf8()).boundaryBefore(buffer, bufLen, end));
}

bool TCEditor::cursorBehindReplacement() const
{
    return changeCount == changeCountAtReplace && cursorByteOffset() == replacedUpTo;
}

namespace {
// An empty hit right behind the last replacement would be the same place again.
uint32_t emptyHitRefusedAt(const TCEditor &editor, uint32_t from)
{
    return editor.cursorBehindReplacement() && from == editor.replacedUpTo ? from : UINT32_MAX;
}
} // namespace

bool TCEditor::searchText(uint32_t flags)
{
    commitEditLine();
    uint32_t from = 0, to = 0, hit = 0, length = 0;
    if (!searchRange(from, to))
        return false;
    HitWalk walk(buffer, from, to, emptyHitRefusedAt(*this, from));
    if (!walk.next([&](uint32_t at, uint32_t n) { return acceptsHit(flags, at, n); }, hit, length))
        return false;
    showHit(flags, hit, length);
    return true;
}

void TCEditor::showHit(uint32_t flags, uint32_t hit, uint32_t length)
{
    ++lockCount;
    lineMarkStart = hit;
    lineMarkEnd = hit + length;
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
}

void TCEditor::reportFailedSearch()
{
    const bool replacingAll = (editorFlags & sfReplacing) && (editorFlags & sfReplaceAll);
    if (!(editorFlags & sfQuietFailure) && !replacingAll)
        editorDialog(edSearchFailed);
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
    if (foundAny)
        *foundAny = false;
    bool result = false;
    if (replacing) {
        result = replaceHits(foundAny);
    } else if (searchText(editorFlags)) {
        if (foundAny)
            *foundAny = true;
        result = true;
    } else {
        reportFailedSearch();
    }
    if (replacing)
        storeUndoRecord(undoRewrite);
    endUndoGroup();
    unlock();
    editorFlags = (editorFlags & ~uint32_t(sfPromptOnReplace)) | prompt;
    return result;
}

bool TCEditor::replaceHits(bool *foundAny)
{
    uint32_t from = 0, to = 0;
    if (!searchRange(from, to)) {
        reportFailedSearch();
        return false;
    }
    // Every search runs on the text as the operation found it. Without the prompt the
    // text stays as it is until all the replacements are made in one go; with it, each
    // accepted replacement is made at once, so the hits are looked for in a copy.
    std::string copy;
    if (editorFlags & sfPromptOnReplace)
        copy.assign(buffer, bufLen);
    const char *original = (editorFlags & sfPromptOnReplace) ? copy.data() : buffer;
    EditPlanner planner(original, bufLen, maxLineLength, maxTextLength);
    const TextEdits &planned = planner.planned();
    size_t made = 0; // the planned edits made in the text so far
    // What the edits made so far added: a place of the original text behind them is
    // that much further in the text.
    auto madeGrowth = [&] { return planned.growthOfFirst(made); };
    auto makePlanned = [&] {
        if (made < planned.edits.size() && applyEdits(planned, made))
            made = planned.edits.size();
    };
    HitWalk walk(original, from, to, emptyHitRefusedAt(*this, from));
    std::string replacement;
    bool replaced = false, lastReplaced = false, refused = false;
    // The last replaced hit in the text as found, and whether its replacement changed
    // nothing (and so is no edit).
    uint32_t lastHit = 0, lastLength = 0;
    bool lastUnchanged = false;
    auto finish = [&](bool result) {
        makePlanned();
        searchStart = uint32_t(walk.resumesAt() + madeGrowth());
        if (made > 0) {
            const TextEdits::Edit &last = planned.edits[made - 1];
            lineMarkStart = uint32_t(last.start + last.growthBefore);
            lineMarkEnd = lineMarkStart + last.textLength;
            trackCursor(false);
        }
        if (lastReplaced && lastUnchanged) {
            // The cursor goes behind it all the same, as behind any replacement.
            lineMarkStart = uint32_t(lastHit + madeGrowth());
            lineMarkEnd = lineMarkStart + lastLength;
            moveToOffset(lineMarkEnd);
            trackCursor(false);
        }
        if (lastReplaced) {
            replacedUpTo = cursorByteOffset();
            changeCountAtReplace = changeCount;
        }
        if (refused)
            editorDialog(edLineTooLong);
        return result;
    };
    for (;;) {
        const int64_t shift = madeGrowth();
        uint32_t hit = 0, length = 0;
        const bool found = walk.next(
            [&](uint32_t at, uint32_t n) { return acceptsHit(editorFlags, uint32_t(at + shift), n); }, hit, length);
        if (!found) {
            reportFailedSearch();
            return finish(false);
        }
        if (foundAny)
            *foundAny = true;
        lastReplaced = false;
        if (editorFlags & sfPromptOnReplace) {
            showHit(editorFlags, uint32_t(hit + shift), length);
            unlock();
            TPoint where = makeGlobal(TPoint{cursorX - delta.x, cursorY - delta.y});
            const unsigned answer = editorDialog(edReplacePrompt, &where);
            ++lockCount;
            if (answer == answerOK) {
                editorFlags &= ~uint32_t(sfPromptOnReplace);
            } else if (answer != answerYes) {
                walk.goBehind(hit, length);
                if (answer == answerNo && (editorFlags & sfReplaceAll))
                    continue;
                return finish(replaced);
            }
        }
        const size_t plannedBefore = planned.edits.size();
        if (planReplacement(planner, original, hit, length, replacement)) {
            replaced = lastReplaced = true;
            lastUnchanged = planned.edits.size() == plannedBefore;
            lastHit = hit;
            lastLength = length;
            if (editorFlags & sfPromptOnReplace)
                makePlanned();
        } else {
            refused = true;
        }
        walk.goBehind(hit, length);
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
