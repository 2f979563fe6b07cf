/*
 * Reads pseudo-macro files into sorted collections of PseudoMacro records. parsePseudoMacros reads
 * the file line by line through PmcLineReader. Each non-comment line starts a definition that
 * readMacro consumes: a Trigger line, a Mode line, an optional Name line, then quoted body lines
 * up to the next line beginning with 'T', which goes back to the reader. Format errors are thrown
 * as PmcError and caught at the top, so the first bad definition stops the read while the macros
 * inserted before it stay. TPMCollection owns the records and frees each one's body, name and
 * record through MacroDeleter.
 */
#include "mainsrc/macros/pseudo_macros.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "mainsrc/text/editor_notices.h"
#include "platform/message_translation.h"
#include "tvision/regular_file.h"

namespace {

// One line of a pseudo-macro file, without its line end. Lines are read in pieces of
// at most 249 characters (the line end included); a longer line counts as several.
class PmcLineReader {
public:
    explicit PmcLineReader(FILE *file) : file(file) {}

    std::optional<std::string> next()
    {
        // A line given back by pushBack comes out before the file is read again; only one line can
        // wait.
        if (pushedBack) {
            std::optional<std::string> line = std::move(pushedBack);
            pushedBack.reset();
            return line;
        }
        std::string piece;
        int ch = 0;
        // Stops after maxPiece characters even without a line end. A 300-character line gives 249
        // characters here and its last 51 on the next call.
        while (piece.size() < maxPiece && (ch = std::fgetc(file)) != EOF) {
            piece += static_cast<char>(ch);
            if (ch == '\n')
                break;
        }
        // Only the end of the file gives an empty piece: an empty line still reads "\n" and comes
        // back as an empty string.
        if (piece.empty())
            return std::nullopt;
        if (piece.back() == '\n') {
            piece.pop_back();
            // Both "\n" and "\r\n" line ends are removed.
            if (!piece.empty() && piece.back() == '\r')
                piece.pop_back();
        }
        return piece;
    }

    void pushBack(std::string line) { pushedBack = std::move(line); }

private:
    static constexpr size_t maxPiece = 249;
    FILE *file;
    std::optional<std::string> pushedBack;
};

// Empty lines and lines beginning with ';' are skipped, both between definitions and inside a
// body.
bool isIgnored(std::string_view line) { return line.empty() || line[0] == ';'; }

bool startsWith(std::string_view line, std::string_view prefix) { return line.substr(0, prefix.size()) == prefix; }

struct PmcError {
    const char *message;
};

// The two characters between the first two double quotes of a trigger line.
std::string_view triggerOf(std::string_view line)
{
    const size_t open = line.find('"');
    // Exactly two characters must stand between the quotes. For `Trigger: "if"` the quotes are at
    // 9 and 12, and 12 - 9 - 1 = 2.
    const size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
    if (close == std::string_view::npos || close - open - 1 != 2)
        throw PmcError{"Missing Trigger sequence or too short"};
    return line.substr(open + 1, 2);
}

// "0" and "1" separated by commas, blanks anywhere; field i sets bit i. Fields after
// the 32nd comma are ignored.
uint32_t modeOf(std::string_view list)
{
    uint32_t mode = 0;
    unsigned field = 0;
    bool digitInField = false;
    // For " 1, 0 ,1" fields 0 and 2 hold a 1, giving mode 5. An empty field leaves its bit clear,
    // and "11" in one field throws.
    for (char ch : list) {
        if (ch == ',') {
            // The 32nd comma ends the scan, because bit 32 does not exist in the mask.
            if (++field == 32)
                break;
            digitInField = false;
        } else if (ch == '0' || ch == '1') {
            if (digitInField)
                throw PmcError{"Wrong mode definition in pseudo macro."};
            digitInField = true;
            if (ch == '1')
                mode |= uint32_t{1} << field;
        } else if (ch != ' ') {
            throw PmcError{"Wrong mode definition in pseudo macro."};
        }
    }
    return mode;
}

char escaped(char ch)
{
    // The usual C escape letters give their control codes, so "\b" gives 8. Any other character, a
    // backslash or quote included, stands for itself.
    switch (ch) {
    case 'a': return 7;
    case 'b': return 8;
    case 'f': return 12;
    case 'n': return 10;
    case 't': return 9;
    case 'v': return 11;
    default: return ch;
    }
}

// Appends the quoted text of a body line, escapes resolved; the rest of the line is ignored.
void appendQuoted(std::string_view line, std::string &body)
{
    size_t at = line.find('"');
    if (at == std::string_view::npos)
        throw PmcError{"Missing start in pseudo macro"};
    for (++at; at < line.size() && line[at] != '"'; ++at) {
        if (line[at] == '\\') {
            // A backslash ending the line stops the scan, and the check below then reports the
            // missing end.
            if (++at == line.size())
                break;
            body += escaped(line[at]);
        } else {
            body += line[at];
        }
    }
    if (at >= line.size())
        throw PmcError{"Missing end in pseudo macro"};
}

char *newText(std::string_view text)
{
    // The caller owns the copy; MacroDeleter releases it with delete[].
    char *copy = new char[text.size() + 1];
    text.copy(copy, text.size());
    copy[text.size()] = '\0';
    return copy;
}

struct MacroDeleter {
    void operator()(PseudoMacro *macro) const
    {
        delete[] macro->body;
        delete[] macro->name;
        delete macro;
    }
};
using MacroPtr = std::unique_ptr<PseudoMacro, MacroDeleter>;

// Reads one macro whose trigger line is `triggerLine`.
MacroPtr readMacro(const std::string &triggerLine, PmcLineReader &reader)
{
    if (!startsWith(triggerLine, "Trigger:"))
        throw PmcError{"Macro definition doesn't start with Trigger"};
    // Value-initialized, so name and body start null and trigger[2] is already the terminator when
    // the two trigger characters are copied in.
    MacroPtr macro(new PseudoMacro{});
    triggerOf(triggerLine).copy(macro->trigger, 2);

    std::optional<std::string> line = reader.next();
    if (!line || !startsWith(*line, "Mode:"))
        throw PmcError{"Macro definition without mode keyword"};
    macro->mode = modeOf(std::string_view(*line).substr(5));

    line = reader.next();
    if (line && startsWith(*line, "Name:")) {
        std::string_view name = std::string_view(*line).substr(5);
        // Removes leading blanks; a name of blanks only becomes empty and leaves the macro without
        // a name.
        name.remove_prefix(std::min(name.find_first_not_of(' '), name.size()));
        if (!name.empty())
            macro->name = newText(std::string(name) + " [" + macro->trigger + "]");
    } else if (line) {
        // A line that is not a Name line goes back to be read as the first body line.
        reader.pushBack(std::move(*line));
    }

    std::string body;
    while ((line = reader.next())) {
        if (isIgnored(*line))
            continue;
        // Any line beginning with 'T' ends this body and becomes the next definition's trigger
        // line, so such a line is never body text.
        if ((*line)[0] == 'T') {
            reader.pushBack(std::move(*line));
            break;
        }
        appendQuoted(*line, body);
    }
    // A body whose quoted lines add no characters is an error, as is a definition with no body
    // lines.
    if (body.empty())
        throw PmcError{"Empty pseudo macro"};
    macro->body = newText(body);
    return macro;
}

}  // namespace

TPMCollection *pmacrosGlobal = nullptr;

TPMCollection::TPMCollection(ccIndex aLimit, ccIndex aDelta) : TStringCollection(aLimit, aDelta) {}

// Lets the TStringable list ask for the number of items.
uint32_t TPMCollection::getCount() { return static_cast<uint32_t>(TNSCollection::getCount()); }

void TPMCollection::getText(char *dest, unsigned item, int maxLen)
{
    if (maxLen <= 0)
        return;
    auto *macro = static_cast<PseudoMacro *>(at(static_cast<ccIndex>(item)));
    // The list shows the name, else the body, else the translated "Unknown".
    const char *text = macro->name ? macro->name : macro->body ? macro->body : TranslateText("Unknown");
    std::snprintf(dest, static_cast<size_t>(maxLen), "%s", text);
}

// Frees the record the same way readMacro's MacroPtr does.
void TPMCollection::freeItem(void *item) { MacroDeleter()(static_cast<PseudoMacro *>(item)); }

int parsePseudoMacros(const char *fileName, TPMCollection *collection)
{
    if (!collection)
        return 0;
    FILE *file = OpenRegularStream(fileName);
    if (!file)
        return 0;
    PmcLineReader reader(file);
    int result = 1;
    try {
        while (std::optional<std::string> line = reader.next()) {
            if (isIgnored(*line))
                continue;
            MacroPtr macro = readMacro(*line, reader);
            ccIndex index = 0;
            // When the trigger is already present, the earlier macro is kept and the new one is
            // freed as MacroPtr leaves scope.
            if (!collection->search(macro->trigger, index))
                collection->insert(macro.release());
        }
    } catch (const PmcError &error) {
        // The error is shown and the result becomes 0; the macros inserted earlier stay in the
        // collection.
        editorNotices().messageBox(EditorNotices::error, TranslateText(error.message));
        result = 0;
    } catch (const std::bad_alloc &) {
        // Running out of memory also gives 0, but without a message.
        result = 0;
    }
    // Reached on every path after a successful open, so the file is always closed.
    std::fclose(file);
    return result;
}
