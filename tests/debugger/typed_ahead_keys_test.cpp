#include "debugger/typed_ahead_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(TypedAheadKeys, CommandKeysStayTheInterfacesAndTheRestGoesToTheProgram)
{
    struct Case {
        std::string typed, forInterface, forProgram, unfinished = "";
    } cases[] = {
        {"abc\r", "", "abc\r"},
        {"\033[19~\033[19~", "\033[19~\033[19~", ""},                 // F8 F8
        {"ab\033[19~c\r", "\033[19~", "abc\r"},                       // text around F8
        {"\033OP\033[1;5P\033[20;5~\033[24~", "\033OP\033[1;5P\033[20;5~\033[24~", ""},   // F1, Ctrl+F1, Ctrl+F9, F12
        {"\033x\033[A\033[H\033[5~", "\033x", "\033[A\033[H\033[5~"},  // Alt+X; Up, Home, PgUp
        {"\033[<0;3;4M\033[M !!q", "\033[<0;3;4M\033[M !!", "q"},      // mouse reports
        {"caf\xc3\xa9\003", "", "caf\xc3\xa9\003"},                    // UTF-8 and Ctrl+C
        // The last key may be cut short: its rest may come in the next read.
        {"a\033", "", "a", "\033"},                                    // an Esc
        {"a\033[1", "", "a", "\033[1"},                                // F8's start
        {"\033[19~\033O", "\033[19~", "", "\033O"},                    // F1's start
        {"\033[M !", "", "", "\033[M !"},                               // a mouse report's start
        {"\033\033", "", "\033", "\033"},                              // Esc, then perhaps a key
        // Extended key reports, sent while the interface has the screen: the program gets
        // what a plain terminal sends, Alt keys stay the interface's.
        {"\033[27;5;99~\033[27;5;68~", "", "\003\004"},               // Ctrl+C, Ctrl+Shift+D
        {"\033[99;5u\033[32;5u", "", std::string("\003\0", 2)},        // Ctrl+C, Ctrl+Space
        {"\033[27;2;65~\033[13;2u\033[233;1u", "", "A\r\xc3\xa9"},  // Shift+A, Shift+Enter, é
        {"\033[27;3;120~\033[120;7u", "\033[27;3;120~\033[120;7u", ""},  // Alt+X, Ctrl+Alt+X
        {"\033[27;5~\033[5;5~", "", "\033[27;5~\033[5;5~"},          // not such reports
        {"\033[200~ab\r\tc\033[201~\033[19~", "\033[19~", "ab\r\tc"},  // a paste, then F8
    };
    for (const Case &c : cases) {
        TypedAheadKeys keys = SplitTypedAheadKeys(c.typed);
        EXPECT_EQ(keys.forInterface, c.forInterface) << testing::PrintToString(c.typed);
        EXPECT_EQ(keys.forProgram, c.forProgram) << testing::PrintToString(c.typed);
        EXPECT_EQ(keys.unfinished, c.unfinished) << testing::PrintToString(c.typed);
    }
}

} // namespace
