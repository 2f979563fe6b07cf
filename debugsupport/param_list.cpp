#include "debugsupport/param_list.h"

#include <cstring>
#include <string>
#include <string_view>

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

namespace {

bool isQuote(char ch) { return ch == '"' || ch == '\''; }

// A word that parse() would not give back as it is when written bare.
bool needsQuotes(std::string_view word)
{
    return word.empty() || word.find_first_of(" \"'") != std::string_view::npos;
}

// Inside quotes parse() keeps a backslash that precedes a quote and then does not end
// the quote: a word may be written in one pair of quotes when it does not hold that
// quote character and does not end with a backslash.
bool fitsInQuotes(std::string_view word, char quote)
{
    return word.find(quote) == std::string_view::npos && (word.empty() || word.back() != '\\');
}

// Any word, piece by piece: a backslash followed by a quote is written as it is (parse
// keeps both); a blank or a lone quote goes in quotes of the other kind, together with
// the backslashes just before it, so that no backslash written bare is followed by a
// quote it would take.
std::string quotedPieces(std::string_view word)
{
    std::string line;
    size_t i = 0;
    while (i < word.size()) {
        if (word[i] == '\\' && i + 1 < word.size() && isQuote(word[i + 1])) {
            line.append(word.substr(i, 2));
            i += 2;
            continue;
        }
        size_t backslashes = i;
        while (backslashes < word.size() && word[backslashes] == '\\')
            ++backslashes;
        bool quoteAlone = backslashes < word.size() && isQuote(word[backslashes]) && backslashes == i;
        if (backslashes < word.size() && (word[backslashes] == ' ' || quoteAlone)) {
            char quote = word[backslashes] == '"' ? '\'' : '"';
            line += quote;
            line.append(word.substr(i, backslashes + 1 - i));
            line += quote;
            i = backslashes + 1;
        } else if (backslashes > i) {
            // Backslashes followed by an ordinary character, by a backslash-quote pair
            // (handled on the next round) or by the end of the word.
            size_t run = backslashes - i;
            if (backslashes < word.size() && isQuote(word[backslashes]))
                --run;
            line.append(word.substr(i, run));
            i += run;
        } else {
            line += word[i++];
        }
    }
    return line;
}

std::string quotedWord(std::string_view word)
{
    if (!needsQuotes(word))
        return std::string(word);
    for (char quote : {'"', '\''})
        if (fitsInQuotes(word, quote))
            return quote + std::string(word) + quote;
    return quotedPieces(word);
}

} // namespace

char *TParamList::join(char **holder)
{
    std::string line;
    for (ccIndex i = 0; i < getCount(); ++i) {
        if (i > 0)
            line += ' ';
        line += quotedWord(text(i));
    }
    return SetString(holder, line.c_str());
}
