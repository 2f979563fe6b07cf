/*
 * Loads real files through TextModel::loadFile and checks the resulting lines and flags. The
 * table-driven suite builds each file in a fresh TempDir, loads it with a Recorder listening, and
 * compares the lines or line count, lfOnly, the compression kind, the questions asked, newFile,
 * progress and warning boxes. gzipped and bzipped produce packed inputs with zlib and libbz2.
 * Separate tests cover a file made unreadable, the identity and time taken from stat, and the
 * change check and reload after the file is rewritten.
 */
#include <gtest/gtest.h>

#include <bzlib.h>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "mainsrc/text/compressed_file.h"
#include "tests/harness/fixtures.h"
#include "tests/harness/unprivileged.h"
#include "tests/mainsrc/support/editor_test_support.h"

using namespace editor_test;
using Lines = std::vector<std::string>;

namespace {

// A small C source with LF line ends; cSourceLines is the same text after loading, with each line
// ending in CR LF.
const std::string cSource = "#include <stdio.h>\nint main(void)\n{\n    return 0;\n}\n";
const Lines cSourceLines = {"#include <stdio.h>\r\n", "int main(void)\r\n", "{\r\n", "    return 0;\r\n", "}\r\n"};

std::string gzipped(const std::string &text)
{
    z_stream zs{};
    // A windowBits value of 15 + 16 asks zlib for a gzip wrapper rather than a raw zlib stream.
    // The output room is deflateBound plus slack, so one Z_FINISH call writes everything and
    // total_out gives the length.
    deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&zs, uLong(text.size())) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
    zs.avail_in = uInt(text.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::string bzipped(const std::string &text)
{
    // The output buffer is the input size plus 1% plus 1000 bytes, and BZ2_bzBuffToBuffCompress
    // shrinks length to the bytes it wrote.
    std::string out(text.size() + text.size() / 100 + 1000, '\0');
    unsigned length = unsigned(out.size());
    BZ2_bzBuffToBuffCompress(out.data(), &length, const_cast<char *>(text.data()), unsigned(text.size()), 9, 0, 0);
    out.resize(length);
    return out;
}

std::string repeatedLines(size_t size)
{
    std::string text;
    // Builds 40-byte lines (38 'q' plus CR LF), then 'r' padding as an unterminated last line. For
    // 1048576 that is 26214 lines and 16 bytes of 'r', 26215 lines in all; 1048577 gives the same
    // count with 17 bytes.
    while (text.size() + 40 <= size)
        text += std::string(38, 'q') + "\r\n";
    text.append(size - text.size(), 'r');
    return text;
}

// The expected outcome of loading one file. lines takes precedence over lineCount when it is not
// empty, compression is compared with the editor's value (0 plain, 1 gzip, 2 bzip2 in the rows
// below), and warnings counts message boxes.
struct LoadCase {
    const char *name;
    std::function<std::string(const pelix::test::TempDir &)> make; // returns the file name
    bool result;
    Lines lines;          // checked when not empty
    uint32_t lineCount;   // checked when lines is empty
    bool lfOnly;
    uint32_t compression;
    std::vector<int> questions;
    bool newFile = false;
    bool progress = false;
    size_t warnings = 0;
};

// The contents are captured by value and written as f.c when the case runs.
std::function<std::string(const pelix::test::TempDir &)> file(std::string contents)
{
    return [contents](const pelix::test::TempDir &dir) { return dir.write("f.c", contents); };
}

// For large contents: made when the case runs, not each time the test program starts.
std::function<std::string(const pelix::test::TempDir &)> madeFile(std::function<std::string()> contents)
{
    return [contents](const pelix::test::TempDir &dir) { return dir.write("f.c", contents()); };
}

void PrintTo(const LoadCase &c, std::ostream *os) { *os << c.name; }

class LoadFile : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadFile, GivesLinesFlagsAndQuestions)
{
    const LoadCase &c = GetParam();
    pelix::test::TempDir dir;
    std::string name = c.make(dir);
    Recorder recorder;
    TextModel editor;
    std::strncpy(editor.fileName, name.c_str(), sizeof editor.fileName - 1);
    bool loaded = editor.loadFile(true);
    // A load that returns false counts as invalid whatever isValid says, so both are compared with
    // the single result flag.
    editor.isValid = loaded && editor.isValid;

    EXPECT_EQ(loaded, c.result);
    EXPECT_EQ(editor.isValid, c.result);
    if (!c.lines.empty()) {
        EXPECT_EQ(lines(editor), c.lines);
    } else {
        EXPECT_EQ(editor.lineTable.count, c.lineCount);
    }
    EXPECT_EQ(editor.lfOnly, c.lfOnly);
    EXPECT_EQ(editor.compression, c.compression);
    EXPECT_EQ(recorder.questionNumbers(), c.questions);
    // Every read error must carry the file name as its argument.
    for (const Question &q : recorder.questions) {
        if (q.number == edReadError) {
            EXPECT_EQ(q.argument, name);
        }
    }
    EXPECT_EQ(editor.newFile, c.newFile);
    EXPECT_EQ(recorder.progressTitles.size(), c.progress ? 1u : 0u);
    EXPECT_EQ(recorder.boxes.size(), c.warnings);
    EXPECT_EQ(editor.buffer[editor.bufLen], '\0');
    if (!c.result) { // a failed load leaves an empty, consistent text
        EXPECT_EQ(editor.bufLen, 0u);
        EXPECT_EQ(editor.lastLine, 0u);
    }
}

// Row fields follow LoadCase in order, with newFile, progress and warnings given only where they
// differ from their defaults. A 65533-byte line plus CR LF is the longest that loads, and one byte
// more is refused. A missing file loads as an empty new file, while a directory, a FIFO or a
// symlink loop fail with edReadError. Concatenated gzip or bzip2 streams load as one text.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadFile,
    ::testing::Values(
        LoadCase{"crlf", file("a\r\nb\r\n"), true, {"a\r\n", "b\r\n"}, 0, false, 0, {}},
        LoadCase{"lf", file("a\nb\n"), true, {"a\r\n", "b\r\n"}, 0, true, 0, {}},
        LoadCase{"cr_only", file("a\rb\r"), true, {"a\r\n", "b\r\n"}, 0, false, 0, {}},
        LoadCase{"crlf_first_then_lf", file("a\r\nb\nc"), true, {"a\r\n", "b\r\n", "c"}, 0, false, 0, {}},
        // An LF first makes the file LF-only; its later CR LF lines gain no empty lines.
        LoadCase{"lf_first_then_crlf", file("a\nb\r\n"), true, {"a\r\n", "b\r\n"}, 0, true, 0, {}},
        LoadCase{"no_line_end_in_first_kilobyte", file(std::string(1100, 'k') + "\n"), true, {}, 1, true, 0, {}},
        LoadCase{"nul_bytes", file(std::string("x\0y\n", 4)), true, {std::string("x\0y\r\n", 5)}, 0, true, 0, {},
                 false, false, 1},
        LoadCase{"empty", file(""), true, {}, 1, true, 0, {}},
        LoadCase{"missing", [](const auto &dir) { return dir.path() + "/nothing.c"; }, true, {}, 1, false, 0, {},
                 true},
        LoadCase{"directory", [](const auto &dir) { return dir.path(); }, false, {}, 1, false, 0, {edReadError}},
        LoadCase{"fifo",
                 [](const auto &dir) {
                     std::string name = dir.path() + "/pipe";
                     mkfifo(name.c_str(), 0600);
                     return name;
                 },
                 false, {}, 1, false, 0, {edReadError}},
        LoadCase{"symlink_loop",
                 [](const auto &dir) {
                     std::string name = dir.path() + "/loop";
                     // The link points at itself, so opening it can never reach a file.
                     symlink(name.c_str(), name.c_str());
                     return name;
                 },
                 false, {}, 1, false, 0, {edReadError}},
        LoadCase{"beyond_32_bits",
                 [](const auto &dir) {
                     std::string name = dir.write("huge.c", "");
                     // Grows the empty file to 5 GiB without writing it, a size beyond what 32
                     // bits can hold, and the load must end in edOutOfMemory.
                     if (truncate(name.c_str(), 5LL << 30) != 0)
                         return std::string("/nonexistent/huge.c");
                     return name;
                 },
                 false, {}, 1, false, 0, {edOutOfMemory}},
        LoadCase{"line_of_65535", file(std::string(65533, 'l') + "\r\n"), true, {}, 1, true, 0, {}},
        LoadCase{"line_of_65536", file(std::string(65534, 'l') + "\r\n"), false, {}, 1, true, 0, {edLineTooLong}},
        LoadCase{"one_mebibyte", madeFile([] { return repeatedLines(1048576); }), true, {}, 26215, false, 0, {}},
        LoadCase{"one_mebibyte_and_one", madeFile([] { return repeatedLines(1048577); }), true, {}, 26215, false, 0, {}, false, true},
        LoadCase{"gzip", file(gzipped(cSource)), true, cSourceLines, 0, true, 1, {}},
        LoadCase{"bzip2", file(bzipped(cSource)), true, cSourceLines, 0, true, 2, {}},
        LoadCase{"bzip2_concatenated", file(bzipped("first\n") + bzipped("second\n")), true,
                 {"first\r\n", "second\r\n"}, 0, true, 2, {}},
        LoadCase{"gzip_concatenated", file(gzipped("first\n") + gzipped("second\n")), true,
                 {"first\r\n", "second\r\n"}, 0, true, 1, {}},
        LoadCase{"gzip_truncated", file(gzipped(cSource).substr(0, 30)), false, {}, 1, false, 1, {edReadError}},
        LoadCase{"gzip_damaged",
                 file([] {
                     std::string z = gzipped(cSource);
                     z[z.size() - 6] ^= 0x55; // the trailer's checksum
                     return z;
                 }()),
                 false, {}, 1, false, 1, {edReadError}},
        LoadCase{"gzip_signature_only", file("\x1f\x8b"), false, {}, 1, false, 1, {edReadError}},
        LoadCase{"bzip2_truncated", file(bzipped(cSource).substr(0, 40)), false, {}, 1, false, 2, {edReadError}},
        LoadCase{"bzip2_damaged",
                 file([] {
                     std::string z = bzipped(cSource);
                     // Flips bits in the middle of the bzip2 data, so the load must fail with
                     // edReadError.
                     z[z.size() / 2] ^= 0x55;
                     return z;
                 }()),
                 false, {}, 1, false, 2, {edReadError}},
        // Decompression bombs: far more text than any compressed source holds.
        LoadCase{"gzip_bomb", madeFile([] { return gzipped(std::string(expansionFloor + 1, '\0')); }), false, {}, 1, false, 1,
                 {edExpansionTooLarge}},
        LoadCase{"bzip2_bomb", madeFile([] { return bzipped(std::string(expansionFloor + 1, '\0')); }), false, {}, 1, false, 2,
                 {edExpansionTooLarge}},
        // Repetitive text far above the ratio still loads below the floor.
        LoadCase{"gzip_repetitive_text", madeFile([] { return gzipped(std::string(4 << 20, '\n')); }), true, {}, 4 << 20, true, 1, {},
                 false, true},
        LoadCase{"text_starting_like_bzip2", file("BZh9 is how it starts\n"), true, {"BZh9 is how it starts\r\n"}, 0,
                 true, 0, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LoadFile, UnreadableFileAsksQuestionOne)
{
    pelix::test::TempDir dir;
    std::string name = dir.write("secret.c", "x\n");
    // chmod 0 removes all permissions; the test then drops to an unprivileged user, since a
    // privileged one could still read the file.
    chmod(name.c_str(), 0);
    Recorder recorder;
    TextModel editor;
    std::strcpy(editor.fileName, name.c_str());
    pelix::test::Unprivileged user(dir);
    ASSERT_TRUE(user.ok());
    EXPECT_FALSE(editor.loadFile(true));
    // The question carries the file name, and unlike a missing file, the load does not mark the
    // text as new.
    EXPECT_EQ(recorder.questions, (std::vector<Question>{{edReadError, name}}));
    EXPECT_FALSE(editor.newFile);
}

TEST(LoadFile, KeepsTheFileIdentityAndTime)
{
    pelix::test::TempDir dir;
    std::string name = dir.write("id.c", "x\n");
    struct stat status;
    ASSERT_EQ(stat(name.c_str(), &status), 0);
    TextModel editor;
    std::strcpy(editor.fileName, name.c_str());
    ASSERT_TRUE(editor.loadFile(true));
    // Inode and modification time are compared after casting to 32 bits; loadTime only has to be
    // set.
    EXPECT_EQ(editor.fileIdentity.inode, uint32_t(status.st_ino));
    EXPECT_EQ(editor.fileTime, uint32_t(status.st_mtime));
    EXPECT_NE(editor.loadTime, 0u);
}

} // namespace

namespace {

TEST(LoadFile, ReloadAndChangeCheck)
{
    pelix::test::TempDir dir;
    std::string name = dir.write("r.c", "old\n");
    TextModel editor;
    std::strcpy(editor.fileName, name.c_str());
    ASSERT_TRUE(editor.loadFile(true));
    // Just after loading, a check with true finds nothing changed.
    EXPECT_FALSE(editor.checkFileChanged(true));

    dir.write("r.c", "new text\n");
    // Leaves the access time alone and moves the modification time 100 seconds ahead, so the
    // change shows even if the rewrite falls within the same second as the load.
    struct timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) + 100, 0}};
    utimensat(AT_FDCWD, name.c_str(), times, 0);
    EXPECT_FALSE(editor.checkFileChanged(false)); // looked at less than 8 seconds ago
    editor.checkPending = true;
    // With checkPending set, the same check without true now reports the change.
    EXPECT_TRUE(editor.checkFileChanged(false));
    // A check with true right after that reports nothing, so one change is reported once.
    EXPECT_FALSE(editor.checkFileChanged(true));

    // reloadFile reads the rewritten file, and its line shows the new text with CR LF.
    EXPECT_TRUE(editor.reloadFile());
    EXPECT_EQ(lines(editor), (Lines{"new text\r\n"}));
}

} // namespace
