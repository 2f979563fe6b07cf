/*
 * Tests TCEditor construction, loading, close questions, option storage and highlighting changes.
 * Every editor comes from makeEditor, held in a unique_ptr whose deleter calls TObject::destroy.
 * Recorder captures the questions and message boxes the editor raises, and Recorder::answer sets
 * the reply to a question.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include "mainsrc/view/editor_view.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "tests/mainsrc/support/shl_test_languages.h"
#include "tests/harness/fixtures.h"
#include "tests/mainsrc/support/editor_test_support.h"

using namespace editor_test;

namespace {

struct EditorDeleter {
    void operator()(TCEditor *editor) const { TObject::destroy(editor); }
};
using EditorPtr = std::unique_ptr<TCEditor, EditorDeleter>;

// The 40x10 bounds are where crossColHeight 10 and crossRowWidth 40 come from in the untitled
// test.
EditorPtr makeEditor(const char *fileName, TSIndicator *indicator = nullptr)
{
    return EditorPtr(new TCEditor(TRect(0, 0, 40, 10), nullptr, nullptr, indicator, fileName, false));
}

// With no file name the buffer is empty, yet the line table holds one empty line and limit.x is
// 80.
TEST(EditorView, UntitledEditorHasAnEmptyValidText)
{
    TSIndicator indicator(TRect(0, 0, 10, 1));
    EditorPtr editor = makeEditor(nullptr, &indicator);
    EXPECT_TRUE(editor->valid(cmValid));
    EXPECT_EQ(indicator.editor, editor.get());
    EXPECT_EQ(editor->bufLen, 0u);
    EXPECT_EQ(editor->lastLine, 0u);
    EXPECT_EQ(editor->limit.y, 0);
    EXPECT_EQ(editor->limit.x, 80);
    EXPECT_EQ(editor->lineTable.count, 1u);
    EXPECT_EQ(editor->lineTable.lengths[0], 0);
    EXPECT_EQ(editor->fileName[0], '\0');
    EXPECT_FALSE(editor->newFile);
    EXPECT_TRUE(editor->options & ofSelectable);
    EXPECT_EQ(editor->growMode, gfGrowHiX | gfGrowHiY);
    EXPECT_EQ(editor->eventMask, evMouseDown | evKeyDown | evCommand | evBroadcast);
    EXPECT_EQ(editor->crossColHeight, 10);
    EXPECT_EQ(editor->crossRowWidth, 40);
    EXPECT_EQ(editor->syntaxIndex, -1);
    EXPECT_EQ(editor->saveMode, 32u);
}

// The LF-ended file is read back as CR LF lines, and lfOnly records the original endings. A
// missing file is valid and marked newFile. A directory fails with a single edReadError question.
TEST(EditorView, FileIsLoadedAndItsFailureMakesTheEditorInvalid)
{
    pelix::test::TempDir dir;
    Recorder recorder;
    EditorPtr loaded = makeEditor(dir.write("a.c", "int x;\n").c_str());
    EXPECT_TRUE(loaded->valid(cmValid));
    EXPECT_EQ(lines(*loaded), (std::vector<std::string>{"int x;\r\n"}));
    EXPECT_TRUE(loaded->lfOnly);

    EditorPtr missing = makeEditor((dir.path() + "/new.c").c_str());
    EXPECT_TRUE(missing->valid(cmValid));
    EXPECT_TRUE(missing->newFile);

    EditorPtr directory = makeEditor(dir.path().c_str());
    EXPECT_FALSE(directory->valid(cmValid));
    EXPECT_EQ(recorder.questionNumbers(), std::vector<int>{edReadError});
}

// A path longer than a DOS name is the file's whole name: where a file lies under the
// path cut short, it stays unread. A name longer than any the system can open is refused
// by its whole name.
TEST(EditorView, ALongPathIsReadWholeAndAnImpossibleOneRefusedByItsName)
{
    pelix::test::TempDir dir;
    const std::string folders = std::string(200, 'd') + "/" + std::string(200, 'e');
    pelix::test::runCommand("mkdir -p '" + dir.path() + "/" + folders + "'");
    const std::string path = dir.write(folders + "/" + std::string(150, 'f') + ".c", "int real;\n");
    ASSERT_GT(path.size(), 540u);
    // The decoy sits at the first 511 characters of the long path. Reading the right file proves
    // the whole path was used. A PATH_MAX-long name is refused, and the question carries that
    // whole name.
    dir.write(path.substr(dir.path().size() + 1, 511 - dir.path().size() - 1), "int decoy;\n");
    Recorder recorder;
    EditorPtr editor = makeEditor(path.c_str());
    EXPECT_TRUE(editor->valid(cmValid));
    EXPECT_EQ(editor->fileName, path);
    EXPECT_EQ(lines(*editor), (std::vector<std::string>{"int real;\r\n"}));

    const std::string impossible = dir.path() + "/" + std::string(PATH_MAX, 'g');
    EditorPtr refused = makeEditor(impossible.c_str());
    EXPECT_FALSE(refused->valid(cmValid));
    EXPECT_EQ(recorder.questions, (std::vector<Question>{{edReadError, impossible}}));
}

TEST(EditorView, CompressedCSourceIsExpandedAndScannedAsC)
{
    TestLanguageList languages;
    ASSERT_EQ(loadSyntaxDefinitionsFromText("Name=C/C++\nFiles=c,h\nUseInternal=1\nEnd\n", "", languages.list),
              shlLoaded);
    pelix::test::TempDir dir;
    std::string name = dir.path() + "/prog.c";
    gzFile out = gzopen(name.c_str(), "wb");
    const char source[] = "/* a\nb */\nint x;\n";
    gzwrite(out, source, sizeof source - 1);
    gzclose(out);

    EditorPtr editor = makeEditor(name.c_str());
    ASSERT_TRUE(editor->valid(cmValid));
    EXPECT_EQ(editor->compression, 1u);
    EXPECT_TRUE(editor->lfOnly);
    EXPECT_EQ(editor->highlightKind, 1u);
    EXPECT_EQ(editor->scanLine, scanLineC);
    EXPECT_EQ(lines(*editor), (std::vector<std::string>{"/* a\r\n", "b */\r\n", "int x;\r\n"}));
    EXPECT_TRUE(editor->lineState(0) & lsInComment1);
    EXPECT_FALSE(editor->lineState(1) & lsInComment1);
}

TEST(EditorView, ClosingAModifiedEditorAsksFirst)
{
    // Columns are the file name, Recorder's answer, modified before, the expected valid result,
    // modified after, and the expected question, where -1 means none. An unmodified editor closes
    // without asking.
    struct { const char *name; unsigned answer; bool modifiedBefore, result, modifiedAfter; int question; } cases[] = {
        {"a.c", cmNo, true, true, false, edSaveModify},
        {"a.c", cmCancel, true, false, true, edSaveModify},
        {"a.c", cmYes, true, true, false, edSaveModify}, // saved
        {"a.c", cmOK, true, true, true, edSaveModify},
        {nullptr, cmNo, true, true, false, edSaveUntitled},
        {"a.c", cmCancel, false, true, false, -1},
    };
    for (auto c : cases) {
        pelix::test::TempDir dir;
        EditorPtr editor = makeEditor(c.name ? dir.write(c.name, "x\n").c_str() : nullptr);
        Recorder recorder;
        Recorder::answer = c.answer;
        editor->modified = c.modifiedBefore;
        EXPECT_EQ(editor->valid(cmClose), c.result) << c.answer;
        EXPECT_EQ(editor->modified, c.modifiedAfter) << c.answer;
        EXPECT_EQ(recorder.questionNumbers(), c.question < 0 ? std::vector<int>{} : std::vector<int>{c.question});
        // After every answer, valid(cmZoom) still returns true.
        EXPECT_TRUE(editor->valid(cmZoom));
    }
}

// Defaults are copied when the editor is built, so restoring classDefaults before the checks
// cannot change either editor. Each editor also gets its own copy of the -1-terminated marker
// array: changing the first editor's marker to 5 leaves the second at 8.
TEST(EditorView, EditorsShareNoOptionStorage)
{
    int markers[] = {8, 40, -1};
    EditorOptionDefaults saved = EditorText::classDefaults;
    EditorText::classDefaults.SeeTabs = false;
    EditorText::classDefaults.ColMarkersArray = markers;
    EditorPtr first = makeEditor(nullptr);
    EditorPtr second = makeEditor(nullptr);
    EditorText::classDefaults = saved;

    EXPECT_FALSE(first->SeeTabs);
    first->TabSize = 3;
    first->ColMarkersArray[0] = 5;
    EXPECT_EQ(second->TabSize, 8u);
    EXPECT_EQ(second->ColMarkersArray[0], 8);
    EXPECT_EQ(second->ColMarkersArray[2], -1);
    EXPECT_NE(second->ColMarkersArray, markers);
}

// toggleInsMode sets sfCursorIns. Clearing loOverwrite through applyLocalOptions clears it.
TEST(EditorView, InsertModeShowsInTheCursorShape)
{
    EditorPtr editor = makeEditor(nullptr);
    editor->toggleInsMode(true);
    EXPECT_TRUE(editor->getState(sfCursorIns));
    editor->applyLocalOptions(editor->packLocalOptions() & ~loOverwrite, false);
    EXPECT_FALSE(editor->getState(sfCursorIns));
}

} // namespace

namespace {

// Kind 7 raises one message box and keeps kind 1. Kind 0 with index -1 clears the syntax index
// without another box.
TEST(EditorView, SettingAnUnknownHighlightingKindSaysSoAndChangesNothing)
{
    Recorder recorder;
    EditorPtr editor = makeEditor(nullptr);
    editor->setHighlighting(1, -1);
    ASSERT_EQ(editor->highlightKind, 1u);
    editor->setHighlighting(7, 0);
    EXPECT_EQ(editor->highlightKind, 1u);
    EXPECT_EQ(recorder.boxes, std::vector<std::string>{"Unhandled syntax highlighting"});
    editor->setHighlighting(0, -1);
    EXPECT_EQ(editor->highlightKind, 0u);
    EXPECT_EQ(editor->syntaxIndex, -1);
    EXPECT_EQ(recorder.boxes.size(), 1u);
}

} // namespace
