// The finders of Clipper routines, Perl subs and PHP functions and classes.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "mainsrc/syntax/char_classes.h"
#include "mainsrc/syntax/text_characters.h"
#include "mainsrc/commands/function_finder.h"

namespace {

constexpr size_t maxToken = 255;

// A read position with its line number, the skips the finders share and the words of
// names, made of whole characters as the editor's word motion sees them.
struct Cursor {
    Cursor(const char *text, uint32_t length) : p(text), end(text + length), start(text), characters(text, length) {}

    const char *p;
    const char *end;
    const char *start;
    CharacterWalk characters;
    int line = 1;

    bool done() const { return p >= end; }
    // Whether the character at the cursor is a word character; one that starts a name
    // is not a digit.
    bool atWord() const { return !done() && characters.wordAt(size_t(p - start)); }
    bool atNameStart() const { return atWord() && !isAsciiDigit(*p); }
    bool afterWord() const { return characters.wordBefore(size_t(p - start)); }
    // Steps past the character at the cursor (not a line end); `take` appends it.
    void pass() { p = start + characters.next(size_t(p - start)); }
    void take(std::string &into)
    {
        const char *from = p;
        pass();
        into.append(from, p);
    }
    bool at(const char *s) const
    {
        size_t n = std::strlen(s);
        return size_t(end - p) >= n && std::memcmp(p, s, n) == 0;
    }
    void step()
    {
        if (*p == '\n')
            ++line;
        ++p;
    }
    void toLineEnd()
    {
        while (p < end && *p != '\n')
            ++p;
    }
    void pastBlockComment()
    {
        p += 2;
        while (p < end && !at("*/"))
            step();
        p = std::min(p + 2, end);
    }
    // From an opening quote to after its closing quote; with `escapes` a backslash
    // takes the next character, with `lineEnds` the line end closes the text too.
    void pastQuoted(bool escapes, bool lineEnds)
    {
        char quote = *p++;
        while (p < end && *p != quote) {
            if (lineEnds && *p == '\n')
                return;
            if (escapes && *p == '\\' && p + 1 < end)
                step();
            step();
        }
        if (p < end)
            ++p;
    }
    void pastBlanks()
    {
        while (p < end && isWhiteSpace(*p))
            step();
    }
};

// ---- Clipper -------------------------------------------------------------------

// A keyword may be shortened to its first four letters or more.
bool isKeyword(const std::string &upper, const char *keyword)
{
    return upper.size() >= 4 && upper.size() <= std::strlen(keyword) &&
           std::strncmp(upper.c_str(), keyword, upper.size()) == 0;
}

// The next word of word characters (not starting with a digit), with the
// comments and strings before it skipped; empty at the end.
std::string clipperWord(Cursor &c, bool &atLineStart)
{
    while (!c.done()) {
        char ch = *c.p;
        if (ch == '\n') {
            atLineStart = true;
            c.step();
        } else if (ch == ' ' || ch == '\t' || ch == '\r') {
            ++c.p;
        } else if (ch == '"' || ch == '\'') {
            atLineStart = false;
            c.pastQuoted(false, true);
        } else if ((ch == '#' && atLineStart) || c.at("&&") || c.at("//") || c.at("* -")) {
            c.toLineEnd();
        } else if (c.at("/*")) {
            c.pastBlockComment();
        } else if (c.atNameStart()) {
            atLineStart = false;
            std::string word;
            while (c.atWord()) {
                if (word.size() < maxToken)
                    c.take(word);
                else
                    c.pass();
            }
            return word;
        } else {
            atLineStart = false;
            ++c.p;
        }
    }
    return {};
}

std::string upperCase(std::string word)
{
    for (char &ch : word)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return word;
}

} // namespace

int findClipperRoutines(const char *text, uint32_t length, unsigned flags, const FunctionAdd &add)
{
    struct Routine {
        std::string name;
        int start = 0, end = -1;
        char kind = 'F';
        bool isStatic = false;
    } routine;
    bool haveRoutine = false, staticMark = false, atLineStart = true;
    int added = 0;
    auto addRoutine = [&] {
        std::string entry = routine.name;
        if ((flags & ffDecorate) && entry.size() < 250)
            entry += std::string(" (") + routine.kind + (routine.isStatic ? 'S' : ' ') + ")";
        add(entry.c_str(), unsigned(entry.size() + 1), routine.start, routine.end);
        ++added;
    };
    Cursor c(text, length);
    for (std::string word = clipperWord(c, atLineStart); !word.empty(); word = clipperWord(c, atLineStart)) {
        std::string upper = upperCase(word);
        bool function = isKeyword(upper, "FUNCTION"), procedure = isKeyword(upper, "PROCEDURE");
        if (isKeyword(upper, "RETURN") || isKeyword(upper, "QUIT")) {
            if (haveRoutine)
                routine.end = c.line;
            staticMark = false;
        } else if (isKeyword(upper, "STATIC")) {
            staticMark = true;
        } else if (function || procedure) {
            if (haveRoutine)
                addRoutine();
            routine = Routine{};
            routine.start = c.line;
            routine.kind = function ? 'F' : 'P';
            routine.isStatic = staticMark;
            routine.name = clipperWord(c, atLineStart);
            haveRoutine = true;
            staticMark = false;
        } else {
            staticMark = false;
        }
    }
    if (haveRoutine)
        addRoutine();
    return added;
}

// ---- Perl ------------------------------------------------------------------------

namespace {

// The next token of a Perl text: a word (letters, digits, "_", "::"), a variable
// ("$" or "@" with its name) or one character; empty at the end.
std::string perlToken(Cursor &c, int &line)
{
    while (!c.done()) {
        char ch = *c.p;
        if (isWhiteSpace(ch)) {
            c.step();
        } else if (ch == '#') {
            c.toLineEnd();
        } else if (ch == '"' || ch == '\'' || ch == '`') {
            c.pastQuoted(true, false);
        } else if (ch == '\\') {
            c.step();
            if (!c.done())
                c.step();
        } else {
            line = c.line;
            const bool name = c.atNameStart();
            std::string token;
            c.take(token);
            auto takeName = [&] {
                while (c.atWord() || (!c.done() && *c.p == ':'))
                    c.take(token);
            };
            if (ch == '$' || ch == '@') {
                if (!c.done() && *c.p == '#')
                    token += *c.p++;
                size_t before = token.size();
                takeName();
                if (token.size() == before && !c.done() && !isWhiteSpace(*c.p) && *c.p != '{')
                    c.take(token);
            } else if (name) {
                takeName();
            }
            return token;
        }
    }
    return {};
}

} // namespace

int findPerlSubs(const char *text, uint32_t length, unsigned, const FunctionAdd &add)
{
    Cursor c(text, length);
    int added = 0, line = 1;
    for (std::string token = perlToken(c, line); !token.empty(); token = perlToken(c, line)) {
        if (token != "sub")
            continue;
        std::string name = perlToken(c, line);
        if (name.empty() || !Cursor(name.data(), uint32_t(name.size())).atNameStart())
            continue;
        int start = line, end = -1;
        // A declaration without a body ends at its semicolon.
        for (std::string t = perlToken(c, line); !t.empty(); t = perlToken(c, line)) {
            if (t == ";") {
                end = line;
                break;
            }
            if (t == "{") {
                for (int depth = 1; depth > 0 && !(t = perlToken(c, line)).empty();)
                    depth += t == "{" ? 1 : t == "}" ? -1 : 0;
                end = t.empty() ? -1 : line;
                break;
            }
        }
        name.resize(std::min(name.size(), maxToken));
        add(name.c_str(), unsigned(name.size() + 1), start, end);
        ++added;
    }
    return added;
}

// ---- PHP ---------------------------------------------------------------------------

namespace {

constexpr size_t maxPhpEntry = 252;

// Skips a comment or a quoted text at the cursor; false when there is none.
bool pastPhpCommentOrString(Cursor &c)
{
    if (c.done())
        return false;
    if (*c.p == '#' || c.at("//")) {
        c.toLineEnd();
    } else if (c.at("/*")) {
        c.pastBlockComment();
    } else if (*c.p == '"' || *c.p == '\'' || *c.p == '`') {
        c.pastQuoted(true, false);
    } else {
        return false;
    }
    return true;
}

// Skips blanks and comments.
void pastPhpGaps(Cursor &c)
{
    for (;;) {
        c.pastBlanks();
        if (c.done())
            return;
        if (*c.p == '#' || c.at("//"))
            c.toLineEnd();
        else if (c.at("/*"))
            c.pastBlockComment();
        else
            return;
    }
}

// Skips the balanced block whose opening brace is at the cursor; the line of the
// closing brace, or -1.
int pastPhpBlock(Cursor &c)
{
    ++c.p;
    for (int depth = 1; !c.done();) {
        if (pastPhpCommentOrString(c))
            continue;
        if (*c.p == '{')
            ++depth;
        else if (*c.p == '}' && --depth == 0) {
            int line = c.line;
            ++c.p;
            return line;
        }
        c.step();
    }
    return -1;
}

bool atPhpWord(const Cursor &c, const char *word)
{
    size_t n = std::strlen(word);
    return size_t(c.end - c.p) > n && strncasecmp(c.p, word, n) == 0 && isWhiteSpace(c.p[n]);
}

std::string phpName(Cursor &c)
{
    // A PHP name starts with a letter.
    std::string name;
    if (c.atNameStart() && *c.p != '_')
        while (c.atWord())
            c.take(name);
    return name;
}

// "(" ... ")" with blanks and comments collapsed to one blank; empty when the list
// does not close.
std::string phpParameters(Cursor &c)
{
    std::string list;
    for (int depth = 0; !c.done();) {
        if (isWhiteSpace(*c.p) || *c.p == '#' || c.at("//") || c.at("/*")) {
            pastPhpGaps(c);
            list += ' ';
            continue;
        }
        if (*c.p == '"' || *c.p == '\'' || *c.p == '`') {
            const char *from = c.p;
            c.pastQuoted(true, false);
            list.append(from, c.p);
            continue;
        }
        char ch = *c.p;
        c.step();
        list += ch;
        if (ch == '(')
            ++depth;
        else if (ch == ')' && --depth == 0)
            return list;
    }
    return {};
}

} // namespace

int findPhpFunctions(const char *text, uint32_t length, unsigned, const FunctionAdd &add)
{
    Cursor c(text, length);
    std::string className;
    int classDepth = 0; // braces open inside the current class, 0 outside a class
    bool classBodyPending = false;
    int added = 0;
    while (!c.done()) {
        if (pastPhpCommentOrString(c))
            continue;
        bool wordStart = c.p == text || !(c.afterWord() || c.p[-1] == '$');
        if (wordStart && atPhpWord(c, "function")) {
            c.p += 8;
            c.pastBlanks();
            int start = c.line;
            std::string name = phpName(c);
            pastPhpGaps(c);
            if (name.empty() || c.done() || *c.p != '(')
                continue;
            std::string entry = name + phpParameters(c);
            pastPhpGaps(c);
            if (entry.size() == name.size() || c.done() || *c.p != '{')
                continue;
            int end = pastPhpBlock(c);
            if (classDepth > 0)
                entry += " (" + className + ")";
            if (entry.size() <= maxPhpEntry) {
                add(entry.c_str(), unsigned(entry.size() + 1), start, end);
                ++added;
            }
        } else if (wordStart && classDepth == 0 && atPhpWord(c, "class")) {
            c.p += 5;
            c.pastBlanks();
            className = phpName(c);
            classBodyPending = !className.empty();
        } else if (*c.p == '{') {
            if (classBodyPending) {
                classBodyPending = false;
                classDepth = 1;
                ++c.p;
            } else if (classDepth > 0) {
                ++classDepth;
                ++c.p;
            } else {
                pastPhpBlock(c);
            }
        } else if (*c.p == '}' && classDepth > 0) {
            --classDepth;
            ++c.p;
        } else {
            c.step();
        }
    }
    return added;
}
