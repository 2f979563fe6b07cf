// Reading what gdb printed: its notices among console records are told from answers, and
// the words a failed start left on the program's terminal are found.
#include "debugger/gdbbridge/console_text.h"
#include "debugger/gdbbridge/gdb_notices.h"

#include <gtest/gtest.h>

namespace {

TEST(GdbNotices, AreToldFromAnswers)
{
    const struct {
        const char *text;   // one console record's text
        bool notice;
    } cases[] = {
        {"[New Thread 0x7ffff7dcf6c0 (LWP 19741)]\n", true},
        {"[Thread 0x7ffff7dcf6c0 (LWP 19741) exited]\n", true},
        {"[Thread debugging using libthread_db enabled]\n", true},
        {"Using host libthread_db library \"/lib/x86_64-linux-gnu/libthread_db.so.1\".\n", true},
        {"[Detaching after fork from child process 19743]\n", true},
        {"[Detaching after vfork from child process 19744]\n", true},
        {"[New inferior 2 (process 19750)]\n", true},
        {"[Inferior 2 (process 19750) exited normally]\n", true},
        {"[Switching to Thread 0x7ffff7d8a740 (LWP 19740)]\n", true},
        {"[New LWP 19745]\n", true},
        // Answers, and text that only looks like a notice in part.
        {"$1 = 42\n", false},
        {"$2 = {1, 2}\n", false},
        {"[New Thread 0x7ffff7dcf6c0 (LWP 19741)]", false},   // no line end: more may follow
        {"[New Thread 1]\n$1 = 42\n", false},                 // an answer in the same record
        {"[1, 2]\n", false},
        {"[Inferior\n", false},
        {"Thread 1 \"calls\" received signal SIGSEGV, Segmentation fault.\n", false},
        {"\n", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pelix::gdb::IsGdbNotice(c.text), c.notice) << c.text;
}

// What the pseudo-terminal held when gdb said "During startup program exited with code N.".
TEST(StartupFailureWords, AreTheLastLineOfTheStartUpChildOrTheShell)
{
    const struct {
        const char *terminal;
        const char *words;
    } cases[] = {
        {"&\"warning: Cannot exec /bin/bash\\n\"\r\n&\"warning:  -c\\n\"\r\n&\"warning:  exec /tmp/p aaaa\\n\"\r\n"
         "&\"warning: Error: Argument list too long\\n\"\r\n",
         "Error: Argument list too long"},
        {"/bin/sh: 1: exec: /tmp/p: Permission denied\r\n", "/bin/sh: 1: exec: /tmp/p: Permission denied"},
        {"bash: line 1: /tmp/p: No such file or directory\r\n\r\n", "bash: line 1: /tmp/p: No such file or directory"},
        {"&\"Error: \\\"quoted\\\" \\342\\200\\224 reason\\n\"\r\n", "Error: \"quoted\" \xe2\x80\x94 reason"},
        {"", ""},
        {"\r\n", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pelix::gdb::StartupFailureWords(c.terminal), c.words) << c.terminal;
}

} // namespace
