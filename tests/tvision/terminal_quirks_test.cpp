/*
 * Checks terminalQuirks against a table of program, version and screen-session values: each case
 * expects background erasing and character repeating to be both on or both off, and on only for
 * tmux at version 3.2 or later with no screen session.
 */
#include "tvision/terminal_quirks.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalQuirks, OnlyARecentTmuxOutsideAScreenSessionErasesAndRepeats)
{
    struct Case {
        const char *program, *version, *screenSession;
        bool known;
    };
    const Case cases[] = {
        {"tmux", "3.3a", nullptr, true},
        {"tmux", "3.2", nullptr, true},
        {"tmux", "next-3.5", nullptr, true},
        {"tmux", "4.0", nullptr, true},
        {"tmux", "3.1c", nullptr, false},
        {"tmux", "2.9", nullptr, false},
        {"tmux", "", nullptr, false},
        {"tmux", nullptr, nullptr, false},
        {"tmux", "3.3a", "1234.pts-0.host", false},   // screen run inside tmux
        {"iTerm.app", "3.4.19", nullptr, false},
        {nullptr, nullptr, nullptr, false},
    };
    for (const Case &c : cases) {
        TTerminalQuirks quirks = terminalQuirks(c.program, c.version, c.screenSession);
        // A null program or version prints as "-", because streaming a null char pointer is
        // undefined.
        EXPECT_EQ(quirks.erasesInBackground, c.known) << (c.program ? c.program : "-") << " " << (c.version ? c.version : "-");
        EXPECT_EQ(quirks.repeatsCharacters, c.known) << (c.program ? c.program : "-") << " " << (c.version ? c.version : "-");
    }
}

} // namespace
