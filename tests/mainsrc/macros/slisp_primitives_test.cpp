/*
 * Checks each primitive command and operator through table cases. The setup forms run first, one
 * top-level form after another, and each must succeed. Then the checked form's description or
 * error code is compared with the expected text. Further tests watch printed output to see which
 * arguments are evaluated. They also cover loop and exitloop, a step budget, a string length
 * limit, and values that stay valid while their variable is replaced. Every case has its own
 * interpreter, so variables from one setup never reach another case.
 */
#include <gtest/gtest.h>
#include "tests/harness/case_names.h"

#include <string>

#include "tests/mainsrc/support/slisp_test_support.h"

namespace {

// Set-up forms (each must succeed), then the form whose result is checked.
struct PrimitiveCase {
    // Holds any number of top-level forms separated by blanks; an empty string runs nothing.
    const char *setup;
    const char *form;
    const char *expected;
};

// Lets gtest show the setup and form of a failing case.
void PrintTo(const PrimitiveCase &c, std::ostream *os)
{
    *os << c.setup << " " << c.form;
}

class SlispPrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {
protected:
    SlispInterpreter interpreter;
};

TEST_P(SlispPrimitiveTest, GivesValueOrError)
{
    // The index cases show that no index is out of range: left, right, substr and gstr clamp to
    // the string, giving an empty string when nothing is left. sstr at or past the end changes
    // nothing, and strstr starting at or past the end gives -1, even for an empty needle. A
    // negative start for strstr counts from the end: -4 in hello searches from e and finds lo at
    // 3.
    const PrimitiveCase &c = GetParam();
    std::string setup = c.setup;
    // Each pass finds the next '(' from at and runs the form starting there. It then moves at to
    // furthest, just past that form's closing parenthesis, so parentheses inside a form or its
    // strings are never searched. For a setv followed by a loop, the first pass stops after the
    // setv form and the second finds the loop.
    for (size_t at = 0; (at = setup.find('(', at)) != std::string::npos;) {
        TLispVar *result = interpreter.lisp.run(setup.c_str() + at);
        ASSERT_NE(result, nullptr) << setup.c_str() + at;
        deleteIfTemporary(result);
        // furthest points into setup's own buffer, so the difference is an offset within that
        // string.
        at = size_t(interpreter.lisp.furthest - setup.c_str());
    }
    // A command value is described as " ERROR: Command printed ", which is what a loop gives when
    // its last form ran exitloop. strxlt applies its pairs one after another: ab mapped by ab to
    // ba first turns a into b, giving bb, then b into a, giving aa. It edits a variable in place
    // but only a copy of a constant. sstr puts just the first character of its third argument at
    // the index, so abc at 1 with xy gives axc.
    EXPECT_EQ(interpreter.eval(c.form), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Primitives, SlispPrimitiveTest, ::testing::Values(
    PrimitiveCase{"", "(if 1 \"a\" \"b\")", "\"a\""},
    PrimitiveCase{"", "(if 0 \"a\" \"b\")", "\"b\""},
    PrimitiveCase{"", "(if 0 \"a\")", "0"},
    PrimitiveCase{"", "(if \"\" 1 2)", "2"},
    PrimitiveCase{"", "(if \"x\" (+ 1 1) (frob))", "2"},
    PrimitiveCase{"", "(if 1)", "error 0x2003"},
    PrimitiveCase{"", "(if 1 2 3 4)", "error 0x2003"},
    PrimitiveCase{"", "(if (frob) 1)", "error 0x2005"},

    PrimitiveCase{"", "(left \"abc\" 5)", "\"abc\""},
    PrimitiveCase{"", "(left \"abc\" 2)", "\"ab\""},
    PrimitiveCase{"", "(left \"abc\" -1)", "\"\""},
    PrimitiveCase{"", "(left 1 2)", "error 0x2004"},
    PrimitiveCase{"", "(left \"a\" \"b\")", "error 0x2004"},
    PrimitiveCase{"", "(left \"a\")", "error 0x2003"},
    PrimitiveCase{"", "(right \"abc\" 2)", "\"bc\""},
    PrimitiveCase{"", "(right \"abc\" 9)", "\"abc\""},
    PrimitiveCase{"", "(right \"abc\" -3)", "\"\""},

    PrimitiveCase{"", "(substr \"abcdef\" 2 10)", "\"cdef\""},
    PrimitiveCase{"", "(substr \"abcdef\" 7)", "\"\""},
    PrimitiveCase{"", "(substr \"abcdef\" 6 1)", "\"\""},
    PrimitiveCase{"", "(substr \"abcdef\" 2)", "\"cdef\""},
    PrimitiveCase{"", "(substr \"abcdef\" 1 2)", "\"bc\""},
    PrimitiveCase{"", "(substr \"abcdef\" -2 2)", "\"ab\""},
    PrimitiveCase{"", "(substr \"abcdef\" 2 -1)", "\"\""},
    PrimitiveCase{"", "(substr \"abcdef\" 1 2 3)", "error 0x2003"},
    PrimitiveCase{"", "(substr \"abcdef\" 1 \"2\")", "error 0x2004"},

    PrimitiveCase{"", "(gstr \"abc\" 1)", "\"b\""},
    PrimitiveCase{"", "(gstr \"abc\" 3)", "\"\""},
    PrimitiveCase{"", "(gstr \"abc\" -1)", "\"\""},

    PrimitiveCase{"", "(sstr \"abc\" 1 \"xy\")", "\"axc\""},
    PrimitiveCase{"", "(sstr \"abc\" 3 \"x\")", "\"abc\""},
    PrimitiveCase{"", "(sstr \"abc\" -1 \"x\")", "\"abc\""},
    PrimitiveCase{"", "(sstr \"abc\" 0 \"\")", "\"abc\""},
    PrimitiveCase{"", "(sstr \"abc\" 0 1)", "error 0x2004"},
    PrimitiveCase{"(setv \"s\" \"abc\")", "(progn (sstr s 2 \"z\") s)", "\"abz\""},
    // The constant is never changed: its result is a changed copy.
    PrimitiveCase{"(sstr CR 0 \"x\")", "(+ CR \"\")", "\"\r\n\""},
    PrimitiveCase{"", "(sstr CR 0 \"x\")", "\"x\n\""},

    PrimitiveCase{"", "(setv \"v\" 5)", "5"},
    PrimitiveCase{"(setv \"v\" \"old\")", "(progn (setv \"v\" \"new\") v)", "\"new\""},
    PrimitiveCase{"", "(setv 1 2)", "error 0x2004"},
    PrimitiveCase{"", "(setv \"v\")", "error 0x2003"},
    PrimitiveCase{"", "(= \"w\" \"s\")", "\"s\""},
    // A command value held by a variable cannot be copied into another.
    PrimitiveCase{"(setv \"k\" (exitloop))", "(setv \"k2\" k)", "error 0x2004"},

    PrimitiveCase{"", "(eval 1 2 \"c\")", "\"c\""},
    PrimitiveCase{"", "(progn (setv \"a\" 1) (+ a 1))", "2"},
    PrimitiveCase{"", "(eval 1 (frob) 2)", "error 0x2005"},

    PrimitiveCase{"", "(strstr \"hello\" \"l\")", "2"},
    PrimitiveCase{"", "(strstr \"hello\" \"l\" 3)", "3"},
    PrimitiveCase{"", "(strstr \"hello\" \"lo\" -4)", "3"},
    PrimitiveCase{"", "(strstr \"hello\" \"z\")", "-1"},
    PrimitiveCase{"", "(strstr \"hello\" \"h\" 5)", "-1"},
    PrimitiveCase{"", "(strstr \"hello\" \"\" 5)", "-1"},
    PrimitiveCase{"", "(strstr \"hello\" \"\")", "0"},
    PrimitiveCase{"", "(strstr \"hello\")", "error 0x2003"},

    PrimitiveCase{"", "(strxlt \"abcab\" \"ab\" \"xy\")", "\"xycxy\""},
    PrimitiveCase{"", "(strxlt \"abc\" \"ab\" \"b\")", "\"bbc\""},
    PrimitiveCase{"", "(strxlt \"ab\" \"ab\" \"ba\")", "\"aa\""},
    PrimitiveCase{"(setv \"t\" \"abc\") (strxlt t \"a\" \"z\")", "(eval t)", "\"zbc\""},
    PrimitiveCase{"(strxlt CR \"\r\" \"x\")", "(+ CR \"\")", "\"\r\n\""},
    PrimitiveCase{"", "(strxlt \"abc\" \"a\")", "error 0x2003"},

    PrimitiveCase{"", "(and 1 2)", "1"},
    PrimitiveCase{"", "(and 1 \"\")", "0"},
    PrimitiveCase{"", "(and 1 0 (print \"x\"))", "0"},
    PrimitiveCase{"", "(and 1)", "error 0x2003"},
    PrimitiveCase{"", "(or 0 7 (print \"x\"))", "7"},
    PrimitiveCase{"", "(or 0 \"x\")", "-1"},
    PrimitiveCase{"", "(or 0 \"\")", "0"},
    PrimitiveCase{"", "(or 0)", "error 0x2003"},
    PrimitiveCase{"", "(not 0)", "1"},
    PrimitiveCase{"", "(not \"a\")", "0"},
    PrimitiveCase{"", "(not \"\")", "1"},

    PrimitiveCase{"", "(ShortFileName \"/tmp/a long name.c\")", "\"/tmp/a long name.c\""},
    PrimitiveCase{"", "(ShortFileName 1)", "error 0x2004"},

    PrimitiveCase{"", "(strcmp \"abc\" \"abc\")", "0"},
    PrimitiveCase{"", "(& (strcmp \"a\" \"b\") 0x80000000)", "-2147483648"},
    PrimitiveCase{"", "(& (strcmp \"b\" \"a\") 0x80000000)", "0"},
    PrimitiveCase{"", "(strcasecmp \"ABC\" \"abc\")", "0"},
    PrimitiveCase{"", "(& (strcasecmp \"a\" \"B\") 0x80000000)", "-2147483648"},
    PrimitiveCase{"", "(strcmp \"a\" 1)", "error 0x2004"},

    PrimitiveCase{"", "(length \"\")", "0"},
    PrimitiveCase{"", "(length \"a\\nb\")", "4"},
    PrimitiveCase{"", "(length 3)", "error 0x2004"},

    PrimitiveCase{"", "(cond 0 \"a\" 1 \"b\")", "\"b\""},
    PrimitiveCase{"", "(cond 0 \"a\")", "0"},
    PrimitiveCase{"", "(cond 1 \"x\" (frob) (frob))", "\"x\""},
    PrimitiveCase{"", "(cond 1)", "error 0x2003"},
    PrimitiveCase{"", "(cond 1 2 3)", "error 0x2003"},

    PrimitiveCase{"", "(tostr 12)", "\"12\""},
    PrimitiveCase{"", "(tostr \"a\")", "\"a\""},
    PrimitiveCase{"", "(tostr CR)", "\"\r\n\""},
    PrimitiveCase{"", "(tostr)", "error 0x2003"},

    PrimitiveCase{"(setv \"i\" 0)", "(loop (++ \"i\") (if (== i 3) (exitloop)))", " ERROR: Command printed "},
    PrimitiveCase{"(setv \"i\" 0) (loop (++ \"i\") (if (== i 3) (exitloop)))", "(eval i)", "3"},
    PrimitiveCase{"(setv \"i\" 0)", "(loop (if (== (++ \"i\") 2) (progn (exitloop) \"done\")))", "\"done\""},
    PrimitiveCase{"(setv \"i\" 0)", "(loop (++ \"i\") (frob))", "error 0x2005"},
    PrimitiveCase{"", "(loop)", "error 0x2003"},
    PrimitiveCase{"", "(exitloop 1)", "error 0x2003"},
    // An exitloop outside any loop does not end the next loop at once.
    PrimitiveCase{"(exitloop) (setv \"i\" 0)", "(loop (if (== (++ \"i\") 4) (exitloop)) i)", " ERROR: Command printed "},
    PrimitiveCase{"(exitloop) (setv \"i\" 0) (loop (if (== (++ \"i\") 4) (exitloop)))", "(eval i)", "4"},
    // Loops nest: the inner exitloop ends only the inner loop.
    PrimitiveCase{"(setv \"o\" 0) (setv \"n\" 0)",
                  "(loop (loop (++ \"n\") (exitloop)) (if (== (++ \"o\") 3) (progn (exitloop) n)))", "3"},

    PrimitiveCase{"", "(repeat 0 (print \"a\"))", "0"},
    PrimitiveCase{"", "(repeat -2 (print \"a\"))", "-2"},
    PrimitiveCase{"(setv \"i\" 0)", "(repeat 10 (if (== (++ \"i\") 4) (progn (exitloop) \"out\")))", "\"out\""},
    PrimitiveCase{"(setv \"i\" 0) (repeat 10 (if (== (++ \"i\") 4) (exitloop)))", "(eval i)", "4"},
    PrimitiveCase{"", "(repeat \"x\" 1)", "error 0x2004"},
    PrimitiveCase{"", "(repeat 3)", "error 0x2003"},

    PrimitiveCase{"", "(prex \"key=val\" \"(\\\\w+)=(\\\\w+)\")", "3"},
    PrimitiveCase{"(prex \"key=val\" \"(\\\\w+)=(\\\\w+)\")", "(+ _0 \",\" _1 \",\" _2)", "\"key=val,key,val\""},
    PrimitiveCase{"", "(prex \"abc\" \"x\")", "0"},
    PrimitiveCase{"", "(prex \"abc\" \"(\")", "error 0x200B"},
    PrimitiveCase{"", "(prex \"abc\")", "error 0x2003"},
    // A group that took no part in the match sets no variable.
    PrimitiveCase{"(prex \"ab\" \"(x)?(a)b\")", "(+ _0 _2)", "\"aba\""},
    PrimitiveCase{"(prex \"ab\" \"(x)?(a)b\")", "(print _1)", "error 0x2005"}),
                         pelix::test::namedBy(&PrimitiveCase::form));

// + adds integers or, when its first argument is a string, appends each later argument, integers
// as decimal text. A string after an integer is 0x2004 and a command first is 0x2007. & and | are
// bitwise, count a non-empty string as -1 and the empty string as 0, and stop once the result
// cannot change. So (& "a" 5) is -1 & 5 = 5, and (& 0 (frob)) never reads frob. ++ and -- given a
// quoted name change that variable; given a value they only return it plus or minus one.
INSTANTIATE_TEST_SUITE_P(Operators, SlispPrimitiveTest, ::testing::Values(
    PrimitiveCase{"", "(+ 1 2 3)", "6"},
    PrimitiveCase{"", "(+ \"n=\" 5 \"!\")", "\"n=5!\""},
    PrimitiveCase{"", "(+ 5 \"x\")", "error 0x2004"},
    PrimitiveCase{"", "(+ \"x\" (exitloop))", "error 0x2004"},
    PrimitiveCase{"", "(+ (exitloop) 1)", "error 0x2007"},
    PrimitiveCase{"", "(+ 1)", "error 0x2003"},
    PrimitiveCase{"", "(+ 0x7fffffff 0x7fffffff)", "-2"},
    PrimitiveCase{"", "(- 5 7)", "-2"},
    PrimitiveCase{"", "(- -2147483648 1)", "2147483647"},
    PrimitiveCase{"", "(- 5)", "error 0x2003"},
    PrimitiveCase{"", "(- \"a\" 1)", "error 0x2004"},
    PrimitiveCase{"", "(& 6 3)", "2"},
    PrimitiveCase{"", "(& \"a\" 5)", "5"},
    PrimitiveCase{"", "(& 0 (frob))", "0"},
    PrimitiveCase{"", "(& 1)", "error 0x2003"},
    PrimitiveCase{"", "(| 1 2)", "3"},
    PrimitiveCase{"", "(| \"\" 4)", "4"},
    PrimitiveCase{"", "(| -1 (frob))", "-1"},
    PrimitiveCase{"", "(| 1 (frob))", "error 0x2005"},
    PrimitiveCase{"", "(~ 0)", "-1"},
    PrimitiveCase{"", "(~ \"a\")", "0"},
    PrimitiveCase{"", "(~ 1 2)", "error 0x2003"},
    PrimitiveCase{"", "(== 1 1)", "1"},
    PrimitiveCase{"", "(== \"a\" \"a\")", "1"},
    PrimitiveCase{"", "(== \"a\" \"A\")", "0"},
    PrimitiveCase{"", "(== 1 \"1\")", "error 0x2007"},
    PrimitiveCase{"", "(!= \"a\" \"b\")", "1"},
    PrimitiveCase{"", "(!= 1 1)", "0"},
    PrimitiveCase{"", "(!= 1)", "error 0x2003"},
    PrimitiveCase{"", "(++ 5)", "6"},
    PrimitiveCase{"", "(-- 5)", "4"},
    PrimitiveCase{"(setv \"i\" 1)", "(++ \"i\")", "2"},
    PrimitiveCase{"(setv \"i\" 1) (++ \"i\") (++ \"i\")", "(-- \"i\")", "2"},
    // A variable named directly gives its value; the variable is not changed.
    PrimitiveCase{"(setv \"i\" 1) (++ i)", "(eval i)", "1"},
    PrimitiveCase{"", "(++ \"nope\")", "error 0x2005"},
    PrimitiveCase{"(setv \"s\" \"a\")", "(++ \"s\")", "error 0x2007"},
    PrimitiveCase{"", "(= \"v\" 3)", "3"}),
                         pelix::test::namedBy(&PrimitiveCase::form));
// clang-format on

TEST(SlispPrimitives, OnlyTheChosenArgumentsAreEvaluated)
{
    // Each form must not fail, and the output shows which arguments ran. cond evaluates its tests
    // in turn: the 0 skips the print of a, the test that prints b is true, and its value prints c.
    // print writes in, then the inner print's count 2, then out.
    SlispInterpreter interpreter;
    struct {
        const char *form;
        const char *printed;
    } cases[] = {
        {"(and 1 0 (print \"x\"))", ""},
        {"(or 0 7 (print \"x\"))", ""},
        {"(if 1 (print \"t\") (print \"e\"))", "t"},
        {"(cond 0 (print \"a\") (print \"b\") (print \"c\"))", "bc"},
        {"(& 0 (print \"x\"))", ""},
        {"(| -1 (print \"x\"))", ""},
        {"(repeat 3 (print \"a\"))", "aaa"},
        {"(repeat 2 (print \"a\") (print \"b\"))", "abab"},
        {"(print (print \"in\") \"out\")", "in2out"},
    };
    for (const auto &c : cases) {
        // rfind with position 0 tests whether the result starts with "error".
        EXPECT_NE(interpreter.eval(c.form).rfind("error", 0), 0u) << c.form;
        EXPECT_EQ(interpreter.takeOutput(), c.printed) << c.form;
    }
}

TEST(SlispPrimitives, LoopReturnsTheFormThatRanExitloop)
{
    SlispInterpreter interpreter;
    EXPECT_EQ(interpreter.eval("(setv \"i\" 0)"), "0");
    // i is printed and then incremented. The third increment reaches 3, so exitloop runs and the
    // progn's i ends the loop before the last comma. The loop's result is that form's value, and
    // the exit flag is cleared afterwards.
    EXPECT_EQ(interpreter.eval("(loop (print i) (if (== (++ \"i\") 3) (progn (exitloop) i)) (print \",\"))"),
              "3");
    EXPECT_EQ(interpreter.takeOutput(), "0,1,2");
    EXPECT_FALSE(interpreter.lisp.exitLoop);
}

// With a budget, a loop without end fails when the budget is spent, and each
// top-level form has the whole budget.
TEST(SlispPrimitives, ABudgetEndsEndlessLoops)
{
    SlispInterpreter interpreter;
    // With 50 steps each of these forms fails with 0x1005, the code also used for stack overflow.
    // Twenty repetitions fit, and repeat returns its count.
    interpreter.lisp.stepBudget = 50;
    for (const char *form : {"(loop 1)", "(repeat 100000 1)", "(loop (+ 1 2))"})
        EXPECT_EQ(interpreter.eval(form), "error 0x1005") << form;
    EXPECT_EQ(interpreter.eval("(repeat 20 (+ 1 1))"), "20");
    EXPECT_FALSE(interpreter.lisp.exitLoop);
}

// Doubling a string past the longest a command may build fails as a macro error; the
// variable keeps the last string that fitted and the interpreter goes on.
TEST(SlispPrimitives, AStringTooLongIsAnError)
{
    SlispInterpreter interpreter;
    // Doubling from 2 characters gives 4, 8, 16, 32 and 64. The sixth doubling would make 128 and
    // fails, so s keeps 64 characters. After that, any + whose result would pass 64 fails, whether
    // it appends a string or a number, while appending an empty string still works.
    interpreter.lisp.longestString = 64;
    EXPECT_EQ(interpreter.eval("(setv \"s\" \"ab\")"), "\"ab\"");
    EXPECT_EQ(interpreter.eval("(repeat 30 (setv \"s\" (+ s s)))"), "error 0x200C");
    EXPECT_STREQ(interpreter.lisp.getErrorClass(), "syntax");
    EXPECT_STREQ(interpreter.lisp.getErrorText(), "string too long");
    EXPECT_EQ(interpreter.eval("(length s)"), "64");
    for (const char *form : {"(+ s \"x\")", "(+ s 7)", "(+ \"\" s s)"})
        EXPECT_EQ(interpreter.eval(form), "error 0x200C") << form;
    EXPECT_EQ(interpreter.eval("(length (+ s \"\"))"), "64");
    EXPECT_EQ(interpreter.eval("(+ \"n=\" 5)"), "\"n=5\"");
}

// A value stays valid for the command that read it even when a later argument stores
// another value in its variable.
TEST(SlispPrimitives, ReplacedVariableValueStaysValidWhileInUse)
{
    SlispInterpreter interpreter;
    EXPECT_EQ(interpreter.eval("(setv \"x\" \"a\")"), "\"a\"");
    // Arguments are read left to right and each keeps the value it saw: x reads a, the setv makes
    // it b, and the last x reads b, giving abb. Likewise sstr edits the abc it read while x
    // becomes q, and n reads 1 before the setvs, so 1 + 5 + 7 gives 13. prex may read _1 while it
    // sets _0 and _1 from that same match.
    EXPECT_EQ(interpreter.eval("(+ x (setv \"x\" \"b\") x)"), "\"abb\"");
    EXPECT_EQ(interpreter.eval("(== x (setv \"x\" \"c\"))"), "0");
    EXPECT_EQ(interpreter.eval("(setv \"x\" \"abc\")"), "\"abc\"");
    EXPECT_EQ(interpreter.eval("(sstr x 0 (progn (setv \"x\" \"q\") \"z\"))"), "\"zbc\"");
    EXPECT_EQ(interpreter.variable("x"), "\"q\"");
    EXPECT_EQ(interpreter.eval("(setv \"x\" (eval x))"), "\"q\"");
    EXPECT_EQ(interpreter.eval("(prex \"ab\" \"(a)\")"), "2");
    EXPECT_EQ(interpreter.eval("(prex _1 \"(a)\")"), "2");
    EXPECT_EQ(interpreter.variable("_0"), "\"a\"");
    EXPECT_EQ(interpreter.eval("(setv \"n\" 1)"), "1");
    EXPECT_EQ(interpreter.eval("(+ n (setv \"n\" 5) (setv \"n\" 7))"), "13");
}

TEST(SlispPrimitives, ResultHeldByAVariableStaysWithIt)
{
    SlispInterpreter interpreter;
    TMLIBase &lisp = interpreter.lisp;
    EXPECT_EQ(interpreter.eval("(setv \"x\" \"a\")"), "\"a\"");
    // if returns its chosen argument itself, so the result is the very object stored in x, marked
    // held and not temporary.
    TLispVar *result = lisp.run("(if 1 x)");
    EXPECT_EQ(result, lisp.getVariableValue("x"));
    EXPECT_TRUE(result->isHeld());
    EXPECT_FALSE(result->isTemporary());

    // A value its variable let go of during the form is handed to the caller.
    result = lisp.run("(sstr x 0 (progn (setv \"x\" \"q\") \"z\"))");
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isTemporary());
    EXPECT_EQ(describeLispValue(result), "\"z\"");
    deleteIfTemporary(result);
}

} // namespace
