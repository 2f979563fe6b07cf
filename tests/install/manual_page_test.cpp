// The manual page formats without a warning, and its OPTIONS section describes the
// options the usage text lists, with the same arguments and the same meaning.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "tests/harness/fixtures.h"

namespace {

using pelix::test::runCommand;

std::string manualPage() { return pelix::test::sourceDir() + "/man/pelix.1"; }

struct Option {
    std::string argument;
    std::string meaning;
};

// Lower case, one blank between words, no angle brackets round placeholders, no full
// stop at the end.
std::string normalised(const std::string &text)
{
    std::string result;
    for (char c : text) {
        if (c == '<' || c == '>')
            continue;
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!result.empty() && result.back() != ' ')
                result += ' ';
        } else {
            result += char(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    while (!result.empty() && (result.back() == ' ' || result.back() == '.'))
        result.pop_back();
    return result;
}

std::string firstSentence(const std::string &text)
{
    std::size_t end = text.find(". ");
    return end == std::string::npos ? text : text.substr(0, end);
}

// The "-X [ARG] : meaning" lines after "options:" of the usage text.
std::map<char, Option> usageOptions(const std::string &usage)
{
    static const std::regex line(R"(^ +-(\S)(?: (\S+))? : (.*)$)");
    std::map<char, Option> options;
    std::istringstream in(usage.substr(usage.find("options:")));
    for (std::string text; std::getline(in, text);) {
        std::smatch match;
        if (std::regex_match(text, match, line))
            options[match[1].str()[0]] = {match[2].str(), normalised(match[3].str())};
    }
    return options;
}

// The entries of the OPTIONS section of the page as the reader sees it: each begins
// after an empty line with its tag ("-X" or "-X ARG") and runs to the next empty line.
std::map<char, Option> manualOptions(const std::string &rendered)
{
    static const std::regex tagLine(R"(^ {7}-(\S)(?: (\S+))?(?: {2,}(.*))?$)");
    std::map<char, Option> options;
    std::istringstream in(rendered);
    std::string text;
    while (std::getline(in, text) && text != "OPTIONS") {
    }
    bool afterEmptyLine = false;
    char current = 0;
    std::string meaning;
    auto finish = [&] {
        if (current)
            options[current].meaning = normalised(firstSentence(normalised(meaning) + " "));
        current = 0;
        meaning.clear();
    };
    while (std::getline(in, text) && (text.empty() || text[0] == ' ')) {
        std::smatch match;
        if (text.empty()) {
            finish();
            afterEmptyLine = true;
            continue;
        }
        if (afterEmptyLine && std::regex_match(text, match, tagLine)) {
            current = match[1].str()[0];
            options[current].argument = match[2].str();
            meaning = match[3].str();
        } else if (current) {
            meaning += " " + text;
        }
        afterEmptyLine = false;
    }
    finish();
    return options;
}

TEST(ManualPage, FormatsWithoutWarnings)
{
    int status = -1;
    std::string messages = runCommand("groff -ww -man -z '" + manualPage() + "' 2>&1", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(messages, "");
}

TEST(ManualPage, OptionsAgreeWithTheUsageText)
{
    int status = -1;
    std::string usage = runCommand("env -u PELIXOPT LC_ALL=C LANGUAGE= '" + pelix::test::buildDir() +
                                       "/pelix' -h 2>&1 >/dev/null </dev/null",
                                   &status);
    ASSERT_EQ(status, 255) << usage;
    std::string rendered =
        runCommand("groff -man -Tascii -P-cbou -rLL=200n '" + manualPage() + "' 2>/dev/null", &status);
    ASSERT_EQ(status, 0);

    std::map<char, Option> fromUsage = usageOptions(usage);
    std::map<char, Option> fromManual = manualOptions(rendered);
    ASSERT_FALSE(fromUsage.empty()) << usage;
    ASSERT_FALSE(fromManual.empty()) << rendered;
    for (const auto &[letter, option] : fromUsage) {
        auto found = fromManual.find(letter);
        ASSERT_NE(found, fromManual.end()) << "-" << letter << " is missing from the manual page";
        EXPECT_EQ(found->second.argument, option.argument) << "-" << letter;
        EXPECT_EQ(found->second.meaning, option.meaning) << "-" << letter;
    }
    for (const auto &[letter, option] : fromManual)
        EXPECT_TRUE(fromUsage.count(letter)) << "-" << letter << " is not in the usage text";
}

} // namespace
