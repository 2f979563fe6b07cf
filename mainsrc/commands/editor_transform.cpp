// Whole-selection and whole-text rewrites: case conversion, compacting blanks into
// tabs, expanding tabs and decoding quoted-printable text.
#include <cstdlib>
#include <cstring>
#include <string>

#include "mainsrc/syntax/char_classes.h"
#include "mainsrc/syntax/text_characters.h"
#include "mainsrc/view/editor_commands.h"
#include "mainsrc/text/editor_dialog.h"
#include "mainsrc/text/editor_syntax.h"
#include "mainsrc/text/line_end_conversion.h"
#include "mainsrc/view/editor_view.h"

namespace {

// Changes the case of the characters of text[0..length) that lie wholly in [from, to);
// a character the range cuts stays as it is, and so does one whose other case has
// another length, so the text keeps its length.
void convertCharacters(char *text, size_t length, size_t from, size_t to, UndoType kind)
{
    const TextCharacters chars(outsideTextIsUtf8());
    bool nextUpper = true;
    char *p = text + chars.boundaryFrom(text, length, from);
    char *const end = text + to;
    while (p < end) {
        const size_t characterLength = size_t(chars.lengthAt(p, size_t(text + length - p)));
        if (characterLength > size_t(end - p))
            break;
        switch (kind) {
        case undoCaseUpper:
            p += chars.changeCaseAt(p, characterLength, CaseChange::upper);
            break;
        case undoCaseLower:
            p += chars.changeCaseAt(p, characterLength, CaseChange::lower);
            break;
        case undoCaseInvert:
            p += chars.changeCaseAt(p, characterLength, CaseChange::invert);
            break;
        case undoCaseAlternate:
            if (chars.isLetterAt(p, characterLength)) {
                p += chars.changeCaseAt(p, characterLength, nextUpper ? CaseChange::upper : CaseChange::lower);
                nextUpper = !nextUpper;
            } else {
                p += chars.lengthAt(p, characterLength);
            }
            break;
        default:
            return;
        }
    }
}

uint32_t nextTabStop(uint32_t column, uint32_t tabSize) { return (column / tabSize + 1) * tabSize; }

// Writes columns from..to as tabs and blanks that keep every column.
char *writeBlankRun(char *out, uint32_t from, uint32_t to, uint32_t tabSize)
{
    while (from < to) {
        const uint32_t stop = nextTabStop(from, tabSize);
        if (to < stop || stop - from < 2) {
            const uint32_t until = to < stop ? to : stop;
            while (from < until) {
                *out++ = ' ';
                ++from;
            }
        } else {
            *out++ = '\t';
            from = stop;
        }
    }
    return out;
}

// The value of a hexadecimal digit of either case, or -1.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Decodes quoted-printable text: "=" and a line end is a soft break, "=" and two hex
// digits the byte they give. Anything else, and a pair giving a NUL, which would hide
// the rest of its line, stays as it stands. Decoded line ends become CR LF pairs.
std::string decodeQuotedPrintableText(const char *p, const char *end)
{
    std::string decoded;
    while (p < end) {
        if (*p == '=' && end - p >= 3 && p[1] == '\r' && p[2] == '\n') {
            p += 3;
            continue;
        }
        const int high = *p == '=' && end - p >= 3 ? hexDigit(p[1]) : -1;
        const int low = high >= 0 ? hexDigit(p[2]) : -1;
        if (low >= 0 && (high | low) != 0) {
            decoded += char(high * 16 + low);
            p += 3;
        } else {
            decoded += *p++;
        }
    }
    const size_t length = decoded.size();
    const uint64_t insertions = countLineEnds(decoded.data(), length).insertions();
    decoded.resize(length + insertions);
    spreadToCrLf(decoded.data(), length, insertions);
    return decoded;
}

} // namespace

void TCEditor::convertCase(UndoType kind, bool recordUndo)
{
    if (readOnly || !selectionExists())
        return;
    commitEditLine();
    if (recordUndo)
        beginUndoRecord(blockStart, blockEnd);
    convertCharacters(buffer, bufLen, blockStart, blockEnd, kind);
    modified = true;
    ++changeCount;
    update(updateWholeView);
    if (recordUndo)
        storeUndoRecord(kind);
}

void TCEditor::finishRewrite(uint32_t newLength)
{
    bufLen = newLength;
    rescanAfterRewrite(*this);
    freeAllUndo();
    update(updateWholeView);
}

void TCEditor::compactBuffer(bool ask)
{
    if (readOnly || (ask && editorDialog(edRewriteWholeText) != answerYes))
        return;
    commitEditLine();
    // Built apart first: a rewrite of the same length is one undoable change.
    std::string compacted(bufLen, '\0');
    enum { code, string, blockComment, lineComment } context = code;
    const char *in = buffer, *end = buffer + bufLen;
    char *out = compacted.data();
    uint32_t column = 0;
    while (in < end) {
        const char c = *in;
        if (context == code && isBlank(c)) {
            uint32_t to = column;
            while (in < end && isBlank(*in)) {
                to = *in == '\t' ? nextTabStop(to, TabSize) : to + 1;
                ++in;
            }
            out = writeBlankRun(out, column, to, TabSize);
            column = to;
            continue;
        }
        switch (context) {
        case code:
            if (c == '"')
                context = string;
            else if (c == '/' && in + 1 < end && in[1] == '*') {
                context = blockComment;
                *out++ = *in++;
                ++column;
            } else if (c == '/' && in + 1 < end && in[1] == '/')
                context = lineComment;
            break;
        case string:
            if (c == '\\' && in + 1 < end && in[1] != '\r' && in[1] != '\n') {
                *out++ = *in++;
                ++column;
            } else if (c == '"' || c == '\n')
                context = code;
            break;
        case blockComment:
            if (c == '*' && in + 1 < end && in[1] == '/') {
                context = code;
                *out++ = *in++;
                ++column;
            }
            break;
        case lineComment:
            // A line ending in a backslash carries the comment on.
            if (c == '\n' && !(in >= buffer + 2 && in[-2] == '\\'))
                context = code;
            break;
        }
        column = c == '\n' ? 0 : c == '\t' ? nextTabStop(column, TabSize) : c == '\r' ? column : column + 1;
        *out++ = *in++;
    }
    const uint32_t newLength = uint32_t(out - compacted.data());
    if (newLength != bufLen) {
        std::memcpy(buffer, compacted.data(), newLength);
        finishRewrite(newLength);
        return;
    }
    // The same length: the columns stayed, so did the lines; the history is kept.
    uint32_t first = 0, last = bufLen;
    while (first < last && buffer[first] == compacted[first])
        ++first;
    while (last > first && buffer[last - 1] == compacted[last - 1])
        --last;
    if (first == last)
        return;
    beginUndoRecord(first, last);
    std::memcpy(buffer + first, compacted.data() + first, last - first);
    const uint32_t line = lineOfOffset(first);
    rescanEditorLines(*this, line, buffer + lineStartOffset(line), lineOfOffset(last - 1));
    modified = true;
    ++changeCount;
    storeUndoRecord(undoRewrite);
    update(updateWholeView);
}

void TCEditor::expandAllTabs(bool ask)
{
    if (readOnly || (ask && editorDialog(edRewriteWholeText) != answerYes))
        return;
    commitEditLine();
    // Built apart first: a failure to grow the buffer leaves the text as it was.
    std::string expanded;
    expanded.reserve(bufLen);
    uint32_t column = 0;
    size_t lineStart = 0;
    for (uint32_t i = 0; i < bufLen; ++i) {
        const char c = buffer[i];
        if (c == '\t') {
            const uint32_t stop = nextTabStop(column, TabSize);
            expanded.append(stop - column, ' ');
            column = stop;
        } else {
            expanded += c;
            column = c == '\n' ? 0 : column + 1;
        }
        if (expanded.size() - lineStart > maxLineLength) {
            // A line longer than a line may be: the text stays as it is.
            editorDialog(edLineTooLong);
            return;
        }
        if (c == '\n')
            lineStart = expanded.size();
    }
    if (expanded.size() == bufLen)
        return;
    if (expanded.size() > maxTextLength || !setBufSize(uint32_t(expanded.size())))
        return;
    std::memcpy(buffer, expanded.data(), expanded.size());
    finishRewrite(uint32_t(expanded.size()));
}

void TCEditor::decodeQuotedPrintable()
{
    if (readOnly || !selectionExists())
        return;
    commitEditLine();
    const std::string decoded = decodeQuotedPrintableText(buffer + blockStart, buffer + blockEnd);
    deleteSelection();
    insertText(decoded.data(), 0, uint32_t(decoded.size()), undoEnabled, true, true);
}

bool TCEditor::runTransformCommand(ushort command)
{
    switch (command) {
    case cmcToUpper:
        convertCase(undoCaseUpper, undoEnabled);
        return true;
    case cmcToLower:
        convertCase(undoCaseLower, undoEnabled);
        return true;
    case cmcInvertCase:
        convertCase(undoCaseInvert, undoEnabled);
        return true;
    case cmcAltCase:
        convertCase(undoCaseAlternate, undoEnabled);
        return true;
    case cmcCompactBuffer:
    case cmcCompactBufferNi:
        compactBuffer(command == cmcCompactBuffer);
        return true;
    case cmcExpandAllTabs:
    case cmcExpandAllTabsNi:
        expandAllTabs(command == cmcExpandAllTabs);
        return true;
    case cmcQuotedPrintDecode:
        decodeQuotedPrintable();
        return true;
    default:
        return false;
    }
}
