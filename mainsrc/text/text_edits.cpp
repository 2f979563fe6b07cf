/*
 * Plans replacements over a text so that no line grows past maxLine bytes and the whole text stays
 * within maxText, and converts loose CR or LF bytes to CR LF. EditPlanner::add walks the original
 * text once from left to right. copiedUpTo and lineSoFar carry the length of the current new line
 * from one call to the next, and restOfLine caches the next LF, so a run of edits on one line
 * scans that line once. Each accepted edit records the growth of all edits before it, so its place
 * in the new text is known without summing. Calls to add must come in order of start.
 */
#include "mainsrc/text/text_edits.h"

#include <cstring>

#include "mainsrc/text/line_end_conversion.h"

EditPlanner::EditPlanner(const char *text, uint32_t length, uint32_t maxLine, uint64_t maxText)
    : text(text), length(length), maxLine(maxLine), maxText(maxText)
{
}

// The cached LF stays good while `at` has not passed it, and `at` only grows because edits come in
// order. Example: for "ab\ncd" and at 1, nextLineFeed is 2 and the result is 2 ('b' and the LF).
// With no LF after `at`, the result is length - at.
uint32_t EditPlanner::restOfLine(uint32_t at)
{
    if (!lineFeedKnown || at > nextLineFeed) {
        lineFeedKnown = true;
        const void *lineFeed = std::memchr(text + at, '\n', length - at);
        nextLineFeed = lineFeed ? uint32_t(static_cast<const char *>(lineFeed) - text) : length;
    }
    return nextLineFeed < length ? nextLineFeed + 1 - at : length - at;
}

bool EditPlanner::add(uint32_t start, uint32_t end, const char *replacement, uint32_t replacementLength)
{
    // The original bytes up to the stretch stay as they are.
    const void *lastLineFeed = memrchr(text + copiedUpTo, '\n', start - copiedUpTo);
    // If the copied stretch holds an LF, the current line begins after the last one and holds only
    // original bytes. Otherwise the copied bytes lengthen the line measured so far.
    lineSoFar = lastLineFeed ? start - (static_cast<const char *>(lastLineFeed) + 1 - text) : lineSoFar + (start - copiedUpTo);
    copiedUpTo = start;

    // The sum is formed in 64 signed bits, so an edit that shrinks the text cannot wrap around.
    // plan.growth() counts every edit accepted before this one.
    if (uint64_t(int64_t(length) + plan.growth() + replacementLength - (end - start)) > maxText)
        return false;
    uint64_t line = lineSoFar;
    uint32_t lineStart = 0;
    for (uint32_t i = 0; i < replacementLength; ++i) {
        if (replacement[i] != '\n')
            continue;
        // Each line the replacement closes is checked with its LF included. Example: with
        // lineSoFar 5 and replacement "xy\r\n", i is 3 at the LF and the line is 5 + 4 = 9 bytes.
        if (line + (i + 1 - lineStart) > maxLine)
            return false;
        line = 0;
        lineStart = i + 1;
    }
    line += replacementLength - lineStart;
    // The original text from `end` to its line end joins the last line of the replacement, so that
    // combined line must fit as well.
    if (line + restOfLine(end) > maxLine)
        return false;

    TextEdits::Edit edit;
    edit.start = start;
    edit.end = end;
    edit.textAt = uint32_t(plan.texts.size());
    edit.textLength = replacementLength;
    // This is read before push_back, so it counts only the earlier edits; growthOfFirst relies on
    // that.
    edit.growthBefore = plan.growth();
    plan.texts.append(replacement, replacementLength);
    plan.edits.push_back(edit);
    copiedUpTo = end;
    lineSoFar = line;
    return true;
}

// The text is appended first, then only the appended part is counted. The string is then grown by
// the number of bytes the conversion adds, and spreadToCrLf rewrites that part in place within the
// room made.
void appendWithCrLf(std::string &to, const char *text, size_t length)
{
    const size_t at = to.size();
    to.append(text, length);
    const uint64_t insertions = countLineEnds(to.data() + at, length).insertions();
    if (insertions == 0)
        return;
    to.resize(at + length + insertions);
    spreadToCrLf(to.data() + at, length, insertions);
}
