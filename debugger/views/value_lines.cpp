#include "debugger/views/value_lines.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

char *MakeIndentedLine(int level, const char *start, size_t length)
{
    std::string line(size_t(std::max(level, 0)), ' ');
    line.append(start, length);
    return strdup(line.c_str());
}

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

bool startsWith(const char *p, const char *prefix) { return std::strncmp(p, prefix, std::strlen(prefix)) == 0; }

// Past the operator an "operator" keyword at p names, as in "<operator<(A const&, A
// const&)>" or "<operator->()>": its '<', '>', ',' and '(' do not nest. p itself when p
// is not such a keyword.
const char *pastOperatorName(const char *text, const char *p)
{
    if (!startsWith(p, "operator") || (p > text && isNameChar(p[-1])) || isNameChar(p[8]))
        return p;
    const char *q = p + 8;
    while (*q == ' ')
        ++q;
    for (const char *symbol : {"<=>", "<<=", ">>=", "->*", "<<", ">>", "<=", ">=", "->", "()", "[]", "<", ">", ","})
        if (startsWith(q, symbol))
            return q + std::strlen(symbol);
    return p;
}

// Past the quoted text that starts at p (its closing quote included), or at its end.
const char *pastQuoted(const char *p)
{
    char quote = *p++;
    for (; *p && *p != quote; ++p)
        if (*p == '\\' && p[1])
            ++p;
    return *p ? p + 1 : p;
}

// Past a group "(...)", "[...]" or "<...>" that starts at p, nested groups and quotes
// included; null when it is not closed.
const char *pastGroup(const char *text, const char *p)
{
    std::string closers;
    do {
        const char *afterOperator = pastOperatorName(text, p);
        if (afterOperator != p) {
            p = afterOperator;
            continue;
        }
        char c = *p;
        if (c == '"' || c == '\'') {
            p = pastQuoted(p);
            continue;
        }
        if (c == '(' || c == '[' || c == '<')
            closers.push_back(c == '(' ? ')' : c == '[' ? ']' : '>');
        else if (!closers.empty() && c == closers.back())
            closers.pop_back();
        ++p;
    } while (*p && !closers.empty());
    return closers.empty() ? p : nullptr;
}

// True when a member's name followed by " = " starts at p: "x", "_vptr.Shape",
// "static count", "<Base>", "[0]", "[contained value]", "get()".
bool startsMember(const char *text, const char *p)
{
    if (startsWith(p, "static "))
        p += 7;
    const char *name = p;
    while (*p && *p != ' ') {
        if (*p == '(' || *p == '[' || *p == '<') {
            p = pastGroup(text, p);
            if (!p)
                return false;
        } else if (isNameChar(*p) || *p == '.' || *p == ':' || *p == '~') {
            ++p;
        } else {
            return false;
        }
    }
    return p > name && startsWith(p, " = ");
}

// True when p holds the rest of a summary a pretty printer wrote with a comma in it, a
// word and a count: "capacity 3 = {...}", "capacity 0}".
bool continuesSummary(const char *p)
{
    const char *word = p;
    while (std::isalpha(static_cast<unsigned char>(*p)) || *p == '_')
        ++p;
    if (p == word || *p++ != ' ' || !std::isdigit(static_cast<unsigned char>(*p)))
        return false;
    while (std::isdigit(static_cast<unsigned char>(*p)))
        ++p;
    return !*p || *p == ',' || *p == '}' || startsWith(p, " = ");
}

const char *skipBlanks(const char *p)
{
    while (*p == ' ')
        ++p;
    return p;
}

} // namespace

TPlainCollection *InspectorLines(const char *value)
{
    auto *lines = new TPlainCollection(10, 10);
    int depth = 0;                          // parentheses and angle brackets
    std::vector<bool> namedItems{true};     // per brace level; the outer text is one value
    const char *piece = value;
    const char *p = value;
    auto level = [&] { return int(namedItems.size()) - 1; };
    for (; *p; ++p) {
        char c = *p;
        if (c == '\\') {
            if (p[1])
                ++p;
            continue;
        }
        if (c == '"' || c == '\'') {
            p = pastQuoted(p) - 1;
            continue;
        }
        const char *afterOperator = pastOperatorName(value, p);
        if (afterOperator != p) {
            p = afterOperator - 1;
            continue;
        }
        if (c == '(' || c == '<') {
            ++depth;
        } else if (c == ')' || c == '>') {
            depth = std::max(depth - 1, 0);
        } else if (depth == 0 && c == ',') {
            const char *next = skipBlanks(p + 1);
            bool separates = namedItems.back() ? *next == '{' || startsMember(value, next) : !continuesSummary(next);
            if (separates) {
                lines->insert(MakeIndentedLine(level(), piece, size_t(p + 1 - piece)));
                piece = next;
            }
        } else if (depth == 0 && c == '{') {
            lines->insert(MakeIndentedLine(level(), piece, size_t(p + 1 - piece)));
            piece = skipBlanks(p + 1);
            namedItems.push_back(startsMember(value, piece));
        } else if (depth == 0 && c == '}') {
            lines->insert(MakeIndentedLine(level(), piece, size_t(p - piece)));
            piece = p;
            if (namedItems.size() > 1)
                namedItems.pop_back();
        }
    }
    if (piece < p)
        lines->insert(strdup(piece));
    return lines;
}

std::string MissingValueText(const char *missing, const std::string &why)
{
    return why.empty() ? std::string(missing) : std::string(missing) + ": " + why;
}
