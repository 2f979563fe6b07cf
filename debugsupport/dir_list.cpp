#include "debugsupport/dir_list.h"

#include <cstring>
#include <string>
#include <string_view>

#include "debugsupport/heap_string.h"

const char *const TDirList::name = "TDirList";

static TStreamableClass registerDirList(TDirList::name, TDirList::build);

TStreamable *TDirList::build()
{
    return new TDirList(streamableInit);
}

void TDirList::parse(const char *text)
{
    freeAll();
    if (!text)
        return;
    std::string_view rest(text);
    const char separator = rest.find(';') != std::string_view::npos ? ';' : ' ';
    for (std::size_t at; (at = rest.find(separator)) != std::string_view::npos;) {
        add(std::string(rest.substr(0, at)).c_str());
        rest.remove_prefix(at + 1);
    }
    if (!rest.empty())
        add(std::string(rest).c_str());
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
    for (ccIndex i = 0; i < getCount(); ++i)
        blankInside = blankInside || std::strchr(text(i), ' ');
    if (!blankInside)
        return join(holder, " ");
    join(holder, ";");
    return getCount() == 1 ? AppendString(holder, ";") : *holder;
}
