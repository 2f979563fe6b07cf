#include "debugsupport/param_list.h"

#include <cstring>
#include <string>

#include "debugsupport/heap_string.h"

const char *const TParamList::name = "TParamList";

static TStreamableClass registerParamList(TParamList::name, TParamList::build);

TStreamable *TParamList::build()
{
    return new TParamList(streamableInit);
}

bool TParamList::parse(const char *text)
{
    freeAll();
    if (!text)
        return true;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (const char *p = text; *p; ++p) {
        char ch = *p;
        if (ch == '\\' && (p[1] == '"' || p[1] == '\'')) {
            word += ch;
            word += *++p;
            inWord = true;
        } else if (quote) {
            if (ch == quote)
                quote = 0;
            else
                word += ch;
        } else if (ch == ' ') {
            if (inWord)
                add(word.c_str());
            word.clear();
            inWord = false;
        } else {
            if (ch == '"' || ch == '\'')
                quote = ch;
            else
                word += ch;
            inWord = true;
        }
    }
    if (quote)
        return false;
    if (inWord)
        add(word.c_str());
    return true;
}

char *TParamList::join(char **holder)
{
    std::string line;
    for (ccIndex i = 0; i < getCount(); ++i) {
        if (i > 0)
            line += ' ';
        const char *word = text(i);
        if (std::strchr(word, ' '))
            line.append("\"").append(word).append("\"");
        else
            line += word;
    }
    return SetString(holder, line.c_str());
}
