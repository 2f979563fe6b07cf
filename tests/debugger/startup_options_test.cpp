/*
 * Tests how start-up turns PELIXOPT's text and the command line into options. CollectOptionWords
 * splits the environment string on blanks and puts its words before those of argv, leaving out
 * argv[0]. ParseStartupOptions then reads those words into a StartupOptions. A parameterised table
 * checks the program, its arguments, the derived config file name and whether the usage is due
 * now, after the banner, or not at all. Other tests check that settings options are stored and
 * then applied to process-wide state, how config and program names derive from each other, and the
 * exact usage text with its exit status.
 */
#include "debugger/startup_options.h"

#include "platform/startup_flags.h"
#include "tvision/driver_state.h"

#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/harness/case_names.h"

namespace {

using Words = std::vector<std::string>;

TEST(StartupOptions, PelixoptWordsComeFirstAndBlanksMakeNoEmptyWords)
{
    const char *argv[] = {"pelix", "prog", "a b"};
    // Spaces and tabs both separate the environment's words, but an argv word like "a b" stays one
    // word: only the environment string is split.
    EXPECT_EQ(CollectOptionWords("   -D    -p \t ", 3, argv), (Words{"-D", "-p", "prog", "a b"}));
    // A string of blanks adds no words at all, not even empty ones, so only argv[1] onward remain.
    EXPECT_EQ(CollectOptionWords("    ", 3, argv), (Words{"prog", "a b"}));
    // With a null string and argc 1, only argv[0] is there, and it is never a word, so the result
    // is empty.
    EXPECT_EQ(CollectOptionWords(nullptr, 1, argv), Words{});
}

// One table row: the words after the program name, the usage state expected, and, only when usage
// is not due now, the expected program, its arguments and config file name.
struct OptionCase {
    Words words;
    UsageDue usage;
    std::string program;
    Words args;
    std::string configFile;
};

// The words of the command line, as the case's name and in a failure's message.
std::string commandLine(const OptionCase &c)
{
    std::string line = "pelix";
    for (const std::string &word : c.words)
        line += " " + (word.empty() ? std::string("''") : word);
    return line;
}

// gtest looks this overload up by name, so a failing row prints as its command line instead of as
// raw bytes.
void PrintTo(const OptionCase &c, std::ostream *os) { *os << commandLine(c); }

class OptionTable : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionTable, GivesProgramArgumentsConfigFileAndUsage)
{
    const OptionCase &c = GetParam();
    StartupOptions options = ParseStartupOptions("pelix", c.words);
    EXPECT_EQ(options.usage, c.usage);
    // When usage is due now, parsing stops early, so those rows leave the other fields unset and
    // they are not compared.
    if (c.usage == UsageDue::now)
        return;
    EXPECT_EQ(options.programFileName, c.program);
    EXPECT_EQ(options.programArgs, c.args);
    EXPECT_EQ(options.configFileName, c.configFile);
}

// The first word that is not an option is the program, and every word after it, even one starting
// with '-', is its argument. -G, -L and -i take the next word as a value, so "-i -odd.pxd" gives
// that config name and "-G 3 -b prog" gives program prog. Without a program, -i alone suffices,
// but no words at all or only flags defer the usage. A missing value, -h, an unknown letter, a
// lone "-" or an empty word make it due now.
INSTANTIATE_TEST_SUITE_P(
    Words, OptionTable,
    ::testing::Values(
        OptionCase{{"-D", "prog.exe", "-x", "1"}, UsageDue::no, "prog.exe", {"-x", "1"}, "prog.pxd"},
        OptionCase{{"prog", "-D", "", "-i"}, UsageDue::no, "prog", {"-D", "", "-i"}, "prog.pxd"},
        OptionCase{{"-G", "3", "-b", "prog"}, UsageDue::no, "prog", {}, "prog.pxd"},
        OptionCase{{"-i", "-odd.pxd", "prog"}, UsageDue::no, "prog", {}, "-odd.pxd"},
        OptionCase{{"-i", "test.pxd"}, UsageDue::no, "", {}, "test.pxd"},
        OptionCase{{}, UsageDue::afterBanner, "", {}, ""},
        OptionCase{{"-D", "-p"}, UsageDue::afterBanner, "", {}, ""},
        OptionCase{{"-G"}, UsageDue::now},
        OptionCase{{"-L"}, UsageDue::now},
        OptionCase{{"-D", "-i"}, UsageDue::now},
        OptionCase{{"-h", "prog"}, UsageDue::now},
        OptionCase{{"-x", "prog"}, UsageDue::now},
        OptionCase{{"-Z", "prog"}, UsageDue::now},
        OptionCase{{"-", "prog"}, UsageDue::now},
        OptionCase{{"", "prog"}, UsageDue::now}),
    [](const testing::TestParamInfo<OptionCase> &info) { return pelix::test::caseName(commandLine(info.param), info.index); });

// PELIXOPT's word is not an option, so it becomes the program and every command-line word, -D
// included, goes to it as an argument; dual display therefore stays off.
TEST(StartupOptions, AProgramInPelixoptMakesTheCommandLineItsArguments)
{
    const char *argv[] = {"pelix", "-D", "input.txt"};
    StartupOptions options = ParseStartupOptions("pelix", CollectOptionWords(" ./prog ", 3, argv));
    EXPECT_EQ(options.programFileName, "./prog");
    EXPECT_EQ(options.programArgs, (Words{"-D", "input.txt"}));
    EXPECT_FALSE(options.useDualDisplay);
}

TEST(StartupOptions, SettingsOptionsAreKeptAndOnlyTheSecondCharacterCounts)
{
    // "-nope" acts as -n and "-Dual" as -D, since only the character after the dash is read; with
    // -y before -nope, lfn ends as "n".
    StartupOptions options =
        ParseStartupOptions("pelix", {"-c", "-y", "-nope", "-L", "fr", "-p", "-K", "-M", "-Dual", "prog"});
    EXPECT_TRUE(options.keepFileNameCase);
    EXPECT_EQ(options.lfn, "n");
    EXPECT_EQ(options.language, "fr");
    EXPECT_TRUE(options.numPadUnconverted);
    EXPECT_TRUE(options.biosKeyboard);
    EXPECT_TRUE(options.pollMouse);
    EXPECT_TRUE(options.useDualDisplay);
    EXPECT_EQ(options.programFileName, "prog");

    // Applying writes into the environment, the runtime flags and the driver's options, all of
    // them shared by the whole test process.
    ApplyStartupOptions(options);
    EXPECT_STREQ(std::getenv("LFN"), "n");
    EXPECT_STREQ(std::getenv("LANGUAGE"), "fr");
    EXPECT_TRUE(RuntimeStartupFlags().keepFileNameCase);
    EXPECT_TRUE(RuntimeStartupFlags().longFileNamesOff);
    EXPECT_EQ(TDriverState::keyboardMode, 24);
    long value = -1;
    EXPECT_TRUE(TDriverState::getOption("DOS", "BIOSKey", value) && value == 1);
    // -p shows up here as PatchKeys set to 0 in the Linux section, while -K and -M set BIOSKey and
    // PollMouse in the DOS section.
    EXPECT_TRUE(TDriverState::getOption("Linux", "PatchKeys", value) && value == 0);
    EXPECT_TRUE(TDriverState::getOption("DOS", "PollMouse", value) && value == 1);
    // Puts the shared state back so that later tests in the same process start from the defaults.
    RuntimeStartupFlags() = {};
    unsetenv("LFN");
    unsetenv("LANGUAGE");
}

TEST(StartupOptions, ConfigFileNameCutsOnlyAnExtensionOfTheBaseName)
{
    // Only a dot after the last slash starts an extension. A dot in a directory name is kept, only
    // the last of several extensions is cut, and a name that starts with a dot keeps it and gains
    // .pxd, as "./.hidden" gives "./.hidden.pxd".
    const std::pair<std::string, std::string> cases[] = {
        {"./prog", "./prog.pxd"},
        {"../prog", "../prog.pxd"},
        {"/home/a.b/prog", "/home/a.b/prog.pxd"},
        {"c:/work/prog.exe", "c:/work/prog.pxd"},
        {"dir/prog.tar.gz", "dir/prog.tar.pxd"},
        {"./.hidden", "./.hidden.pxd"},
        {"prog", "prog.pxd"},
    };
    for (const auto &[program, config] : cases)
        EXPECT_EQ(ConfigFileNameFor(program), config) << program;
}

TEST(StartupOptions, ProgramNameComesFromTheConfigFileName)
{
    // Only a trailing .pxd is removed: "/a.pxd/b.pxd" loses just its last one, and a name with any
    // other extension comes back unchanged.
    EXPECT_EQ(ProgramNameFor("test.pxd"), "test");
    EXPECT_EQ(ProgramNameFor("/a.pxd/b.pxd"), "/a.pxd/b");
    EXPECT_EQ(ProgramNameFor("settings.ini"), "settings.ini");
}

TEST(StartupOptions, BannerNamesTheVersion)
{
    EXPECT_THAT(BannerText(), ::testing::StartsWith("This is PELIX Version 1.5."));
}

const char *const ExpectedUsage = "usage: ./pelix [options] exe-file [[arg1 [arg2 ...]]]\n"
                                  "options:\n"
                                  "            -c : show filename exactly (no case conversion)\n"
                                  "            -y : force to use long filenames (Windows 95)\n"
                                  "            -n : do not use long filenames (Windows 95)\n"
                                  "            -L LANGUAGE : use language LANGUAGE\n"
                                  "            -h : show this help\n"
                                  "            -b : use BIOS calls for toggle the blinkstate\n"
                                  "            -p : do not convert the numpad keys\n"
                                  "            -G num : Use methode <num> for screen swapping\n"
                                  "            -K : Use the BIOS for keyboard input\n"
                                  "            -D : Use dual-display debugging\n"
                                  "            -i INI_FILE : Use INI_FILE as config file\n"
                                  "            -M : Do not install the mouse handler\n";

// The threadsafe style runs the death test in a freshly started copy of the test binary, so the
// exit status and stderr checked are that process's own.
TEST(StartupOptionsDeathTest, UsageIsTheExactTextAndStatus255)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The name passed in is echoed into the usage's first line; ShowUsage writes the same text to
    // stderr and then exits with status 255.
    EXPECT_EQ(UsageText("./pelix"), ExpectedUsage);
    EXPECT_EXIT(ShowUsage("./pelix"), ::testing::ExitedWithCode(255), ::testing::StrEq(ExpectedUsage));
}

} // namespace
