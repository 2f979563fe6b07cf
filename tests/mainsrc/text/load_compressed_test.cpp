/*
 * Tests the compressed-file layer and the file helpers next to it. written drives CompressedWriter
 * into a TempDir and reads the result back, and the round-trip, signature, bound and error-code
 * tests expand what it wrote with expandCompressed or ExpandCompressedFile. The other tests cover
 * name rewriting, stderr redirection, hiding, identity, copies, the session backup list, program
 * and temporary directories, and wildcard deletion. Tests that redirect stderr, change directory
 * or swap the backup list undo that themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <sstream>
#include <zlib.h>

#include "mainsrc/text/compressed_file.h"
#include "mainsrc/text/editor_file_utils.h"
#include "tests/harness/fifo.h"
#include "tests/harness/fixtures.h"
#include "tests/harness/full_disk.h"

namespace {

std::string readAll(const std::string &name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes text through CompressedWriter as the given kind, also checking that a zero-length write
// returns 0, and returns the file's bytes. There is one file per kind, so a later call for the
// same kind overwrites it.
std::string written(int kind, const std::string &text, const pelix::test::TempDir &dir)
{
    std::string name = dir.path() + "/out" + std::to_string(kind);
    CompressedWriter writer;
    EXPECT_TRUE(writer.open(name.c_str(), kind));
    EXPECT_EQ(writer.write(text.data(), text.size()), long(text.size()));
    EXPECT_EQ(writer.write(text.data(), 0), 0);
    EXPECT_TRUE(writer.close());
    return readAll(name);
}

// Saving onto a FIFO, packed or not, is refused instead of waiting for a reader.
TEST(CompressedFiles, AWriterRefusesAFifoAtOnce)
{
    pelix::test::TempDir dir;
    pelix::test::Fifo fifo(dir.path() + "/fifo");
    for (int kind : {ckPlain, ckGzip, ckBzip2}) {
        CompressedWriter writer;
        bool opened = true;
        // returnsPromptly fails the check if open blocks; opened starts true, so only an actual
        // false result from open passes.
        EXPECT_TRUE(fifo.returnsPromptly([&] { opened = writer.open(fifo.path().c_str(), kind); })) << kind;
        EXPECT_FALSE(opened) << kind;
    }
}

TEST(CompressedFiles, DetectionBySignature)
{
    struct { std::string head; CompressionKind kind; } cases[] = {
        {"", ckPlain},
        {"\x1f\x8b", ckGzip},
        {"\x1f\x8bwhatever follows", ckGzip},
        {"BZhX not a digit", ckPlain},
        {"BZh9 plain text after the digit", ckPlain},
        {std::string("BZh9\x31\x41\x59\x26\x53\x59", 10), ckBzip2},
        {std::string("BZh1\x17\x72\x45\x38\x50\x90", 10), ckBzip2},
        {"int main;", ckPlain},
    };
    // A "BZh" start alone is not enough: a non-digit after it, or a digit followed by plain text,
    // stays plain, and only the two 10-byte heads with their set bytes after the digit count as
    // bzip2.
    for (const auto &c : cases)
        EXPECT_EQ(detectCompression(c.head.data(), c.head.size()), c.kind) << c.head;

    pelix::test::TempDir dir;
    FILE *file = std::fopen(dir.write("g", "\x1f\x8b rest").c_str(), "rb");
    std::fgetc(file);
    EXPECT_EQ(DetectCompression(file), ckPlain); // from the read position, which stays
    std::rewind(file);
    // Back at offset 0 the gzip signature is seen, and ftell shows that detection returned the
    // stream there.
    EXPECT_EQ(DetectCompression(file), ckGzip);
    EXPECT_EQ(std::ftell(file), 0);
    std::fclose(file);
}

TEST(CompressedFiles, WrittenFilesExpandToTheSameText)
{
    pelix::test::TempDir dir;
    std::string text;
    // About 2000 short CR LF lines, well under the 1 MiB limit given to expandCompressed, so every
    // kind must come back byte for byte.
    for (int i = 0; i < 2000; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    for (int kind : {ckPlain, ckGzip, ckBzip2}) {
        std::string file = written(kind, text, dir);
        // Detection on the written bytes must name the kind that wrote them, ckPlain output
        // included.
        EXPECT_EQ(detectCompression(file.data(), file.size()), kind);
        std::string expanded;
        EXPECT_EQ(expandCompressed(CompressionKind(kind), file.data(), file.size(), expanded, 1 << 20),
                  ExpandStatus::ok);
        EXPECT_EQ(expanded, text) << kind;
    }
}

TEST(CompressedFiles, ExpansionIsBounded)
{
    pelix::test::TempDir dir;
    // 8 MiB of zeros packs small but expands to eight times the 1 MiB limit, so expansion stops
    // with tooLarge and the partial output stays within the limit.
    std::string zeros(8 << 20, '\0');
    for (int kind : {ckGzip, ckBzip2}) {
        std::string file = written(kind, zeros, dir);
        std::string expanded;
        EXPECT_EQ(expandCompressed(CompressionKind(kind), file.data(), file.size(), expanded, 1 << 20),
                  ExpandStatus::tooLarge);
        EXPECT_LE(expanded.size(), 1u << 20);
    }
}

TEST(CompressedFiles, ExpandCompressedFileReportsEveryOutcome)
{
    pelix::test::TempDir dir;
    std::string packed = written(ckGzip, "text\n", dir);
    std::string good = dir.write("good.gz", packed);
    // Dropping the last 4 bytes cuts into the gzip trailer, leaving a stream that cannot finish.
    std::string bad = dir.write("bad.gz", packed.substr(0, packed.size() - 4));
    std::string out = dir.path() + "/expanded";
    // Return codes as checked: 0 for success, 4 for a damaged source, 2 for a missing source and 3
    // when the destination cannot be written.
    EXPECT_EQ(ExpandCompressedFile(out.c_str(), good.c_str()), 0);
    EXPECT_EQ(readAll(out), "text\n");
    EXPECT_EQ(ExpandCompressedFile(out.c_str(), bad.c_str()), 4);
    EXPECT_EQ(ExpandCompressedFile(out.c_str(), (dir.path() + "/none").c_str()), 2);
    EXPECT_EQ(ExpandCompressedFile((dir.path() + "/no/such/dir").c_str(), good.c_str()), 3);
}

// Copying and expanding onto an existing file that cannot take the whole new text (here:
// over the file size limit) fail and leave it as it was.
TEST(EditorFileUtils, ACopyOrExpansionThatFailsKeepsTheOldDestination)
{
    pelix::test::TempDir dir;
    const std::string large(8000, 'x');
    std::string plain = dir.write("large.txt", large);
    std::string packed = dir.write("large.gz", written(ckGzip, large, dir));
    std::string old = dir.write("old.txt", "old");
    bool copied = true;
    int expanded = 0;
    {
        // The limit holds only inside this block, so readAll afterwards runs without it; 8000
        // bytes exceed 4096 for both the plain copy and the expansion.
        pelix::test::FileSizeLimit limit(4096);
        copied = CopyFile(plain.c_str(), old.c_str());
        expanded = ExpandCompressedFile(old.c_str(), packed.c_str());
    }
    EXPECT_FALSE(copied);
    // A destination that cannot take the whole text gives 3, the same code as an unwritable path.
    EXPECT_EQ(expanded, 3);
    EXPECT_EQ(readAll(old), "old");
}

TEST(EditorFileUtils, NameSurgery)
{
    struct { const char *name, *extension, *expected; } extensions[] = {
        {"dir.old/name", ".bkp", "dir.old/name.bkp"},
        {"/x/.profile", ".bkp", "/x/.profile.bkp"},
        {"a.c", ".bkp", "a.bkp"},
        {"a.tar.gz", ".bkp", "a.tar.bkp"},
    };
    // Only a dot in the last path component starts an extension: the dot in dir.old and the
    // leading dot of .profile are kept and the new extension appended, and in a.tar.gz only .gz is
    // replaced.
    for (auto c : extensions)
        EXPECT_EQ(ReplaceExtension(c.name, c.extension), c.expected);
    EXPECT_EQ(AddTildeToExtension("file.txt"), "file.txt~");
    struct { const char *name, *expected; } shortNames[] = {
        {"dir/file.txt", "dir/file.tx~"}, {"file.tx~", "file.t~~"}, {"file.~~~", "file.~~~"},
        {"file.c", "file.c~"},            {"file.", "file.~"},      {"dir.d/file", "dir.d/file.~"},
    };
    // Extensions are kept to three characters: a full one has its last character turned into a
    // tilde, "file.~~~" stays as it is, and a name without an extension gets ".~"; a dot in a
    // directory name does not count.
    for (auto c : shortNames)
        EXPECT_EQ(AddTildeToShortName(c.name), c.expected) << c.name;
    // Everything from the substring found in the last component is replaced by .bak; a match only
    // in a directory, as in /a.c/, leaves the name whole and appends .bak.
    EXPECT_EQ(ReplaceFromSubstring("/a.b/name.c.orig", ".bak", ".c"), "/a.b/name.bak");
    EXPECT_EQ(ReplaceFromSubstring("/a.c/name", ".bak", ".c"), "/a.c/name.bak");
}

TEST(EditorFileUtils, StandardErrorGoesIntoANewFileOfTheDirectory)
{
    pelix::test::TempDir dir;
    // stderr is saved with dup and put back with dup2 before any assertion, so a failing check
    // cannot send gtest output into the file.
    int saved = ::dup(STDERR_FILENO);
    ASSERT_GE(saved, 0);
    std::string name = RedirectStderrToFile(dir.path() + "/");
    std::fputs("to the file\n", stderr);
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ASSERT_FALSE(name.empty());
    // The new file's name is the directory, then "er" and six more characters, nine beyond the
    // directory path counting its slash.
    EXPECT_EQ(name.substr(0, dir.path().size() + 3), dir.path() + "/er");
    EXPECT_EQ(name.size(), dir.path().size() + 9);
    EXPECT_EQ(readAll(name), "to the file\n");

    // A directory that cannot hold the file leaves the stream where it was.
    EXPECT_EQ(RedirectStderrToFile(dir.path() + "/missing/"), "");
}

TEST(EditorFileUtils, HidingAFileKeepsItAndFailsOnlyForAMissingOne)
{
    pelix::test::TempDir dir;
    std::string backup = dir.write("prog.c~", "old");
    // HideFile returns false for an existing file and leaves it in place with its contents; true
    // comes only for the missing name.
    EXPECT_FALSE(HideFile(backup.c_str()));
    EXPECT_EQ(readAll(backup), "old");
    EXPECT_TRUE(HideFile((dir.path() + "/none").c_str()));
}

TEST(EditorFileUtils, IdentityRegularFilesAndCopies)
{
    pelix::test::TempDir dir;
    std::string a = dir.write("a", "contents");
    std::string b = dir.path() + "/b";
    EXPECT_TRUE(IsRegularFile(a.c_str()));
    EXPECT_FALSE(IsRegularFile(dir.path().c_str()));
    EXPECT_TRUE(CopyFile(a.c_str(), b.c_str()));
    EXPECT_EQ(readAll(b), "contents");
    EXPECT_FALSE(IsSameFile(a.c_str(), b.c_str()));
    // "/./a" names the same file as a, so IsSameFile goes by the file rather than the spelling;
    // the copy b is a different file with equal contents.
    EXPECT_TRUE(IsSameFile(a.c_str(), (dir.path() + "/./a").c_str()));
    FileIdentity ida, idb;
    EXPECT_TRUE(getFileIdentity(ida, a.c_str(), nullptr));
    EXPECT_TRUE(getFileIdentity(idb, b.c_str(), nullptr));
    EXPECT_FALSE(ida == idb);
    // A lookup for a missing name returns false and leaves the identity empty.
    EXPECT_FALSE(getFileIdentity(ida, (dir.path() + "/none").c_str(), nullptr));
    EXPECT_TRUE(ida.empty());

    // Remembering the same name twice keeps one entry in sessionBackups.
    RememberBackup("x~");
    RememberBackup("x~");
    EXPECT_EQ(std::count(sessionBackups.begin(), sessionBackups.end(), "x~"), 1);
}

} // namespace

namespace {

TEST(EditorFileUtils, NamesAndPlaces)
{
    struct { const char *name; bool absolute; } names[] = {
        {"/usr/x", true}, {"\\dos", true}, {"c:file", true}, {"Z:/x", true}, {"x/y", false}, {"1:x", false},
    };
    // A leading slash or backslash, or a letter followed by a colon, makes a name absolute; a
    // digit before the colon does not.
    for (auto c : names)
        EXPECT_EQ(IsAbsoluteName(c.name), c.absolute) << c.name;

    // From a program in /opt/pelix/bin the file is found in the share directory beside bin. From
    // /opt/tools it is taken from the program's own directory, and the share argument is not used.
    RememberProgramDirectory("/opt/pelix/bin/pelix");
    EXPECT_EQ(PathNextToProgram("share", "kelvo.shl"), "/opt/pelix/share/kelvo.shl");
    RememberProgramDirectory("/opt/tools/pelix");
    EXPECT_EQ(PathNextToProgram("share", "kelvo.shl"), "/opt/tools/kelvo.shl");
}

TEST(EditorFileUtils, TemporaryDirectoryIsTheFirstThatExists)
{
    pelix::test::TempDir dir;
    std::string notADirectory = dir.write("file", "");
    // TMPDIR names a plain file, so TEMP is chosen instead and TMPDIR is then set to it; both are
    // unset at the end, so later tests see neither.
    setenv("TMPDIR", notADirectory.c_str(), 1);
    setenv("TEMP", dir.path().c_str(), 1);
    EXPECT_EQ(ChooseTemporaryDirectory(), dir.path());
    EXPECT_STREQ(getenv("TMPDIR"), dir.path().c_str());
    unsetenv("TEMP");
    unsetenv("TMPDIR");
}

TEST(EditorFileUtils, BackupListAndWildcardDeletion)
{
    pelix::test::TempDir dir;
    std::string a = dir.write("a.c~", "x"), b = dir.write("b.c~", "x"), keep = dir.write("b.c", "x");
    dir.write("sub.c~/inner", "x"); // a directory that matches is left alone
    // Swapping in an empty list means the backup list holds only what this test adds. The list
    // swapped out is put back at the end, and what comes back shows that a was still listed after
    // deletion.
    std::vector<std::string> before = ReplaceSessionBackups({});
    RememberBackup(a.c_str());
    DeleteSessionBackups();
    EXPECT_FALSE(IsRegularFile(a.c_str()));
    EXPECT_EQ(ReplaceSessionBackups(before), std::vector<std::string>{a});

    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // DeleteMatchingFiles works in the current directory, so the test moves into the temporary one
    // and back before checking.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    EXPECT_EQ(CurrentDirectoryOrExit(), dir.path());
    // a.c~ is already gone and sub.c~ is a directory, so b.c~ is the one file deleted; b.c does
    // not match.
    EXPECT_EQ(DeleteMatchingFiles("*.c~"), 1);
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_FALSE(IsRegularFile(b.c_str()));
    EXPECT_TRUE(IsRegularFile(keep.c_str()));
    EXPECT_TRUE(IsDirectory((dir.path() + "/sub.c~").c_str()));
}

} // namespace
