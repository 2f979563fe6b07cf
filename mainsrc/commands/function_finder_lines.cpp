// Finders that look at one line at a time: Texinfo sections, assembler labels and
// the entries of a syntax definition file; and the choice of a finder by syntax name.
#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

#include "mainsrc/syntax/char_classes.h"
#include "mainsrc/commands/function_finder.h"

namespace {

// Longest entry text, in bytes, that these finders hand on. Longer names are cut to this length,
// and a Texinfo title only gets its " (command)" suffix while the whole text stays below it.
constexpr size_t maxEntry = 255;

// Calls visit(start, length, lineNumber) for every line, line end left out.
template <typename Visit>
void forEachLine(const char *text, uint32_t length, Visit visit)
{
    const char *end = text + length;
    int line = 1;
    // The loop ends when p reaches end, so a text ending in '\n' gets no empty last line, and a
    // zero length visits nothing.
    for (const char *p = text; p < end; ++line) {
        // memchr searches only the bytes left, so the text need not be NUL-terminated. Without a
        // further '\n' the last line runs to end.
        const char *lineEnd = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const char *next = lineEnd ? lineEnd + 1 : end;
        if (!lineEnd)
            lineEnd = end;
        // A CR before the LF is dropped, so CRLF files match like LF files. For example, "@top
        // X\r\n" is visited with length 6.
        if (lineEnd > p && lineEnd[-1] == '\r')
            --lineEnd;
        visit(p, size_t(lineEnd - p), line);
        p = next;
    }
}

// A line shorter than the word never matches, so strncasecmp never reads past the line.
bool startsNoCase(const char *line, size_t length, const char *word)
{
    size_t n = std::strlen(word);
    return length >= n && strncasecmp(line, word, n) == 0;
}

// The size given to add counts the terminating NUL. added counts every entry handed over.
void addEntry(const FunctionAdd &add, const std::string &entry, int start, int end, int &added)
{
    add(entry.c_str(), unsigned(entry.size() + 1), start, end);
    ++added;
}

} // namespace

// Each line made of "@", one of these commands and a blank yields the rest of the line after the
// blanks, plus " (command)". The line number is the start and -1 marks an unknown end.
int findTexinfoSections(const char *text, uint32_t length, unsigned, const FunctionAdd &add)
{
    static const char *const commands[] = {
        "chapter",   "section",       "subsection",       "subsubsection",       "top",
        "unnumbered", "unnumberedsec", "unnumberedsubsec", "unnumberedsubsubsec", "appendix",
        "appendixsec", "appendixsubsec", "appendixsubsubsec",
    };
    int added = 0;
    forEachLine(text, length, [&](const char *line, size_t n, int number) {
        if (n == 0 || line[0] != '@')
            return;
        for (const char *command : commands) {
            size_t c = std::strlen(command);
            // n > c + 1 makes line[c + 1] readable. The blank test requires the whole command
            // word, so "@appendixsec" does not match "appendix" (line[9] is 's') and is found
            // later as "appendixsec".
            if (n > c + 1 && std::strncmp(line + 1, command, c) == 0 && isBlank(line[c + 1])) {
                size_t from = c + 1;
                while (from < n && isBlank(line[from]))
                    ++from;
                std::string entry(line + from, n - from);
                std::string suffix = std::string(" (") + command + ")";
                // For example, a 250-byte title plus " (chapter)" (10 bytes) reaches the limit, so
                // the suffix is dropped and the title kept whole. Only titles over 255 bytes are
                // cut.
                if (entry.size() + suffix.size() < maxEntry)
                    entry += suffix;
                else if (entry.size() > maxEntry)
                    entry.resize(maxEntry);
                addEntry(add, entry, number, -1, added);
                // The first matching command ends the search, so a line gives at most one entry.
                return;
            }
        }
    });
    return added;
}

int findAsmLabels(const char *text, uint32_t length, unsigned, const FunctionAdd &add)
{
    int added = 0;
    forEachLine(text, length, [&](const char *line, size_t n, int number) {
        size_t i = 0;
        // Leading blanks stop the scan at once (i stays 0), so only labels in the first column
        // count. For example, "loop1: dec cx" yields "loop1" and "  mov ax" yields nothing.
        while (i < n && (isAsciiLetter(line[i]) || isAsciiDigit(line[i]) || line[i] == '@' || line[i] == '_' ||
                         line[i] == '$'))
            ++i;
        if (i > 0 && i < n && line[i] == ':')
            addEntry(add, std::string(line, std::min(i, maxEntry)), number, -1, added);
    });
    return added;
}

int findSyntaxFileEntries(const char *text, uint32_t length, unsigned, const FunctionAdd &add)
{
    int added = 0;
    std::string name;
    int start = -1;
    forEachLine(text, length, [&](const char *line, size_t n, int number) {
        // n > 4 makes line[4] readable, and the letter test rejects longer words such as "Names".
        // For example, "Name = C" names the entry "C". Without '=' the name is empty.
        if (startsNoCase(line, n, "Name") && n > 4 && !isAsciiLetter(line[4])) {
            const char *equals = static_cast<const char *>(std::memchr(line, '=', n));
            size_t from = equals ? size_t(equals - line) + 1 : n;
            while (from < n && isBlank(line[from]))
                ++from;
            name.assign(line + from, std::min(n - from, maxEntry));
            // A second Name line before an End replaces the pending name and start. An entry still
            // open at the end of the text is never added.
            start = number;
        } else if (startsNoCase(line, n, "End") && start > 0) {
            addEntry(add, name, start, number, added);
            start = -1;
        }
    });
    return added;
}

FunctionFinder finderForSyntax(const char *syntaxName)
{
    static const struct {
        const char *name;
        FunctionFinder finder;
    } table[] = {
        {"Clipper 5.x", findClipperRoutines},
        {"Perl", findPerlSubs},
        {"Syntax Highlight File", findSyntaxFileEntries},
        {"Texinfo source", findTexinfoSections},
        {"80x86 asm (AT&T syntax)", findAsmLabels},
        {"80x86 asm (Intel syntax)", findAsmLabels},
        {"Netwide Assembler", findAsmLabels},
        {"8x51 asm", findAsmLabels},
        {"PICs asm", findAsmLabels},
        {"PDP11 asm", findAsmLabels},
        {"PHP", findPhpFunctions},
    };
    // The name must match exactly, case included. A null or unlisted syntax name falls back to
    // findCFunctions.
    if (syntaxName)
        for (const auto &entry : table)
            if (std::strcmp(entry.name, syntaxName) == 0)
                return entry.finder;
    return findCFunctions;
}
