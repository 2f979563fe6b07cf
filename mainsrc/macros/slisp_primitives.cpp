/*
 * Implements the language's built-in commands: string slicing, search and translation, logic,
 * comparison, loops, regular-expression capture and variable assignment. Each takes the
 * interpreter, the stack slot of its form and the argument count. It evaluates arguments through
 * the interpreter (argument, readArguments with a type pattern, argumentTruth), then stores one
 * value with setResult at start or sets an error and returns. The loops share the interpreter's
 * exitLoop flag, which LoopExitScope saves and restores around each loop. findPrimitive looks
 * names up in macroCommandNames.
 */
#include "mainsrc/macros/slisp_primitives.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/string_collections.h"
#include "mainsrc/text/editor_file_utils.h"
#include "mainsrc/macros/slisp_base.h"
#include "mainsrc/syntax/syntax_definitions.h"

void setString(TMLIBase *o, int start, std::string_view text)
{
    o->setResult(start, new TLispString(text));
}

void setInteger(TMLIBase *o, int start, int value)
{
    o->setResult(start, new TLispInteger(value));
}

std::string_view textOf(const MLIArgument *values, int i)
{
    // Only for slots that readArguments has already checked to be strings.
    return values[i].string()->view();
}

int numberOf(const MLIArgument *values, int i)
{
    // Only for slots that readArguments has already checked to be integers.
    return values[i].integer()->value;
}

namespace {

// Negative counts and indices count as 0; nothing reaches past the end.
size_t bounded(int value, size_t length)
{
    // With a length of 5, bounded(-3, 5) is 0 and bounded(9, 5) is 5.
    return std::min(size_t(std::max(value, 0)), length);
}

void MLIPrint(TMLIBase *o, int start, int count)
{
    int printed = 0;
    for (int i = 0; i < count; ++i) {
        MLIArgument value = o->argument(start, i);
        if (!value)
            return;
        // The result is the sum of what each value's print returns. A failed argument ends the
        // command with no result set.
        printed += value->print(*o->out);
    }
    setInteger(o, start, printed);
}

void MLIIf(TMLIBase *o, int start, int count)
{
    int truth;
    if (!o->checkCount(count, 2, 3) || !o->argumentTruth(start, 0, truth))
        return;
    // Only the chosen branch is evaluated. A false condition with no else branch gives 0.
    if (truth)
        o->passArgumentOn(start, 1);
    else if (count == 3)
        o->passArgumentOn(start, 2);
    else
        setInteger(o, start, 0);
}

void MLILeft(TMLIBase *o, int start, int count)
{
    MLIArgument a[2];
    if (!o->readArguments(start, count, "si", a))
        return;
    std::string_view text = textOf(a, 0);
    // left "hello" 3 gives "hel", and a count of 10 gives the whole "hello".
    setString(o, start, text.substr(0, bounded(numberOf(a, 1), text.size())));
}

void MLIRight(TMLIBase *o, int start, int count)
{
    MLIArgument a[2];
    if (!o->readArguments(start, count, "si", a))
        return;
    std::string_view text = textOf(a, 0);
    // right "hello" 2 takes the text from offset 5 - 2 = 3, giving "lo".
    setString(o, start, text.substr(text.size() - bounded(numberOf(a, 1), text.size())));
}

void MLIGstr(TMLIBase *o, int start, int count)
{
    MLIArgument a[2];
    if (!o->readArguments(start, count, "si", a))
        return;
    std::string_view text = textOf(a, 0);
    int index = numberOf(a, 1);
    // An index outside the text gives the empty string rather than an error.
    setString(o, start, index >= 0 && size_t(index) < text.size() ? text.substr(size_t(index), 1) : "");
}

void MLISubstr(TMLIBase *o, int start, int count)
{
    MLIArgument a[3];
    if (!o->readArguments(start, count, "si|i", a))
        return;
    std::string_view text = textOf(a, 0);
    // substr "hello" 1 2 gives first = 1 and length = bounded(2, 4) = 2, so "el". Without the
    // third argument it gives "ello", and a start past the end gives "".
    size_t first = bounded(numberOf(a, 1), text.size());
    size_t length = text.size() - first;
    if (count == 3)
        length = bounded(numberOf(a, 2), length);
    setString(o, start, text.substr(first, length));
}

void MLISstr(TMLIBase *o, int start, int count)
{
    MLIArgument a[3];
    if (!o->readArguments(start, count, "sis", a))
        return;
    TLispString *target = a[0].string();
    int i = numberOf(a, 1);
    // An empty replacement or an index outside the text leaves the string unchanged, and it is
    // still the result.
    if (!textOf(a, 2).empty() && i >= 0 && i < target->length()) {
        char c = textOf(a, 2)[0];
        if (!target->writable()) {
            // A constant's text is never changed: the result is a changed copy.
            std::string copy(target->view());
            copy[size_t(i)] = c;
            setString(o, start, copy);
            return;
        }
        // A writable string is changed in place, so everything holding that string object sees the
        // new character.
        target->writableText()[i] = c;
    }
    // The result is the argument itself, not a copy.
    o->setResult(start, std::move(a[0]));
}

void MLIEval(TMLIBase *o, int start, int count)
{
    // Each argument is evaluated in order and only the last value is kept. With no arguments no
    // result is set here.
    for (int i = 0; i < count; ++i) {
        MLIArgument value = o->argument(start, i);
        if (!value)
            return;
        if (i == count - 1)
            o->setResult(start, std::move(value));
    }
}

void MLIStrstr(TMLIBase *o, int start, int count)
{
    MLIArgument a[3];
    if (!o->readArguments(start, count, "ss|i", a))
        return;
    std::string_view text = textOf(a, 0);
    // A negative start counts as 0. strstr "abcabc" "c" 3 searches from offset 3 and gives 5.
    size_t from = size_t(count == 3 ? std::max(numberOf(a, 2), 0) : 0);
    // A start at or past the end gives -1, even for an empty pattern.
    size_t found = from < text.size() ? text.find(textOf(a, 1), from) : std::string_view::npos;
    setInteger(o, start, found == std::string_view::npos ? -1 : int(found));
}

void MLIStrxlt(TMLIBase *o, int start, int count)
{
    MLIArgument a[3];
    if (!o->readArguments(start, count, "sss", a))
        return;
    const std::string from(textOf(a, 1));
    const std::string to(textOf(a, 2));
    TLispString *target = a[0].string();
    std::string translated(target->view());
    // The pairs run in order over the whole text, up to the shorter list. Later pairs therefore
    // see earlier replacements: with from "ab" and to "bc", "ab" becomes "bb" and then "cc".
    for (size_t i = 0; i < std::min(from.size(), to.size()); ++i)
        std::replace(translated.begin(), translated.end(), from[i], to[i]);
    // Each character is replaced by one character, so the copied-back text has the target's own
    // length. The result is a new string in either case.
    if (target->writable())
        std::copy(translated.begin(), translated.end(), target->writableText());
    setString(o, start, translated);
}

void MLIAnd(TMLIBase *o, int start, int count)
{
    if (!o->checkCount(count, 2))
        return;
    for (int i = 0; i < count; ++i) {
        int truth;
        // Evaluation stops at the first false argument, which gives 0. Only all-true gives 1.
        if (!o->argumentTruth(start, i, truth))
            return;
        if (!truth) {
            setInteger(o, start, 0);
            return;
        }
    }
    setInteger(o, start, 1);
}

void MLIOr(TMLIBase *o, int start, int count)
{
    if (!o->checkCount(count, 2))
        return;
    int result = 0;
    for (int i = 0; i < count && result == 0; ++i) {
        int truth;
        if (!o->argumentTruth(start, i, truth))
            return;
        // Evaluation stops at the first true argument. The result is that truth value as ORed in,
        // not forced to 1.
        result |= truth;
    }
    setInteger(o, start, result);
}

void MLINot(TMLIBase *o, int start, int count)
{
    int truth;
    if (o->checkCount(count, 1, 1) && o->argumentTruth(start, 0, truth))
        setInteger(o, start, truth ? 0 : 1);
}

void MLIShortFileName(TMLIBase *o, int start, int count)
{
    MLIArgument a[1];
    if (o->readArguments(start, count, "s", a))
        setString(o, start, ShortFileName(a[0].string()->text()));
}

// Compares two string arguments with `order`.
void compareStrings(TMLIBase *o, int start, int count, int (*order)(const char *, const char *))
{
    MLIArgument a[2];
    if (o->readArguments(start, count, "ss", a))
        setInteger(o, start, order(a[0].string()->text(), a[1].string()->text()));
}

void MLIStrcmp(TMLIBase *o, int start, int count)
{
    compareStrings(o, start, count, std::strcmp);
}

void MLIStrcasecmp(TMLIBase *o, int start, int count)
{
    compareStrings(o, start, count, compareNoCase);
}

void MLILength(TMLIBase *o, int start, int count)
{
    MLIArgument a[1];
    if (o->readArguments(start, count, "s", a))
        setInteger(o, start, a[0].string()->length());
}

void MLICond(TMLIBase *o, int start, int count)
{
    // Arguments come in pairs of condition and value, so an odd count is mliWrongParameterCount.
    if (!o->checkCount(count, 2) || count % 2 != 0) {
        o->setError(mliWrongParameterCount);
        return;
    }
    for (int i = 0; i < count; i += 2) {
        int truth;
        if (!o->argumentTruth(start, i, truth))
            return;
        if (truth) {
            // Only the value paired with the first true condition is evaluated. No true condition
            // gives 0.
            o->passArgumentOn(start, i + 1);
            return;
        }
    }
    setInteger(o, start, 0);
}

void MLIToStr(TMLIBase *o, int start, int count)
{
    MLIArgument a[1];
    if (o->readArguments(start, count, "a", a))
        setString(o, start, a[0]->toStr());
}

// Runs arguments first .. count - 1 once; false when the run ended: an evaluation
// failed or exitloop ran (the form that ran it is then the result).
bool runLoopPass(TMLIBase *o, int start, int first, int count)
{
    // A false takeStep ends the loop before the pass runs.
    if (!o->takeStep())
        return false;
    for (int i = first; i < count; ++i) {
        MLIArgument value = o->argument(start, i);
        if (!value)
            return false;
        // The flag is checked after each form, so the rest of the pass is skipped. The value of
        // the form that ran exitloop becomes the loop's result.
        if (o->exitLoop) {
            o->setResult(start, std::move(value));
            return false;
        }
    }
    return true;
}

// The exit flag of the loop around this one, kept while this one runs. A flag left
// set by an exitloop outside any loop does not end the next loop at once.
class LoopExitScope {
public:
    // The outer flag is saved and cleared so this loop starts fresh. The destructor restores it on
    // every return path.
    explicit LoopExitScope(TMLIBase *o) : interpreter(o), outer(o->exitLoop) { o->exitLoop = false; }
    ~LoopExitScope() { interpreter->exitLoop = outer; }

private:
    TMLIBase *interpreter;
    bool outer;
};

void MLILoop(TMLIBase *o, int start, int count)
{
    if (!o->checkCount(count, 1))
        return;
    LoopExitScope scope(o);
    // loop sets no result of its own. It ends only through exitloop or a failed evaluation, whose
    // result or error stands.
    while (runLoopPass(o, start, 0, count)) {
    }
}

void MLIExitLoop(TMLIBase *o, int, int count)
{
    // exitloop takes no arguments and only sets the flag. The enclosing loop sees it after the
    // current form.
    if (o->checkCount(count, 0, 0))
        o->exitLoop = true;
}

void MLIRepeat(TMLIBase *o, int start, int count)
{
    if (!o->checkCount(count, 2))
        return;
    MLIArgument times = o->integerArgument(start, 0);
    if (!times)
        return;
    // A count of 0 or less runs no pass. The result is the count unless exitloop or a failure
    // ended the loop first.
    const int passes = times.integer()->value;
    LoopExitScope scope(o);
    for (int pass = 0; pass < passes; ++pass)
        if (!runLoopPass(o, start, 1, count))
            return;
    setInteger(o, start, passes);
}

void MLIPrex(TMLIBase *o, int start, int count)
{
    MLIArgument a[2];
    if (!o->readArguments(start, count, "ss", a))
        return;
    PatternHandle code = compileNamePattern(a[1].string()->text());
    // A pattern that does not compile is mliRegexCompileError.
    if (code == nullptr) {
        o->setError(mliRegexCompileError);
        return;
    }
    std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data *)> match(
        pcre2_match_data_create_from_pattern(code.get(), nullptr), pcre2_match_data_free);
    // Storing the parts may replace the variable that holds the text.
    const std::string subject(textOf(a, 0));
    int parts = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0,
                            match.get(), nullptr);
    // No match or a matching error both give 0, and no variables are set.
    if (parts <= 0) {
        setInteger(o, start, 0);
        return;
    }
    const PCRE2_SIZE *offsets = pcre2_get_ovector_pointer(match.get());
    for (int i = 0; i < parts; ++i) {
        // Groups that took no part in the match are skipped, so their _N variables keep any
        // earlier value.
        if (offsets[2 * i] == PCRE2_UNSET)
            continue;
        char name[16];
        // _0 holds the whole match and _1 onward the groups. prex "key=val" "(\\w+)=(\\w+)" sets
        // _1 to "key" and _2 to "val", and gives 3.
        std::snprintf(name, sizeof name, "_%d", i);
        std::string_view part = std::string_view(subject).substr(offsets[2 * i], offsets[2 * i + 1] - offsets[2 * i]);
        o->setVariable(name, new TLispString(part));
    }
    setInteger(o, start, parts);
}

} // namespace

void MLISetV(TMLIBase *o, int start, int count)
{
    MLIArgument a[2];
    if (!o->readArguments(start, count, "sa", a))
        return;
    TLispVar *stored;
    // The result is the object setVariable reports as stored. A nonzero return is reported as
    // mliWrongParameterType.
    if (o->setVariable(a[0].string()->text(), a[1].get(), &stored) != 0) {
        o->setError(mliWrongParameterType);
        return;
    }
    o->setResult(start, stored);
}

// Names match exactly, letter case included. "progn" is the same command as "eval". The scan stops
// at the null function of "unknown", so that name is never found.
const MLICommandName macroCommandNames[] = {
    {"print", MLIPrint},
    {"if", MLIIf},
    {"left", MLILeft},
    {"right", MLIRight},
    {"substr", MLISubstr},
    {"gstr", MLIGstr},
    {"sstr", MLISstr},
    {"setv", MLISetV},
    {"eval", MLIEval},
    {"strstr", MLIStrstr},
    {"strxlt", MLIStrxlt},
    {"and", MLIAnd},
    {"or", MLIOr},
    {"not", MLINot},
    {"ShortFileName", MLIShortFileName},
    {"strcmp", MLIStrcmp},
    {"strcasecmp", MLIStrcasecmp},
    {"length", MLILength},
    {"progn", MLIEval},
    {"cond", MLICond},
    {"tostr", MLIToStr},
    {"loop", MLILoop},
    {"exitloop", MLIExitLoop},
    {"repeat", MLIRepeat},
    {"prex", MLIPrex},
    {"unknown", nullptr},
};

MLICommandFunc findInCommandTable(const MLICommandName *table, const char *name)
{
    // A linear scan that stops at the first entry whose function is null.
    for (; table->function != nullptr; ++table)
        if (std::strcmp(table->name, name) == 0)
            return table->function;
    return nullptr;
}

MLICommandFunc findPrimitive(const char *name)
{
    return findInCommandTable(macroCommandNames, name);
}
