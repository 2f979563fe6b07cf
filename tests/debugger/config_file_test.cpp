/*
 * Tests reading and writing the debugger's configuration file, whose [BREAKPOINTS], [WATCHES] and
 * [IDE] sections hold KEY: value lines. ReadConfig parses a stream into ConfigSettings and
 * WriteConfig produces one, and the read and written helpers wrap them so tests can move between
 * text and settings. SampleFile and sampleSettings are the same content in both forms and anchor
 * the round trips. LoadConfigFile and SaveConfigFile add the file itself: paths stored relative to
 * the file's directory, refusal of fifos and directories, writing through links or in place,
 * failed writes that keep the old text, and saves racing for one file.
 */
#include "debugger/config_file.h"
#include "debugger/refused_breakpoints.h"

#include "tests/harness/fifo.h"
#include "tests/harness/fixtures.h"
#include "tests/harness/full_disk.h"
#include "tests/harness/unprivileged.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Strings = std::vector<std::string>;

// Taken by value so a test can start from given settings, as the command line would supply, and
// see what the file adds or replaces.
ConfigSettings read(const std::string &text, ConfigSettings settings = {})
{
    std::istringstream file(text);
    ReadConfig(file, settings);
    return settings;
}

std::string written(const ConfigSettings &settings)
{
    std::ostringstream file;
    WriteConfig(file, settings);
    return file.str();
}

ConfigSettings sampleSettings()
{
    ConfigSettings settings;
    // TYPE is written as the number of these flags, e.g. 0x02 | 0x08 | 0x10 = 26, which SampleFile
    // shows as "TYPE: 26".
    settings.breakpoints = {
        {0x03, 0, 12, "src/prog.c", "", ""},
        {0x02 | 0x08 | 0x10, 5, 40, "prog.c", "", "i > 3"},
        {0x05, 0, 0, "", "compute", ""},
    };
    // An empty watch is kept and written as an empty line in [WATCHES].
    settings.watches = {"i", "", "p->next"};
    settings.sourceDirs = {"/src", "lib dir"};
    settings.programArgs = {"-v", "two words"};
    settings.programFileName = "./prog";
    settings.mainFunction = "start";
    settings.screenMode = 3;
    settings.tabSize = 4;
    settings.verboseGdb = 1;
    settings.useDualDisplay = 1;
    return settings;
}

// The sample with its program beside the configuration file in `directory`.
ConfigSettings sampleSettingsIn(const std::string &directory)
{
    ConfigSettings settings = sampleSettings();
    settings.programFileName = directory + "/prog";
    settings.breakpoints[0].fileName = directory + "/src/prog.c";   // paths read back absolute
    return settings;
}

// Keys appear in a fixed order; a COUNT, CONDITION, FILE or LINE line is written only when the
// breakpoint has one, so the first record has no COUNT and the function record has neither FILE
// nor LINE.
const char *const SampleFile = "[BREAKPOINTS]\n"
                               "TYPE: 3\n"
                               "FILE: src/prog.c\n"
                               "LINE: 12\n"
                               "TYPE: 26\n"
                               "FILE: prog.c\n"
                               "LINE: 40\n"
                               "COUNT: 5\n"
                               "CONDITION: i > 3\n"
                               "TYPE: 5\n"
                               "FUNCTION: compute\n"
                               "[WATCHES]\n"
                               "i\n"
                               "\n"
                               "p->next\n"
                               "[IDE]\n"
                               "SCREENMODE: 3\n"
                               "SOURCEDIR: /src\n"
                               "SOURCEDIR: lib dir\n"
                               "TABSIZE: 4\n"
                               "VERBOSEGDB: 1\n"
                               "MAIN: start\n"
                               "USE_DUAL: 1\n"
                               "PROGRAM: ./prog\n"
                               "ARG: -v\n"
                               "ARG: two words\n";

TEST(ConfigFile, WritesTheExactLayoutAndReadsItBack)
{
    // The stream functions know no file directory, so paths such as ./prog and src/prog.c are
    // written and read exactly as given.
    EXPECT_EQ(written(sampleSettings()), SampleFile);
    EXPECT_EQ(read(SampleFile), sampleSettings());
}

TEST(ConfigFile, AWatchTypedAfterBlanksIsWrittenSoThatItReadsBack)
{
    ConfigSettings settings;
    settings.watches = {" a", "\t b + 1", "c ", "  "};
    // Leading blanks are dropped on writing, so " a" becomes "a" and "\t b + 1" becomes "b + 1";
    // trailing blanks stay, and an all-blank watch becomes empty.
    EXPECT_EQ(read(written(settings)).watches, (Strings{"a", "b + 1", "c ", ""}));
    // A line that begins with a blank is still not read.
    EXPECT_EQ(read("[WATCHES]\n a\nb\n").watches, Strings{"b"});
}

TEST(ConfigFile, SavesAndLoadsThroughTheFile)
{
    pelix::test::TempDir dir;
    std::string name = dir.path() + "/prog.pxd";
    // Paths saved relative to the file's directory read back absolute, so the expected settings
    // carry absolute paths.
    ASSERT_TRUE(SaveConfigFile(name, sampleSettingsIn(dir.path())));
    ConfigSettings loaded;
    ASSERT_TRUE(LoadConfigFile(name, loaded));
    EXPECT_EQ(loaded, sampleSettingsIn(dir.path()));

    // A second reading appends its breakpoints, watches and directories once more.
    ASSERT_TRUE(LoadConfigFile(name, loaded));
    // Three breakpoints and three watches are appended a second time, giving six of each.
    EXPECT_EQ(loaded.breakpoints.size(), 6u);
    EXPECT_EQ(loaded.watches.size(), 6u);
    EXPECT_EQ(loaded.sourceDirs, (Strings{"/src", "lib dir", "/src", "lib dir"}));
    // Arguments are not doubled: ARG lines count only when no arguments were there already.
    EXPECT_EQ(loaded.programArgs, sampleSettings().programArgs);
}

TEST(ConfigFile, MissingOrUnwritableFilesChangeNothing)
{
    pelix::test::TempDir dir;
    ConfigSettings settings = sampleSettings();
    EXPECT_FALSE(LoadConfigFile(dir.path() + "/absent.pxd", settings));
    EXPECT_FALSE(SaveConfigFile(dir.path() + "/no/such/dir/prog.pxd", settings));
    // Neither a failed load nor a failed save touches the settings given.
    EXPECT_EQ(settings, sampleSettings());
}

TEST(ConfigFile, KeysMatchAsPrefixesWithAnySeparator)
{
    // "SOURCEDIRS: /x" matches SOURCEDIR, its S is taken as the separator and ": /x" is the value;
    // MAIN and PROGRAM with nothing after them give empty strings, and UNKNOWN is ignored.
    ConfigSettings settings = read("[IDE]\n"
                                   "TABSIZE 4\n"
                                   "USE_DUAL:1\n"
                                   "VERBOSEGDB=   2\n"
                                   "SOURCEDIRS: /x\n"
                                   "MAIN\n"
                                   "PROGRAM:\n"
                                   "UNKNOWN: 7\n");
    EXPECT_EQ(settings.tabSize, 4);
    EXPECT_EQ(settings.useDualDisplay, 1);
    EXPECT_EQ(settings.verboseGdb, 2);
    EXPECT_EQ(settings.sourceDirs, Strings{": /x"});
    EXPECT_EQ(settings.mainFunction, "");
    EXPECT_EQ(settings.programFileName, "");
}

TEST(ConfigFile, NumbersThatDoNotParseLeaveTheirTargets)
{
    // Each bad number keeps the earlier value: 99999999999 does not fit an int, a second LINE that
    // fails keeps 7, and "COUNT: -" keeps 0.
    ConfigSettings settings = read("[IDE]\nTABSIZE: four\nUSE_DUAL:\nVERBOSEGDB: 99999999999\nSCREENMODE: x\n"
                                   "[BREAKPOINTS]\nTYPE: 3\nFILE: a.c\nLINE: 7\nLINE: ten\nCOUNT: -\n");
    ConfigSettings defaults;
    EXPECT_EQ(settings.tabSize, defaults.tabSize);
    EXPECT_EQ(settings.useDualDisplay, defaults.useDualDisplay);
    EXPECT_EQ(settings.verboseGdb, defaults.verboseGdb);
    EXPECT_FALSE(settings.screenMode);
    ASSERT_EQ(settings.breakpoints.size(), 1u);
    EXPECT_EQ(settings.breakpoints[0].line, 7);
    EXPECT_EQ(settings.breakpoints[0].count, 0);
}

TEST(ConfigFile, ScreenModeKeepsItsLowSixteenBits)
{
    // 65539 is 0x10003, whose low sixteen bits are 3.
    EXPECT_EQ(read("[IDE]\nSCREENMODE: 65539\n").screenMode, 3);
}

TEST(ConfigFile, ArgLinesCountOnlyWhenNoArgumentsWereGiven)
{
    const char *const file = "[IDE]\nARG: a\nARG: b\n[IDE]\nARG: c\n";
    // By the second [IDE] header arguments already exist, so its ARG: c is not added.
    EXPECT_EQ(read(file).programArgs, (Strings{"a", "b"}));

    ConfigSettings fromCommandLine;
    fromCommandLine.programArgs = {"cmd"};
    ConfigSettings settings = read(file, fromCommandLine);
    EXPECT_EQ(settings.programArgs, Strings{"cmd"});
    // The command-line argument replaces the file's in what is written back.
    EXPECT_EQ(written(settings).find("ARG: a"), std::string::npos);
    EXPECT_NE(written(settings).find("ARG: cmd\n"), std::string::npos);
}

TEST(ConfigFile, ArgumentsReadBackAsTheyWereWritten)
{
    ConfigSettings settings;
    settings.programArgs = {"", "  leading", "trailing  ", "it's \"x\"", "ARG: x"};
    EXPECT_EQ(read(written(settings)).programArgs, settings.programArgs);
    // "ARG:x" gives "x", and a bare ARG gives an empty argument.
    EXPECT_EQ(read("[IDE]\nARG:x\nARG\n").programArgs, (Strings{"x", ""}));
}

TEST(ConfigFile, AnArgumentWithALineBreakIsLeftOutNotCut)
{
    ConfigSettings settings;
    settings.programArgs = {"one", "a\nb", "c\rd", "two"};
    const std::string text = written(settings);
    EXPECT_NE(text.find("ARG: one\nARG: two\n"), std::string::npos) << text;
    // Arguments containing CR or LF are skipped whole, and the others keep their order.
    EXPECT_EQ(read(text).programArgs, (Strings{"one", "two"}));
}

TEST(ConfigFile, ProgramAndMainReplaceTheCommandLine)
{
    ConfigSettings fromCommandLine;
    fromCommandLine.programFileName = "./cmdprog";
    // Values in the file win over those already in the settings.
    ConfigSettings settings = read("[IDE]\nPROGRAM: ./other\nMAIN: WinMain\n", fromCommandLine);
    EXPECT_EQ(settings.programFileName, "./other");
    EXPECT_EQ(settings.mainFunction, "WinMain");
}

TEST(ConfigFile, BreakpointRecordsWithoutTypeOrPlaceAreDropped)
{
    // Dropped here: a FILE before any TYPE, a TYPE 0 record, and a file breakpoint with no FILE
    // (its LINE and CONDITION go with it); a function breakpoint needs no file, and the STRANGE
    // key is ignored.
    ConfigSettings settings = read("[BREAKPOINTS]\n"
                                   "FILE: before-any-type.c\n"
                                   "TYPE: 3\nFILE: a.c\nLINE: 1\n"
                                   "TYPE: 2\nFILE: a.c\nLINE: 2\n"
                                   "TYPE: 0\nFILE: a.c\nLINE: 3\n"
                                   "TYPE: 3\nLINE: 4\nCONDITION: x\n"
                                   "TYPE: 1\nFUNCTION: f\nSTRANGE: 9\n");
    std::vector<SavedBreakpoint> expected = {
        {3, 0, 1, "a.c", "", ""},
        {2, 0, 2, "a.c", "", ""},
        {1, 0, 0, "", "f", ""},
    };
    EXPECT_EQ(settings.breakpoints, expected);
}

// No path is longer than the system takes: a path field beyond that is not read but
// told by its line and key, and a breakpoint with such a file is left out whole; the
// entries around it are read as ever.
TEST(ConfigFile, PathsLongerThanAnyPathAreRefusedByLineAndKey)
{
    // longest has exactly maxPathBytes bytes and is accepted; tooLong has one more and is refused.
    const std::string longest(maxPathBytes, 'p'), tooLong(maxPathBytes + 1, 'q');
    ConfigSettings before;
    before.programFileName = "./given";
    ConfigSettings settings = read("[BREAKPOINTS]\n"
                                   "TYPE: 3\nFILE: a.c\nLINE: 1\n"
                                   "TYPE: 3\nLINE: 2\nFILE: " + tooLong + "\nCONDITION: x\n"
                                   "TYPE: 3\nFILE: /" + longest.substr(1) + "\nLINE: 3\n"
                                   "TYPE: 5\nFUNCTION: f\n"
                                   "[IDE]\n"
                                   "SOURCEDIR: " + tooLong + "\n"
                                   "SOURCEDIR: /src\n"
                                   "PROGRAM: " + tooLong + "x\n",
                                   before);
    std::vector<SavedBreakpoint> expected = {
        {3, 0, 1, "a.c", "", ""},
        {3, 0, 3, "/" + longest.substr(1), "", ""},
        {5, 0, 0, "", "f", ""},
    };
    EXPECT_EQ(settings.breakpoints, expected);
    EXPECT_EQ(settings.sourceDirs, Strings{"/src"});
    // A refused PROGRAM leaves the name already there.
    EXPECT_EQ(settings.programFileName, "./given");
    std::vector<RefusedEntry> refused = {
        {7, "FILE", maxPathBytes + 1},
        {15, "SOURCEDIR", maxPathBytes + 1},
        {17, "PROGRAM", maxPathBytes + 2},
    };
    EXPECT_EQ(settings.refused, refused);
    EXPECT_EQ(RefusedEntryText(refused[0]), "Line 7, FILE is 4096 bytes long; a path is at most 4095");
}

TEST(ConfigFile, OnlyTheThreeExactHeadersOpenSections)
{
    // TABSIZE before any header, lines under "[watches]", under "[IDE] " with its trailing blank
    // and under "[OTHER]" are all ignored, and an indented line in [WATCHES] is not read.
    ConfigSettings settings = read("TABSIZE: 2\n"
                                   "[watches]\nlost\n"
                                   "[IDE] \nTABSIZE: 3\n"
                                   "[OTHER]\nTABSIZE: 5\n"
                                   "[WATCHES]\nkept\n  indented\n"
                                   "[BREAKPOINTS]\nTYPE: 3\nFILE: a.c\n"
                                   "[IDE]\nSOURCEDIR: /s\n");
    EXPECT_EQ(settings.tabSize, ConfigSettings{}.tabSize);
    EXPECT_EQ(settings.watches, Strings{"kept"});
    EXPECT_EQ(settings.breakpoints.size(), 1u);
    EXPECT_EQ(settings.sourceDirs, Strings{"/s"});
}

TEST(ConfigFile, CrLfLinesLongLinesAndALastLineWithoutLineFeed)
{
    std::string longWatch(3000, 'w');
    // A 3000-character line is read whole, CR LF ends are stripped, and the last line counts
    // without a line feed.
    ConfigSettings settings = read("[WATCHES]\r\n\r\n" + longWatch + "\r\n[IDE]\r\nTABSIZE: 4\r\nMAIN: begin\r\nPROGRAM: ./p");
    EXPECT_EQ(settings.watches, (Strings{"", longWatch}));
    EXPECT_EQ(settings.tabSize, 4);
    EXPECT_EQ(settings.mainFunction, "begin");
    EXPECT_EQ(settings.programFileName, "./p");
}

} // namespace

namespace {

// Replaces each '\n' with lineEnd, so the same sample can be read with LF, CR LF or CR ends.
std::string withLineEnds(std::string text, const std::string &lineEnd)
{
    std::string converted;
    for (char c : text)
        converted += c == '\n' ? lineEnd : std::string(1, c);
    return converted;
}

TEST(ConfigFile, AnyLineEndStyleReadsTheSame)
{
    for (const std::string lineEnd : {"\n", "\r\n", "\r"}) {
        ConfigSettings settings = read(withLineEnds(SampleFile, lineEnd));
        EXPECT_EQ(settings, sampleSettings()) << testing::PrintToString(lineEnd);
    }
    // An empty watch between CR-only lines stays one empty line.
    EXPECT_EQ(read("[WATCHES]\ra\r\rb").watches, (Strings{"a", "", "b"}));
}

TEST(ConfigFile, TabSizeOutsideWhatPreferencesAllowIsIgnored)
{
    // Only 1 to 100 are taken; each value outside that keeps the default of 8.
    for (const char *value : {"100000000", "0", "-4", "101"})
        EXPECT_EQ(read(std::string("[IDE]\nTABSIZE: ") + value + "\n").tabSize, 8) << value;
    EXPECT_EQ(read("[IDE]\nTABSIZE: 100\n").tabSize, 100);
    EXPECT_EQ(read("[IDE]\nTABSIZE: 1\n").tabSize, 1);
}

TEST(ConfigFile, AFifoOrDirectoryIsNeitherReadNorReplaced)
{
    pelix::test::TempDir dir;
    // Opening a fifo for reading blocks until a writer appears, so returnsPromptly checks that
    // loading and saving never try to open one.
    pelix::test::Fifo fifo(dir.path() + "/prog.pxd");
    for (const std::string &name : {fifo.path(), dir.path()}) {
        ConfigSettings settings;
        bool loaded = true, notRegular = false, saved = true;
        std::string problem;
        EXPECT_TRUE(fifo.returnsPromptly([&] { loaded = LoadConfigFile(name, settings, &notRegular); })) << name;
        EXPECT_TRUE(fifo.returnsPromptly([&] { saved = SaveConfigFile(name, sampleSettings(), &problem); })) << name;
        EXPECT_FALSE(loaded);
        // A load that fails because the name is not a regular file reports that through the flag.
        EXPECT_TRUE(notRegular);
        EXPECT_FALSE(saved);
        EXPECT_FALSE(problem.empty());
    }
    struct stat status;
    // lstat confirms the fifo is still a fifo and was not replaced by a regular file.
    ASSERT_EQ(lstat(fifo.path().c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST(ConfigFile, SavingWritesThroughASymbolicLinkAndKeepsTheMode)
{
    pelix::test::TempDir dir;
    std::string real = dir.write("real/prog.pxd", "old");
    chmod(real.c_str(), 0640);
    std::string link = dir.path() + "/prog.pxd";
    ASSERT_EQ(symlink("real/prog.pxd", link.c_str()), 0);
    ASSERT_TRUE(SaveConfigFile(link, sampleSettingsIn(dir.path())));
    struct stat status;
    ASSERT_EQ(lstat(link.c_str(), &status), 0);
    // The link stays a link; the text goes to its target, whose mode 0640 is kept.
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    ConfigSettings loaded;
    ASSERT_TRUE(LoadConfigFile(link, loaded));
    EXPECT_EQ(loaded, sampleSettingsIn(dir.path()));
    ASSERT_EQ(stat(real.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(pelix::test::runCommand("ls -A " + dir.path() + "/real"), "prog.pxd\n") << "no temporary file left";
}

// Runs `save` as an unprivileged user when the test runs as root (who may write any
// file), and gives back its result. `dir` becomes reachable for that user, and `owned`
// files become that user's.
int saveUnprivileged(const pelix::test::TempDir &dir, const std::vector<std::string> &owned,
                     const std::function<int()> &save)
{
    // When switching to the unprivileged user fails, 100 is returned, which fails each
    // EXPECT_EQ(result, 0) that uses this.
    pelix::test::Unprivileged user(dir, owned);
    return user.ok() ? save() : 100;
}

TEST(ConfigFile, AFileThatCannotBeWrittenIsKeptAndTheReasonGiven)
{
    pelix::test::TempDir dir;
    std::string readOnly = dir.write("ro.pxd", "kept");
    chmod(readOnly.c_str(), 0444);
    std::string lockedDir = dir.path() + "/locked";
    mkdir(lockedDir.c_str(), 0555);
    // 1: it was written; 2: no permission was the reason.
    for (const std::string &name : {readOnly, lockedDir + "/prog.pxd"}) {
        int result = saveUnprivileged(dir, {readOnly}, [&] {
            std::string problem;
            if (SaveConfigFile(name, sampleSettings(), &problem))
                return 1;
            // "ermission" matches the message whether or not it begins with a capital.
            return problem.find("ermission") != std::string::npos ? 0 : 2;
        });
        EXPECT_EQ(result, 0) << name;
    }
    std::string contents;
    // Reading one word shows the read-only file still holds "kept".
    std::ifstream(readOnly) >> contents;
    EXPECT_EQ(contents, "kept");
}

TEST(ConfigFile, AWritableFileInADirectoryThatCannotBeWrittenIsWrittenInPlace)
{
    pelix::test::TempDir dir;
    std::string lockedDir = dir.path() + "/locked";
    mkdir(lockedDir.c_str(), 0755);
    std::string name = dir.write("locked/prog.pxd", "old");
    // The directory is made read-only only after the file is written into it, so the file stays
    // writable while nothing new can be made beside it.
    chmod(lockedDir.c_str(), 0555);
    int result = saveUnprivileged(dir, {name}, [&] {
        std::string problem;
        return SaveConfigFile(name, sampleSettingsIn(lockedDir), &problem) ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
    ConfigSettings loaded;
    ASSERT_TRUE(LoadConfigFile(name, loaded));
    EXPECT_EQ(loaded, sampleSettingsIn(lockedDir));
    // In-place writing leaves nothing but the file in the locked directory.
    EXPECT_EQ(pelix::test::runCommand("ls -A " + lockedDir), "prog.pxd\n") << "nothing left beside it";
}

// Written in place, a save that runs out of room (here: over the file size limit) puts
// the old text back and says why.
TEST(ConfigFile, AFailedSaveInPlaceLeavesTheOldFileWhole)
{
    pelix::test::TempDir dir;
    std::string lockedDir = dir.path() + "/locked";
    mkdir(lockedDir.c_str(), 0755);
    const std::string name = lockedDir + "/prog.pxd";
    ASSERT_TRUE(SaveConfigFile(name, sampleSettingsIn(lockedDir)));
    const std::string old = pelix::test::runCommand("cat " + name);
    chmod(lockedDir.c_str(), 0555);
    ConfigSettings large = sampleSettingsIn(lockedDir);
    // A hundred 40-character watches make the text thousands of bytes longer, well past the limit
    // of the old size plus 10.
    large.watches.assign(100, std::string(40, 'w'));
    // 0: refused with the reason; 1: saved; 2: another reason.
    int result = saveUnprivileged(dir, {name}, [&] {
        std::string problem;
        pelix::test::FileSizeLimit limit(old.size() + 10);
        if (SaveConfigFile(name, large, &problem))
            return 1;
        // The expected reason is the system's message for a write over the file size limit.
        return problem == "File too large" ? 0 : 2;
    });
    EXPECT_EQ(result, 0);
    // After the refused save the file holds its old text, byte for byte.
    EXPECT_EQ(pelix::test::runCommand("cat " + name), old);
    EXPECT_EQ(pelix::test::runCommand("ls -A " + lockedDir), "prog.pxd\n") << "nothing left beside it";
}

// Runs the rest of a test in `directory`, going back to where it was at the end.
class WorkingDirectory {
public:
    // The previous directory is taken before changing, and the destructor returns to it even when
    // an assertion ends the test early.
    explicit WorkingDirectory(const std::string &directory) : previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(directory);
    }
    ~WorkingDirectory() { std::filesystem::current_path(previous); }
private:
    std::filesystem::path previous;
};

TEST(ConfigFile, TheProgramIsNamedRelativeToTheFilesDirectory)
{
    pelix::test::TempDir dir;
    WorkingDirectory inside(dir.path());
    struct Case {
        const char *configName;
        const char *program;   // as used, from the working directory
        const char *saved;     // as the file keeps it
    } cases[] = {
        {"prog.pxd", "./prog", "prog"},
        {"sub/prog.pxd", "sub/prog", "prog"},
        {"./sub/prog.pxd", "sub/bin/prog", "bin/prog"},
        {"sub/x.pxd", "other/prog", "../other/prog"},
        {"/w/sub/prog.pxd", "/w/sub/prog", "prog"},
        {"/w/sub/x.pxd", "/usr/bin/true", "/usr/bin/true"},   // absolute outside: kept so
        {"sub/x.pxd", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ProgramForFile(c.configName, c.program), c.saved) << c.configName << " " << c.program;
        const std::string back = ProgramFromFile(c.configName, c.saved);
        // Compared after normalising, since "./prog" and "prog" name the same file.
        EXPECT_EQ(std::filesystem::path(back).lexically_normal(), std::filesystem::path(c.program).lexically_normal())
            << c.configName << " " << c.saved;
    }
    // A file beside its program, read from elsewhere: its bare name is found beside it.
    EXPECT_EQ(ProgramFromFile("sub/prog.pxd", "prog"), "sub/prog");
    EXPECT_EQ(ProgramFromFile("/w/sub/prog.pxd", "prog"), "/w/sub/prog");
}

TEST(ConfigFile, BreakpointFilesAreNamedRelativeToTheFilesDirectory)
{
    pelix::test::TempDir dir;
    WorkingDirectory inside(dir.path());
    const std::string here = dir.path();
    struct Case {
        const char *configName;
        std::string source;   // as the breakpoint table has it
        std::string saved;    // as the file keeps it
    } cases[] = {
        {"prog.pxd", here + "/prog.c", "./prog.c"},
        {"prog.pxd", here + "/a/util.c", "a/util.c"},
        {"sub/prog.pxd", here + "/sub/src/x.c", "src/x.c"},
        {"sub/prog.pxd", here + "/lib/x.c", here + "/lib/x.c"},   // outside: kept absolute
        {"sub/prog.pxd", "util.c", "util.c"},               // every util.c, as older files have it
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SourceForFile(c.configName, c.source), c.saved) << c.configName << " " << c.source;
        EXPECT_EQ(SourceFromFile(c.configName, c.saved), c.source) << c.configName << " " << c.saved;
    }
}

TEST(ConfigFile, OlderFilesThatNamedTheProgramFromTheWorkingDirectoryKeepWorking)
{
    pelix::test::TempDir dir;
    WorkingDirectory inside(dir.path());
    dir.write("sub/prog", "");
    std::string config = dir.write("sub/prog.pxd", "[IDE]\nPROGRAM: sub/prog\n");
    ConfigSettings settings;
    ASSERT_TRUE(LoadConfigFile("sub/prog.pxd", settings));
    // The PROGRAM is first looked for beside the file (sub/sub/prog); when that is missing the
    // name is taken from the working directory.
    EXPECT_EQ(settings.programFileName, "sub/prog") << "sub/sub/prog does not exist";

    // Beside the file wins when both exist; no PROGRAM keeps what was there.
    dir.write("sub/sub/prog", "");
    // Cleared so the second load starts with no program name.
    settings = {};
    ASSERT_TRUE(LoadConfigFile("sub/prog.pxd", settings));
    EXPECT_EQ(settings.programFileName, "sub/sub/prog");
    dir.write("sub/none.pxd", "[IDE]\nMAIN: start\n");
    settings.programFileName = "given";
    ASSERT_TRUE(LoadConfigFile("sub/none.pxd", settings));
    EXPECT_EQ(settings.programFileName, "given");
}

// Two sessions quitting together write the same file: a reader, and the file left at
// the end, always hold one of the two complete texts.
TEST(ConfigFile, SavesRacingForOneFileNeverTearIt)
{
    pelix::test::TempDir dir;
    const std::string name = dir.path() + "/prog.pxd";
    ConfigSettings small = sampleSettings(), large = sampleSettings();
    small.watches = {"a"};
    large.watches.assign(2000, std::string(40, 'w'));
    // The expected texts are built with the program as "prog", which is how SaveConfigFile writes
    // a program beside the file; after this the absolute paths are set for the real saves.
    small.programFileName = large.programFileName = "prog";   // written as it is
    const std::string texts[] = {written(small), written(large)};
    small.programFileName = large.programFileName = dir.path() + "/prog";
    // Saved relative to the directory, this becomes "src/prog.c", matching the texts built above.
    small.breakpoints[0].fileName = large.breakpoints[0].fileName = dir.path() + "/src/prog.c";
    ASSERT_TRUE(SaveConfigFile(name, small));

    pid_t writers[2];
    for (int n = 0; n < 2; ++n) {
        writers[n] = fork();
        ASSERT_GE(writers[n], 0);
        // Each child saves its own text 300 times while the parent reads the file 300 times.
        if (writers[n] == 0) {
            bool ok = true;
            for (int round = 0; round < 300; ++round)
                ok = SaveConfigFile(name, n == 0 ? small : large) && ok;
            // _exit leaves the child without running the test framework's exit handlers.
            _exit(ok ? 0 : 1);
        }
    }
    auto isWhole = [&](const std::string &text) { return text == texts[0] || text == texts[1]; };
    int torn = 0;
    for (int reads = 0; reads < 300; ++reads) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        torn += !isWhole(text.str());
    }
    for (pid_t writer : writers) {
        int status = 0;
        waitpid(writer, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(torn, 0);
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(isWhole(text.str()));
    // No temporary file is left in the directory once both writers are done.
    EXPECT_EQ(pelix::test::runCommand("ls -A " + dir.path()), "prog.pxd\n");
}

} // namespace
