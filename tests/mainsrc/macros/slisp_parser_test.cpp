/*
 * Checks how the interpreter reads and runs forms: number, string, comment and operator syntax,
 * and the parser errors in the 0x1000 range and syntax errors in the 0x2000 range. It also covers
 * print's output, the stack limit, error class, text and context, list arguments read only when
 * needed, and the furthest position read. Most checks go through SlispInterpreter::eval, which
 * gives the value's description or the error code as text. Others call lisp.run directly and free
 * a temporary result with deleteIfTemporary. Each test or case builds its own interpreter, so
 * variables and error context do not carry over.
 */
#include <gtest/gtest.h>
#include "tests/harness/case_names.h"

#include <string>

#include "tests/mainsrc/support/slisp_test_support.h"

namespace {

class SlispParserTest : public ::testing::TestWithParam<FormCase> {
protected:
    // The fixture builds a new interpreter for every case.
    SlispInterpreter interpreter;
};

TEST_P(SlispParserTest, GivesValueOrError)
{
    EXPECT_EQ(interpreter.eval(GetParam().form), GetParam().expected);
}

// print returns the number of characters it wrote: (print 0x1F 010 -7) writes 31, 8 and -7, five
// characters. Integers are 32 bits, so 0x7fffffff plus 1 wraps to -2147483648. A literal with no
// 32-bit pattern, a bad octal digit such as 08 or a number with text right after it gives 0x1003.
// Strings take single or double quotes, parentheses inside a string or after ';' do not end the
// form, and two adjacent strings are separate arguments.
INSTANTIATE_TEST_SUITE_P(Forms, SlispParserTest, ::testing::Values(
    FormCase{"(print 1 2)", "2"},
    FormCase{"  \n\t(print 1)", "1"},
    FormCase{"(print 0x1F 010 -7)", "5"},
    FormCase{"(+ 0x7fffffff 1)", "-2147483648"},
    // Numbers are 32 bits; hexadecimal and octal ones may give a negative number's bits.
    FormCase{"(+ 2147483647 0)", "2147483647"},
    FormCase{"(+ -2147483648 0)", "-2147483648"},
    FormCase{"(+ 0x80000000 0)", "-2147483648"},
    FormCase{"(+ 0xFFFFFFFF 0)", "-1"},
    FormCase{"(+ 037777777777 0)", "-1"},
    FormCase{"(print 4294967296)", "error 0x1003"},
    FormCase{"(print 2147483648)", "error 0x1003"},
    FormCase{"(print -2147483649)", "error 0x1003"},
    FormCase{"(print 0x100000000)", "error 0x1003"},
    FormCase{"(print 99999999999999999999)", "error 0x1003"},
    FormCase{"(print \"a\\tb\")", "3"},
    FormCase{"(print 'single \"quoted\"')", "15"},
    FormCase{"(length \"a)b\")", "3"},
    FormCase{"(print (length \"(\") ')')", "2"},
    FormCase{"(length ; a comment hides )\n \"xy\")", "2"},
    FormCase{"(+ \"a\"\"b\")", "\"ab\""},
    FormCase{"(length(+ \"a\" \"b\"))", "2"},
    FormCase{"(+ CR \"\")", "\"\r\n\""},
    // Parser errors.
    FormCase{"print 1", "error 0x1002"},
    FormCase{"", "error 0x1002"},
    FormCase{"(print 1", "error 0x1001"},
    FormCase{"(print (print 1)", "error 0x1001"},
    FormCase{"(print \"abc)", "error 0x1000"},
    FormCase{"(print (print \"abc))", "error 0x1000"},
    FormCase{"(print \"abc\\\")", "error 0x1000"},
    FormCase{"(print 12x)", "error 0x1003"},
    FormCase{"(print 08)", "error 0x1003"},
    FormCase{"(print 1\"a\")", "error 0x1003"},
    FormCase{"(% 1)", "error 0x1004"},
    FormCase{"(print %)", "error 0x1004"},
    // Syntax errors.
    FormCase{"()", "error 0x2001"},
    FormCase{"(1 print)", "error 0x2001"},
    FormCase{"(\"x\" print)", "error 0x2001"},
    FormCase{"((print 1))", "error 0x2001"},
    FormCase{"(CR print)", "error 0x2001"},
    FormCase{"(print print)", "error 0x2000"},
    FormCase{"(print + 1)", "error 0x2000"},
    // An operator runs up to a blank or "(", so a ")" right behind it belongs to it.
    FormCase{"(print +)", "error 0x1004"},
    FormCase{"(+ 1 print)", "error 0x2000"},
    FormCase{"(frob 1)", "error 0x2005"},
    FormCase{"(print frob)", "error 0x2005"},
    // The first error stops the whole form.
    FormCase{"(print \"a\" (frob) (print \"b\"))", "error 0x2005"}),
                         pelix::test::namedBy(&FormCase::form));

// Arguments are evaluated and written in turn. The outer print writes x)y, the inner one writes (z
// and returns 2, and the outer then writes 2, four characters of its own. Output written before an
// error stays written.
TEST(SlispParser, PrintWritesEachArgumentAndCountsCharacters)
{
    SlispInterpreter interpreter;
    EXPECT_EQ(interpreter.eval("(print 1 2)"), "2");
    EXPECT_EQ(interpreter.takeOutput(), "12");
    EXPECT_EQ(interpreter.eval("(print \"x)y\" (print \"(z\"))"), "4");
    EXPECT_EQ(interpreter.takeOutput(), "x)y(z2");
    EXPECT_EQ(interpreter.eval("(print \"a\" (frob) \"b\")"), "error 0x2005");
    EXPECT_EQ(interpreter.takeOutput(), "a");
}

// Builds (print 1 1 ...) with the given number of arguments.
std::string printForm(int arguments)
{
    std::string form = "(print";
    for (int i = 0; i < arguments; ++i)
        form += " 1";
    return form + ")";
}

// 1023 arguments still fit and 1024 give the stack overflow 0x1005.
TEST(SlispParser, StackHoldsAtMost1024Values)
{
    SlispInterpreter interpreter;
    EXPECT_EQ(interpreter.eval(printForm(1023)), "1023");
    EXPECT_EQ(interpreter.eval(printForm(1024)), "error 0x1005");
    // The values of the outer forms count too.
    EXPECT_EQ(interpreter.eval("(print 1 " + printForm(1022) + ")"), "error 0x1005");
}

// Nesting 20000 forms ends in the stack overflow code 0x1005, while 400 levels work; an even count
// of not around 0 gives 0.
TEST(SlispParser, DeepNestingIsBoundedByTheStack)
{
    SlispInterpreter interpreter;
    std::string deep;
    for (int i = 0; i < 20000; ++i)
        deep += "(not ";
    deep += "0";
    deep.append(20000, ')');
    EXPECT_EQ(interpreter.eval(deep), "error 0x1005");

    std::string shallow;
    for (int i = 0; i < 400; ++i)
        shallow += "(not ";
    shallow += "0";
    shallow.append(400, ')');
    EXPECT_EQ(interpreter.eval(shallow), "0");
}

// The substr given one argument fails with 0x2003 two forms deep.
TEST(SlispParser, ErrorInsideNestedFormLeavesTheStackAsBefore)
{
    SlispInterpreter interpreter;
    EXPECT_EQ(interpreter.eval("(print 1 (print 2 (substr \"abc\")) 3)"), "error 0x2003");
    // eval checks the stack height; a later form works normally.
    EXPECT_EQ(interpreter.eval("(+ 1 2)"), "3");
}

// A value pushed before run stays untouched: after a failing and a successful run the count is
// back to 1. A computed result is temporary and is freed by the caller.
TEST(SlispParser, RunKeepsTheStackOfAnOuterCaller)
{
    SlispInterpreter interpreter;
    TMLIBase &lisp = interpreter.lisp;
    lisp.stack->push(new TLispInteger(7));
    EXPECT_EQ(lisp.run("(print (frob))"), nullptr);
    EXPECT_EQ(lisp.stack->getCount(), 1);
    TLispVar *result = lisp.run("(+ 1 1)");
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isTemporary());
    deleteIfTemporary(result);
    EXPECT_EQ(lisp.stack->getCount(), 1);
}

// A code outside the table gives "unknown" for both class and text. 0x2002 has its own text even
// though no form here produces it.
TEST(SlispParser, ErrorClassAndMessage)
{
    struct {
        const char *form;
        int code;
        const char *errorClass;
        const char *message;
    } cases[] = {
        {"(print \"x", 0x1000, "parser", "string not closed"},
        {"(print 1", 0x1001, "parser", "no ) at end of code"},
        {"x", 0x1002, "parser", "no starting ("},
        {"(print 1x)", 0x1003, "parser", "wrong number"},
        {"(@)", 0x1004, "parser", "unknown value"},
        {"(print print)", 0x2000, "syntax", "command where a parameter was expected"},
        {"()", 0x2001, "syntax", "command expected"},
        {"(not)", 0x2003, "syntax", "wrong number of parameters"},
        {"(not 1 2)", 0x2003, "syntax", "wrong number of parameters"},
        {"(length 1)", 0x2004, "syntax", "wrong parameter type"},
        {"(print y)", 0x2005, "syntax", "undefined variable"},
        {"(== 1 \"1\")", 0x2007, "syntax", "operation not defined"},
        {"(prex \"a\" \"(\")", 0x200B, "syntax", "PCRE compile error"},
    };
    for (const auto &c : cases) {
        SlispInterpreter interpreter;
        EXPECT_EQ(interpreter.lisp.run(c.form), nullptr) << c.form;
        EXPECT_EQ(interpreter.lisp.error, c.code) << c.form;
        EXPECT_STREQ(interpreter.lisp.getErrorClass(), c.errorClass) << c.form;
        EXPECT_STREQ(interpreter.lisp.getErrorText(), c.message) << c.form;
    }
    SlispInterpreter interpreter;
    interpreter.lisp.error = 0x3001;
    EXPECT_STREQ(interpreter.lisp.getErrorClass(), "unknown");
    EXPECT_STREQ(interpreter.lisp.getErrorText(), "unknown");
    interpreter.lisp.error = 0x2002;
    EXPECT_STREQ(interpreter.lisp.getErrorText(), "parameter after command");
}

// After a failure the context is the failing form's text with <*> at the point reached.
// contextFlag is then cleared, so later errors keep the old context until the flag is set again.
TEST(SlispParser, ErrorContextMarksTheFailingPointWithinItsForm)
{
    SlispInterpreter interpreter;
    TMLIBase &lisp = interpreter.lisp;
    EXPECT_EQ(lisp.run("(print 1 frob 2)"), nullptr);
    EXPECT_EQ(lisp.getErrorContext(), "(print 1 <*>frob 2)");
    EXPECT_FALSE(lisp.contextFlag);

    // Only while the flag is set is a new context taken.
    EXPECT_EQ(lisp.run("(bad)"), nullptr);
    EXPECT_EQ(lisp.getErrorContext(), "(print 1 <*>frob 2)");

    lisp.contextFlag = true;
    // The failing form starts at the blanks after the first form and holds 40-character strings on
    // each side of the bad length call.
    std::string text = "(print \"first form\")   (print \"" + std::string(40, 'a') + "\" (length 5) \"" +
                       std::string(40, 'b') + "\")";
    const char *second = text.c_str() + text.find("   ");
    // run reads only the first form, stopping after its closing parenthesis.
    TLispVar *first = lisp.run(text.c_str());
    EXPECT_NE(first, nullptr);
    deleteIfTemporary(first);
    EXPECT_EQ(lisp.run(second), nullptr);
    // A long form is clipped around the failing point: 19 a's, the 11 characters up to 5, the
    // 3-character marker, 3 more characters and 27 b's make exactly 63.
    EXPECT_EQ(lisp.getErrorContext(), std::string(19, 'a') + "\" (length 5<*>) \"" + std::string(27, 'b'));
    EXPECT_LE(lisp.getErrorContext().size(), 63u);

    lisp.contextFlag = true;
    EXPECT_EQ(lisp.run("(print (substr \"ab\"))"), nullptr);
    // With a wrong argument count the mark follows the last argument read, while for an undefined
    // variable it stood before the name.
    EXPECT_EQ(lisp.getErrorContext(), "(print (substr \"ab\"<*>))");

    lisp.contextFlag = true;
    // An unclosed form is marked at its end.
    EXPECT_EQ(lisp.run("(print 1"), nullptr);
    EXPECT_EQ(lisp.getErrorContext(), "(print 1<*>");
}

TEST(SlispParser, ListArgumentsAreEvaluatedOnlyWhenRead)
{
    SlispInterpreter interpreter;
    // if evaluates only the branch it chooses: with 0 it runs the else branch, which prints four
    // characters.
    EXPECT_EQ(interpreter.eval("(if 0 (print \"then\") (print \"else\"))"), "4");
    EXPECT_EQ(interpreter.takeOutput(), "else");
    // A malformed list that is never read does no harm.
    EXPECT_EQ(interpreter.eval("(if 1 5 (frob))"), "5");
    // The malformed branch only fails once it is the one chosen.
    EXPECT_EQ(interpreter.eval("(if 0 5 (frob))"), "error 0x2005");
}

TEST(SlispParser, FurthestPositionIsJustAfterTheLastClosingParenthesis)
{
    SlispInterpreter interpreter;
    const char *text = "  (print (length \"ab\"))(print 2)";
    TLispVar *result = interpreter.lisp.run(text);
    deleteIfTemporary(result);
    // Two blanks and the 21-character first form put furthest at offset 23; the second form is not
    // run.
    EXPECT_EQ(interpreter.lisp.furthest, text + 23);
}

TEST(SlispParser, NamesMayUseCodePageLetters)
{
    SlispInterpreter interpreter;
    // A name mixing bytes above 0x7F with letters, an underscore and a digit can be set and read
    // back.
    EXPECT_EQ(interpreter.eval("(setv \"\x82t\x82_1\" 4)"), "4");
    EXPECT_EQ(interpreter.eval("(+ \x82t\x82_1 1)"), "5");
}

} // namespace

namespace {

// A stack of 2 slots that cannot grow: (+ 1 1) overflows and leaves the stack empty, while (not 0)
// fits and gives 1.
TEST(SlispParser, StackThatCannotGrowGivesStackOverflow)
{
    std::ostringstream output;
    TMLIBase lisp(new TMLIArraySimple(2, 0), new TLispVariableCol(5, 5), &output);
    TLispVar *result = lisp.run("(+ 1 1)");
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(lisp.error, mliStackOverflow);
    EXPECT_EQ(lisp.stack->getCount(), 0);
    result = lisp.run("(not 0)");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->toStr(), "1");
    deleteIfTemporary(result);
}

} // namespace
