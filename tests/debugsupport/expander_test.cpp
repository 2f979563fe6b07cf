/*
 * Tests ExpandText, which rewrites text with make-style tokens. $$ gives a dollar, $(NAME) looks
 * the name up in the loop, global and environment pools, and named builtins such as subst,
 * foreach, shell and wildcard transform their arguments. An optional hook is asked for each token
 * before or after the variables. Bounds on nesting depth and output size stop an expansion with an
 * empty result and a reason in ExpansionError, which the next expansion clears. The Expander
 * fixture sets environment variables for one test and unsets them at TearDown, and expand() wraps
 * each call and frees its heap result.
 */
#include "debugsupport/expander.h"

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "debugsupport/heap_string.h"
#include "tests/harness/fixtures.h"

namespace {

// Copies the result into a std::string and frees the heap copy with FreeString, so each case
// compares by value; hook and hookFirst pass through unchanged.
std::string expand(const std::string &text, ExpandHook hook = nullptr, int hookFirst = 0)
{
    char *result = ExpandText(text.c_str(), hook, hookFirst);
    std::string copy = result;
    FreeString(&result);
    return copy;
}

// Environment variables set for one test and removed afterwards.
class Expander : public ::testing::Test {
protected:
    void set(const char *name, const char *value)
    {
        // Overwrite is 1, so a value already in the process environment is replaced for the test.
        setenv(name, value, 1);
        names.push_back(name);
    }
    // The environment is shared by the whole process, so the names are unset to keep one test's
    // values out of the next.
    void TearDown() override
    {
        for (const char *name : names)
            unsetenv(name);
    }
    std::vector<const char *> names;
};

struct Case {
    const char *text;
    const char *expected;
};

void expectAll(std::initializer_list<Case> cases)
{
    // Streaming the input text after the check names the failing case.
    for (const Case &test : cases)
        EXPECT_EQ(expand(test.text), test.expected) << test.text;
}

TEST_F(Expander, DollarsAndVariables)
{
    set("HOME", "/h");
    set("XP_INDIRECT", "$(HOME)/lib");
    set("XP_NAME", "HOME");
    // A dollar not followed by '(' is copied as is, $$ becomes one dollar even before '(', and a
    // reference to an undefined name expands to nothing.
    expectAll({
        {"a$$b", "a$b"},
        {"a$$(b)", "a$(b)"},
        {"a$b", "a$b"},
        {"trailing $", "trailing $"},
        {"x$(abc", "x$(abc"},               // no closing parenthesis: copied unchanged
        {"$(HOME)/x", "/h/x"},
        {"$(XP_INDIRECT)", "/h/lib"},       // a value is expanded again
        {"$($(XP_NAME))", "/h"},            // a name built by expansion
        {"<$(XP_NO_SUCH_VARIABLE)>", "<>"},
        {"$(strip)", ""},                   // no blank after the name: a variable
    });
}

TEST_F(Expander, VariableNamedLikeABuiltinCall)
{
    set("strip", "the variable");
    set("subst a,b,", "fallback");
    expectAll({
        {"$(strip)", "the variable"},
        {"$(subst a,b,)", "fallback"}, // empty TEXT yields nothing, so the token is a variable
    });
}

TEST_F(Expander, Builtins)
{
    set("XP_FILES", "a.c b.c");
    // Worked cases: strip squeezes blank runs to one except inside quotes. subst replaces left to
    // right without overlap, so "aa" in "aaa" gives "ba", and an empty FROM leaves the text alone.
    // suffix takes from the last dot of the word even across a slash, while nosuffix leaves
    // "src.d/main" whole. sort drops the duplicate b. word reads "  3x" as 3, and 0 or a number
    // past the end gives nothing. dir keeps a drive prefix "c:".
    expectAll({
        {"$(strip   a   \"b  c\"  d  )", "a \"b  c\" d"},
        {"$(addsuffix .o,a b  c)", "a.o b.o c.o"},
        {"$(addprefix src/,a b)", "src/a src/b"},
        {"$(addprefix x,)", ""},
        {"$(notdir src/main.c)", "main.c"},
        {"$(dir src/main.c)", "src/"},
        {"$(dir c:main.c)", "c:"},
        {"$(dir main.c)", ""},
        {"$(subst .c,.o,a.c b.c)", "a.o b.o"},
        {"$(subst ,x,abc)", "abc"},
        {"$(subst aa,b,aaa)", "ba"},
        {"$(subst .c,.o,$(XP_FILES))", "a.o b.o"},
        {"$(suffix src.d/main)", ".d/main"},
        {"$(suffix a.c b c.tar.gz)", ".c .gz"},
        {"$(nosuffix src.d/main)", "src.d/main"},
        {"$(nosuffix a.c b.c)", "a.c b"},
        {"$(setsuffix .o,src/a.c)", "src/a.o"},
        {"$(setsuffix .o,src.d/a)", "src.d/a.o"},
        {"$(sort b a b c)", "a b c"},
        {"$(sort )", ""},
        {"$(foreach x,a b,<$(x)>)", "<a> <b>"},
        {"$(foreach x,,<$(x)>)", ""},
        {"$(foreach x,a b c,$(subst b,,$(x)))", "a c"}, // empty results are dropped
        {"$(word 2,a b c)", "b"},
        {"$(word  3x,a b c)", "c"},
        {"$(word 0,a b)", ""},
        {"$(word 5,a b)", ""},
        {"$(word 2,$(XP_FILES))", "b.c"},
    });
}

TEST_F(Expander, NestingAndCommas)
{
    // The inner subst yields ".o" before addsuffix splits its arguments, and the nested foreach
    // pairs each d with each f in order.
    expectAll({
        {"$(addsuffix $(subst x,.,xo),a b)", "a.o b.o"},
        {"$(subst (a,b),x,f(a,b))", "fx"},                 // commas inside parentheses do not split
        {"$(subst a\\,b,x,a\\,b)", "x"},                   // nor a comma after a backslash
        {"$(foreach d,1 2,$(foreach f,x y,$(d)$(f)))", "1x 1y 2x 2y"},
        {"$(addsuffix .o)", ""},                           // missing comma: nothing
    });
}

TEST_F(Expander, SelfReferenceStopsAtAFixedDepth)
{
    set("XP_SELF", "a$(XP_SELF)");
    set("XP_PING", "p$(XP_PONG)");
    set("XP_PONG", "q$(XP_PING)");
    set("XP_TWICE", "$(XP_TWICE)$(XP_TWICE)x");
    // Each variable is guarded while its own value is expanded, and a guarded name gives nothing.
    // XP_SELF is "a" plus an empty inner reference. XP_PING gives p, then XP_PONG's q, then an
    // empty XP_PING. XP_TWICE gives two empty references and x.
    expectAll({
        {"$(XP_SELF)", "a"},
        {"$(XP_PING)", "pq"},
        {"$(XP_TWICE)", "x"},
        {"[$(XP_SELF)|$(XP_SELF)]", "[a|a]"}, // the guard is released after each use
    });
}

TEST_F(Expander, TrailingBackslashStaysInsideTheText)
{
    // A backslash at the very end has nothing to escape and is kept as text.
    expectAll({
        {"end\\", "end\\"},
        {"$(x\\", "$(x\\"},
        {"$(subst a,b,a\\)", "$(subst a,b,a\\)"}, // the backslash escapes ')': unclosed
    });
}

TEST_F(Expander, ShellRunsTheCommandQuietly)
{
    // Output lines are joined with single blanks and the final newline is dropped, so the first
    // case gives "one two". In the second case the carriage return and the newline each become a
    // blank. Standard error is not captured, and $$ hands the shell a literal dollar, so the shell
    // expands the unset name to nothing.
    expectAll({
        {"$(shell printf 'one\\ntwo\\n')", "one two"},
        {"$(shell printf 'a\\r\\nb')", "a  b"},
        {"$(shell echo hidden >&2)", ""},
        {"$(shell true)", ""},
        {"[$(shell echo $$HOME_NOT_SET_XP)]", "[]"},
    });
}

TEST_F(Expander, TextFromAConfigurationFileRunsNoCommand)
{
    pelix::test::TempDir dir;
    const std::string made = dir.path() + "/made";
    // Both forms, a shell token at the top and one inside foreach, come back as literal text.
    for (const std::string &text : {"$(shell touch " + made + ")", "$(foreach x,a,$(shell touch " + made + "))"}) {
        char *expanded = ExpandTextWithoutShell(text.c_str());
        EXPECT_STREQ(expanded, ("$(shell touch " + made + ")").c_str()) << text;
        FreeString(&expanded);
    }
    // The file's absence shows the command did not run.
    EXPECT_NE(access(made.c_str(), F_OK), 0) << "the command ran";
    char *other = ExpandTextWithoutShell("$(subst .c,.o,$(notdir src/a.c))");
    EXPECT_STREQ(other, "a.o");
    FreeString(&other);
    EXPECT_EQ(expand("$(shell echo ran)"), "ran") << "elsewhere the builtin still works";
}

TEST_F(Expander, WildcardListsMatchingFiles)
{
    pelix::test::TempDir dir;
    for (const char *name : {"one.c", "two.c", "notes.txt"})
        dir.write(name, "");
    // wildcard promises no order, so the words are compared as a set.
    std::string found = expand("$(wildcard " + dir.path() + "/*.c)");
    std::set<std::string> names;
    std::istringstream words(found);
    for (std::string word; words >> word;)
        names.insert(word);
    EXPECT_EQ(names, (std::set<std::string>{dir.path() + "/one.c", dir.path() + "/two.c"}));
    EXPECT_EQ(expand("$(wildcard " + dir.path() + "/*.none)"), "");
    EXPECT_EQ(expand("$(notdir $(wildcard " + dir.path() + "/*.txt))"), "notes.txt");
}

TEST_F(Expander, GlobalAndLoopPools)
{
    set("XP_LAYERED", "from the environment");
    // The global pool hides the environment, and a foreach loop variable hides the global one
    // while the loop runs.
    DefineVariable("XP_LAYERED", "global");
    EXPECT_EQ(expand("$(XP_LAYERED)"), "global");
    EXPECT_EQ(expand("$(foreach XP_LAYERED,loop,$(XP_LAYERED))"), "loop");
    // Definitions stack: passing nullptr removes only the newest, so the value goes newer ->
    // global -> none. With 0 as its second argument the last lookup finds nothing, while with 1 it
    // finds the environment value.
    DefineVariable("XP_LAYERED", "newer");
    EXPECT_STREQ(GetVariable("XP_LAYERED", 0), "newer");
    DefineVariable("XP_LAYERED", nullptr);
    EXPECT_STREQ(GetVariable("XP_LAYERED", 0), "global");
    DefineVariable("XP_LAYERED", nullptr);
    EXPECT_EQ(GetVariable("XP_LAYERED", 0), nullptr);
    EXPECT_STREQ(GetVariable("XP_LAYERED", 1), "from the environment");
}

// Answers only tokens containing HOOKED, with a fresh heap string; nullptr lets the expander treat
// the token as usual.
char *upperHook(const char *token, ExpandFunction)
{
    std::string text = token;
    if (text.find("HOOKED") == std::string::npos)
        return nullptr;
    return NewString("hook");
}

TEST_F(Expander, HookIsAskedFirstOrLast)
{
    set("HOOKED", "variable");
    // With hookFirst 1 the hook beats the variable; with 0 it is asked only when no variable
    // matches, as for HOOKED_MISSING.
    EXPECT_EQ(expand("$(HOOKED)", upperHook, 1), "hook");
    EXPECT_EQ(expand("$(HOOKED)", upperHook, 0), "variable");
    EXPECT_EQ(expand("$(HOOKED_MISSING)", upperHook, 0), "hook");
    EXPECT_EQ(expand("$(HOOKED_MISSING)"), ""); // the hook ends with the expansion
}

TEST_F(Expander, ExpandVariableGivesNullForMissingVariables)
{
    set("XP_THERE", "$$x");
    char token[] = "$(XP_THERE)";
    // expand_variable takes a writable buffer holding the whole token and returns the value
    // expanded ("$$x" gives "$x"), but nullptr rather than an empty string when the name is
    // undefined.
    char *value = expand_variable(token);
    EXPECT_STREQ(value, "$x");
    FreeString(&value);
    char missing[] = "$(XP_NOT_THERE)";
    EXPECT_EQ(expand_variable(missing), nullptr);
}

std::string repeated(const std::string &piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

std::string nested(const std::string &open, const std::string &inner, int levels)
{
    // For example nested("$(strip ", "x", 2) gives "$(strip $(strip x))".
    return repeated(open, levels) + inner + repeated(")", levels);
}

TEST_F(Expander, DeepNestingStopsWithAReason)
{
    for (int levels : {20000, 50000}) {
        // Each failure returns an empty string and leaves a "levels deep" reason; the ASSERT stops
        // the test before a null reason would be read.
        EXPECT_EQ(expand(nested("$(strip ", "x", levels)), "") << levels;
        ASSERT_NE(ExpansionError(), nullptr);
        EXPECT_NE(std::string(ExpansionError()).find("levels deep"), std::string::npos) << ExpansionError();
    }
    // Nesting well within the bound still expands, and the reason is gone.
    EXPECT_EQ(expand(nested("$(strip ", " x ", 60)), "x");
    EXPECT_EQ(ExpansionError(), nullptr);
    // Unclosed tokens are text, however many there are.
    const std::string unclosed = repeated("$(strip ", 50000);
    // Without closing parentheses no token opens, so fifty thousand repeats are plain text and set
    // no reason.
    EXPECT_EQ(expand(unclosed), unclosed);
    EXPECT_EQ(ExpansionError(), nullptr);
}

TEST_F(Expander, RunawayGrowthStopsWithAReason)
{
    set("XP_D1", "$(XP_D2)$(XP_D2)");
    for (int i = 2; i < 40; ++i)
        set(("XP_D" + std::to_string(i)).c_str(), ("$(XP_D" + std::to_string(i + 1) + ")$(XP_D" +
                                                    std::to_string(i + 1) + ")")
                                                       .c_str());
    set("XP_D40", "x");
    const std::string words = "0 1 2 3 4 5 6 7 8 9";
    // Eight nested foreach loops over ten words would give 10^8 results. The subst case replaces
    // each of 4000 a's with a 4001-character word, about sixteen million characters. The addprefix
    // case makes 2000 words of 2001 characters each.
    std::string loops = "$(v7)";
    for (int i = 7; i >= 0; --i)
        loops = "$(foreach v" + std::to_string(i) + "," + words + "," + loops + ")";
    for (const std::string &text : {loops,
                                    std::string("$(XP_D1)"), // a doubling chain of variables
                                    "$(subst a,$(addprefix " + repeated("y", 4000) + ",x)," + repeated("a", 4000) + ")",
                                    "$(addprefix " + repeated("y", 2000) + "," + repeated("z ", 2000) + ")"}) {
        EXPECT_EQ(expand(text), "") << text.substr(0, 60);
        ASSERT_NE(ExpansionError(), nullptr);
        EXPECT_NE(std::string(ExpansionError()).find("more than"), std::string::npos) << ExpansionError();
    }
    // Growth within the bound is fine: a thousand words, each made longer.
    std::string thousand = repeated("word ", 1000);
    // Each result word is "src/word.c", ten characters, with a blank between words: 1000 * 10 +
    // 999 = 10999.
    EXPECT_EQ(expand("$(addsuffix .c,$(addprefix src/," + thousand + "))").size(), 1000 * 11 - 1);
    EXPECT_EQ(ExpansionError(), nullptr);
}

TEST_F(Expander, AStoppedExpansionLeavesNoLoopVariableBehind)
{
    const std::string deep = nested("$(strip ", "x", 500);
    // The foreach is stopped while XP_LOOP is bound; the checks after it show the binding is gone
    // and a later foreach still works.
    EXPECT_EQ(expand("$(foreach XP_LOOP,a b," + deep + ")"), "");
    EXPECT_NE(ExpansionError(), nullptr);
    EXPECT_EQ(GetVariable("XP_LOOP", 1), nullptr);
    EXPECT_EQ(expand("<$(XP_LOOP)>"), "<>");
    EXPECT_EQ(expand("$(foreach x,a b,<$(x)>)"), "<a> <b>");
}

// A hook that expands a deeply nested text of its own.
char *deepHook(const char *, ExpandFunction expand)
{
    // The hook expands a thousand nested levels through the function it is given, frees that
    // result, and still returns its own text.
    std::string deep = nested("$(strip ", "x", 1000);
    char *inner = expand(deep.data());
    FreeString(&inner);
    return NewString("from the hook");
}

TEST_F(Expander, ABoundReachedInsideAHookStopsTheWholeExpansion)
{
    // Although the hook returns text, the bound it hit inside its own expansion empties the whole
    // outer result; the next call with upperHook clears the reason.
    EXPECT_EQ(expand("a $(XP_HOOKED) b", deepHook, 1), "");
    ASSERT_NE(ExpansionError(), nullptr);
    EXPECT_NE(std::string(ExpansionError()).find("levels deep"), std::string::npos);
    EXPECT_EQ(expand("a $(XP_HOOKED) b", upperHook, 1), "a hook b");
    EXPECT_EQ(ExpansionError(), nullptr);
}

TEST_F(Expander, AStoppedShellCommandGivesTheErrorStreamBack)
{
    // Output that does not end is stopped with an empty result and a reason; the following shell
    // call still returns its own output.
    EXPECT_EQ(expand("$(shell yes 0123456789abcdef)"), ""); // endless output
    EXPECT_NE(ExpansionError(), nullptr);
    EXPECT_EQ(expand("$(shell echo after)"), "after");
}

} // namespace
