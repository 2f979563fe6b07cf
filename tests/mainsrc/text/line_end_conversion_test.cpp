/*
 * Checks countLineEnds and spreadToCrLf against crLfReference, a plain loop that adds a CR before
 * every LF lacking one and an LF after every CR lacking one, on fixed edge cases and on random
 * texts.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "mainsrc/text/line_end_conversion.h"

namespace {

// The conversion written the plain way.
std::string crLfReference(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += c;
        if (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
            out += '\n';
    }
    return out;
}

// Counts the insertions first, grows a copy by exactly that many bytes, then lets spreadToCrLf
// rewrite the original text.size() bytes inside the grown buffer.
std::string converted(const std::string &text)
{
    LineEndCounts counts = countLineEnds(text.data(), text.size());
    std::string buffer = text;
    buffer.resize(text.size() + counts.insertions());
    spreadToCrLf(buffer.data(), text.size(), counts.insertions());
    return buffer;
}

TEST(LineEndConversion, EdgeCases)
{
    for (std::string text : std::initializer_list<std::string>{"", "\n", "\r", "\r\n", "\n\r", "\r\r\n\n", "a\nb\r\nc\rd", std::string(40, '\n'),
                             std::string(33, 'x') + "\r", "\r" + std::string(31, 'y') + "\n" + std::string(16, 'z')})
        EXPECT_EQ(converted(text), crLfReference(text)) << testing::PrintToString(text);
    // countLineEnds also flags any NUL and counts bare line ends: in "x\r\n\n\r" the CR LF pair
    // counts for neither, leaving one bare LF and one bare CR.
    EXPECT_TRUE(countLineEnds("ab\0c", 4).nul);
    EXPECT_FALSE(countLineEnds("abc\r\n", 5).nul);
    EXPECT_EQ(countLineEnds("x\r\n\n\r", 5).bareLf, 1u);
    EXPECT_EQ(countLineEnds("x\r\n\n\r", 5).bareCr, 1u);
}

TEST(LineEndConversion, RandomTextsGiveThePlainResult)
{
    // A fixed seed makes every run see the same 2000 texts of up to 89 bytes.
    std::mt19937 random(17);
    const char alphabet[] = {'\n', '\r', 'a', 'b', ' ', '\0', '\t'};
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 90, ' ');
        // Sparse and dense line ends both, so that whole blocks without one occur.
        unsigned spread = 1 + random() % 40;
        for (char &c : text)
            c = random() % spread == 0 ? alphabet[random() % 2] : alphabet[2 + random() % 5];
        ASSERT_EQ(converted(text), crLfReference(text)) << testing::PrintToString(text);
        bool hasNul = text.find('\0') != std::string::npos;
        ASSERT_EQ(countLineEnds(text.data(), text.size()).nul, hasNul);
    }
}

} // namespace
