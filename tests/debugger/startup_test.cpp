/*
 * Tests BeginStartup, which reads the [pelix] section of the file that DJGPP names, sets the
 * locale and message catalogue, prints the banner and parses the options. It also tests
 * LoadStartupSettings, which reads the config file that the options name and lets it override
 * them. The fixture saves the locale and LC_ALL and clears every variable these tests touch, so
 * translation and options do not leak from one test to the next. Death tests check that an unknown
 * option prints only the usage, and that an abort after start-up gives the screen back before
 * reporting an internal error.
 */
#include "debugger/startup.h"

#include "tests/harness/fixtures.h"
#include "tvision/memory_screen.h"
#include "tvision/screen.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <gmock/gmock.h>
#include <optional>
#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// Start-up sets the locale and the message catalogue from the environment; each test
// gives the next one the process as it found it, untranslated.
class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A null pointer only queries the locale; its name is copied because the string setlocale
        // returns may be overwritten by a later call.
        savedLocale = std::setlocale(LC_ALL, nullptr);
        if (const char *all = std::getenv("LC_ALL"))
            savedLcAll = all;
    }
    void TearDown() override
    {
        // Unsetting first means LC_ALL is gone unless it was set before the test.
        for (const char *name : {"DJGPP", "PELIXOPT", "LOCALEDIR", "LANGUAGE", "LFN", "LC_ALL"})
            unsetenv(name);
        if (savedLcAll)
            setenv("LC_ALL", savedLcAll->c_str(), 1);
        // Restoring the saved locale after LC_ALL lets the next test start untranslated, as the
        // process was before.
        std::setlocale(LC_ALL, savedLocale.c_str());
    }

    // A catalogue of the language "xx" in the directory named by the environment file.
    void writeCatalogueAndEnvironmentFile(const std::string &pelixopt)
    {
        // The catalogue gives the banner's format string a translation, so a translated banner
        // proves the catalogue was found through LOCALEDIR.
        ASSERT_TRUE(pelix::test::writeTestCatalogue(dir, "locale", "This is %s. Copyright (c) the PELIX authors\\n",
                                                    "Voici %s.\\n"));
        std::string environment = dir.write("djgpp.env", "[pelix]\nLOCALEDIR=" + dir.path() + "/locale\nPELIXOPT=" +
                                                             pelixopt + "\n");
        setenv("DJGPP", environment.c_str(), 1);
        // gettext ignores LANGUAGE while the locale is C, so a non-C locale is needed for the -L
        // option to choose the catalogue's language.
        setenv("LC_ALL", "C.UTF-8", 1);
    }

    // Each test has its own temporary directory for the catalogue, the environment file and config
    // files.
    pelix::test::TempDir dir;
    std::string savedLocale;
    std::optional<std::string> savedLcAll;
};

TEST_F(Startup, EnvironmentSectionOptionsAndTranslatedBanner)
{
    // The blanks around -D test the splitting of PELIXOPT; its -D adds dual display to the command
    // line's -L and -n.
    writeCatalogueAndEnvironmentFile("  -D  ");
    const char *argv[] = {"pelix", "-L", "xx", "-n", "./prog", "arg"};
    ::testing::internal::CaptureStderr();
    StartupOptions options = BeginStartup(6, argv);
    // The banner goes to stderr already translated, with the version filled in where the format
    // had %s.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Voici PELIX Version 1.5.\n");
    EXPECT_TRUE(options.useDualDisplay);
    EXPECT_EQ(options.programFileName, "./prog");
    EXPECT_EQ(options.programArgs, Strings{"arg"});
    EXPECT_EQ(options.configFileName, "./prog.pxd");
    EXPECT_EQ(options.usage, UsageDue::no);
    // -n is applied during start-up itself, so LFN is already set when BeginStartup returns.
    EXPECT_STREQ(std::getenv("LFN"), "n");
}

TEST_F(Startup, WithoutAProgramTheUsageWaitsForTheBanner)
{
    const char *argv[] = {"pelix", "-D"};
    ::testing::internal::CaptureStderr();
    StartupOptions options = BeginStartup(2, argv);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::StartsWith("This is PELIX Version 1.5."));
    // Without a program the usage is not printed yet: the banner comes first and the usage is left
    // for the caller.
    EXPECT_EQ(options.usage, UsageDue::afterBanner);
}

TEST_F(Startup, AnUnknownOptionShowsOnlyTheUsage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char *argv[] = {"./pelix", "-x", "prog"};
    // An unknown option makes the process exit with 255 before any banner, so stderr holds the
    // usage and no "This is".
    EXPECT_EXIT(BeginStartup(3, argv), ::testing::ExitedWithCode(255),
                ::testing::AllOf(::testing::StartsWith("usage: ./pelix [options] exe-file"),
                                 ::testing::Not(::testing::HasSubstr("This is"))));
}

// A screen that says when it is given back.
class ReportingScreen : public TMemoryScreen {
public:
    // Writing to stderr lets the death test see that suspend happens before the error message.
    void suspend() override { std::fputs("screen given back\n", stderr); }
};

TEST_F(Startup, AnInternalErrorGivesTheScreenBackFirst)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char *argv[] = {"pelix", "prog"};
    // The child does not die by the abort signal: after BeginStartup, an abort makes it exit with
    // status 1, writing the screen's suspend message before the internal-error report.
    EXPECT_EXIT(
        {
            ReportingScreen screen;
            TScreen::setBackend(&screen);
            BeginStartup(2, argv);
            std::abort();
        },
        ::testing::ExitedWithCode(1), "screen given back\nPELIX internal error");
}

TEST_F(Startup, TheConfigFileNamesTheProgramWhenTheCommandLineDoesNot)
{
    // With only -i and no program, the config file's name without .pxd becomes the program, placed
    // in the file's directory, and ARG supplies its arguments.
    std::string config = dir.write("test.pxd", "[IDE]\nARG: from-file\n");
    StartupOptions options = ParseStartupOptions("pelix", {"-i", config});
    ConfigSettings settings = LoadStartupSettings(options);
    EXPECT_EQ(settings.programFileName, dir.path() + "/test");
    EXPECT_EQ(settings.programArgs, Strings{"from-file"});
}

TEST_F(Startup, TheConfigFileOverridesTheCommandLineWhereItMay)
{
    std::string program = dir.path() + "/prog";
    dir.write("prog.pxd", "[IDE]\nUSE_DUAL: 0\nPROGRAM: ./other\nARG: from-file\n");
    // The config file is found from the program's name, as prog.pxd beside it.
    StartupOptions options = ParseStartupOptions("pelix", {"-D", program, "from-command-line"});
    ConfigSettings settings = LoadStartupSettings(options);
    // PROGRAM and USE_DUAL in the file win over the command line, with PROGRAM taken relative to
    // the file's directory, but ARG does not replace arguments the command line already gave.
    EXPECT_EQ(settings.programFileName, dir.path() + "/other");
    EXPECT_EQ(settings.programArgs, Strings{"from-command-line"});
    EXPECT_EQ(settings.useDualDisplay, 0);
}

TEST_F(Startup, AMissingConfigFileLeavesTheCommandLine)
{
    // No prog.pxd exists here, so every setting is the command line's and the main function keeps
    // its default, main.
    StartupOptions options = ParseStartupOptions("pelix", {"-D", dir.path() + "/prog.exe", "x"});
    ConfigSettings settings = LoadStartupSettings(options);
    EXPECT_EQ(settings.programFileName, dir.path() + "/prog.exe");
    EXPECT_EQ(settings.programArgs, Strings{"x"});
    EXPECT_EQ(settings.useDualDisplay, 1);
    EXPECT_EQ(settings.mainFunction, "main");
}

} // namespace
