/*
 * Checks the MI record reader. DecodeCString reads a quoted C string from a position and moves
 * that position past the closing quote, and QuoteCString writes one back. ParseMiRecord turns one
 * line into a record with its type, token, class or stream text, and a tree of MiValue results, or
 * refuses the line and can say why through an optional fault string.
 */
#include "debugger/gdbbridge/mi_record.h"

#include <gtest/gtest.h>

using namespace pelix::gdb;

TEST(MiRecord, DecodesEveryCEscape)
{
    struct Case {
        const char *quoted;
        std::string decoded;
    } cases[] = {
        {R"("plain")", "plain"},
        {R"("a\nb\tc\\d\"e")", "a\nb\tc\\d\"e"},
        {R"("\101\60\0end")", std::string("A0\0end", 6)},
        {R"("\x41\x4a!")", "AJ!"},
        {R"("\a\b\f\v\r\e")", "\a\b\f\v\r\033"},
        {R"("\303\244")", "\xc3\xa4"},
        {R"("")", ""},
    };
    // \101 becomes A, \60 becomes 0, and \0 is a NUL byte kept inside the string, giving length 6;
    // \e gives 033. Every case must leave pos just past the closing quote.
    for (const auto &c : cases) {
        size_t pos = 0;
        auto decoded = DecodeCString(c.quoted, pos);
        ASSERT_TRUE(decoded) << c.quoted;
        EXPECT_EQ(*decoded, c.decoded) << c.quoted;
        EXPECT_EQ(pos, std::string_view(c.quoted).size()) << c.quoted;
    }
    size_t pos = 0;
    // The last quote is escaped, so the string never closes and decoding fails.
    EXPECT_FALSE(DecodeCString(R"("unterminated\")", pos));
}

TEST(MiRecord, QuotingRoundTrips)
{
    std::string text = "print \"a\\b\"\n\001x";
    std::string quoted = QuoteCString(text);
    // The newline in the text is escaped, so the quoted form stays on one line and still decodes
    // back to the same bytes.
    EXPECT_EQ(quoted.find('\n'), std::string::npos);
    size_t pos = 0;
    EXPECT_EQ(DecodeCString(quoted, pos), text);
}

TEST(MiRecord, ParsesResultsTuplesAndLists)
{
    // The token 12 precedes ^done; bkpt is a tuple holding a list, stack is a list of named frame
    // tuples, and {} and [] are an empty tuple and an empty list.
    auto record = ParseMiRecord(
        R"(12^done,bkpt={number="1",addr="0x401142",thread-groups=["i1"]},stack=[frame={level="0"},frame={level="1"}],empty={},none=[])");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->type, MiRecord::Type::Result);
    EXPECT_EQ(record->token, 12u);
    EXPECT_EQ(record->klass, "done");
    const MiValue *bkpt = record->results.find("bkpt");
    ASSERT_TRUE(bkpt);
    EXPECT_EQ(bkpt->get("number"), "1");
    ASSERT_TRUE(bkpt->find("thread-groups"));
    EXPECT_EQ(bkpt->find("thread-groups")->items.at(0).second.text, "i1");
    const MiValue *stack = record->results.find("stack");
    ASSERT_TRUE(stack);
    ASSERT_EQ(stack->items.size(), 2u);
    EXPECT_EQ(stack->items[1].first, "frame");
    EXPECT_EQ(stack->items[1].second.get("level"), "1");
    EXPECT_TRUE(record->results.find("empty")->items.empty());
    // An empty [] keeps the List kind, which tells it apart from the empty tuple.
    EXPECT_EQ(record->results.find("none")->kind, MiValue::Kind::List);
}

TEST(MiRecord, RecognisesEveryKind)
{
    struct Case {
        const char *line;
        MiRecord::Type type;
        const char *klassOrText;
    } cases[] = {
        {R"(~"Breakpoint 1 at 0x401142\n")", MiRecord::Type::Console, "Breakpoint 1 at 0x401142\n"},
        {R"(&"No symbol \"x\" in current context.\n")", MiRecord::Type::Log, "No symbol \"x\" in current context.\n"},
        {R"(@"program output")", MiRecord::Type::Target, "program output"},
        {R"(*stopped,reason="exited",exit-code="0377")", MiRecord::Type::Exec, "stopped"},
        {R"(=thread-group-started,id="i1",pid="42")", MiRecord::Type::Notify, "thread-group-started"},
        {R"(+download,section=".text")", MiRecord::Type::Status, "download"},
        {"(gdb) ", MiRecord::Type::Prompt, ""},
    };
    for (const auto &c : cases) {
        auto record = ParseMiRecord(c.line);
        ASSERT_TRUE(record) << c.line;
        EXPECT_EQ(record->type, c.type) << c.line;
        // Stream records carry their decoded text and the others their class; the prompt's class
        // is empty.
        EXPECT_EQ(record->isStream() ? record->text : record->klass, c.klassOrText) << c.line;
    }
    // Result values stay text, so the leading zero of 0377 is kept.
    EXPECT_EQ(ParseMiRecord(R"(*stopped,reason="exited",exit-code="0377")")->results.get("exit-code"), "0377");
}

TEST(MiRecord, RejectsMalformedLines)
{
    // Each line lacks a piece: a record sign, a value after =, the end of a tuple or string, or a
    // record after the token.
    for (const char *line : {"", "plain text from somewhere", "^done,x=", "^done,x={a=\"1\"", "~\"open", "5"})
        EXPECT_FALSE(ParseMiRecord(line)) << line;
}

TEST(MiRecord, RefusesTokensAndNestingBeyondItsBoundsWithAReason)
{
    // nested(2) gives ^done,x=[[]]: depth opening brackets, then as many closing ones.
    auto nested = [](int depth) {
        return "^done,x=" + std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
    };
    struct Case {
        std::string line;
        const char *fault;
    } cases[] = {
        {"123456789012345678901234567890^done", "token"},
        {nested(300000), "nested too deeply"},
        {nested(maxMiNesting + 1), "nested too deeply"},
        {"^done,x=" + std::string(300000, '[') + "\"unclosed", "nested too deeply"},
    };
    // The 30-digit token does not fit in 64 bits, and the unclosed-string case is refused for its
    // depth rather than for its string.
    for (const auto &c : cases) {
        std::string fault;
        EXPECT_FALSE(ParseMiRecord(c.line, &fault)) << c.line.substr(0, 40);
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
    std::string fault;
    // Exactly maxMiNesting levels is still accepted and leaves the fault empty.
    auto deepest = ParseMiRecord(nested(maxMiNesting), &fault);
    ASSERT_TRUE(deepest);
    EXPECT_EQ(fault, "");
    // 2^64 - 1, the largest 64-bit value, is still read as a token.
    auto largest = ParseMiRecord("18446744073709551615^done", &fault);
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->token, 18446744073709551615ul);
}
