/*
 * The core of the macro interpreter, which parses and runs parenthesized forms straight from their
 * source text. Interpret starts a run. interpretForm walks one form and pushes the command, then
 * its parameters, onto the value stack: names, numbers, strings, and nested lists kept unevaluated
 * as TLispCode. At the closing parenthesis, callCommand calls the command with the stack slots of
 * its parameters. Commands fetch parameters through getArgument, which runs code values only when
 * they are asked for, and put their result into the command's slot through setResult. MLIArgument
 * pins values held by variables: a pinned value that is reassigned is retired rather than deleted,
 * and the outermost Interpret frees the retired ones. Only the first error is kept, with its code
 * and a snippet of the text around the cursor.
 */
#include "mainsrc/syntax/char_classes.h"
#include "mainsrc/macros/slisp_base.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "mainsrc/macros/slisp_primitives.h"
#include "tvision/cp437.h"

namespace {

bool atEnd(const char *p, const char *end)
{
    // With a null end the text ends at its NUL. With an end, scanning also stops at an earlier
    // NUL.
    return (end != nullptr && p >= end) || *p == 0;
}

const char *skipBlanks(const char *p, const char *end)
{
    while (!atEnd(p, end) && isWhiteSpace(*p))
        ++p;
    return p;
}

bool startsName(char c)
{
    // Names start with an underscore or with a letter of code page 437; digits may follow.
    return c == '_' || (cp437CharClass(static_cast<uchar>(c)) & cpcLetter) != 0;
}

bool insideName(char c)
{
    return startsName(c) || isAsciiDigit(c);
}

// The quote that closes the string literal opening at `quote`, or null.
const char *findStringEnd(const char *quote, const char *end)
{
    // The string is closed by the same character that opens it, double or single quote. A
    // backslash skips the next character, so in "a\"b" the escaped quote does not close it.
    const char *p = quote + 1;
    while (!atEnd(p, end) && *p != *quote) {
        // A backslash at the end of the text leaves the string unclosed.
        if (*p == '\\' && atEnd(++p, end))
            break;
        ++p;
    }
    return atEnd(p, end) ? nullptr : p;
}

const char *skipComment(const char *p, const char *end)
{
    while (!atEnd(p, end) && *p != '\n')
        ++p;
    return p;
}

// Numbers are 32 bits: a decimal number must lie in the int range; a hexadecimal or
// octal one may also give the bits of a negative number (0x80000000 is INT_MIN).
bool fitsInteger(long long number, std::string_view digits)
{
    // Without the minus, "-0x10" is judged by "0x10" like any hexadecimal number.
    if (!digits.empty() && digits.front() == '-')
        digits.remove_prefix(1);
    // A leading 0 with more digits means hexadecimal or octal, while "0" alone counts as decimal.
    // "0xFFFFFFFF" is accepted and stored as -1, but "4294967295" is rejected.
    const bool decimal = digits.size() < 2 || digits.front() != '0';
    const long long highest = decimal ? INT32_MAX : UINT32_MAX;
    return number >= INT32_MIN && number <= highest;
}

struct ErrorMessage {
    int code;
    const char *text;
};

// getErrorText looks the code up here; a code missing from the table reads "unknown".
const ErrorMessage errorMessages[] = {
    {mliStringNotClosed, "string not closed"},
    {mliNoClosingParen, "no ) at end of code"},
    {mliNoOpeningParen, "no starting ("},
    {mliWrongNumber, "wrong number"},
    {mliUnknownValue, "unknown value"},
    {mliStackOverflow, "stack overflow"},
    {mliCommandAsParameter, "command where a parameter was expected"},
    {mliCommandExpected, "command expected"},
    {mliParameterAfterCommand, "parameter after command"},
    {mliWrongParameterCount, "wrong number of parameters"},
    {mliWrongParameterType, "wrong parameter type"},
    {mliUndefinedVariable, "undefined variable"},
    {mliUndefinedSymbol, "undefined symbol"},
    {mliOperationNotDefined, "operation not defined"},
    {mliInvalidNameChar, "invalid character for a name"},
    {mliInvalidKeySequence, "invalid key sequence"},
    {mliNoRegex, "PCRE not available"},
    {mliRegexCompileError, "PCRE compile error"},
    {mliStringTooLong, "string too long"},
};

// The error context shows up to this many characters before the cursor and as many after it.
constexpr int contextReach = 30;

} // namespace

MLIArgument::MLIArgument(TLispVar *aValue) : value(aValue)
{
    // Only values held by variables are pinned; setVariable sees the pin count and retires a
    // pinned old value instead of deleting it.
    if (value != nullptr && value->isHeld()) {
        ++value->pins;
        pinned = true;
    }
}

MLIArgument::MLIArgument(MLIArgument &&other) noexcept : value(other.value), pinned(other.pinned)
{
    other.value = nullptr;
    other.pinned = false;
}

MLIArgument &MLIArgument::operator=(MLIArgument &&other) noexcept
{
    if (this != &other) {
        // The value this argument had before is unpinned and handed to deleteIfTemporary before it
        // takes over the other one.
        deleteIfTemporary(release());
        value = other.value;
        pinned = other.pinned;
        other.value = nullptr;
        other.pinned = false;
    }
    return *this;
}

MLIArgument::~MLIArgument()
{
    TLispVar *v = release();
    deleteIfTemporary(v);
}

TLispVar *MLIArgument::release()
{
    // Unpins the value and empties this argument, giving the value back to the caller.
    TLispVar *v = value;
    if (pinned)
        --v->pins;
    value = nullptr;
    pinned = false;
    return v;
}

TLispString *MLIArgument::string() const
{
    return value != nullptr && value->is(lispString) ? static_cast<TLispString *>(value) : nullptr;
}

TLispInteger *MLIArgument::integer() const
{
    return value != nullptr && value->is(lispInteger) ? static_cast<TLispInteger *>(value) : nullptr;
}

TMLIBase::TMLIBase(TMLIArrayBase *aStack, TLispVariableCol *aVariables, std::ostream *aOut)
    : stack(aStack), variables(aVariables), out(aOut)
{
}

TMLIBase::~TMLIBase()
{
    // The object owns its stack, its variables and any retired values that are still waiting.
    delete stack;
    TObject::destroy(variables);
    for (TLispVar *value : retired)
        delete value;
}

MLICommandFunc TMLIBase::parseOperator(const char *&position, const char *end)
{
    const char *p = position;
    // The operator name runs up to a blank, a '(' or the end of the text; position moves past it.
    while (!atEnd(p, end) && !isWhiteSpace(*p) && *p != '(')
        ++p;
    std::string name(position, p);
    position = p;
    return findOperator(name.c_str());
}

int TMLIBase::isTrue(TLispVar *value)
{
    switch (value->type()) {
    // An integer's truth is its own value. A non-empty string, a command, a variable or code gives
    // -1, and everything else gives 0.
    case lispInteger: return static_cast<TLispInteger *>(value)->value;
    case lispString: return static_cast<TLispString *>(value)->length() ? -1 : 0;
    case lispCommand:
    case lispVariable:
    case lispCode: return -1;
    default: return 0;
    }
}

MLICommandFunc TMLIBase::findCommand(const char *name)
{
    return findPrimitive(name);
}

MLICommandFunc TMLIBase::findOperator(const char *name)
{
    return findOperatorCommand(name);
}

TLispVar *TMLIBase::findConstant(const char *name)
{
    return std::strcmp(name, "CR") == 0 ? &lispConstantCR : nullptr;
}

const char *TMLIBase::getErrorClass()
{
    // The bits above bit 12 of the code give its class: 1 is parser, 2 is syntax, any other value
    // is unknown.
    switch (error >> 12) {
    case 1: return "parser";
    case 2: return "syntax";
    default: return "unknown";
    }
}

const char *TMLIBase::getErrorText()
{
    for (const ErrorMessage &message : errorMessages)
        if (message.code == error)
            return message.text;
    return "unknown";
}

TLispVar *TMLIBase::Interpret(const char *text)
{
    // A nested Interpret saves the outer run's form start, cursor and furthest position and
    // restores them at its end. Only the outermost one clears the error and the step count.
    const bool outermost = depth == 0;
    const char *outerFormStart = formStart;
    const char *outerCursor = cursor;
    const char *outerFurthest = furthest;
    if (outermost) {
        error = mliNoError;
        furthest = nullptr;
        steps = 0;
    }
    formStart = skipBlanks(text, nullptr);
    TLispVar *result = interpretForm(text, nullptr);
    // The error context has been taken; no position in this text may outlive the run.
    formStart = outerFormStart;
    cursor = outermost ? nullptr : outerCursor;
    // Only the end of the outermost run frees retired values. The result is spared even if it was
    // retired.
    if (outermost)
        deleteRetired(result);
    else
        furthest = outerFurthest;
    return result;
}

TLispVar *TMLIBase::run(const char *text)
{
    int height = stack->getCount();
    TLispVar *result = Interpret(text);
    // On failure the values pushed during this run are dropped. A null result without an error
    // leaves the stack as it is.
    if (result == nullptr && error != mliNoError)
        dropTo(height);
    return result;
}

bool TMLIBase::takeStep()
{
    // A negative budget means no limit. Otherwise each form counts one step, and going over the
    // budget reports mliStackOverflow.
    if (stepBudget < 0 || ++steps <= stepBudget)
        return true;
    setError(mliStackOverflow);
    return false;
}

TLispVar *TMLIBase::interpretForm(const char *p, const char *end)
{
    // The depth rises for each form being run and falls again on every return, which is how
    // Interpret tells an outermost run.
    struct DepthCount {
        int &depth;
        explicit DepthCount(int &d) : depth(++d) {}
        ~DepthCount() { --depth; }
    } depthCount(depth);
    if (!takeStep())
        return nullptr;

    p = skipBlanks(p, end);
    // cursor follows the parse position so that an error context points where parsing stopped.
    cursor = p;
    if (atEnd(p, end) || *p != '(') {
        setError(mliNoOpeningParen);
        return nullptr;
    }
    ++p;
    // base is the slot of the command; its parameters are pushed above it.
    const int base = stack->getCount();
    bool haveCommand = false;
    for (;;) {
        p = skipBlanks(p, end);
        cursor = p;
        int code = mliNoError;
        if (atEnd(p, end)) {
            code = mliNoClosingParen;
        } else if (*p == ')') {
            // "()" or a form holding only values is an error, because a form needs a command
            // before its closing parenthesis.
            if (haveCommand)
                return callCommand(base, p);
            code = mliCommandExpected;
        } else if (*p == ';') {
            p = skipComment(p, end);
        } else if (startsName(*p)) {
            code = pushName(p, end, haveCommand);
        } else if (isAsciiDigit(*p) || (*p == '-' && !atEnd(p + 1, end) && isAsciiDigit(p[1]))) {
            code = haveCommand ? pushNumber(p, end) : mliCommandExpected;
        } else if (*p == '"' || *p == '\'') {
            code = haveCommand ? pushString(p, end) : mliCommandExpected;
        } else if (*p == '(') {
            // A nested form is not run here. It is pushed as a code span, which getArgument runs
            // when the command asks for that parameter.
            code = haveCommand ? pushList(p, end) : mliCommandExpected;
        } else {
            // Any other character starts an operator name.
            code = pushOperator(p, end, haveCommand);
        }
        if (code != mliNoError) {
            setError(code);
            // On any error, everything this form pushed is dropped before the null result.
            dropTo(base);
            return nullptr;
        }
    }
}

TLispVar *TMLIBase::callCommand(int base, const char *close)
{
    // furthest keeps the largest end position of any form whose command has been called.
    if (furthest == nullptr || close + 1 > furthest)
        furthest = close + 1;
    // For "(f 1 2)" the command is at base, its parameters at base + 1 and base + 2, so count is
    // 2.
    const int count = stack->getCount() - base - 1;
    MLICommandFunc function = static_cast<TLispCommand *>(stack->at(base))->function;
    function(this, base + 1, count);
    // A command leaves the stack as it found it; anything it left over goes.
    dropTo(base + 1 + count);
    TLispVar *result = stack->collapse(count);
    // If the command set an error, its result is handed to deleteIfTemporary and the form gives
    // null.
    if (error != mliNoError) {
        deleteIfTemporary(result);
        return nullptr;
    }
    return result;
}

int TMLIBase::pushString(const char *&p, const char *end)
{
    const char *close = findStringEnd(p, end);
    if (close == nullptr)
        return mliStringNotClosed;
    // The text between the quotes is given to fromSource; the quotes themselves are left out.
    TLispString *string = TLispString::fromSource(p + 1, int(close - p - 1), true);
    p = close + 1;
    return pushValue(string);
}

int TMLIBase::pushList(const char *&p, const char *end)
{
    const char *close = findListEnd(p, end);
    // findListEnd has already set the error code and cursor.
    if (close == nullptr)
        return error;
    // The code value covers the source from the '(' through its matching ')'.
    TLispCode *code = new TLispCode(p, close + 1);
    p = close + 1;
    return pushValue(code);
}

int TMLIBase::pushName(const char *&p, const char *end, bool &haveCommand)
{
    const char *q = p;
    while (!atEnd(q, end) && insideName(*q))
        ++q;
    const std::string name(p, q);
    p = q;
    // A command name wins over a variable or constant of the same name, and a second command in
    // one form is an error.
    if (MLICommandFunc function = findCommand(name.c_str())) {
        if (haveCommand)
            return mliCommandAsParameter;
        haveCommand = true;
        return pushValue(new TLispCommand(function));
    }
    // Variables are searched first, then constants, of which only "CR" exists.
    TLispVar *value = variables->find(name.c_str());
    if (value == nullptr && (value = findConstant(name.c_str())) == nullptr)
        return mliUndefinedVariable;
    if (!haveCommand) {
        deleteIfStackOwned(value);
        return mliCommandExpected;
    }
    return pushValue(value);
}

int TMLIBase::pushNumber(const char *&p, const char *end)
{
    const char *q = p + 1;
    // Letters are taken along with digits, so "0x1F" is read whole and "12ab" fails at 'a'.
    // strtoll with base 0 reads "0x" as hexadecimal and a leading 0 as octal.
    while (!atEnd(q, end) && std::isalnum(static_cast<unsigned char>(*q)))
        ++q;
    const std::string digits(p, q);
    char *stop;
    errno = 0;
    const long long number = std::strtoll(digits.c_str(), &stop, 0);
    if (*stop != 0) {
        cursor = p + (stop - digits.c_str());
        return mliWrongNumber;
    }
    if (errno == ERANGE || !fitsInteger(number, digits)) {
        cursor = p;
        return mliWrongNumber;
    }
    p = q;
    // A number must be followed by a blank, a parenthesis, a ';' or the end. In "12." the error
    // points at the '.'.
    if (!atEnd(p, end) && !isWhiteSpace(*p) && *p != '(' && *p != ')' && *p != ';') {
        cursor = p;
        return mliWrongNumber;
    }
    // Only the low 32 bits are kept, so 0xFFFFFFFF becomes -1.
    return pushValue(new TLispInteger(int(static_cast<unsigned long long>(number))));
}

int TMLIBase::pushOperator(const char *&p, const char *end, bool &haveCommand)
{
    MLICommandFunc function = parseOperator(p, end);
    if (function == nullptr)
        return mliUnknownValue;
    if (haveCommand)
        return mliCommandAsParameter;
    haveCommand = true;
    return pushValue(new TLispCommand(function));
}

int TMLIBase::pushValue(TLispVar *value)
{
    // A value that does not fit on the stack is released if the stack would own it. Going over
    // mliMaxStackValues reports overflow too, while the value stays pushed for the caller's drop.
    if (!stack->push(value)) {
        deleteIfStackOwned(value);
        return mliStackOverflow;
    }
    return stack->getCount() <= mliMaxStackValues ? mliNoError : mliStackOverflow;
}

void TMLIBase::dropTo(int height)
{
    // Pops from the top until the stack is back at the given height.
    while (stack->getCount() > height)
        deleteIfTemporary(stack->collapse(0));
}

const char *TMLIBase::findListEnd(const char *open, const char *end)
{
    // Counts parentheses and skips strings and comments, so in (a ")" b) only the outer pair
    // counts.
    int nesting = 0;
    const char *p = open;
    for (;;) {
        if (atEnd(p, end)) {
            cursor = p;
            setError(mliNoClosingParen);
            return nullptr;
        }
        switch (*p) {
        case '(': ++nesting; break;
        case ')':
            if (--nesting == 0)
                return p;
            break;
        case '"':
        case '\'': {
            const char *close = findStringEnd(p, end);
            if (close == nullptr) {
                cursor = p;
                setError(mliStringNotClosed);
                return nullptr;
            }
            p = close;
            break;
        }
        case ';':
            p = skipComment(p, end);
            // Leaves p on the line end or the text end, which the next pass checks without
            // stepping over it.
            continue;
        }
        ++p;
    }
}

TLispVar *TMLIBase::getArgument(int slot)
{
    TLispVar *value = stack->at(slot);
    if (value == nullptr)
        return nullptr;
    // Code runs here, each time the parameter is fetched. After a success the cursor goes back to
    // the command. After a failure it stays inside the nested form, for the error context.
    if (value->is(lispCode)) {
        auto code = static_cast<TLispCode *>(value);
        const char *commandCursor = cursor;
        TLispVar *result = interpretForm(code->start, code->end);
        if (result != nullptr)
            cursor = commandCursor;
        return result;
    }
    // A variable slot gives the variable's current value.
    if (value->is(lispVariable))
        return static_cast<TLispVariable *>(value)->value;
    return value;
}

MLIArgument TMLIBase::stringArgument(int start, int i)
{
    MLIArgument value = argument(start, i);
    // Only a value of the wrong type is an error; an empty argument is returned as it is, for the
    // caller to check.
    if (value && !value.string()) {
        setError(mliWrongParameterType);
        return {};
    }
    return value;
}

MLIArgument TMLIBase::integerArgument(int start, int i)
{
    MLIArgument value = argument(start, i);
    if (value && !value.integer()) {
        setError(mliWrongParameterType);
        return {};
    }
    return value;
}

bool TMLIBase::readArguments(int start, int count, std::string_view pattern, MLIArgument *values)
{
    // Pattern letters: 's' for a string, 'i' for an integer, any other letter for any value. A '|'
    // splits required from optional, so "s|i" accepts one or two arguments.
    const size_t bar = pattern.find('|');
    std::string letters(pattern);
    if (bar != std::string_view::npos)
        letters.erase(bar, 1);
    const int required = bar == std::string_view::npos ? int(letters.size()) : int(bar);
    if (!checkCount(count, required, int(letters.size())))
        return false;
    for (int i = 0; i < count; ++i) {
        switch (letters[size_t(i)]) {
        case 's': values[i] = stringArgument(start, i); break;
        case 'i': values[i] = integerArgument(start, i); break;
        default: values[i] = argument(start, i); break;
        }
        // Stops at the first argument that cannot be read.
        if (!values[i])
            return false;
    }
    return true;
}

bool TMLIBase::argumentTruth(int start, int i, int &truth)
{
    MLIArgument value = argument(start, i);
    if (!value)
        return false;
    truth = isTrue(value.get());
    return true;
}

void TMLIBase::passArgumentOn(int start, int i)
{
    MLIArgument value = argument(start, i);
    // The argument's value becomes the command's result.
    if (value)
        setResult(start, std::move(value));
}

bool TMLIBase::checkCount(int count, int min, int max)
{
    if (count >= min && count <= max)
        return true;
    setError(mliWrongParameterCount);
    return false;
}

void TMLIBase::setResult(int start, TLispVar *value)
{
    if (value == nullptr)
        return;
    // A temporary value becomes stack-owned. A stack-owned value found in one of this command's
    // parameter slots is released from that slot before it goes into the command's slot at start -
    // 1.
    if (value->isTemporary()) {
        value->setOwnership(lispStackOwned);
    } else if (value->stackOwned()) {
        for (int i = start; i < stack->getCount(); ++i)
            if (stack->at(i) == value) {
                stack->release(i);
                break;
            }
    }
    stack->replace(start - 1, value);
}

int TMLIBase::setVariable(const char *name, TLispVar *value, TLispVar **stored)
{
    // A value already held by a variable is copied, so two variables never share one value; a
    // failed copy returns 1.
    if (value->isHeld()) {
        value = copyLispValue(value);
        if (value == nullptr)
            return 1;
    }
    value->setOwnership(lispHeld);
    if (TLispVariable *variable = variables->find(name)) {
        TLispVar *old = variable->value;
        variable->value = value;
        // An old value still pinned by an MLIArgument is kept on the retired list until the
        // outermost run ends.
        if (old->pins > 0)
            retired.push_back(old);
        else
            delete old;
    } else {
        variables->insert(new TLispVariable(name, value));
    }
    if (stored != nullptr)
        *stored = value;
    return 0;
}

TLispVar *TMLIBase::getVariableValue(const char *name)
{
    TLispVariable *variable = variables->find(name);
    return variable != nullptr ? variable->value : nullptr;
}

void TMLIBase::setError(int code)
{
    // The first error is kept; later codes in the same run are ignored.
    if (error != mliNoError)
        return;
    error = code;
    takeErrorContext();
}

void TMLIBase::takeErrorContext()
{
    // The context is taken once, and only while contextFlag is set; it is cleared here.
    if (!contextFlag || cursor == nullptr)
        return;
    contextFlag = false;
    const char *from = cursor;
    if (formStart != nullptr && formStart <= cursor)
        from = cursor - std::min<ptrdiff_t>(contextReach, cursor - formStart);
    errorContext.assign(from, cursor);
    errorContext += "<*>";
    const char *p = cursor;
    // After the "<*>" marker come up to 30 characters from the cursor, stopping at a NUL.
    for (int i = 0; i < contextReach && *p != 0; ++i)
        errorContext += *p++;
}

void TMLIBase::deleteRetired(TLispVar *result)
{
    for (TLispVar *value : retired) {
        if (value == result)
            value->setOwnership(lispTemporary);
        else
            delete value;
    }
    retired.clear();
}
