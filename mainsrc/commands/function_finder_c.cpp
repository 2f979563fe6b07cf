// The C/C++ finder: a tokenizer that skips comments, strings and preprocessor lines,
// and a pass that takes every "name(...)" followed by a body or a semicolon.
#include <cstring>
#include <string>

#include "mainsrc/syntax/char_classes.h"
#include "mainsrc/syntax/text_characters.h"
#include "mainsrc/commands/function_finder.h"

namespace {

constexpr size_t maxToken = 255;
constexpr size_t maxEntry = 255;
constexpr int maxConditionals = 64;

// The ASCII characters that join the words of a qualified name or a destructor's.
bool isNameJoint(char c) { return c == ':' || c == '~'; }

struct Token {
    enum Kind { end, identifier, symbolChar, preprocessor } kind = end;
    std::string text; // identifier or directive word
    char symbol = 0;
    int line = 0;
    bool is(char c) const { return kind == symbolChar && symbol == c; }
    bool isWord(const char *word) const { return kind == identifier && text == word; }
};

// Copyable, so that the finder can step back over a look-ahead.
class CTokenizer {
public:
    CTokenizer(const char *text, uint32_t length) : p(text), end(text + length), start(text), characters(text, length)
    {
    }

    Token next()
    {
        while (p < end) {
            char c = *p;
            if (c == '\n') {
                ++line;
                ++p;
            } else if (isLineSpace(c)) {
                ++p;
            } else if (c == '"' || c == '\'') {
                skipQuoted(c);
            } else if (c == '/') {
                skipSlash();
            } else if (c == '#') {
                return directive();
            } else if (identStartAt(p) || (c == '~' && p + 1 < end && identStartAt(p + 1))) {
                // "~" before a name starts a destructor's name.
                Token token{Token::identifier, {}, 0, line};
                while (p < end && (wordAt(p) || isNameJoint(*p))) {
                    const char *after = start + characters.next(size_t(p - start));
                    if (token.text.size() + size_t(after - p) <= maxToken)
                        token.text.append(p, after);
                    p = after;
                }
                return token;
            } else {
                ++p;
                if (!inInactiveBranch())
                    return Token{Token::symbolChar, {}, c, line};
            }
        }
        return Token{Token::end, {}, 0, line};
    }

    // Skips to the `close` that balances an `open` already read; the line of that
    // close, or -1 when the text ended first.
    int skipBlock(char open, char close)
    {
        for (int depth = 1;;) {
            Token token = next();
            if (token.kind == Token::end)
                return -1;
            if (token.is(open))
                ++depth;
            else if (token.is(close) && --depth == 0)
                return token.line;
        }
    }

    int line = 1;

private:
    // Names are made of whole words as the editor's word motion sees them; a digit
    // does not start one.
    bool wordAt(const char *at) const { return characters.wordAt(size_t(at - start)); }
    bool identStartAt(const char *at) const { return wordAt(at) && !isAsciiDigit(*at); }

    void skipQuoted(char quote)
    {
        for (++p; p < end && *p != quote; ++p) {
            if (*p == '\\' && p + 1 < end)
                ++p;
            if (*p == '\n')
                ++line;
        }
        if (p < end)
            ++p;
    }

    void skipSlash()
    {
        ++p;
        if (p < end && *p == '/') {
            skipRestOfLine();
        } else if (p < end && *p == '*') {
            for (++p; p < end && !(*p == '*' && p + 1 < end && p[1] == '/'); ++p)
                if (*p == '\n')
                    ++line;
            p = p < end ? p + 2 : end;
        } else if (p < end) {
            if (*p == '\n')
                ++line;
            ++p;
        }
    }

    // Up to the line end; a backslash before it continues the line.
    void skipRestOfLine()
    {
        for (; p < end && *p != '\n'; ++p) {
            if (*p == '\\' && p + 1 < end && (p[1] == '\n' || (p[1] == '\r' && p + 2 < end && p[2] == '\n'))) {
                p += p[1] == '\r' ? 2 : 1;
                ++line;
            }
        }
    }

    Token directive()
    {
        Token token{Token::preprocessor, {}, 0, line};
        ++p;
        while (p < end && isBlank(*p))
            ++p;
        while (p < end && (isAsciiLetter(*p) || *p == '_')) {
            if (token.text.size() < maxToken)
                token.text += *p;
            ++p;
        }
        skipRestOfLine();
        if (token.text.compare(0, 2, "if") == 0) {
            ++depth;
            if (depth < maxConditionals)
                inactive[depth] = false;
        } else if ((token.text == "else" || token.text == "elif") && depth > 0 && depth < maxConditionals) {
            inactive[depth] = true;
        } else if (token.text == "endif" && depth > 0) {
            --depth;
        }
        return token;
    }

    bool inInactiveBranch() const
    {
        for (int level = 1; level <= depth && level < maxConditionals; ++level)
            if (inactive[level])
                return true;
        return false;
    }

    const char *p;
    const char *end;
    const char *start;
    CharacterWalk characters;
    int depth = 0;
    bool inactive[maxConditionals] = {};
};

bool endsWith(const std::string &text, const char *tail)
{
    size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

void appendLimited(std::string &entry, const std::string &text)
{
    if (entry.size() < maxEntry)
        entry.append(text, 0, maxEntry - entry.size());
}

// The parameter list after the "(" already read, as "(int a, char *b)".
std::string parameterList(CTokenizer &tokens)
{
    std::string list = "(";
    for (int depth = 1; depth > 0;) {
        Token token = tokens.next();
        if (token.kind == Token::end)
            break;
        if (token.kind == Token::identifier) {
            appendLimited(list, token.text + " ");
        } else if (token.kind == Token::symbolChar) {
            if (token.symbol == '(')
                ++depth;
            else if (token.symbol == ')')
                --depth;
            bool replacesBlank = (token.symbol == ')' || token.symbol == ',') && endsWith(list, " ");
            if (replacesBlank)
                list.pop_back();
            appendLimited(list, std::string(1, token.symbol));
            if (replacesBlank && token.symbol == ',')
                appendLimited(list, " ");
        }
    }
    return list;
}

// "A::f(...)" becomes "f(...) (A)".
std::string decorated(const std::string &name, const std::string &list)
{
    size_t split = name.rfind("::", name.find(' '));
    if (split == std::string::npos || split == 0)
        return name + list;
    return name.substr(split + 2) + list + " (" + name.substr(0, split) + ")";
}

// Words of C and C++ that a "(" may follow but that never name a function.
bool isKeyword(const std::string &word)
{
    static const char *const keywords[] = {
        "_Alignas", "_Alignof", "_Generic", "_Static_assert", "__asm", "__asm__", "__attribute__", "__declspec",
        "__typeof__", "alignas", "alignof", "asm", "auto", "bool", "case", "catch", "char", "co_await", "co_return",
        "co_yield", "const", "constexpr", "decltype", "default", "defined", "delete", "do", "double", "else",
        "explicit", "float", "for", "goto", "if", "int", "long", "new", "noexcept", "requires", "return", "short",
        "signed", "sizeof", "static_assert", "switch", "throw", "typeid", "typeof", "unsigned", "void", "volatile",
        "while"};
    for (const char *keyword : keywords)
        if (word == keyword)
            return true;
    return false;
}

// Template arguments after a name, "<" already read, up to the ">" that balances it,
// written without blanks but between two words: "<int>", "<unsigned long,2>". Empty
// when the text shows they are none (an expression's "<").
std::string templateArguments(CTokenizer &tokens)
{
    std::string arguments = "<";
    for (int depth = 1; depth > 0;) {
        Token token = tokens.next();
        if (token.kind == Token::identifier) {
            const char last = arguments.back();
            if (uchar(last) >= 0x80 || isAsciiLetter(last) || isAsciiDigit(last) || last == '_' || isNameJoint(last))
                arguments += ' ';
            arguments += token.text;
        } else if (token.kind == Token::symbolChar && std::strchr("<>,*&:[]0123456789", token.symbol)) {
            depth += token.symbol == '<' ? 1 : token.symbol == '>' ? -1 : 0;
            arguments += token.symbol;
        } else {
            return {};
        }
        if (arguments.size() > maxToken)
            return {};
    }
    return arguments;
}

// Skips what may stand between a parameter list and a body or ";" besides preprocessor
// lines: qualifiers, exception specifications, reference qualifiers, attributes, a
// trailing return type and the virtual specifiers. Returns the first token after them.
Token skipDeclaratorTail(CTokenizer &tokens, Token token)
{
    for (;;) {
        if (token.kind == Token::preprocessor || token.isWord("const") || token.isWord("volatile") ||
            token.isWord("override") || token.isWord("final") || token.is('&')) {
            token = tokens.next();
        } else if (token.isWord("throw") || token.isWord("noexcept") || token.isWord("__attribute__")) {
            token = tokens.next();
            if (token.is('(')) {
                tokens.skipBlock('(', ')');
                token = tokens.next();
            }
        } else if (token.is('-')) {
            // A trailing return type: "->" and a type, which may hold parentheses.
            CTokenizer before = tokens;
            if (!tokens.next().is('>')) {
                tokens = before;
                return token;
            }
            for (token = tokens.next();; token = tokens.next()) {
                if (token.is('('))
                    tokens.skipBlock('(', ')');
                else if (token.kind == Token::end || token.is('{') || token.is(';') || token.is('=') ||
                         token.isWord("override") || token.isWord("final") || token.isWord("try") ||
                         (token.kind == Token::symbolChar && !std::strchr("<>,*&:[]", token.symbol)))
                    break;
            }
        } else {
            return token;
        }
    }
}

// Skips a constructor's member initialisers, ":" already read: names, each with its
// value in parentheses or braces, separated by commas. Returns the token after them,
// the body's "{" when they are well formed.
Token skipMemberInitialisers(CTokenizer &tokens)
{
    for (;;) {
        Token token = tokens.next();
        if (token.kind != Token::identifier)
            return token;
        token = tokens.next();
        if (token.is('<')) {
            templateArguments(tokens);
            token = tokens.next();
        }
        if (token.is('('))
            tokens.skipBlock('(', ')');
        else if (token.is('{'))
            tokens.skipBlock('{', '}');
        else
            return token;
        token = tokens.next();
        while (token.is('.')) // a pack expansion
            token = tokens.next();
        if (!token.is(','))
            return token;
    }
}

} // namespace

int findCFunctions(const char *text, uint32_t length, unsigned flags, const FunctionAdd &add)
{
    CTokenizer tokens(text, length);
    int added = 0;
    std::string name;
    int nameLine = 0;
    Token token = tokens.next();
    while (token.kind != Token::end) {
        if (token.kind == Token::identifier) {
            name = token.text;
            nameLine = token.line;
            if (name == "operator" || endsWith(name, "::operator")) {
                name += ' ';
                token = tokens.next();
                for (int taken = 0; token.kind == Token::symbolChar && taken < 4 && (taken == 0 || token.symbol != '(');
                     ++taken) {
                    name += token.symbol;
                    token = tokens.next();
                }
                // A conversion operator is named by its type: "operator const char *".
                for (; token.kind == Token::identifier || token.is('*') || token.is('&'); token = tokens.next()) {
                    if (token.kind == Token::identifier && name.back() != ' ')
                        name += ' ';
                    name += token.kind == Token::identifier ? token.text : std::string(1, token.symbol);
                }
                continue;
            }
            if (isKeyword(name))
                name.clear();
            token = tokens.next();
            if (!name.empty() && token.is('<')) {
                // An explicit specialisation or a member of one: "f<int>(", "S<int>::f(".
                CTokenizer before = tokens;
                const std::string arguments = templateArguments(tokens);
                Token after = tokens.next();
                if (!arguments.empty() && after.is('(')) {
                    name += arguments;
                    token = after;
                } else if (!arguments.empty() && after.is(':') && tokens.next().is(':')) {
                    name += arguments + "::";
                    token = tokens.next();
                    if (token.kind == Token::identifier)
                        token.text = name + token.text;
                } else {
                    tokens = before;
                }
            }
            continue;
        }
        if (!token.is('(') || name.empty()) {
            name.clear();
            token = tokens.next();
            continue;
        }
        std::string entry = parameterList(tokens);
        entry = (flags & ffDecorate) ? decorated(name, entry) : name + entry;
        if (entry.size() > maxEntry)
            entry.resize(maxEntry);
        name.clear();

        token = skipDeclaratorTail(tokens, tokens.next());
        bool definition = true;
        int endLine = -1;
        if (token.is(';')) {
            definition = false;
            endLine = token.line;
        } else if (token.is('{')) {
            endLine = tokens.skipBlock('{', '}');
        } else if (token.is(':')) {
            token = skipMemberInitialisers(tokens);
            while (token.kind != Token::end && !token.is('{'))
                token = tokens.next();
            endLine = token.kind == Token::end ? -1 : tokens.skipBlock('{', '}');
        } else if (token.isWord("try")) {
            do
                token = tokens.next();
            while (token.kind != Token::end && !token.is('{'));
            endLine = token.kind == Token::end ? -1 : tokens.skipBlock('{', '}');
            CTokenizer afterTry = tokens;
            Token catchWord = tokens.next();
            if (catchWord.isWord("catch") && tokens.next().is('(')) {
                tokens.skipBlock('(', ')');
                if (tokens.next().is('{'))
                    endLine = tokens.skipBlock('{', '}');
                else
                    tokens = afterTry;
            } else {
                tokens = afterTry;
            }
        } else {
            continue; // not a function: the token is looked at again
        }
        if (definition == bool(flags & ffDefinitions)) {
            add(entry.c_str(), unsigned(entry.size() + 1), nameLine, endLine);
            ++added;
        }
        token = tokens.next();
    }
    return added;
}
