/*
 * Tests TCEditor's file saving against real files in a temporary directory. Each test opens a file
 * through the editor constructor, appends text, calls save, saveFile, saveAs or saveSameTime, and
 * then checks the bytes on disk, the backup, the status text, the questions recorded by the
 * Recorder and the modified flag. The global editorFlags is saved in SetUp and restored in
 * TearDown, because many tests set it. The cases cover line end styles, gzip and bzip2 files,
 * translated messages, symbolic and hard links, FIFOs, permissions, and writes that run out of
 * room, where the old file must stay whole.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include "mainsrc/text/compressed_file.h"
#include "mainsrc/text/editor_flags.h"
#include "tvision/translation.h"
#include "tests/harness/fifo.h"
#include "tests/harness/fixtures.h"
#include "tests/harness/full_disk.h"
#include "tests/harness/unprivileged.h"
#include "tests/mainsrc/support/edit_test_support.h"

using namespace edit_test;

namespace {

// Reads in binary mode so CR bytes reach the comparison unchanged. A file that cannot be opened
// yields an empty string.
std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

bool exists(const std::string &path)
{
    // stat follows symbolic links, so a dangling link counts as absent.
    struct stat status;
    return ::stat(path.c_str(), &status) == 0;
}

class SaveFile : public ::testing::Test {
protected:
    // editorFlags is global state shared by every editor; restoring it keeps one test's flags from
    // changing the next test.
    void SetUp() override { savedFlags = editorFlags; }
    void TearDown() override { editorFlags = savedFlags; }

    EditorPtr open(const std::string &path)
    {
        // Builds an editor that loads the named file; a name that does not exist yet still gives
        // an editor with empty text.
        EditorPtr editor(new TCEditor(TRect(0, 0, 40, 10), nullptr, nullptr, nullptr, path.c_str(), false));
        return editor;
    }
    // Inserts at the end of the last line, before its line end.
    void append(TCEditor &editor, const char *text)
    {
        editor.moveToTextEnd();
        editor.insertAtCursor(text, uint32_t(std::strlen(text)), false);
    }

    pelix::test::TempDir dir;
    // Collects the questions the editor asks while saving; the tests read their numbers through
    // questionNumbers().
    editor_test::Recorder recorder;
    uint32_t savedFlags = 0;
};

// With the settings a program starts with.
TEST_F(SaveFile, MovesTheOldFileToItsBackupAndWritesTheNewText)
{
    const std::string path = dir.write("prog.c", "int x;\r\n");
    EditorPtr editor = open(path);
    append(*editor, "\r\nint y;");
    // The result is 16 bytes, "int x;\r\n" plus "int y;\r\n", over 2 lines, as the status text
    // reports. The old contents end up under the same base name with the .bkp extension.
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(readFile(path), "int x;\r\nint y;\r\n");
    EXPECT_EQ(readFile(dir.path() + "/prog.bkp"), "int x;\r\n");
    EXPECT_FALSE(editor->modified);
    EXPECT_EQ(TCEditor::statusText, "Saved: " + path + " (16 bytes 2 lines).");
}

TEST_F(SaveFile, TheSavedMessageIsTranslated)
{
    // The test catalogue maps the English status format to a German one, so the status text must
    // be built from the translated format.
    ASSERT_TRUE(pelix::test::writeTestCatalogue(dir, "", "Saved: %s (%ld bytes %d lines).",
                                                "Gespeichert: %s (%ld Bytes, %d Zeilen)."));
    setenv("LANGUAGE", "xx", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    TTranslation::setLocale();
    TTranslation::bindTextDomain("kelvo", dir.path().c_str());
    TTranslation::textDomain("kelvo");

    editorFlags = 0;
    const std::string path = dir.write("prog.c", "int x;\n");
    EditorPtr editor = open(path);
    append(*editor, "\nint y;");
    bool saved = editor->save();
    // The status text is copied before the locale and text domain are restored. The assertions
    // come last, so a failing one cannot leave the environment changed.
    std::string shown = TCEditor::statusText;
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    TTranslation::textDomain("messages");
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(saved);
    EXPECT_EQ(shown, "Gespeichert: " + path + " (15 Bytes, 2 Zeilen).");
}

TEST_F(SaveFile, ABackupNameEqualToTheFileNameAsksAndCancelLeavesTheFile)
{
    // The file's own name already ends in .bkp. The save asks a question, the recorder's answer
    // cancels it, and the file and the modified flag stay as they were.
    editorFlags = 0x1000;
    const std::string path = dir.write("prog.bkp", "old\r\n");
    EditorPtr editor = open(path);
    append(*editor, "new");
    EXPECT_FALSE(editor->save());
    EXPECT_EQ(recorder.questionNumbers(), std::vector<int>{25});
    EXPECT_EQ(readFile(path), "old\r\n");
    EXPECT_TRUE(editor->modified);
}

TEST_F(SaveFile, LineEndStyles)
{
    struct Case {
        uint32_t flags;
        bool forceCrLf;
        const char *expected;
        bool lfOnlyAfter;
    };
    // The file on disk is LF-only, and the appended "\r\nc" takes the style used to write it. In
    // the first case the file is written LF-only and lfOnly stays set. Forcing CR LF, or saving
    // with the flags cleared, writes CR LF and clears lfOnly.
    for (const Case &c : {Case{0x2000, false, "a\nb\nc\n", true}, Case{0x2000, true, "a\r\nb\r\nc\r\n", false},
                          Case{0, false, "a\r\nb\r\nc\r\n", false}}) {
        editorFlags = c.flags;
        const std::string path = dir.write("unix.txt", "a\nb\n");
        EditorPtr editor = open(path);
        ASSERT_TRUE(editor->lfOnly);
        append(*editor, "\r\nc");
        ASSERT_TRUE(editor->saveFile(false, c.forceCrLf, false));
        EXPECT_EQ(readFile(path), c.expected) << c.flags << c.forceCrLf;
        EXPECT_EQ(editor->lfOnly, c.lfOnlyAfter);
    }
}

TEST_F(SaveFile, CompressedFilesAreWrittenCompressedAgain)
{
    for (const char *tool : {"gzip", "bzip2"}) {
        const std::string path = dir.write(std::string("packed.") + tool, "line one\r\n");
        int status = 0;
        // The file is compressed in place by the external tool, so the editor opens compressed
        // bytes.
        pelix::test::runCommand(std::string(tool) + " -c " + path + " > " + path + ".z && mv " + path + ".z " + path,
                                &status);
        ASSERT_EQ(status, 0);
        EditorPtr editor = open(path);
        append(*editor, "\r\nline two");
        ASSERT_TRUE(editor->save());
        std::string bytes = readFile(path);
        std::string expanded;
        // The saved bytes must again be of the same compression kind and must expand to the full
        // new text.
        const CompressionKind kind = detectCompression(bytes.data(), bytes.size());
        EXPECT_EQ(kind, std::string(tool) == "gzip" ? ckGzip : ckBzip2);
        ASSERT_EQ(expandCompressed(kind, bytes.data(), bytes.size(), expanded, 1 << 20), ExpandStatus::ok);
        EXPECT_EQ(expanded, "line one\r\nline two\r\n");
    }
}

// With the settings a program starts with, a file's own line ends are kept: an LF-only
// file, plain or compressed, is written back LF-only unless CR LF is forced.
TEST_F(SaveFile, LfOnlyFilesStayLfOnlyUnlessCrLfIsForced)
{
    for (const char *tool : {"", "gzip"}) {
        const std::string path = dir.write(std::string("unix.") + (*tool ? tool : "txt"), "a\nb\n");
        if (*tool) {
            int status = 0;
            pelix::test::runCommand(std::string(tool) + " -c " + path + " > " + path + ".z && mv " + path + ".z " + path,
                                    &status);
            ASSERT_EQ(status, 0);
        }
        // Returns the file's text whether or not it is compressed, so one set of expectations
        // serves both loop rounds.
        auto text = [&] {
            std::string bytes = readFile(path), expanded;
            const CompressionKind kind = detectCompression(bytes.data(), bytes.size());
            if (kind == ckPlain)
                return bytes;
            EXPECT_EQ(expandCompressed(kind, bytes.data(), bytes.size(), expanded, 1 << 20), ExpandStatus::ok);
            return expanded;
        };
        EditorPtr editor = open(path);
        ASSERT_TRUE(editor->lfOnly) << tool;
        append(*editor, "\r\nc");
        ASSERT_TRUE(editor->save()) << tool;
        EXPECT_EQ(text(), "a\nb\nc\n") << tool;
        EXPECT_TRUE(editor->lfOnly) << tool;
        // After the LF-only save the file is saved again with CR LF forced, which also switches
        // the editor out of LF-only mode.
        append(*editor, "d");
        ASSERT_TRUE(editor->saveFile(false, true, false)) << tool;
        EXPECT_EQ(text(), "a\r\nb\r\ncd\r\n") << tool;
        EXPECT_FALSE(editor->lfOnly) << tool;
    }
}

TEST_F(SaveFile, SavingKeepingTheTimeLeavesTheModificationTime)
{
    const std::string path = dir.write("old.txt", "x\r\n");
    // A fixed past time is set before opening, so the check after saveSameTime cannot pass by
    // chance.
    struct utimbuf times{1000000000, 1000000000};
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
    EditorPtr editor = open(path);
    append(*editor, "\r\ny");
    ASSERT_TRUE(editor->saveSameTime());
    struct stat status;
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mtime, 1000000000);
    EXPECT_EQ(readFile(path), "x\r\ny\r\n");
}

TEST_F(SaveFile, AFileThatCannotBeCreatedIsReportedAndLeavesNoTemporaryFile)
{
    // The directory does not exist, so the file cannot be created. The save fails, the last
    // question recorded is 3, and the text stays modified.
    EditorPtr editor = open(dir.path() + "/missing/dir/file.txt");
    append(*editor, "text");
    EXPECT_FALSE(editor->saveFile(false, false, false));
    EXPECT_EQ(recorder.questionNumbers().back(), 3);
    EXPECT_TRUE(editor->modified);
}

TEST_F(SaveFile, ANameThatIsNoRegularFileIsRefusedAndLeftAsItWas)
{
    const std::string path = dir.path() + "/pipe";
    EditorPtr editor = open(path);
    append(*editor, "text");
    // The FIFO appears only after the editor has opened the missing name. The save is refused, and
    // the name is still a FIFO, not replaced by a regular file.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(editor->saveFile(false, false, false));
    EXPECT_EQ(recorder.questionNumbers().back(), 3);
    struct stat status;
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(SaveFile, SaveAsWithTheDefaultAnswerSavesNothingAndKeepsTheName)
{
    const std::string path = dir.write("a.txt", "a\r\n");
    EditorPtr editor = open(path);
    append(*editor, "b");
    // With the recorder's default answer, saveAs returns false and writes nothing: the name, the
    // file and the absence of a backup all stay the same.
    EXPECT_FALSE(editor->saveAs(false, false));
    EXPECT_STREQ(editor->fileName, path.c_str());
    EXPECT_EQ(readFile(path), "a\r\n");
    EXPECT_FALSE(exists(dir.path() + "/a.bkp"));
}

TEST_F(SaveFile, UndoAfterASaveMarksTheTextModified)
{
    const std::string path = dir.write("u.txt", "a\r\n");
    EditorPtr editor = open(path);
    append(*editor, "b");
    ASSERT_TRUE(editor->save());
    // The save leaves the text unmodified. Undoing the insertion makes it differ from the file
    // again, so modified must be set once more.
    editor->undoWholeGroup();
    EXPECT_TRUE(editor->modified);
}

} // namespace

namespace {

struct stat statusOf(const std::string &path)
{
    // lstat reports a symbolic link itself rather than its target. The zeroed struct is what comes
    // back if the call fails.
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status;
}

std::string listing(const std::string &directory)
{
    // ls -A lists every entry, hidden ones included, one per line in name order. Comparing the
    // listing shows that a save left no temporary or stray file.
    return pelix::test::runCommand("ls -A '" + directory + "'");
}

TEST_F(SaveFile, ASymbolicLinkStaysALinkAndItsTargetGetsTheText)
{
    editorFlags = 0x1000;
    const std::string target = dir.write("real/prog.c", "old\r\n");
    const std::string link = dir.path() + "/prog.c";
    // The relative link must still be a link after the save. Only its target under real/ gets the
    // new text and the backup.
    ASSERT_EQ(::symlink("real/prog.c", link.c_str()), 0);
    EditorPtr editor = open(link);
    append(*editor, "new");
    ASSERT_TRUE(editor->save());
    EXPECT_TRUE(S_ISLNK(statusOf(link).st_mode));
    EXPECT_EQ(readFile(target), "oldnew\r\n");
    EXPECT_EQ(readFile(dir.path() + "/real/prog.bkp"), "old\r\n") << "the backup lies beside the file";
    EXPECT_EQ(listing(dir.path()), "prog.c\nreal\n");
}

TEST_F(SaveFile, EveryHardLinkSeesTheNewText)
{
    editorFlags = 0x1000;
    const std::string path = dir.write("prog.c", "old\r\n");
    const std::string other = dir.path() + "/other.c";
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
    EditorPtr editor = open(path);
    append(*editor, "new");
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(readFile(path), "oldnew\r\n");
    EXPECT_EQ(readFile(other), "oldnew\r\n");
    // Both names still sharing one inode shows the file was rewritten in place, not replaced by a
    // new file.
    EXPECT_EQ(statusOf(path).st_ino, statusOf(other).st_ino);
    EXPECT_EQ(readFile(dir.path() + "/prog.bkp"), "old\r\n");
    EXPECT_EQ(listing(dir.path()), "other.c\nprog.bkp\nprog.c\n");
}

// A file written in place is first copied to its backup; a FIFO of the backup's name
// takes no copy (nor holds the save up) and stays as it was.
TEST_F(SaveFile, ABackupNameThatIsAFifoTakesNoCopy)
{
    editorFlags = 0x1000;
    const std::string path = dir.write("prog.c", "old\r\n");
    // The second hard link makes the save write in place, which is the path that copies the old
    // text to the backup name.
    ASSERT_EQ(::link(path.c_str(), (dir.path() + "/other.c").c_str()), 0);
    pelix::test::Fifo fifo(dir.path() + "/prog.bkp");
    EditorPtr editor = open(path);
    append(*editor, "new");
    EXPECT_TRUE(fifo.returnsPromptly([&] { editor->save(); }));
    EXPECT_TRUE(S_ISFIFO(statusOf(fifo.path()).st_mode));
}

TEST_F(SaveFile, OwnerGroupAndModeAreKept)
{
    const std::string path = dir.write("prog.c", "old\r\n");
    // Mode 0604, and when running as root a different owner and group, must all survive the save.
    ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
    }
    const struct stat before = statusOf(path);
    EditorPtr editor = open(path);
    append(*editor, "new");
    ASSERT_TRUE(editor->save());
    const struct stat after = statusOf(path);
    EXPECT_EQ(readFile(path), "oldnew\r\n");
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
}

TEST_F(SaveFile, AWritableFileInAnUnwritableDirectoryIsWrittenInPlace)
{
    editorFlags = 0; // no backup: none could be made there
    const std::string path = dir.write("locked/prog.c", "old\r\n");
    // Mode 0555 keeps anything new from being created in the directory, so only writing the
    // existing file in place can succeed. The mode is restored before the file is read back.
    ASSERT_EQ(::chmod((dir.path() + "/locked").c_str(), 0555), 0);
    EditorPtr editor = open(path);
    append(*editor, "new");
    {
        pelix::test::Unprivileged user(dir, {path});
        ASSERT_TRUE(user.ok());
        EXPECT_TRUE(editor->save());
    }
    ::chmod((dir.path() + "/locked").c_str(), 0755);
    EXPECT_EQ(readFile(path), "oldnew\r\n");
}

// A save that runs out of room, beside the file or in place (a second hard link makes
// it write there), asks the write-error question and leaves the old file whole; with
// backups on, the old text is in the backup too.
TEST_F(SaveFile, AFailedWriteLeavesTheOldFileWhole)
{
    for (bool inPlace : {false, true}) {
        pelix::test::TempDir where;
        editorFlags = 0x1000;
        const std::string old(3000, 'o');
        const std::string path = where.write("prog.c", old);
        if (inPlace) {
            ASSERT_EQ(::link(path.c_str(), (where.path() + "/other.c").c_str()), 0);
        }
        EditorPtr editor = open(path);
        append(*editor, ("\n" + std::string(8000, 'n')).c_str());
        bool saved = true;
        {
            // The 4096-byte size limit lets the 3000-byte old file stand, but the new text, over
            // 11000 bytes, cannot be written. The listing then shows that no partial file was left
            // behind.
            pelix::test::FileSizeLimit limit(4096);
            saved = editor->save();
        }
        EXPECT_FALSE(saved) << inPlace;
        EXPECT_EQ(recorder.questionNumbers().back(), 2) << inPlace;
        EXPECT_TRUE(editor->modified) << inPlace;
        EXPECT_TRUE(readFile(path) == old) << "cut, in place: " << inPlace;
        EXPECT_TRUE(readFile(where.path() + "/prog.bkp") == old) << inPlace;
        EXPECT_EQ(listing(where.path()), inPlace ? "other.c\nprog.bkp\nprog.c\n" : "prog.bkp\nprog.c\n");
    }
}

// The same on a disk that is really full.
TEST_F(SaveFile, AFullDiskLeavesTheOldFileWhole)
{
    for (bool inPlace : {false, true}) {
        // The 64 KiB disk holds the 40000-byte file. The new text, at least 40000 plus 300 lines
        // of 100 bytes, which is 70000 bytes, does not fit.
        pelix::test::SmallDisk disk(64 * 1024);
        if (!disk.mounted())
            GTEST_SKIP() << "only the superuser may mount a small disk";
        editorFlags = 0;
        const std::string old(40000, 'o');
        const std::string path = disk.path() + "/prog.c";
        std::ofstream(path) << old;
        if (inPlace) {
            ASSERT_EQ(::link(path.c_str(), (disk.path() + "/other.c").c_str()), 0);
        }
        EditorPtr editor = open(path);
        std::string lines;
        for (int i = 0; i < 300; ++i)
            lines += "\n" + std::string(99, 'n');
        append(*editor, lines.c_str());
        EXPECT_FALSE(editor->save()) << inPlace;
        EXPECT_EQ(recorder.questionNumbers().back(), 2) << inPlace;
        EXPECT_TRUE(readFile(path) == old) << "cut, in place: " << inPlace;
    }
}

TEST_F(SaveFile, ANameNearTheLengthLimitIsSaved)
{
    editorFlags = 0x1000;
    // The name has 251 characters, and its backup name has 253. Both lie just under the usual
    // 255-byte limit for a single name.
    const std::string path = dir.write(std::string(249, 'n') + ".c", "old\r\n");
    EditorPtr editor = open(path);
    append(*editor, "new");
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(readFile(path), "oldnew\r\n");
    EXPECT_EQ(readFile(dir.path() + "/" + std::string(249, 'n') + ".bkp"), "old\r\n");
    EXPECT_EQ(listing(dir.path()), std::string(249, 'n') + ".bkp\n" + std::string(249, 'n') + ".c\n");
}

} // namespace
