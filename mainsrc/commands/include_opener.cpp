/*
 * Takes a file name from the cursor line and asks the host to locate and open it.
 * fileNameUnderCursor prefers the name in an "#include" directive at the start of the line;
 * otherwise it takes the run of name characters at or after the cursor. openFileUnderCursor
 * reports an empty name or a failed lookup through the caller's callback, frees the path
 * HostLocateFile allocates, and opens the file through the HostOpenFileWindow hook.
 */
#include "mainsrc/syntax/char_classes.h"
#include "mainsrc/commands/include_opener.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "mainsrc/view/editor_host_hooks.h"
#include "tvision/translation.h"
#include "tvision/ttypes.h"

// While this is null, a located file is not opened and openFileUnderCursor returns false.
bool (*HostOpenFileWindow)(const char *fileName) = nullptr;

namespace {

// Excludes blanks and control bytes, DEL, and the characters " < > | :.
bool isPlainNameChar(uchar c) { return c > ' ' && c != 0x7F && c != '"' && c != '<' && c != '>' && c != '|' && c != ':'; }

// A colon counts only as a drive separator, after a letter that starts the name.
bool isNameChar(const char *line, uint32_t i)
{
    uchar c = uchar(line[i]);
    if (c != ':')
        return isPlainNameChar(c);
    // In "C:foo" the colon at 1 follows the starting letter 'C' and counts. In "ab:x" the colon
    // follows 'b', which comes after the name character 'a', so it does not count.
    return i >= 1 && isAsciiLetter(line[i - 1]) && (i == 1 || !isPlainNameChar(uchar(line[i - 2])));
}

} // namespace

std::string fileNameUnderCursor(const char *line, uint32_t cursor, uint32_t length)
{
    uint32_t i = 0;
    while (i < length && isBlank(line[i]))
        ++i;
    static const char directive[] = "#include";
    // The directive is recognised only at the first non-blank of the line; `length - i` cannot
    // underflow because i never passes length.
    if (length - i >= sizeof directive - 1 && std::memcmp(line + i, directive, sizeof directive - 1) == 0) {
        i += sizeof directive - 1;
        // Skips to the opening quote or angle bracket. The name then ends at a quote, '>' or a
        // blank. If the line ends first, the result is empty: `#include "a.h"` gives "a.h", but
        // `#include "a.h` gives "".
        while (i < length && line[i] != '"' && line[i] != '<')
            ++i;
        if (i < length)
            ++i;
        while (i < length && isBlank(line[i]))
            ++i;
        uint32_t start = i;
        while (i < length && line[i] != '"' && line[i] != '>' && !isBlank(line[i]))
            ++i;
        return i < length ? std::string(line + start, i - start) : std::string();
    }
    i = cursor < length ? cursor : length;
    // On a name character the start is found by moving back; otherwise the next name to the right
    // is taken, or an empty name if there is none.
    if (i < length && isNameChar(line, i)) {
        while (i > 0 && isNameChar(line, i - 1))
            --i;
    } else {
        while (i < length && !isNameChar(line, i))
            ++i;
    }
    uint32_t start = i;
    while (i < length && isNameChar(line, i))
        ++i;
    return std::string(line + start, i - start);
}

bool openFileUnderCursor(const char *lineStart, uint32_t cursor, uint32_t lineLength, OpenerReport report,
                         void *reportData, const char *)
{
    std::string name = fileNameUnderCursor(lineStart, cursor, lineLength);
    if (name.empty()) {
        report(TTranslation::translate("No file name under cursor"), reportData);
        return false;
    }
    char *found = nullptr;
    // `found` may have been set even when the lookup failed, so it is freed on both paths.
    if (!HostLocateFile(name.c_str(), found) || !found) {
        std::free(found);
        std::string message = TTranslation::translate("Can't find \"%s\" file");
        size_t at = message.find("%s");
        // The name is inserted only if the translated text still contains %s.
        if (at != std::string::npos)
            message.replace(at, 2, name);
        report(message.c_str(), reportData);
        return false;
    }
    bool opened = HostOpenFileWindow && HostOpenFileWindow(found);
    std::free(found);
    return opened;
}
