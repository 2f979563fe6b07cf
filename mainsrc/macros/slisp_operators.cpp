// The operators of the macro language.
#include <string>

#include "mainsrc/macros/slisp_base.h"
#include "mainsrc/macros/slisp_primitives.h"
#include "mainsrc/syntax/grow_string.h"

namespace {

// Integer arithmetic wraps around instead of overflowing.
int wrapped(long long value)
{
    // Casting through unsigned keeps only the low bits of the 64-bit value, so with a 32-bit int
    // 2147483647 + 1 comes back as -2147483648 instead of overflowing.
    return int(static_cast<unsigned>(value));
}

// The first argument picks the mode. A string starts a concatenation where later integers are
// appended as decimal text, so "a" 1 "b" gives "a1b". An integer starts a wrapped sum where every
// later argument must be an integer. Any other first type is mliOperationNotDefined.
void MLIAdd(TMLIBase *o, int start, int count)
{
    if (!o->checkCount(count, 2))
        return;
    MLIArgument first = o->argument(start, 0);
    if (!first)
        return;
    if (TLispString *string = first.string()) {
        GrowString text;
        bool fits = GrowStringInit(text, string->text(), string->length());
        for (int i = 1; fits && i < count; ++i) {
            MLIArgument value = o->argument(start, i);
            // A failed evaluation leaves value false and sets no new error here. Only a value that
            // is neither string nor integer reports mliWrongParameterType.
            TLispString *more = value ? value.string() : nullptr;
            TLispInteger *number = value ? value.integer() : nullptr;
            if (!more && !number) {
                GrowStringFree(text);
                if (value)
                    o->setError(mliWrongParameterType);
                return;
            }
            // The loop stops at the first append that would pass longestString, and the check
            // below then reports mliStringTooLong.
            fits = more ? GrowStringAppend(text, more->text(), more->length(), o->longestString)
                        : GrowStringAppend(text, std::to_string(number->value).c_str(), -1, o->longestString);
        }
        if (!fits) {
            GrowStringFree(text);
            o->setError(mliStringTooLong);
            return;
        }
        // The length is read before the buffer is released to the new string, which takes it over
        // under lispTextTakenOver.
        const int length = text.length;
        o->setResult(start, new TLispString(GrowStringRelease(text), length, 0, lispTextOwned | lispTextTakenOver));
    } else if (TLispInteger *number = first.integer()) {
        // The sum is a long long, so adding one more int cannot overflow before wrapped folds it
        // back, e.g. 2147483647 + 1 + 1 gives -2147483647.
        long long sum = number->value;
        for (int i = 1; i < count; ++i) {
            MLIArgument value = o->integerArgument(start, i);
            if (!value)
                return;
            sum = wrapped(sum + value.integer()->value);
        }
        o->setResult(start, new TLispInteger(int(sum)));
    } else {
        o->setError(mliOperationNotDefined);
    }
}

void MLISubtract(TMLIBase *o, int start, int count)
{
    MLIArgument a[2];
    // Both operands widen to long long before subtracting, so -2147483648 - 1 wraps to 2147483647.
    if (o->readArguments(start, count, "ii", a))
        o->setResult(start, new TLispInteger(wrapped((long long)a[0].integer()->value - a[1].integer()->value)));
}

// The truth values are ANDed bit by bit. Once the result is 0 the loop stops, leaving later
// arguments unevaluated.
void MLIBitAnd(TMLIBase *o, int start, int count)
{
    int result;
    if (!o->checkCount(count, 2) || !o->argumentTruth(start, 0, result))
        return;
    for (int i = 1; i < count && result != 0; ++i) {
        int truth;
        if (!o->argumentTruth(start, i, truth))
            return;
        result &= truth;
    }
    o->setResult(start, new TLispInteger(result));
}

void MLIBitOr(TMLIBase *o, int start, int count)
{
    if (!o->checkCount(count, 2))
        return;
    int result = 0;
    // Once every bit is set (-1), later arguments are not evaluated, since OR cannot change the
    // result.
    for (int i = 0; i < count && result != -1; ++i) {
        int truth;
        if (!o->argumentTruth(start, i, truth))
            return;
        result |= truth;
    }
    o->setResult(start, new TLispInteger(result));
}

void MLIBitNot(TMLIBase *o, int start, int count)
{
    int truth;
    // Exactly one argument. Bitwise complement gives -1 for 0.
    if (o->checkCount(count, 1, 1) && o->argumentTruth(start, 0, truth))
        o->setResult(start, new TLispInteger(~truth));
}

// Compares two strings or two integers; sets the result for `equalResult` when they
// are equal and for the other value when not.
void compareValues(TMLIBase *o, int start, int count, int equalResult)
{
    MLIArgument a[2];
    // Mixing a string with an integer is mliOperationNotDefined rather than "not equal".
    if (!o->readArguments(start, count, "aa", a))
        return;
    bool equal;
    if (a[0].string() && a[1].string())
        equal = a[0].string()->view() == a[1].string()->view();
    else if (a[0].integer() && a[1].integer())
        equal = a[0].integer()->value == a[1].integer()->value;
    else
        return o->setError(mliOperationNotDefined);
    // equalResult is 1 for == and 0 for !=. Negating it gives the opposite answer when the values
    // differ.
    o->setResult(start, new TLispInteger(equal ? equalResult : !equalResult));
}

void MLIEqual(TMLIBase *o, int start, int count)
{
    compareValues(o, start, count, 1);
}

void MLINotEqual(TMLIBase *o, int start, int count)
{
    compareValues(o, start, count, 0);
}

// An integer gives itself plus `step`; a string names an integer variable, which is
// changed in place and given as the result.
void stepValue(TMLIBase *o, int start, int count, int step)
{
    MLIArgument a[1];
    if (!o->readArguments(start, count, "a", a))
        return;
    // An integer argument only yields a new value; nothing is stored.
    if (TLispInteger *number = a[0].integer())
        return o->setResult(start, new TLispInteger(wrapped((long long)number->value + step)));
    TLispString *name = a[0].string();
    if (name == nullptr)
        return o->setError(mliWrongParameterType);
    TLispVar *variable = o->getVariableValue(name->text());
    if (variable == nullptr)
        return o->setError(mliUndefinedVariable);
    if (!variable->is(lispInteger))
        return o->setError(mliOperationNotDefined);
    // The lispInteger check makes this cast valid. The variable object itself becomes the result,
    // so (++ "n") changes n and gives the same object.
    auto counter = static_cast<TLispInteger *>(variable);
    counter->value = wrapped((long long)counter->value + step);
    o->setResult(start, counter);
}

void MLIIncrement(TMLIBase *o, int start, int count)
{
    stepValue(o, start, count, 1);
}

void MLIDecrement(TMLIBase *o, int start, int count)
{
    stepValue(o, start, count, -1);
}

} // namespace

// The lookup stops at the entry with a null function. "=" shares MLISetV with "setv".
const MLICommandName macroOperatorNames[] = {
    {"+", MLIAdd},
    {"-", MLISubtract},
    {"&", MLIBitAnd},
    {"|", MLIBitOr},
    {"~", MLIBitNot},
    {"==", MLIEqual},
    {"!=", MLINotEqual},
    {"++", MLIIncrement},
    {"--", MLIDecrement},
    {"=", MLISetV},
    {nullptr, nullptr},
};

MLICommandFunc findOperatorCommand(const char *name)
{
    // The scan matches names exactly, letter case included, and the first match wins.
    return findInCommandTable(macroOperatorNames, name);
}
