#define _REGEX_RE_COMP   // the classic single-pattern interface, which the translation must agree with
#include <regex.h>

#include "debugger/gdbbridge/function_regex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using pelix::gdb::ClassicToBasicRegex;

namespace {

// Whether gdb's filter (a POSIX basic expression, as gdb compiles it) takes the name.
bool basicMatches(const std::string &basic, const std::string &name)
{
    regex_t compiled;
    if (regcomp(&compiled, basic.c_str(), REG_NOSUB) != 0)
        return false;
    bool matched = regexec(&compiled, name.c_str(), 0, nullptr, 0) == 0;
    regfree(&compiled);
    return matched;
}

} // namespace

TEST(FunctionRegex, GdbPicksTheNamesTheClassicExpressionPicks)
{
    struct Case {
        const char *classic;
        const char *name;
        bool matches;
    } cases[] = {
        {"ab+c", "abbbc", true},      // '+' and '?' repeat
        {"ab+c", "ab+c", false},
        {"ab\\+c", "ab+c", true},     // and are ordinary when escaped
        {"colou?r", "color", true},
        {"a{2}", "a{2}", true},       // braces are ordinary characters
        {"a{2}", "aa", false},
        {"f(int)", "f(int)", true},   // so are parentheses and bars
        {"\\(get\\|set\\)_x$", "set_x", true},
        {"get|set", "get|set", true},
        {"a**b", "aaab", true},       // a run of repetitions, which gdb refuses as written
        {"a+?b", "b", true},
        {"+x", "+x", true},           // nothing to repeat: ordinary
        {"^*p", "*p", true},
        {"[[:alpha:]]", "alpha", false},   // no character classes: a bracket, then an ordinary ']'
        {"[[:alpha:]]", ":]", true},
        {"[]x-]", "-", true},
        {"[^]a]", "]", false},
        {"[-^]", "^", true},
        {"x$y", "x$y", true},
        {"^main$", "main", true},
        {"std::vector<int>::size", "std::vector<int>::size() const", true},
    };
    for (const auto &c : cases) {
        std::string basic;
        ASSERT_EQ(ClassicToBasicRegex(c.classic, basic), "") << c.classic;
        EXPECT_EQ(basicMatches(basic, c.name), c.matches) << c.classic << " as " << basic << " on " << c.name;
        ASSERT_EQ(re_comp(c.classic), nullptr);
        EXPECT_EQ(re_exec(c.name) == 1, c.matches) << "the classic reading of " << c.classic << " on " << c.name;
    }
}

TEST(FunctionRegex, InvalidExpressionsSayWhy)
{
    std::string basic = "left over";
    for (const char *bad : {"[unclosed", "\\(open", "trailing\\", "[z-a]"}) {
        EXPECT_NE(ClassicToBasicRegex(bad, basic), "") << bad;
        EXPECT_EQ(basic, "") << bad;
    }
    EXPECT_EQ(ClassicToBasicRegex("", basic), "");   // every name
    EXPECT_EQ(basic, "");
}

// Random expressions over the characters that mean something in either syntax, matched
// against random names: wherever the classic syntax takes an expression, gdb's reading
// of the translation picks exactly the same names.
TEST(FunctionRegex, RandomExpressionsMatchTheSameNames)
{
    const std::string pieces[] = {"a", "b", ":", "-", ".", "*", "+", "?", "^", "$", "[", "]", "[^", "\\(", "\\)",
                                  "\\|", "\\+", "\\?", "\\{", "\\}", "{", "}", "(", ")", "|", "\\1", "\\<", "\\b",
                                  "\\w", "\\.", "[:", "[.a.]", "a-b", "é"};
    const std::string letters = "ab:-.*+?^$[](){}| é";
    std::mt19937 random(12345);
    int compared = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string classic;
        for (int n = std::uniform_int_distribution<>(1, 8)(random); n > 0; --n)
            classic += pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(random)];
        std::string basic;
        if (!ClassicToBasicRegex(classic, basic).empty())
            continue;
        ASSERT_EQ(re_comp(classic.c_str()), nullptr);
        for (int s = 0; s < 20; ++s) {
            std::string name;
            for (int n = std::uniform_int_distribution<>(0, 6)(random); n > 0; --n)
                name += letters[std::uniform_int_distribution<size_t>(0, letters.size() - 1)(random)];
            ASSERT_EQ(re_exec(name.c_str()) == 1, basicMatches(basic, name))
                << "classic " << classic << ", gdb's " << basic << ", name " << name;
        }
        ++compared;
    }
    EXPECT_GT(compared, 1000);   // the generator makes mostly valid expressions
}
