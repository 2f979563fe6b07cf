/*
 * Checks SessionFileDistrust, which gives an empty reason when a session file may be read and
 * otherwise a sentence saying why not, against a table of file, directory and link setups. It also
 * checks that startup loading honours that verdict. Each case builds a fresh temporary directory
 * holding sub/prog.pxd, whose watch entry is a system(...) call. The case's prepare callback then
 * changes owners, modes or links and returns the name to judge. Cases that give something to
 * another owner need root and are skipped otherwise. The second test loads settings from a file
 * anyone may write, then again after tightening its mode.
 */
#include "debugger/session_file_trust.h"
#include "debugger/startup.h"

#include "tests/harness/fixtures.h"

#include <functional>
#include <gtest/gtest.h>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Someone else: a user id no account on a test machine has.
constexpr uid_t otherUser = 54321;
// Used as the file's group in the shared-group case, where group write permission then lets users
// other than the owner write it.
constexpr gid_t otherGroup = 54321;

// One row of the table: prepare runs after the default layout exists, and the name it returns is
// what is judged, so a case may judge none.pxd or link.pxd instead of prog.pxd.
struct TrustCase {
    const char *what;
    bool needsRoot;   // only root can give a file away
    // Prepares <dir>/sub/prog.pxd (sub is 0755, the file 0644, both the user's) and
    // returns the name to judge.
    std::function<std::string(const std::string &sub, const std::string &pxd)> prepare;
    const char *why;  // empty: the file may be read
};

// Leaves the default user-owned 0755/0644 layout untouched and judges the session file itself.
std::string asIs(const std::string &, const std::string &pxd) { return pxd; }

// Moves the session file to sub/real.pxd and returns sub/link.pxd, a link to `target`
// (relative) owned by `owner` (-1: the user).
std::string linkTo(const std::string &sub, const std::string &pxd, const char *target, uid_t owner)
{
    // EXPECT rather than ASSERT, because ASSERT_* may only be used in functions returning void;
    // moving the file to real.pxd lets the relative target "real.pxd" resolve inside sub.
    EXPECT_EQ(rename(pxd.c_str(), (sub + "/real.pxd").c_str()), 0);
    const std::string link = sub + "/link.pxd";
    EXPECT_EQ(symlink(target, link.c_str()), 0);
    // lchown changes the link itself, not its target; an owner of -1 leaves the link the user's,
    // and a group of -1 is left unchanged in every case.
    EXPECT_EQ(lchown(link.c_str(), owner, -1), 0);
    return link;
}

TEST(SessionFileTrust, OnlyAFileNoOtherUserCanHaveWrittenIsRead)
{
    // Expected reasons are exact strings, and an empty one means the file may be read.
    const TrustCase cases[] = {
        {"the user's own file", false, asIs, ""},
        {"no file at all", false, [](const std::string &sub, const std::string &) { return sub + "/none.pxd"; }, ""},
        {"a file of another user", true,
         [](const std::string &, const std::string &pxd) { EXPECT_EQ(chown(pxd.c_str(), otherUser, -1), 0); return pxd; },
         "it belongs to another user"},
        {"a file a shared group may write", true,
         [](const std::string &, const std::string &pxd) {
             // A user id of -1 changes only the group, so the 0664 below gives write permission to
             // a group the user shares with others.
             EXPECT_EQ(chown(pxd.c_str(), -1, otherGroup), 0);
             chmod(pxd.c_str(), 0664);
             return pxd;
         },
         "other users may write it"},
        {"a file only the owner's private group may write", true,
         [](const std::string &, const std::string &pxd) {
             // Runs only as root, so owner 0 is the running user here, and group write on its own
             // group is accepted.
             EXPECT_EQ(chown(pxd.c_str(), 0, 0), 0);   // root's group has no other member here
             chmod(pxd.c_str(), 0664);
             return pxd;
         },
         ""},
        {"a file anyone may write", false,
         [](const std::string &, const std::string &pxd) { chmod(pxd.c_str(), 0646); return pxd; },
         "other users may write it"},
        {"a directory anyone may write", false,
         [](const std::string &sub, const std::string &pxd) { chmod(sub.c_str(), 0777); return pxd; },
         "other users may write the directory it is in"},
        {"a directory anyone may write but only owners rename in", false,
         [](const std::string &sub, const std::string &pxd) { chmod(sub.c_str(), 01777); return pxd; }, ""},
        {"a directory of another user", true,
         [](const std::string &sub, const std::string &pxd) { EXPECT_EQ(chown(sub.c_str(), otherUser, -1), 0); return pxd; },
         "the directory it is in belongs to another user"},
        {"a link of the user's own to the user's file", false,
         [](const std::string &sub, const std::string &pxd) { return linkTo(sub, pxd, "real.pxd", -1); }, ""},
        {"a link of another user to the user's file", true,
         [](const std::string &sub, const std::string &pxd) { return linkTo(sub, pxd, "real.pxd", otherUser); },
         "it is a symbolic link that belongs to another user"},
        {"a link of another user that leads nowhere yet", true,
         [](const std::string &sub, const std::string &pxd) { return linkTo(sub, pxd, "none.pxd", otherUser); },
         "it is a symbolic link that belongs to another user"},
        {"the user's link to a link of another user", true,
         [](const std::string &sub, const std::string &pxd) {
             // Builds link.pxd -> theirs.pxd -> real.pxd, in which only the middle link belongs to
             // another user, so the expected reason shows that the whole chain is checked and not
             // only the first link.
             linkTo(sub, pxd, "real.pxd", otherUser);
             rename((sub + "/link.pxd").c_str(), (sub + "/theirs.pxd").c_str());
             EXPECT_EQ(symlink("theirs.pxd", (sub + "/link.pxd").c_str()), 0);
             return sub + "/link.pxd";
         },
         "it is a symbolic link that belongs to another user"},
        {"a link to a file in a directory anyone may write", false,
         [](const std::string &sub, const std::string &pxd) {
             // The file moves into a world-writable directory and the user's own link takes its
             // old name, so the reason about the directory shows that the verdict follows the link
             // to its target's directory.
             std::string shared = sub + "/shared";
             mkdir(shared.c_str(), 0777);
             // mkdir's mode is reduced by the umask, so chmod sets the exact 0777.
             chmod(shared.c_str(), 0777);
             rename(pxd.c_str(), (shared + "/prog.pxd").c_str());
             EXPECT_EQ(symlink("shared/prog.pxd", pxd.c_str()), 0);
             return pxd;
         },
         "other users may write the directory it is in"},
    };
    // Each case gets its own TempDir, so modes, owners and links never carry over into the next
    // case.
    for (const TrustCase &c : cases) {
        if (c.needsRoot && geteuid() != 0)
            continue;
        pelix::test::TempDir dir;
        const std::string sub = dir.path() + "/sub";
        ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
        // As with mkdir above, chmod makes the modes exact whatever the umask is.
        chmod(sub.c_str(), 0755);
        const std::string pxd = dir.write("sub/prog.pxd", "[WATCHES]\nsystem(\"true\")\n");
        chmod(pxd.c_str(), 0644);
        // The case's description labels any mismatch.
        EXPECT_EQ(SessionFileDistrust(c.prepare(sub, pxd)), c.why) << c.what;
    }
}

TEST(SessionFileTrust, StartUpLeavesAFileOthersMayWriteUnreadAndSaysWhy)
{
    pelix::test::TempDir dir;
    const std::string pxd = dir.write("prog.pxd", "[WATCHES]\nsystem(\"true\")\n[IDE]\nARG: from-file\n");
    // 0666 lets anyone write the file, so startup must skip it.
    chmod(pxd.c_str(), 0666);
    // The session file judged is prog.pxd next to the program path, as the expected reason for
    // that 0666 file shows.
    StartupOptions options = ParseStartupOptions("pelix", {dir.path() + "/prog"});
    std::string why;
    ConfigSettings settings = LoadStartupSettings(options, &why);
    EXPECT_EQ(why, "other users may write it");
    // Neither the watch nor the ARG entry is taken from the refused file, yet the program name
    // from the command line is kept.
    EXPECT_TRUE(settings.watches.empty());
    EXPECT_TRUE(settings.programArgs.empty());
    EXPECT_EQ(settings.programFileName, dir.path() + "/prog");
    EXPECT_EQ(SessionFileNotReadText(pxd, why), "The session file " + pxd + " was not read: other users may write it.");

    chmod(pxd.c_str(), 0644);
    // The same options reloaded after 0644 must reset why to empty rather than leave the previous
    // reason in it.
    settings = LoadStartupSettings(options, &why);
    EXPECT_EQ(why, "");
    EXPECT_EQ(settings.watches, std::vector<std::string>{"system(\"true\")"});
}

} // namespace
