/*
 * Checks the slisp value types and the value stack: escape handling when strings are built from
 * source text and its inverse sourceOf, copying versus taking over a text buffer, printing, type
 * codes and truth of each value kind. It also checks how TMLIArraySimple deletes only the values
 * it owns when collapsing, replacing or being destroyed. CountedInteger makes those deletions
 * visible through one static counter, shared by all its instances, which each test using it resets
 * first. The variable tests go through SlispInterpreter and check name order, replacement and the
 * copying of held values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

#include "tests/mainsrc/support/slisp_test_support.h"

namespace {

// An integer that counts the live instances, to see who deletes what.
struct CountedInteger : TLispInteger {
    // Counts constructions minus destructions across every CountedInteger; it is not reset between
    // tests, so each test that reads it sets it to 0 first.
    static int alive;
    explicit CountedInteger(int value, uint32_t tag = 0) : TLispInteger(value, tag) { ++alive; }
    ~CountedInteger() override { --alive; }
};
int CountedInteger::alive = 0;

// Copies the view into a std::string so that EXPECT_EQ compares content, embedded zero bytes
// included, rather than pointers.
std::string text(TLispString *string)
{
    return std::string(string->view());
}

TEST(SlispValues, StringFromSourceAppliesEscapes)
{
    // Expected escapes: \t gives a tab, an unknown escape such as \q keeps only the letter, and a
    // trailing lone backslash stays. \l gives LF, \n gives CR LF and \r gives CR, so "\l\n\r"
    // yields LF, CR LF, CR.
    struct {
        const char *source;
        const char *expected;
    } cases[] = {
        {"a\\tb\\q", "a\tbq"},
        {"end\\", "end\\"},
        {"\\l\\n\\r", "\n\r\n\r"},
        {"\\\\ \\\" \\'", "\\ \" '"},
        {"", ""},
    };
    for (const auto &c : cases) {
        TLispString *string = TLispString::fromSource(c.source, int(std::strlen(c.source)), true);
        EXPECT_EQ(text(string), c.expected) << c.source;
        // The built text must be zero-terminated just past length(), even for the empty case.
        EXPECT_EQ(string->text()[string->length()], 0);
        EXPECT_TRUE(string->writable());
        delete string;
    }
    // With the last argument false, backslashes are kept verbatim and no escape is applied.
    TLispString *plain = TLispString::fromSource("a\\tb", 4, false);
    EXPECT_EQ(text(plain), "a\\tb");
    delete plain;
}

// Any text written as a literal reads back as itself, wherever it lies in a form.
TEST(SlispValues, AStringWrittenAsSourceReadsBackAsItself)
{
    // The pieces cover every character the escaper changes, plus parentheses, a semicolon and a
    // non-ASCII byte, so the reader must also keep them inside a literal.
    const char pieces[] = {'a', 'n', 'l', '\\', '"', '\'', '\t', '\r', '\n', '(', ')', ';', '\xE4'};
    SlispInterpreter interpreter;
    // A fixed seed makes the 2000 random strings the same on every run.
    std::mt19937 random(48);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        // The length runs from 0 to 9, so empty strings are tested too.
        for (int n = int(random() % 10); n > 0; --n)
            text += pieces[random() % sizeof pieces];
        const std::string source = TLispString::sourceOf(text);
        // Adding a literal to itself must yield the doubled raw text, quoted; ASSERT stops at the
        // first failure and streams the literal that broke.
        ASSERT_EQ(interpreter.eval("(+ " + source + " " + source + ")"), "\"" + text + text + "\"") << source;
    }
    // sourceOf doubles backslashes, writes tab as \t, CR LF as \n, a lone LF as \l, a lone CR as
    // \r, escapes the quote and wraps the result in quotes.
    EXPECT_EQ(TLispString::sourceOf("C:\\d\tx\r\n\n\r\"end\\"), "\"C:\\\\d\\tx\\n\\l\\r\\\"end\\\\\"");
}

TEST(SlispValues, StringFromBufferCopiesOrTakesOver)
{
    char buffer[] = "abcdef";
    // A buffer passed without take-over flags is copied, so text() points elsewhere; the test
    // expects 0x1000 to be ORed into the tag it passes.
    TLispString copy(buffer, 3, lispHeld, 0);
    EXPECT_NE(copy.text(), buffer);
    EXPECT_EQ(text(&copy), "abc");
    EXPECT_EQ(copy.tag, 0x1000u | lispHeld);

    char *heap = static_cast<char *>(std::malloc(4));
    std::strcpy(heap, "xyz");
    // With lispTextOwned | lispTextTakenOver the string keeps the malloc'd pointer itself, and the
    // test never frees heap.
    TLispString taken(heap, 3, 0, lispTextOwned | lispTextTakenOver);
    EXPECT_EQ(taken.text(), heap);
    EXPECT_EQ(taken.textFlags(), lispTextOwned | lispTextTakenOver);

    // A constant string uses the literal as is and reports that it cannot be written.
    TLispConstString borrowed("fixed", 5, lispHeld, false);
    EXPECT_FALSE(borrowed.writable());
    EXPECT_EQ(text(&borrowed), "fixed");
}

TEST(SlispValues, ConstantCRIsHeldCRLF)
{
    EXPECT_EQ(lispConstantCR.tag, 0x1002u);
    EXPECT_EQ(text(&lispConstantCR), "\r\n");
    EXPECT_FALSE(lispConstantCR.writable());
}

TEST(SlispValues, PrintAndTextOfEachType)
{
    char source[] = "(print 1) rest";
    // The view carries an embedded zero, so print must write all three bytes rather than stop at
    // the zero.
    TLispString string(std::string_view("s\0t", 3));
    TLispInteger integer(-42);
    // A command with no target prints a fixed error text of 24 characters.
    TLispCommand command(nullptr);
    // The code value spans only the first 9 characters, so " rest" is not printed.
    TLispCode code(source, source + 9);
    TLispVariable variable("v", new TLispInteger(7));
    // A key binding prints nothing and reports 0 characters.
    TLispKeyBind keys({1, 2}, std::string("(print 1)"));
    struct {
        TLispVar *value;
        const char *printed;
        int count;
    } cases[] = {
        {&integer, "-42", 3},
        {&command, " ERROR: Command printed ", 24},
        {&code, "(print 1)", 9},
        {&variable, "7", 1},
        {&keys, "", 0},
    };
    for (const auto &c : cases) {
        std::ostringstream out;
        // print returns how many characters it wrote, and toStr must produce the same text.
        EXPECT_EQ(c.value->print(out), c.count) << c.printed;
        EXPECT_EQ(out.str(), c.printed);
        EXPECT_EQ(c.value->toStr(), c.printed);
    }
    std::ostringstream out;
    EXPECT_EQ(string.print(out), 3);
    EXPECT_EQ(out.str(), std::string("s\0t", 3));
    EXPECT_EQ(string.type(), lispString);
    EXPECT_EQ(integer.type(), lispInteger);
    EXPECT_EQ(command.type(), lispCommand);
    EXPECT_EQ(variable.type(), lispVariable);
    EXPECT_EQ(code.type(), lispCode);
    EXPECT_EQ(keys.type(), lispKeyBind);
}

TEST(SlispValues, CollapseDropsOwnedTopSlotsAndHandsOnTheSlotBelow)
{
    CountedInteger::alive = 0;
    // Marked lispHeld, so the stack must never delete it; it lives on this frame.
    CountedInteger held(3, lispHeld);
    {
        TMLIArraySimple stack(10, 10);
        auto *below = new CountedInteger(1);
        stack.push(new CountedInteger(0));
        stack.push(below);
        stack.push(new CountedInteger(2));
        stack.push(&held);
        stack.push(new CountedInteger(4));
        EXPECT_EQ(CountedInteger::alive, 5);

        // collapse(3) drops the top three slots (4, held, 2), deleting only the owned ones, then
        // pops and returns the slot below them: 5 slots become 1, and alive goes from 5 to 3.
        TLispVar *result = stack.collapse(3);
        EXPECT_EQ(result, below);
        EXPECT_TRUE(result->isTemporary());
        EXPECT_EQ(stack.getCount(), 1);
        EXPECT_EQ(CountedInteger::alive, 3); // slots 2 and 4 went, the held one stayed
        delete result;

        // n is limited to count - 1: the bottom slot is handed on.
        stack.push(new CountedInteger(5));
        // The stack holds [0, 5], so n is cut to 1: 5 is deleted and 0 is returned, leaving the
        // stack empty.
        TLispVar *bottom = stack.collapse(10);
        EXPECT_EQ(static_cast<TLispInteger *>(bottom)->value, 0);
        EXPECT_EQ(stack.getCount(), 0);
        delete bottom;
        EXPECT_EQ(stack.collapse(0), nullptr);

        // A held value stays held when handed on.
        stack.push(&held);
        // collapse(0) hands on the top slot itself; the held value is not marked temporary, so the
        // caller must not delete it.
        EXPECT_EQ(stack.collapse(0), &held);
        EXPECT_FALSE(held.isTemporary());
        EXPECT_TRUE(held.isHeld());

        stack.push(new CountedInteger(6));
        stack.push(&held);
    }
    // Destroying the stack deleted the value it owned, not the held one.
    EXPECT_EQ(CountedInteger::alive, 1);
}

TEST(SlispValues, ReplaceDeletesOnlyWhatTheStackOwns)
{
    CountedInteger::alive = 0;
    CountedInteger held(9, lispHeld);
    TMLIArraySimple stack(10, 10);
    stack.push(new CountedInteger(1));
    stack.push(&held);
    // Slot 0 is owned, so replacing it deletes the old value: 1 goes, 2 comes, alive stays at 2.
    stack.replace(0, new CountedInteger(2));
    EXPECT_EQ(CountedInteger::alive, 2);
    stack.replace(1, new CountedInteger(3));
    EXPECT_EQ(CountedInteger::alive, 3); // the held value is still alive
    // An index past the count stores nothing, and the test expects the new value to be deleted
    // rather than left alive.
    stack.replace(5, new CountedInteger(4)); // beyond the stack: not stored, not leaked
    EXPECT_EQ(CountedInteger::alive, 3);
    EXPECT_EQ(stack.getCount(), 2);
    EXPECT_EQ(stack.at(2), nullptr);
    EXPECT_EQ(stack.at(-1), nullptr);
    EXPECT_EQ(static_cast<TLispInteger *>(stack.at(1))->value, 3);
}

TEST(SlispValues, StackGrowsByTheStep)
{
    // Capacity starts at 0, the first push allocates 10, and each push into a full array adds 10
    // more: 1 and 10 pushes give 10, 11 gives 20, 21 gives 30.
    TMLIArraySimple stack(10, 10);
    EXPECT_EQ(stack.capacity(), 0);
    int expected[] = {10, 10, 20, 30};
    int pushes[] = {1, 10, 11, 21};
    int pushed = 0;
    for (int i = 0; i < 4; ++i) {
        while (pushed < pushes[i]) {
            ASSERT_TRUE(stack.push(new TLispInteger(pushed)));
            ++pushed;
        }
        EXPECT_EQ(stack.capacity(), expected[i]) << pushes[i];
    }
    for (int i = 0; i < pushed; ++i)
        EXPECT_EQ(static_cast<TLispInteger *>(stack.at(i))->value, i);
}

TEST(SlispValues, VariablesAreSortedByExactName)
{
    SlispInterpreter interpreter;
    TMLIBase &lisp = interpreter.lisp;
    // Each value is the first letter's code, so "B" stores 66; a return of 0 means the value was
    // stored.
    for (const char *name : {"b", "B", "a", "ab"})
        EXPECT_EQ(lisp.setVariable(name, new TLispInteger(name[0])), 0);
    TLispVariableCol &variables = *lisp.variables;
    ASSERT_EQ(variables.getCount(), 4);
    // Names compare byte by byte, so uppercase "B" sorts before "a", and "a" before "ab" before
    // "b"; lookup of "A" therefore finds nothing.
    const char *order[] = {"B", "a", "ab", "b"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(variables.at(i)->name, order[i]);
    EXPECT_EQ(lisp.getVariableValue("A"), nullptr);
    EXPECT_EQ(interpreter.variable("B"), "66");

    // Storing under an existing name replaces the value; no duplicate appears.
    lisp.setVariable("a", new TLispInteger(1));
    EXPECT_EQ(variables.getCount(), 4);
    EXPECT_EQ(interpreter.variable("a"), "1");
    // A value stored in a variable comes out marked held.
    EXPECT_TRUE(lisp.getVariableValue("a")->isHeld());
}

TEST(SlispValues, StoringAHeldValueStoresACopy)
{
    SlispInterpreter interpreter;
    TMLIBase &lisp = interpreter.lisp;
    EXPECT_EQ(interpreter.eval("(setv \"x\" \"abc\")"), "\"abc\"");
    // Reading x yields its held value, so y gets its own copy; writing into x through sstr leaves
    // y as "abc".
    EXPECT_EQ(interpreter.eval("(setv \"y\" x)"), "\"abc\"");
    EXPECT_NE(lisp.getVariableValue("x"), lisp.getVariableValue("y"));
    EXPECT_EQ(interpreter.eval("(sstr x 0 \"z\")"), "\"zbc\"");
    EXPECT_EQ(interpreter.variable("x"), "\"zbc\"");
    EXPECT_EQ(interpreter.variable("y"), "\"abc\"");

    // Constants are copied too.
    EXPECT_EQ(lisp.setVariable("cr", &lispConstantCR), 0);
    EXPECT_NE(lisp.getVariableValue("cr"), &lispConstantCR);
    EXPECT_EQ(interpreter.variable("cr"), "\"\r\n\"");

    // A held value of a type that cannot be copied is refused.
    TLispKeyBind keys({1}, std::string("(print 1)"), lispHeld);
    // A held key binding cannot be copied: setVariable returns 1 and no variable is created.
    EXPECT_EQ(lisp.setVariable("k", &keys), 1);
    EXPECT_EQ(lisp.getVariableValue("k"), nullptr);
}

TEST(SlispValues, TruthOfEachType)
{
    SlispInterpreter interpreter;
    TMLIBase &lisp = interpreter.lisp;
    char source[] = "(x)";
    TLispInteger five(5), zero(0);
    TLispString full(std::string_view("a")), empty(std::string_view(""));
    TLispCommand command(nullptr);
    TLispCode code(source, source + 3);
    TLispVariable variable("v", new TLispInteger(0));
    TLispKeyBind keys({1}, std::string("(x)"));
    struct {
        TLispVar *value;
        int truth;
    } cases[] = {{&five, 5}, {&zero, 0}, {&full, -1}, {&empty, 0}, {&command, -1},
                 {&code, -1}, {&variable, -1}, {&keys, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(lisp.isTrue(c.value), c.truth) << c.value->type();
}

} // namespace
