// Rewriting one language section of a file of sections.
#include "mainsrc/options/section_file.h"
#include "mainsrc/text/editor_file_utils.h"


#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/harness/fixtures.h"
#include "tests/mainsrc/support/option_dialogs_support.h"

namespace {

// Callback passed to every rewrite: it writes the replacement Cs section, header and one line.
void writeNewSection(std::FILE *file) { std::fputs(".Cs\n+new\n", file); }

TEST(SectionFile, OneSectionIsReplacedAndEverythingElseKept)
{
    const std::string longLine = "+" + std::string(200, 'w') + "\n";
    struct Case {
        const char *name;
        std::string source;
        bool ignoreCase;
        std::string expected;
    } cases[] = {
        {"no file yet", "", false, ".Cs\n+new\n"},
        {"middle section", ".A\n+a\n.Cs\n+old\n+older\n.B\n+b\n", false, ".Cs\n+new\n.A\n+a\n.B\n+b\n"},
        {"other spelling kept", ".cs\n+old\n", false, ".Cs\n+new\n.cs\n+old\n"},
        {"other spelling replaced", ".cs\n+old\n.B\n", true, ".Cs\n+new\n.B\n"},
        {"long lines stay whole", ".A\n" + longLine + ".Cs\n+old\n", false, ".Cs\n+new\n.A\n" + longLine},
        {"last line without end", ".A\n+a", false, ".Cs\n+new\n.A\n+a\n"},
        {"lines before any section", "# note\n.Cs\n+old\n", false, ".Cs\n+new\n# note\n"},
    };
    // The new section is always written first, then the rest of the source without the matching
    // section. Names match exactly unless ignoreCase is set, lines before the first header are
    // kept, and a last line without an end gets a newline.
    for (const Case &c : cases) {
        pelix::test::TempDir dir;
        std::string source = dir.path() + "/words.txt";
        // The "no file yet" case leaves the source absent, which is rewritten as an empty file.
        if (!c.source.empty())
            dir.write("words.txt", c.source);
        std::string target = dir.path() + "/out.txt";
        EXPECT_TRUE(RewriteSectionFile(source.c_str(), target.c_str(), "Cs", c.ignoreCase, writeNewSection)) << c.name;
        EXPECT_EQ(readFile(target), c.expected) << c.name;
        // With a target other than the source no backup is made; readFile yields "<missing>" for
        // an absent file.
        EXPECT_EQ(readFile(dir.path() + "/out.bkp"), "<missing>") << c.name;
    }
}

TEST(SectionFile, RewritingTheSourceItselfKeepsTheOldFileAsBackup)
{
    pelix::test::TempDir dir;
    std::string path = dir.write("userword.txt", ".Cs\n+old\n.B\n+b\n");
    // When source and target are the same path, the old content is kept in a file with the same
    // base name and the extension .bkp.
    ASSERT_TRUE(RewriteSectionFile(path.c_str(), path.c_str(), "Cs", true, writeNewSection));
    EXPECT_EQ(readFile(path), ".Cs\n+new\n.B\n+b\n");
    EXPECT_EQ(readFile(dir.path() + "/userword.bkp"), ".Cs\n+old\n.B\n+b\n");
    EXPECT_EQ(BackupFileName("/x/deflopts.txt"), "/x/deflopts.bkp");

    // The rewritten file keeps its permissions.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(RewriteSectionFile(path.c_str(), path.c_str(), "B", true, writeNewSection));
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

// A file reached through a symbolic link is rewritten where it lies: the link stays a
// link, and the backup is a file of its own beside the file it names.
TEST(SectionFile, RewritingThroughALinkKeepsTheLinkAndBacksUpBesideItsFile)
{
    pelix::test::TempDir dir;
    std::string real = dir.write("real/userword.txt", ".Cs\n+old\n");
    std::string link = dir.path() + "/userword.txt";
    // The link target is relative to the link's directory; the rewrite must resolve it, write into
    // real/userword.txt and put the backup beside that file, not beside the link.
    ASSERT_EQ(symlink("real/userword.txt", link.c_str()), 0);
    ASSERT_TRUE(RewriteSectionFile(link.c_str(), link.c_str(), "Cs", true, writeNewSection));
    struct stat status {};
    ASSERT_EQ(lstat(link.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(readFile(real), ".Cs\n+new\n");
    EXPECT_EQ(readFile(dir.path() + "/real/userword.bkp"), ".Cs\n+old\n");
    ASSERT_EQ(lstat((dir.path() + "/real/userword.bkp").c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(readFile(dir.path() + "/userword.bkp"), "<missing>");
}

TEST(SectionFile, AFailedWriteLeavesEveryFileAsItWas)
{
    pelix::test::TempDir dir;
    std::string source = dir.write("deflopts.txt", ".Cs\n+old\n");
    std::string nowhere = dir.path() + "/missing/deflopts.txt";
    // The target directory does not exist, so the rewrite fails and the source must be unchanged.
    EXPECT_FALSE(RewriteSectionFile(source.c_str(), nowhere.c_str(), "Cs", false, writeNewSection));
    EXPECT_EQ(readFile(source), ".Cs\n+old\n");

    // A target that is a directory cannot be replaced by a file: the source and the
    // directory stay, and no temporary file is left behind.
    std::string directory = dir.path() + "/taken";
    ASSERT_EQ(std::system(("mkdir " + directory + " && touch " + directory + "/inside").c_str()), 0);
    EXPECT_FALSE(RewriteSectionFile(source.c_str(), directory.c_str(), "Cs", false, writeNewSection));
    EXPECT_EQ(readFile(directory + "/inside"), "");
    // Only the two original entries may remain: no temporary or backup file is left beside the
    // source.
    EXPECT_EQ(pelix::test::runCommand("ls " + dir.path()), "deflopts.txt\ntaken\n");
}

} // namespace
