#pragma once
// The interpreter of the macro language: it reads one parenthesised form, pushes the
// command and its arguments on the value stack as it goes, leaves nested lists
// unevaluated until the command asks for them and calls the command at the closing
// parenthesis.
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "mainsrc/macros/slisp_value_stack.h"
#include "mainsrc/macros/slisp_values.h"
#include "mainsrc/syntax/grow_string.h"

// Error codes: the class is code >> 12 (1 parser, 2 syntax), the message is chosen
// by the low 12 bits.
enum MLIError : int {
    mliNoError = 0,
    mliStringNotClosed = 0x1000,
    mliNoClosingParen = 0x1001,
    mliNoOpeningParen = 0x1002,
    mliWrongNumber = 0x1003,
    mliUnknownValue = 0x1004,
    mliStackOverflow = 0x1005,
    mliCommandAsParameter = 0x2000,
    mliCommandExpected = 0x2001,
    mliParameterAfterCommand = 0x2002,
    mliWrongParameterCount = 0x2003,
    mliWrongParameterType = 0x2004,
    mliUndefinedVariable = 0x2005,
    mliUndefinedSymbol = 0x2006,
    mliOperationNotDefined = 0x2007,
    mliInvalidNameChar = 0x2008,
    mliInvalidKeySequence = 0x2009,
    mliNoRegex = 0x200A,
    mliRegexCompileError = 0x200B,
    mliStringTooLong = 0x200C,
};

// More values than this on the stack is a stack overflow.
constexpr int mliMaxStackValues = 1024;

// An evaluated argument as a command holds it: a temporary value is deleted when the
// holder goes, unless it was handed on with release(); a variable's value is marked
// as in use meanwhile, so that storing another value in the variable cannot delete it.
class MLIArgument {
public:
    MLIArgument() = default;
    explicit MLIArgument(TLispVar *aValue);
    MLIArgument(MLIArgument &&other) noexcept;
    MLIArgument &operator=(MLIArgument &&other) noexcept;
    ~MLIArgument();

    explicit operator bool() const { return value != nullptr; }
    TLispVar *get() const { return value; }
    TLispVar *operator->() const { return value; }
    // The value as a string or an integer; null when it has another type.
    TLispString *string() const;
    TLispInteger *integer() const;
    // Gives the value up without deleting it.
    TLispVar *release();

private:
    TLispVar *value = nullptr;
    bool pinned = false;
};

class TMLIBase {
public:
    // Takes over the stack and the variables.
    TMLIBase(TMLIArrayBase *aStack, TLispVariableCol *aVariables, std::ostream *aOut);
    virtual ~TMLIBase();
    TMLIBase(const TMLIBase &) = delete;
    TMLIBase &operator=(const TMLIBase &) = delete;

    // Reads an operator at `position` (up to a blank, "(" or the end of the text,
    // `end` or NUL) and moves past it; the operator's function, or null.
    virtual MLICommandFunc parseOperator(const char *&position, const char *end);
    // Truth value: an integer is itself; a string is -1 unless empty; commands,
    // variables and code are -1; key bindings 0.
    virtual int isTrue(TLispVar *value);
    virtual MLICommandFunc findCommand(const char *name);
    virtual MLICommandFunc findOperator(const char *name);
    // A constant: a held value, or a new one the stack owns; null when unknown.
    virtual TLispVar *findConstant(const char *name);
    virtual const char *getErrorClass();
    virtual const char *getErrorText();

    // Runs one form of a NUL-terminated text. The result is temporary (the caller
    // deletes it) or held (it stays with its variable); null on an error, with the
    // error code set. A held result is valid until the next form runs.
    TLispVar *Interpret(const char *text);
    // Interpret, and on an error leaves the value stack as it was before the form.
    TLispVar *run(const char *text);

    // The value of the argument in a stack slot: a list is run now (its result is
    // temporary), a variable gives its value, anything else is itself.
    TLispVar *getArgument(int slot);
    // Argument i of the command whose first argument is at `start`.
    MLIArgument argument(int start, int i) { return MLIArgument(getArgument(start + i)); }
    // The same, checked to be a string or an integer (else mliWrongParameterType); an
    // empty argument when the evaluation failed or the type is wrong.
    MLIArgument stringArgument(int start, int i);
    MLIArgument integerArgument(int start, int i);
    // Checks the count and reads the arguments in order by a pattern of letters: s a
    // string, i an integer, a any value; the letters after "|" are optional. False,
    // with the error set, when the count, an evaluation or a type is wrong.
    bool readArguments(int start, int count, std::string_view pattern, MLIArgument *values);
    // The truth value of argument i; false when its evaluation failed.
    bool argumentTruth(int start, int i, int &truth);
    // Sets mliWrongParameterCount unless min <= count <= max; the outcome of the check.
    bool checkCount(int count, int min, int max = mliMaxStackValues);
    // Stores a command's result in its slot. A temporary value or one taken from an
    // argument slot passes to the stack; a held value stays held.
    void setResult(int start, TLispVar *value);
    void setResult(int start, MLIArgument &&value) { setResult(start, value.release()); }
    // Evaluates argument i and makes it the result.
    void passArgumentOn(int start, int i);

    // 0 when stored, 1 when the value is held elsewhere and cannot be copied. A held
    // value (of another variable or a constant) is copied first; `stored` receives
    // the value the variable now holds.
    int setVariable(const char *name, TLispVar *value, TLispVar **stored = nullptr);
    TLispVar *getVariableValue(const char *name);

    // Keeps the first error of a form; the error context is taken at that point.
    void setError(int code);
    // Up to 30 characters before the failing point (within its top-level form), "<*>",
    // up to 30 from it. Taken when an error is set while the context flag is set;
    // taking it clears the flag, which the caller sets again once it has used it.
    const std::string &getErrorContext() const { return errorContext; }

    int error = mliNoError;
    TMLIArrayBase *stack;
    TLispVariableCol *variables;
    // Just after the furthest closing parenthesis reached so far in the outermost text.
    const char *furthest = nullptr;
    // Set by exitloop; ends the innermost running loop.
    bool exitLoop = false;
    // When not negative, the most forms and loop passes one outermost form may run; a
    // step past it fails with mliStackOverflow. Unlimited unless set (the fuzzing sets
    // it, as a macro may loop for ever by design).
    long stepBudget = -1;
    // Counts one step of the outermost form; false, with the error set, past the budget.
    bool takeStep();
    // The longest string a command may build; a longer one fails with
    // mliStringTooLong. As long as a string can be unless set lower (the fuzzing
    // does, to stay within its memory).
    int longestString = GrowStringLongest;
    std::ostream *out;
    bool contextFlag = true;

private:
    TLispVar *interpretForm(const char *position, const char *end);
    // Calls the command at slot `base` with the slots above it as its arguments; its
    // result, or null on an error.
    TLispVar *callCommand(int base, const char *close);
    // Each reads one item at `p`, moves past it and pushes its value: an error code or 0.
    int pushString(const char *&p, const char *end);
    int pushList(const char *&p, const char *end);
    int pushName(const char *&p, const char *end, bool &haveCommand);
    int pushNumber(const char *&p, const char *end);
    int pushOperator(const char *&p, const char *end, bool &haveCommand);
    // mliStackOverflow when the value does not fit: it is then deleted (when the stack
    // would have owned it) or left on top to be dropped.
    int pushValue(TLispVar *value);
    // Drops every slot from `height` up, deleting the values the stack owns.
    void dropTo(int height);
    // The ")" closing the list that starts at `open`, or null with the error set.
    const char *findListEnd(const char *open, const char *end);
    void takeErrorContext();
    // Deletes the values that variables let go of while they were in use, except the
    // result of the form, which becomes temporary.
    void deleteRetired(TLispVar *result);

    const char *cursor = nullptr;
    const char *formStart = nullptr;
    int depth = 0;
    long steps = 0;
    std::string errorContext;
    std::vector<TLispVar *> retired;
};
