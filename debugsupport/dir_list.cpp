/*
 * Parses a search path into one directory per item and joins the items back into one line. parse
 * and joinForEditing are meant to round-trip: the editing line is joined with "; " whenever a
 * directory holds a blank, which makes parse pick ';' as the separator.
 */
#include "debugsupport/dir_list.h"

#include <cstring>
#include <string>
#include <string_view>

#include "debugsupport/heap_string.h"

const char *const TDirList::name = "TDirList";

// Registers the class under its name so that a stream can build a TDirList when reading one back.
static TStreamableClass registerDirList(TDirList::name, TDirList::build);

TStreamable *TDirList::build()
{
    return new TDirList(streamableInit);
}

namespace {

// The text without the blanks at both ends.
std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    // For example, "  a b " gives "a b"; text of blanks only gives the empty view.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool holdsBlank(const char *text) { return std::strchr(text, ' ') != nullptr; }

} // namespace

void TDirList::parse(const char *text)
{
    freeAll();
    if (!text)
        return;
    std::string_view rest(text);
    // The separator is chosen once for the whole text: "/a b;/c" gives "/a b" and "/c", while "/a
    // /c" splits at every blank and drops the empty piece between the two blanks.
    const char separator = rest.find(';') != std::string_view::npos ? ';' : ' ';
    while (!rest.empty()) {
        const std::size_t at = rest.find(separator);
        const std::string_view item = trimmed(rest.substr(0, at));
        if (!item.empty())
            add(std::string(item).c_str());
        // A missing separator means this was the last item, so the whole rest is consumed.
        rest.remove_prefix(at == std::string_view::npos ? rest.size() : at + 1);
    }
}

char *TDirList::join(char **holder, const char *separator)
{
    std::string line;
    for (ccIndex i = 0; i < getCount(); ++i) {
        if (i > 0)
            line += separator;
        line += text(i);
    }
    return SetString(holder, line.c_str());
}

char *TDirList::joinForEditing(char **holder)
{
    bool blankInside = false;
    for (ccIndex i = 0; i < getCount() && !blankInside; ++i)
        blankInside = holdsBlank(text(i));
    if (!blankInside)
        return join(holder, " ");
    join(holder, "; ");
    // A single directory needs a ';' of its own, or its blanks would split it.
    return getCount() == 1 ? AppendString(holder, ";") : *holder;
}
