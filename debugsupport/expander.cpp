/*
 * Expands make-style text: "$$" gives '$', and each "$(...)" token is offered to an optional hook,
 * to builtins such as subst, foreach, shell and wildcard, and to variables looked up in loop,
 * local and global pools and the environment. A variable's value is expanded again. expandString
 * is the recursive core: expandToken picks a handler, and handlers call expandString on their
 * arguments. The public entry points run it inside boundedExpansion, which sets depth and work
 * limits kept in file-level state, so a stopped expansion yields empty text and ExpansionError
 * gives the reason. A parenthesis index built once for an outer text lets nested tokens find their
 * closing parentheses without scanning again.
 */
#include "debugsupport/expander.h"

#include <glob.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "debugsupport/file_names.h"
#include "debugsupport/heap_string.h"
#include "debugsupport/temp_files.h"

// When set, trace writes each lookup and expansion step to stderr.
bool expanderTrace = false;

namespace {

using Value = std::optional<std::string>;
constexpr std::size_t notFound = std::string_view::npos;

// GetVariable searches these pools in this order, so a loop variable hides a local or global one
// of the same name.
VariablePool loopVariables;
VariablePool localVariables;
VariablePool globalVariables;

// Set by ExpandText for the length of one call and restored afterwards; a hook that calls
// ExpandText again leaves the outer setting intact.
ExpandHook currentHook = nullptr;
int currentHookFirst = 0;
// Cleared by ExpandTextWithoutShell, which makes $(shell ...) come back as literal text.
bool shellAllowed = true;

// Names of the variables whose values are being expanded, innermost last. A name met
// again refers to itself (directly or through others) and expands to nothing; the
// depth limit stops long chains of distinct names.
std::vector<std::string> variablesInExpansion;
constexpr std::size_t maxVariableDepth = 64;

// ----- bounds -----

// Bounds of one expansion, so that no text from a setting can exhaust the stack, the
// memory or the time: how deeply texts may nest (tokens in tokens, variables in
// values), and how much work the expansion may do, counted in the bytes its steps
// produce plus a fixed amount for every token it expands (a loop may expand many
// tokens to nothing). The work allowed is a multiple of the text given, with a floor
// so that short texts that grow legitimately still expand.
constexpr int maxNestingDepth = 128;
// For example, a 100-byte text gets max(1 MiB, 6400) = 1048576 bytes of work, and a 1 MiB text
// gets 64 MiB.
constexpr std::size_t workRatio = 64, workFloor = std::size_t(1) << 20, tokenWork = 16;

// Thrown when a bound is reached; the expansion then gives the empty text.
struct ExpansionStopped {};

// A hook may call a public entry point again; the count lets that inner call share the outer
// call's bounds instead of resetting them.
int openEntries = 0; // public entry points running (a hook may call one)
int nesting = 0;
std::size_t workLimit = 0, workLeft = 0;
std::string stopReason;

[[noreturn]] void stopExpansion(const std::string &reason)
{
    // Only the first reason is kept, so a stop reported deep inside is not overwritten on the way
    // out.
    if (stopReason.empty())
        stopReason = reason;
    throw ExpansionStopped{};
}

void chargeWork(std::size_t amount)
{
    // Once any stop has happened, every later charge throws too. An inner entry that swallowed its
    // stop therefore still ends the outer expansion at its next step.
    if (!stopReason.empty())
        throw ExpansionStopped{};
    if (amount > workLeft)
        stopExpansion("The text expands to more than " + std::to_string(workLimit) + " bytes.");
    workLeft -= amount;
}

std::string &appendCharged(std::string &to, std::string_view piece)
{
    chargeWork(piece.size());
    return to.append(piece);
}

// One more level of nesting for as long as it lives.
class NestingLevel {
public:
    NestingLevel()
    {
        // Checked before the increment; a constructor that throws runs no destructor, so the count
        // stays balanced.
        if (nesting >= maxNestingDepth)
            stopExpansion("The text nests more than " + std::to_string(maxNestingDepth) + " levels deep.");
        ++nesting;
    }
    ~NestingLevel() { --nesting; }
    NestingLevel(const NestingLevel &) = delete;
    NestingLevel &operator=(const NestingLevel &) = delete;
};

// Runs one public entry point. The outermost sets the bounds from the length of its
// text; a stopped expansion gives no value, and ExpansionError says why.
template <class Body>
Value boundedExpansion(std::string_view text, Body body)
{
    // Only the outermost entry resets the reason, nesting and work; nested entries draw on what is
    // left.
    if (openEntries == 0) {
        stopReason.clear();
        nesting = 0;
        // Guards the multiplication: a length above (SIZE_MAX - floor) / ratio would overflow, so
        // the limit becomes SIZE_MAX instead.
        workLimit = text.size() > (SIZE_MAX - workFloor) / workRatio ? SIZE_MAX
                                                                       : std::max(workFloor, workRatio * text.size());
        workLeft = workLimit;
    }
    struct Entry {
        Entry() { ++openEntries; }
        ~Entry() { --openEntries; }
    } entry;
    Value result;
    try {
        // Only ExpansionStopped is caught; any other exception passes through to the caller.
        result = body();
    } catch (const ExpansionStopped &) {
    }
    // The reason is checked as well as the exception, because a stop inside a nested entry is
    // caught there while this body may still return a value.
    if (!stopReason.empty())
        result.reset();
    return result;
}

void trace(const char *format, ...)
{
    if (!expanderTrace)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
}

const char *orNull(const Value &value)
{
    return value ? value->c_str() : "NULL";
}

// ----- parentheses -----

// Index of the ')' matching a '(' whose following text starts at `from`, found by
// scanning; a backslash makes the next character count as neither.
std::size_t scanForClosingParenthesis(std::string_view text, std::size_t from)
{
    // A ')' matches only while depth is 0 before its decrement. For "a(b)c)" from 0, the inner
    // pair brings depth back to 0 and index 5 is returned.
    int depth = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        char ch = text[i];
        if (ch == '\\') {
            if (i + 1 < text.size())
                ++i;
        } else if (ch == '(') {
            ++depth;
        } else if (ch == ')' && depth-- == 0) {
            return i;
        }
    }
    return notFound;
}

// Where every '(' of a text is closed, found in one pass. The parts of the text that
// nested tokens expand use it too, so that deep nesting is not scanned again at every
// level.
class ParenthesisIndex {
public:
    // Each '(' position maps to its ')' position, or to unmatched. A stack of open positions pairs
    // them in one pass, and a ')' with no open '(' is ignored.
    explicit ParenthesisIndex(std::string_view text) : text_(text), closing_(text.size(), unmatched)
    {
        std::vector<std::uint32_t> open;
        for (std::size_t i = 0; i < text.size(); ++i) {
            char ch = text[i];
            if (ch == '\\') {
                // Skips the escaped character; at the very end this steps past the text and ends
                // the loop.
                ++i;
            } else if (ch == '(') {
                open.push_back(std::uint32_t(i));
            } else if (ch == ')' && !open.empty()) {
                closing_[open.back()] = std::uint32_t(i);
                open.pop_back();
            }
        }
    }

    // Whether part lies in the text and its first character is not escaped there, so
    // that it pairs its parentheses as the whole text does.
    bool covers(std::string_view part) const
    {
        // std::less_equal gives a total order even for pointers into different strings, so a part
        // from an unrelated buffer is rejected safely.
        std::less_equal<const char *> notAfter;
        if (!notAfter(text_.data(), part.data()) || !notAfter(part.data() + part.size(), text_.data() + text_.size()))
            return false;
        std::size_t start = std::size_t(part.data() - text_.data());
        // A part whose first character follows a backslash would pair its parentheses differently
        // from the whole text, so the index is not used for it.
        return start == 0 || text_[start - 1] != '\\';
    }

    // scanForClosingParenthesis within a covered part.
    std::size_t closing(std::string_view part, std::size_t from) const
    {
        std::size_t start = std::size_t(part.data() - text_.data());
        // The '(' sits just before from, so from must be at least 1; callers pass i + 1 or dollar
        // + 2.
        std::uint32_t close = closing_[start + from - 1];
        // A ')' that lies beyond the part's end leaves the '(' unmatched within the part.
        if (close == unmatched || close >= start + part.size())
            return notFound;
        return close - start;
    }

    // Positions are stored in 32 bits, and UINT32_MAX marks unmatched, so texts longer than this
    // are refused.
    static constexpr std::size_t longest = UINT32_MAX - 1;

private:
    static constexpr std::uint32_t unmatched = UINT32_MAX;
    std::string_view text_;
    std::vector<std::uint32_t> closing_;
};

// The indexes of the texts being expanded, innermost last.
std::vector<const ParenthesisIndex *> parenthesisIndexes;

const ParenthesisIndex *indexCovering(std::string_view text)
{
    // Searched from the innermost index, which is the most likely to cover the part.
    for (auto index = parenthesisIndexes.rbegin(); index != parenthesisIndexes.rend(); ++index)
        if ((*index)->covers(text))
            return *index;
    return nullptr;
}

// An index of text for as long as it lives, unless one that covers it is there.
class IndexedText {
public:
    explicit IndexedText(std::string_view text)
    {
        // Builds no index when an enclosing one already covers the text or when the text holds no
        // '(' to match.
        if (indexCovering(text) || text.find('(') == notFound)
            return;
        if (text.size() > ParenthesisIndex::longest)
            stopExpansion("The text is too long to expand.");
        own_.emplace(text);
        // The index lives in own_ until the destructor pops it. Because IndexedText lives on
        // expandString's stack, the pops happen in reverse order of the pushes.
        parenthesisIndexes.push_back(&*own_);
    }
    ~IndexedText()
    {
        if (own_)
            parenthesisIndexes.pop_back();
    }
    IndexedText(const IndexedText &) = delete;
    IndexedText &operator=(const IndexedText &) = delete;

private:
    std::optional<ParenthesisIndex> own_;
};

// Index of the ')' matching a '(' whose following text starts at `from`.
std::size_t matchingParenthesis(std::string_view text, std::size_t from)
{
    if (const ParenthesisIndex *index = indexCovering(text))
        return index->closing(text, from);
    return scanForClosingParenthesis(text, from);
}

// Splits at top-level commas into at most `parts` pieces (the last keeps further commas).
std::vector<std::string_view> splitArguments(std::string_view text, std::size_t parts)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // Stops once parts - 1 pieces are cut, so splitArguments("a,(b,c),d,e", 3) gives "a", "(b,c)"
    // and "d,e".
    for (std::size_t i = 0; i < text.size() && pieces.size() + 1 < parts; ++i) {
        char ch = text[i];
        if (ch == '\\') {
            if (i + 1 < text.size())
                ++i;
        } else if (ch == '(') {
            std::size_t close = matchingParenthesis(text, i + 1);
            // An unmatched '(' ends the splitting, and everything after start, commas included,
            // becomes the last piece.
            if (close == notFound)
                break;
            i = close;
        } else if (ch == ',') {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::vector<std::string> wordsOf(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    // Only blanks separate words; other whitespace stays inside a word.
    while ((at = text.find_first_not_of(' ', at)) != notFound) {
        std::size_t end = std::min(text.find(' ', at), text.size());
        words.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

std::string joinWords(const std::vector<std::string> &words)
{
    std::string joined;
    for (std::size_t i = 0; i < words.size(); ++i)
        appendCharged(joined.append(i ? " " : ""), words[i]);
    return joined;
}

// Takes over a heap string.
std::string adoptHeapString(char *text)
{
    std::string result = text ? text : "";
    FreeString(&text);
    return result;
}

std::string expandString(std::string_view text);

// ----- builtins -----

Value builtinStrip(std::string_view arguments)
{
    std::string text = expandString(arguments);
    std::string result;
    char quote = 0;
    bool blankPending = false;
    // Collapses runs of blanks outside quotes into one and drops leading and trailing blanks,
    // keeping blanks inside quotes. For example, ` a   "b  c"  ` gives `a "b  c"`.
    for (char ch : text) {
        if (!quote && ch == ' ') {
            blankPending = !result.empty();
            continue;
        }
        if (blankPending)
            result += ' ';
        blankPending = false;
        if (quote && ch == quote)
            quote = 0;
        else if (!quote && (ch == '"' || ch == '\''))
            quote = ch;
        result += ch;
    }
    return result;
}

template <class Decorate>
Value decorateWords(std::string_view arguments, Decorate decorate)
{
    auto parts = splitArguments(arguments, 2);
    // Returning no value makes expandToken try the token as a variable instead.
    if (parts.size() < 2)
        return std::nullopt;
    std::string affix = expandString(parts[0]);
    std::vector<std::string> words = wordsOf(expandString(parts[1]));
    for (std::string &word : words) {
        // Charged before the word is built, so an oversized affix stops the expansion before it
        // allocates.
        chargeWork(affix.size() + word.size());
        word = decorate(affix, word);
    }
    return joinWords(words);
}

Value builtinAddSuffix(std::string_view arguments)
{
    return decorateWords(arguments, [](const std::string &suffix, const std::string &word) { return word + suffix; });
}

Value builtinAddPrefix(std::string_view arguments)
{
    return decorateWords(arguments, [](const std::string &prefix, const std::string &word) { return prefix + word; });
}

Value builtinNotDir(std::string_view arguments)
{
    char *base = nullptr;
    GetBaseName(expandString(arguments).c_str(), &base, 1);
    return adoptHeapString(base);
}

Value builtinDir(std::string_view arguments)
{
    char *directory = nullptr;
    GetDirectory(expandString(arguments).c_str(), &directory, nullptr, nullptr);
    return adoptHeapString(directory);
}

Value builtinSubst(std::string_view arguments)
{
    auto parts = splitArguments(arguments, 3);
    if (parts.size() < 3)
        return std::nullopt;
    std::string from = expandString(parts[0]), to = expandString(parts[1]), text = expandString(parts[2]);
    // Empty text gives no value, so the token falls through to variable lookup.
    if (text.empty())
        return std::nullopt;
    // An empty pattern would match at every position, so the text is returned unchanged.
    if (from.empty())
        return text;
    std::string result;
    std::size_t at = 0;
    // Replaces non-overlapping matches from left to right: subst of "aa" by "b" in "aaa" gives
    // "ba".
    for (std::size_t found; (found = text.find(from, at)) != notFound; at = found + from.size())
        appendCharged(result.append(text, at, found - at), to);
    return result.append(text, at);
}

Value builtinSuffix(std::string_view arguments)
{
    std::vector<std::string> suffixes;
    for (const std::string &word : wordsOf(expandString(arguments)))
        if (std::size_t dot = word.rfind('.'); dot != notFound)
            suffixes.push_back(word.substr(dot));
    return joinWords(suffixes);
}

std::string withoutSuffix(std::string name)
{
    std::size_t dot = name.rfind('.');
    std::size_t slash = name.rfind('/');
    // A dot counts only after the last slash: "a/b.c" gives "a/b", "dir.d/file" is unchanged, and
    // "x.tar.gz" gives "x.tar".
    if (dot != notFound && (slash == notFound || dot > slash))
        name.erase(dot);
    return name;
}

Value builtinNoSuffix(std::string_view arguments)
{
    return withoutSuffix(expandString(arguments));
}

Value builtinSetSuffix(std::string_view arguments)
{
    auto parts = splitArguments(arguments, 2);
    if (parts.size() < 2)
        return std::nullopt;
    std::string suffix = expandString(parts[0]);
    // For example, setsuffix with ".o" and "src/x.c" gives "src/x.o".
    return withoutSuffix(expandString(parts[1])) + suffix;
}

Value builtinSort(std::string_view arguments)
{
    std::vector<std::string> words = wordsOf(expandString(arguments));
    std::sort(words.begin(), words.end());
    // Sorted in byte order with duplicates removed.
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return joinWords(words);
}

Value builtinForeach(std::string_view arguments)
{
    auto parts = splitArguments(arguments, 3);
    if (parts.size() < 3)
        return std::nullopt;
    // The loop variable is unbound when the loop ends, even when the expansion stops.
    struct LoopBinding {
        std::string variable;
        bool bound = false;
        ~LoopBinding()
        {
            if (!bound)
                return;
            trace("Remove Variable %s | From pool 0x%p with %d vars\n", variable.c_str(),
                  static_cast<void *>(&loopVariables), static_cast<int>(loopVariables.size()));
            loopVariables.remove(variable);
        }
    } loop{expandString(parts[0])};
    std::vector<std::string> results;
    for (const std::string &word : wordsOf(expandString(parts[1]))) {
        // replace fails when the variable is not bound yet, and insert binds it then.
        if (!loopVariables.replace(loop.variable, word)) {
            trace("Add Variable %s ==> %s | From pool 0x%p with %d vars\n", loop.variable.c_str(), word.c_str(),
                  static_cast<void *>(&loopVariables), static_cast<int>(loopVariables.size()));
            loopVariables.insert(loop.variable, word);
        }
        loop.bound = true;
        // The body is expanded once per word; empty results are left out, so no double blanks
        // appear in the joined result.
        std::string result = expandString(parts[2]);
        if (!result.empty())
            results.push_back(std::move(result));
    }
    return joinWords(results);
}

Value builtinShell(std::string_view arguments)
{
    if (!shellAllowed) {
        std::string token = "$(shell ";
        // The arguments are returned unexpanded inside the literal token, so "$(shell ls)" stays
        // as it was.
        return appendCharged(token, arguments) + ")";
    }
    std::string command = expandString(arguments);
    // The error stream and the pipe are given back even when the output is too long.
    struct Command {
        // Members are initialised in declaration order, so stderr is redirected before the command
        // starts; the destructor closes the pipe, then restores stderr and removes the file.
        const char *errorFile = RedirectStderr();
        FILE *pipe = nullptr;
        ~Command()
        {
            if (pipe)
                pclose(pipe);
            if (errorFile) {
                RestoreStderr();
                unlink(errorFile);
            }
        }
    } running;
    std::string output;
    if ((running.pipe = popen(command.c_str(), "r"))) {
        char chunk[1023];
        while (std::size_t got = std::fread(chunk, 1, sizeof chunk, running.pipe)) {
            // CR and LF become blanks, and the one trailing blank is removed below, so the output
            // "a\nb\n" gives "a b".
            std::replace_if(chunk, chunk + got, [](char ch) { return ch == '\r' || ch == '\n'; }, ' ');
            appendCharged(output, std::string_view(chunk, got));
        }
    }
    if (!output.empty() && output.back() == ' ')
        output.pop_back();
    return output;
}

Value builtinWildcard(std::string_view arguments)
{
    std::string pattern = expandString(arguments);
    glob_t found{};
    Value result;
    // GLOB_NOSORT leaves the names in the order glob found them. No match gives no value, so the
    // token is then tried as a variable.
    if (glob(pattern.c_str(), GLOB_NOSORT, nullptr, &found) == 0 && found.gl_pathc > 0)
        result = joinWords(std::vector<std::string>(found.gl_pathv, found.gl_pathv + found.gl_pathc));
    globfree(&found);
    return result;
}

Value builtinWord(std::string_view arguments)
{
    std::string text = expandString(arguments);
    // The whole argument text is expanded before splitting, so commas produced by the expansion
    // separate arguments too.
    auto parts = splitArguments(text, 2);
    if (parts.size() < 2)
        return std::nullopt;
    long n = std::strtol(std::string(parts[0]).c_str(), nullptr, 10);
    std::vector<std::string> words = wordsOf(parts[1]);
    // n counts from 1, and a number out of range gives an empty value rather than none: "$(word
    // 2,a b c)" gives "b", and "$(word 4,a b c)" gives "".
    if (n < 1 || static_cast<std::size_t>(n) > words.size())
        return std::string();
    return words[n - 1];
}

struct Builtin {
    std::string_view name;
    Value (*handler)(std::string_view arguments);
};

// A builtin matches only when its name is followed by a blank, so no name can capture another and
// "$(sort)" is looked up as a variable.
constexpr Builtin builtins[] = {
    {"strip", builtinStrip},       {"addsuffix", builtinAddSuffix}, {"addprefix", builtinAddPrefix},
    {"notdir", builtinNotDir},     {"dir", builtinDir},             {"subst", builtinSubst},
    {"suffix", builtinSuffix},     {"nosuffix", builtinNoSuffix},   {"setsuffix", builtinSetSuffix},
    {"sort", builtinSort},         {"foreach", builtinForeach},     {"shell", builtinShell},
    {"wildcard", builtinWildcard}, {"word", builtinWord},
};

// ----- tokens and variables -----

Value askHook(std::string_view token)
{
    std::string text(token);
    // The hook gets the whole "$(...)" token and expand_tokens to expand further text; a non-null
    // answer is a heap string taken over here.
    char *value = currentHook(text.c_str(), expand_tokens);
    if (!value)
        return std::nullopt;
    return adoptHeapString(value);
}

Value expandVariable(std::string_view token)
{
    // The token has the form "$(name)", and the name is expanded first, so "$($(x))" looks up the
    // variable that x names.
    std::string_view inner = token.substr(2, token.size() - 3);
    std::string name = expandString(inner);
    const char *found = GetVariable(name.c_str(), 1);
    Value result;
    // A name already being expanded, or a chain 64 names deep, gives no value. With A = "$(B)" and
    // B = "$(A)", expanding A reaches A again and stops there with nothing.
    if (found && variablesInExpansion.size() < maxVariableDepth &&
        std::find(variablesInExpansion.begin(), variablesInExpansion.end(), name) == variablesInExpansion.end()) {
        std::string value = found; // the pools may change while it is expanded
        variablesInExpansion.push_back(name);
        struct Release {
            ~Release() { variablesInExpansion.pop_back(); }
        } release;
        result = expandString(value);
    }
    if (expanderTrace)
        trace("expand_variable(%s) ==> %s\n", std::string(token).c_str(), orNull(result));
    return result;
}

std::string expandToken(std::string_view token)
{
    std::string_view inner = token.substr(2, token.size() - 3);
    Value value;
    // With hookFirst, the hook can override builtins and variables; otherwise it is asked only
    // when both give nothing, and a token nobody answers becomes empty.
    if (currentHook && currentHookFirst)
        value = askHook(token);
    for (const Builtin &builtin : builtins) {
        if (value)
            break;
        if (inner.size() > builtin.name.size() && inner.substr(0, builtin.name.size()) == builtin.name &&
            inner[builtin.name.size()] == ' ')
            value = builtin.handler(inner.substr(builtin.name.size() + 1));
    }
    if (!value)
        value = expandVariable(token);
    if (!value && currentHook && !currentHookFirst)
        value = askHook(token);
    if (expanderTrace)
        trace("expand_token(%s) ==> %s\n", std::string(token).c_str(), orNull(value));
    return value.value_or(std::string());
}

std::string expandString(std::string_view text)
{
    NestingLevel level;
    IndexedText indexed(text);
    std::string result;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t dollar = text.find('$', at);
        // A '$' at the very end is copied literally.
        if (dollar == notFound || dollar + 1 >= text.size()) {
            appendCharged(result, text.substr(at));
            break;
        }
        appendCharged(result, text.substr(at, dollar - at));
        char next = text[dollar + 1];
        if (next == '$') {
            result += '$';
            at = dollar + 2;
        } else if (next == '(') {
            std::size_t close = matchingParenthesis(text, dollar + 2);
            // An unmatched "$(" is copied literally together with the rest of the text.
            if (close == notFound) {
                appendCharged(result, text.substr(dollar));
                break;
            }
            std::string_view token = text.substr(dollar, close - dollar + 1);
            // Each token costs fixed work even when it expands to nothing, so a loop over many
            // empty results still runs out.
            chargeWork(tokenWork);
            appendCharged(result, expandToken(token));
            at = close + 1;
        } else {
            // A '$' followed by any other character is kept, so "$x" stays "$x".
            result += '$';
            at = dollar + 1;
        }
    }
    if (expanderTrace)
        trace("expand_tokens(%s) ==> %s\n", std::string(text).c_str(), result.c_str());
    return result;
}

} // namespace

char *ExpandText(const char *text, ExpandHook hook, int hookFirst)
{
    const ExpandHook previousHook = currentHook;
    const int previousHookFirst = currentHookFirst;
    currentHook = hook;
    currentHookFirst = hookFirst;
    std::string_view given = text ? text : "";
    Value result = boundedExpansion(given, [&] { return Value(expandString(given)); });
    currentHook = previousHook;
    currentHookFirst = previousHookFirst;
    // A stopped expansion gives an empty heap string; ExpansionError tells it apart from a real
    // empty result.
    return NewString(result ? result->c_str() : "");
}

char *ExpandTextWithoutShell(const char *text)
{
    const bool previous = shellAllowed;
    shellAllowed = false;
    char *expanded = ExpandText(text);
    shellAllowed = previous;
    return expanded;
}

char *expand_tokens(char *text)
{
    // Keeps whatever hook is current, so a hook calling back through expand_tokens expands with
    // the same hook.
    std::string_view given = text ? text : "";
    Value result = boundedExpansion(given, [&] { return Value(expandString(given)); });
    return NewString(result ? result->c_str() : "");
}

char *expand_variable(char *token)
{
    std::string_view text = token ? token : "";
    // Only a "$(...)" token is accepted; null also comes back when the variable is unknown or the
    // expansion stopped.
    if (text.size() < 3 || text.substr(0, 2) != "$(" || text.back() != ')')
        return nullptr;
    Value value = boundedExpansion(text, [&] { return expandVariable(text); });
    return value ? NewString(value->c_str()) : nullptr;
}

const char *ExpansionError()
{
    // The reason stays set until the next outermost expansion begins.
    return stopReason.empty() ? nullptr : stopReason.c_str();
}

const char *GetVariable(const char *name, int useEnvironment)
{
    const char *value = loopVariables.find(name);
    if (!value)
        value = localVariables.find(name);
    if (!value)
        value = globalVariables.find(name);
    // The environment is consulted only when asked; expandVariable always asks.
    if (!value && useEnvironment)
        value = std::getenv(name);
    trace("GetVariable(%s,%d) ==> %s\n", name, useEnvironment, value ? value : "NULL");
    return value;
}

void DefineVariable(const char *name, const char *value)
{
    // A null value removes the global variable.
    if (value) {
        trace("Add Variable %s ==> %s | From pool 0x%p with %d vars\n", name, value,
              static_cast<void *>(&globalVariables), static_cast<int>(globalVariables.size()));
        globalVariables.insert(name, value);
    } else {
        trace("Remove Variable %s | From pool 0x%p with %d vars\n", name, static_cast<void *>(&globalVariables),
              static_cast<int>(globalVariables.size()));
        globalVariables.remove(name);
    }
}

// Copies the local pool into *saved and leaves the locals in place for the caller to change;
// PopVariablePool moves the copy back, so the two calls must pair up in nested order.
void PushVariablePool(VariablePool *saved)
{
    *saved = localVariables;
}

void PopVariablePool(VariablePool *saved)
{
    localVariables = std::move(*saved);
}
