/*
 * Tests the column-marker lists, the class-wide global options and the editor's stream record.
 * Marker lists are int arrays ending in -1, converted to and from text and stream form.
 * storeGlobalOptions, fillGlobalOptions and applyGlobalOptionsToEditor move a GlobalOptionsRecord
 * of text fields to and from EditorText::classDefaults, editorFlags and single editors, raising or
 * lowering sizes on the way. writeEditor and readEditor carry an editor through an object stream;
 * the read accepts older versions with defaults and makes out-of-range fields safe. The
 * GlobalOptions fixture saves and restores the class-wide state each test changes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "mainsrc/view/editor_commands.h"
#include "mainsrc/text/editor_flags.h"
#include "mainsrc/options/editor_global_options.h"
#include "mainsrc/options/editor_option_streams.h"
#include "mainsrc/view/editor_view.h"
#include "tests/harness/fixtures.h"
#include "tests/mainsrc/support/editor_test_support.h"
#include "tvision/pstream.h"
#include "tvision/util.h"

namespace {

// intListLength counts the entries before -1, so the loop copies them and the terminator; a null
// list gives an empty vector.
std::vector<int> values(const int *list)
{
    std::vector<int> result;
    for (int i = 0; list && i <= intListLength(list); ++i)
        result.push_back(list[i]);
    return result;
}

TEST(IntLists, MarkersAsText)
{
    // Markers come back sorted ascending: "72 8 40" gives 8, 40, 72, -1; empty text gives no list
    // at all.
    std::unique_ptr<int[]> markers(colMarkersFromText("72 8 40"));
    EXPECT_EQ(values(markers.get()), (std::vector<int>{8, 40, 72, -1}));
    EXPECT_EQ(colMarkersFromText(""), nullptr);
    char text[16];
    colMarkersToString(markers.get(), text, sizeof text);
    EXPECT_STREQ(text, "8 40 72");
    // Only whole numbers that fit are written: a 5-byte buffer holds "8 40" and its terminator, so
    // 72 is left out rather than cut.
    colMarkersToString(markers.get(), text, 5);
    EXPECT_STREQ(text, "8 40");
    colMarkersToString(nullptr, text, sizeof text);
    EXPECT_STREQ(text, "");
}

TEST(IntLists, StreamRoundTripAndBadFormat)
{
    // A list and then a null list go through one stream; the null one must read back as null
    // without failing the stream.
    const int list[] = {3, -7, 100000, -1};
    std::stringbuf buffer;
    opstream os(&buffer);
    writeIntList(os, list);
    writeIntList(os, nullptr);
    ipstream is(&buffer);
    std::unique_ptr<int[]> back(readIntList(is));
    EXPECT_EQ(values(back.get()), (std::vector<int>{3, -7, 100000, -1}));
    EXPECT_EQ(readIntList(is), nullptr);
    EXPECT_TRUE(is.good());

    // A byte sequence the reader must reject: readIntList returns null and the stream is left
    // failed.
    std::stringbuf wrongFormat(std::string("\x02\x01\x05\0\0\0", 6));
    ipstream bad(&wrongFormat);
    EXPECT_EQ(readIntList(bad), nullptr);
    EXPECT_TRUE(bad.fail());
}

// Lets unique_ptr dispose of an editor through TObject::destroy.
struct EditorDeleter {
    void operator()(TCEditor *editor) const { TObject::destroy(editor); }
};
using EditorPtr = std::unique_ptr<TCEditor, EditorDeleter>;

EditorPtr newEditor(const char *file) { return EditorPtr(new TCEditor(TRect(0, 0, 30, 8), nullptr, nullptr, nullptr, file, false)); }

// Keeps the class-wide options of the test apart from the others.
class GlobalOptions : public ::testing::Test {
protected:
    // The saved copy gets its own marker list, so TearDown can delete whatever list the test left
    // in classDefaults and put the saved defaults back.
    void SetUp() override
    {
        saved = EditorText::classDefaults;
        saved.ColMarkersArray = copyIntList(saved.ColMarkersArray);
        savedFlags = editorFlags;
        savedPaste = TCEditor::keepCursorOnPaste;
    }
    void TearDown() override
    {
        delete[] EditorText::classDefaults.ColMarkersArray;
        EditorText::classDefaults = saved;
        editorFlags = savedFlags;
        TCEditor::keepCursorOnPaste = savedPaste;
    }

    // Builds a record from raw text as a dialog hands it over, so tests can feed unpadded or
    // invalid sizes such as "0" or "x".
    static GlobalOptionsRecord record(uint32_t options, const char *tab, const char *indent, const char *wrap,
                                      const char *markers)
    {
        GlobalOptionsRecord r{};
        r.options = options;
        std::strncpy(r.tabSize, tab, sizeof r.tabSize);
        std::strncpy(r.indentSize, indent, sizeof r.indentSize);
        std::strncpy(r.wrapColumn, wrap, sizeof r.wrapColumn);
        std::strncpy(r.columnMarkers, markers, sizeof r.columnMarkers);
        return r;
    }

    EditorOptionDefaults saved;
    uint32_t savedFlags = 0;
    bool savedPaste = false;
};

TEST_F(GlobalOptions, StoreKeepsTheLimitsAndFillGivesThemBack)
{
    // Tab size "0" and indent "x" both come out as 1, wrap "5" is raised to 8 and markers "72 8"
    // are stored sorted; the scroll-lock and paste bits go to editorFlags and
    // TCEditor::keepCursorOnPaste.
    storeGlobalOptions(record(goUseTabs | goSeeTabs | goScrollLockScrolls | goKeepCursorOnPaste | goColumnMarkers,
                              "0", "x", "5", "72 8"));
    const EditorOptionDefaults &defaults = EditorText::classDefaults;
    EXPECT_TRUE(defaults.UseTabs && defaults.SeeTabs && defaults.ColumnMarkers);
    EXPECT_FALSE(defaults.AutoIndent || defaults.ShowMatchPair);
    EXPECT_EQ(defaults.TabSize, 1u);
    EXPECT_EQ(defaults.IndentSize, 1u);
    EXPECT_EQ(defaults.WrapCol, 8u);
    EXPECT_EQ(values(defaults.ColMarkersArray), (std::vector<int>{8, 72, -1}));
    EXPECT_TRUE(editorFlags & efScrollLockScrolls);
    EXPECT_TRUE(TCEditor::keepCursorOnPaste);

    // fillGlobalOptions writes the sizes back padded: tab 1 as " 1", wrap 8 as "  8".
    GlobalOptionsRecord back;
    fillGlobalOptions(back);
    EXPECT_EQ(back.options, goUseTabs | goSeeTabs | goScrollLockScrolls | goKeepCursorOnPaste | goColumnMarkers);
    EXPECT_STREQ(back.tabSize, " 1");
    EXPECT_STREQ(back.wrapColumn, "  8");
    EXPECT_STREQ(back.columnMarkers, "8 72");

    // Empty marker text sets the list to null, and a record without the scroll-lock bit clears it
    // in editorFlags.
    storeGlobalOptions(record(0, "12", "4", "120", ""));
    EXPECT_EQ(EditorText::classDefaults.WrapCol, 120u);
    EXPECT_EQ(EditorText::classDefaults.ColMarkersArray, nullptr);
    EXPECT_FALSE(editorFlags & efScrollLockScrolls);
}

// A wrap column of four or five digits goes into the record whole and comes back
// whole; one beyond the longest line is taken as the longest line.
TEST_F(GlobalOptions, WideWrapColumnsMakeTheRoundTripWhole)
{
    // 1234 and 65535 go into the wrap field with all their digits and store back unchanged; 99999
    // is above maxLineLength and is stored as maxLineLength.
    for (uint32_t wrap : {1234u, 65535u}) {
        EditorText::classDefaults.WrapCol = wrap;
        GlobalOptionsRecord back;
        fillGlobalOptions(back);
        EXPECT_EQ(std::string(back.wrapColumn), std::to_string(wrap));
        storeGlobalOptions(back);
        EXPECT_EQ(EditorText::classDefaults.WrapCol, wrap);
    }
    storeGlobalOptions(record(0, "8", "4", "99999", ""));
    EXPECT_EQ(EditorText::classDefaults.WrapCol, EditorText::maxLineLength);
}

TEST_F(GlobalOptions, DialogStoresOnlyWhenAnswered)
{
    editor_test::Recorder recorder;
    EditorText::classDefaults.TabSize = 6;
    // With the recorder answering 0 the dialog stores nothing: one question is logged and tab size
    // 6 stays.
    editor_test::Recorder::answer = 0;
    globalOptionsDialog();
    EXPECT_EQ(recorder.questionNumbers(), std::vector<int>{15});
    EXPECT_EQ(EditorText::classDefaults.TabSize, 6u);
}

class EditorStream : public GlobalOptions {
protected:
    // Holds the files the streamed editors are opened on.
    pelix::test::TempDir dir;
};

TEST_F(GlobalOptions, AppliedToOneEditor)
{
    EditorPtr editor = newEditor(nullptr);
    editor->TransparentSel = true;
    // The same limits hold for one editor: " 0" gives tab 1, "  7" gives wrap 8, and "5,9" shows
    // commas also separate markers. Options missing from the record, such as TransparentSel, are
    // turned off.
    applyGlobalOptionsToEditor(*editor, record(goUseTabs | goScrollLockScrolls | goColumnMarkers, " 0", "3", "  7", "5,9"));
    EXPECT_TRUE(editor->UseTabs && editor->ColumnMarkers);
    EXPECT_FALSE(editor->TransparentSel || editor->AutoIndent);
    EXPECT_EQ(editor->TabSize, 1u);
    EXPECT_EQ(editor->IndentSize, 3u);
    EXPECT_EQ(editor->WrapCol, 8u);
    EXPECT_EQ(values(editor->ColMarkersArray), (std::vector<int>{5, 9, -1}));
    EXPECT_FALSE(editorFlags & efScrollLockScrolls) << "a class-wide bit is not set through one editor";

    // The record reaches the editor as a cmcSetGlobalOptions broadcast through infoPtr; empty
    // marker text clears the editor's list.
    GlobalOptionsRecord broadcast = record(goAutoIndent, "4", "2", "60", "");
    TEvent event;
    event.what = evBroadcast;
    event.message.command = cmcSetGlobalOptions;
    event.message.infoPtr = &broadcast;
    editor->handleEvent(event);
    EXPECT_EQ(event.what, evBroadcast) << "left for the other editors";
    EXPECT_TRUE(editor->AutoIndent);
    EXPECT_EQ(editor->TabSize, 4u);
    EXPECT_EQ(editor->ColMarkersArray, nullptr);
}

// The editor written to a stream and read back into a new one; null when the stream
// did not read whole.
EditorPtr streamedCopy(TCEditor &original)
{
    std::stringbuf buffer;
    opstream os(&buffer);
    writeEditor(os, original);
    // The reader starts at the start of the same stringbuf the writer filled.
    ipstream is(&buffer);
    EditorPtr copy = newEditor(nullptr);
    if (!readEditor(is, *copy) || !is.good())
        return nullptr;
    return copy;
}

TEST_F(EditorStream, RoundTrip)
{
    std::string path = dir.write("t.txt", "first line\nsecond\nthird line here\n");
    EditorPtr original = newEditor(path.c_str());
    original->TabSize = 4;
    original->IndentSize = 3;
    original->WrapCol = 70;
    original->UseTabs = true;
    original->AutoIndent = false;
    // The editor owns its marker array, so the old one is freed before the list made from text
    // takes its place.
    delete[] original->ColMarkersArray;
    original->ColMarkersArray = colMarkersFromText("10 20");
    original->gotoPosition(3, 2, false);
    original->blockStart = 2;
    original->blockEnd = 9;
    original->selHidden = false;
    original->bookmarks[4] = 17;
    original->rectX1 = 1, original->rectY1 = 0, original->rectX2 = 4, original->rectY2 = 1;
    original->rectHidden = false;
    original->readOnly = true;

    EditorPtr copy = streamedCopy(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->fileName, path.c_str());
    EXPECT_EQ(editor_test::text(*copy), "first line\r\nsecond\r\nthird line here\r\n");
    EXPECT_EQ(copy->TabSize, 4u);
    EXPECT_EQ(copy->IndentSize, 3u);
    EXPECT_EQ(copy->WrapCol, 70u);
    // packLocalOptions gathers the boolean options into one word, so this one comparison covers
    // all of them.
    EXPECT_EQ(copy->packLocalOptions(), original->packLocalOptions());
    EXPECT_EQ(values(copy->ColMarkersArray), (std::vector<int>{10, 20, -1}));
    EXPECT_EQ(copy->cursorX, 3);
    EXPECT_EQ(copy->cursorY, 2);
    EXPECT_EQ(copy->blockStart, 2u);
    EXPECT_EQ(copy->blockEnd, 9u);
    EXPECT_EQ(copy->bookmarks[4], 17u);
    EXPECT_EQ(copy->rectX2, 4);
    EXPECT_FALSE(copy->rectHidden);
    EXPECT_TRUE(copy->readOnly);
}

// A record as version 0x400 wrote it: 16-bit options and tab size, no indent size,
// markers, wrap column, syntax name or read-only flag.
std::string version400Record(const std::string &file, uint32_t bufferSize = 8192)
{
    std::stringbuf buffer;
    opstream os(&buffer);
    os.writeLong(0x400);
    // Three zero peer references as 2-byte ushorts, the width the cursor offset in a later test
    // counts.
    for (int i = 0; i < 3; ++i)
        os << ushort(0); // no scroll bars, no indicator
    // The buffer size is a parameter so a test can store a huge one.
    os.writeLong(bufferSize);
    os.writeLong(1);
    os.writeString(file.c_str());
    os.writeLong(0);
    os.writeLong(0);
    os.writeLong(1);
    os.writeLong(0);
    os.writeByte(1);
    os.writeByte(0);
    os.writeWord(0x0002 | 0x0100); // AutoIndent; 0x100 moves up twice to 0x400
    // Tab size 5 as a 16-bit word.
    os.writeWord(5);
    os.writeByte(0xFF); // definition number: none
    for (int i = 0; i < 10 + 4; ++i)
        os.writeLong(0);
    os.writeByte(1);
    os.writeByte(0);
    return buffer.str();
}

TEST_F(EditorStream, OldRecordsGetTheirDefaults)
{
    EditorText::classDefaults.ColumnMarkers = false;
    std::string path = dir.write("old.txt", "abc\n");
    std::stringbuf buffer(version400Record(path));
    ipstream is(&buffer);
    EditorPtr editor = newEditor(nullptr);
    ASSERT_TRUE(readEditor(is, *editor));
    // Neither wrap column nor indent size is in the record, so 60 and 4 are supplied on reading;
    // tab size 5 comes from it.
    EXPECT_EQ(editor->WrapCol, 60u);
    EXPECT_EQ(editor->IndentSize, 4u);
    EXPECT_EQ(editor->TabSize, 5u);
    EXPECT_TRUE(editor->AutoIndent);
    // Records before 0x440 tab-indent; before 0x445 without tabs, BackSpace unindents.
    EXPECT_EQ(editor->packLocalOptions(), uint32_t(loAutoIndent | loTransparentSel | loTabIndents |
                                                   loBackspaceUnindents));
    EXPECT_FALSE(editor->readOnly);
    EXPECT_EQ(editor->cursorX, 1);
}

// The record of a new editor on a file.
std::string recordOf(const std::string &path)
{
    // The record of a freshly built editor on the file, for tests to cut or patch.
    EditorPtr original = newEditor(path.c_str());
    std::stringbuf whole;
    opstream os(&whole);
    writeEditor(os, *original);
    return whole.str();
}

TEST_F(EditorStream, TheStoredBufferSizeIsNotTrusted)
{
    std::string path = dir.write("big.txt", std::string(10000, 'x') + "\n");
    for (const std::string &file : {std::string(), path}) {
        // The stored size near 4 GiB is ignored: the buffer stays under 1 MiB and holds 0 bytes
        // with no file, or 10002 for the 10001-byte file once its line end becomes \r\n.
        std::stringbuf buffer(version400Record(file, 0xFFFFFFF0));
        ipstream is(&buffer);
        EditorPtr editor = newEditor(nullptr);
        ASSERT_TRUE(readEditor(is, *editor));
        EXPECT_LT(editor->bufSize, 1u << 20);
        EXPECT_EQ(editor->bufLen, file.empty() ? 0u : 10002u);
    }
}

TEST_F(EditorStream, ACursorOutsideAnyLineIsPutInside)
{
    std::string path = dir.write("c.txt", "one\ntwo\n");
    std::string record = recordOf(path);
    // The cursor follows the version, three peer references, two numbers, the name and
    // the selection.
    const size_t cursorAt = 4 + 3 * 2 + 4 + 4 + 1 + path.size() + 8;
    for (uint32_t bad : {0x80000000u, 0x7FFFFFFFu}) {
        for (size_t i = 0; i < 8; ++i)
            record[cursorAt + i] = char(bad >> (8 * (i % 4)));
        std::stringbuf buffer(record);
        ipstream is(&buffer);
        EditorPtr editor = newEditor(nullptr);
        ASSERT_TRUE(readEditor(is, *editor));
        EXPECT_LE(editor->cursorX, int(EditorText::maxLineLength));
        EXPECT_GE(editor->cursorX, 0);
        EXPECT_GE(editor->cursorY, 0);
        EXPECT_LE(editor->cursorY, 2);
    }
}

TEST_F(EditorStream, PeerReferencesOutsideAGroupReadAsNone)
{
    std::stringbuf buffer;
    opstream os(&buffer);
    os.writeLong(editorStreamVersion);
    // Peer places 1, 2 and 9 refer to views of an owning group; read with no group, they must
    // become null.
    for (ushort place : {1, 2, 9})
        os << place;
    // The rest of a real record after its version and three 2-byte references.
    const std::string rest = recordOf(dir.write("s.txt", "x\n")).substr(4 + 3 * 2);
    os.writeBytes(rest.data(), rest.size());
    ipstream is(&buffer);
    EditorPtr editor = newEditor(nullptr);
    EXPECT_TRUE(readEditor(is, *editor));
    EXPECT_EQ(editor->hScrollBar, nullptr);
    EXPECT_EQ(editor->indicator, nullptr);
    EXPECT_EQ(editor_test::text(*editor), "x\r\n");
}

// Fields that no editor could have are made safe as they are read, and the editor
// read draws.
TEST_F(EditorStream, ImpossibleFieldsAreMadeSafe)
{
    std::string path = dir.write("f.txt", "one\ntwo\n");
    EditorPtr original = newEditor(path.c_str());
    // A rectangle starting at column -40, a bookmark far past the 8-byte text, wrap 0, a huge
    // indent, and markers that are negative, too large or unsorted.
    original->rectX1 = -40, original->rectY1 = 0, original->rectX2 = 4, original->rectY2 = 1;
    original->rectHidden = false;
    original->bookmarks[2] = 1000000;
    original->bookmarks[3] = 5;
    original->WrapCol = 0;
    original->IndentSize = 1u << 30;
    delete[] original->ColMarkersArray;
    original->ColMarkersArray = new int[]{30, -5, 70000, 10, -1};
    original->ColumnMarkers = true;

    EditorPtr copy = streamedCopy(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->rectHidden);
    EXPECT_EQ(copy->rectX1, 0);
    // On reading, the far bookmark becomes 0 while 5 stays; wrap 0 rises to 8, indent falls to
    // maxLineLength, and only 10 and 30 stay as markers, sorted.
    EXPECT_EQ(copy->bookmarks[2], 0u);
    EXPECT_EQ(copy->bookmarks[3], 5u);
    EXPECT_EQ(copy->WrapCol, 8u);
    EXPECT_EQ(copy->IndentSize, EditorText::maxLineLength);
    EXPECT_EQ(values(copy->ColMarkersArray), (std::vector<int>{10, 30, -1}));
    copy->rectHidden = false; // drawing keeps inside the row even so
    copy->rectX1 = -40;
    copy->draw();
}

TEST_F(EditorStream, DamagedRecordsFail)
{
    const std::string record = recordOf(dir.write("d.txt", "x\n"));
    // Cuts from nothing to one byte short, including inside the version (3) and inside the
    // references (9); each read must return false.
    for (size_t cut : {size_t(0), size_t(3), size_t(9), size_t(20), record.size() / 2, record.size() - 1}) {
        std::stringbuf buffer(record.substr(0, cut));
        ipstream is(&buffer);
        EditorPtr editor = newEditor(nullptr);
        EXPECT_FALSE(readEditor(is, *editor)) << "cut at " << cut;
        // A short read also leaves the stream failed, not just the call.
        EXPECT_TRUE(is.fail());
    }
}

} // namespace
