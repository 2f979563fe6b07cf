#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "mainsrc/syntax/builtin_keywords.h"
#include "mainsrc/view/editor_colors.h"
#include "mainsrc/text/editor_syntax.h"
#include "mainsrc/view/editor_view.h"
#include "mainsrc/syntax/line_scanners.h"
#include "tests/harness/fixtures.h"
#include "tests/mainsrc/support/editor_test_support.h"
#include "tests/mainsrc/support/shl_test_languages.h"
#include "tests/mainsrc/support/utf8_locale.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "mainsrc/syntax/user_words.h"
#include "tvision/draw_buffer.h"

namespace {

// One character per colour class, as the identity colour map leaves them in the
// attribute bytes. Under a column marker the background of "ColMark" (0x10) is
// added: "Normal" then reads as class 17 ('B'), "User" as 31 ('#').
char classChar(uchar attr)
{
    static const char chars[] = "?.mcrisQnfohqp!uCBSxzHRTtM";
    return attr <= 25 ? chars[attr] : '#';
}

struct EditorDeleter {
    void operator()(TCEditor *editor) const { TObject::destroy(editor); }
};

class Formatter : public ::testing::Test {
protected:
    void SetUp() override
    {
        identityEditorColorMap();
        keywordsBefore[0] = cReservedWords;
        keywordsBefore[1] = pascalReservedWords;
        cReservedWords = new TNoCaseStringCollection(15, 16);
        for (const char *word : {"int", "char", "return", "if", "void", "@end"})
            cReservedWords->insert(newStr(word));
        pascalReservedWords = new TNoCaseStringCollection(15, 16);
        for (const char *word : {"begin", "end", "for", "to", "do", "integer"})
            pascalReservedWords->insert(newStr(word));
        rebuildKeywordTables();
        editor.reset(new TCEditor(TRect(0, 0, 40, 10), nullptr, nullptr, nullptr, nullptr, false));
        editor->SeeTabs = true;
    }
    void TearDown() override
    {
        TObject::destroy(cReservedWords);
        TObject::destroy(pascalReservedWords);
        cReservedWords = keywordsBefore[0];
        pascalReservedWords = keywordsBefore[1];
        rebuildKeywordTables();
        editorColorMapLoaded = false;
    }

    static char *newStr(const char *text)
    {
        char *copy = new char[std::strlen(text) + 1];
        std::strcpy(copy, text);
        return copy;
    }

    void load(const std::string &text, int kind, LineScanner scanner)
    {
        editor_test::setText(*editor, text);
        editor->highlightKind = uint32_t(kind);
        editor->scanLine = scanner;
        rescanLineStates(*editor);
    }

    // One line formatted into `width` cells.
    std::vector<TScreenCell> formatted(uint32_t line, int width)
    {
        std::vector<TScreenCell> cells(size_t(width) + editor->TabSize + 1);
        uint32_t offset = editor->lineStartOffset(line);
        TCEditor::LineFormatter format = editor->lineFormatter();
        (editor.get()->*format)(cells.data(), offset, width, 0x0201, editor->lineLength(line, editor->buffer + offset),
                                editor->lineState(line), line, editor->ColumnMarkers ? editor->ColMarkersArray : nullptr);
        cells.resize(size_t(width));
        return cells;
    }

    // The colour classes of one line's cells, `width` cells.
    std::string classes(uint32_t line, int width = 40)
    {
        std::string result;
        for (const TScreenCell &cell : formatted(line, width))
            result += classChar(cellAttr(cell));
        return result;
    }

    std::string characters(uint32_t line, int width)
    {
        std::string result;
        for (const TScreenCell &cell : formatted(line, width))
            result += char(cellChar(cell));
        return result;
    }

    // One random step: a line's state read, a piece inserted at the line's start (or at
    // any column of it), or a few characters taken from its start, its line end perhaps
    // among them.
    void readOrEditAtRandom(std::mt19937 &random, std::span<const char *const> pieces, bool anyColumn)
    {
        uint32_t line = std::uniform_int_distribution<uint32_t>(0, editor->lineTable.count - 1)(random);
        switch (random() % 3) {
        case 0:
            editor->lineState(line);
            break;
        case 1: {
            const char *piece = pieces[random() % pieces.size()];
            uint32_t column = 0;
            if (anyColumn)
                column = random() % (editor->lineLength(line, editor->buffer + editor->lineStartOffset(line)) + 1);
            editor->gotoPosition(int32_t(column), int32_t(line), false);
            ASSERT_TRUE(editor->insertText(piece, 0, uint32_t(std::strlen(piece)), false, false, false));
            break;
        }
        default: {
            char *start = editor->buffer + editor->lineStartOffset(line);
            char *stop = std::min(start + 1 + random() % 4, editor->buffer + editor->bufLen);
            if (start < stop)
                editor->deleteRange(start, stop, false);
        }
        }
    }

    std::unique_ptr<TCEditor, EditorDeleter> editor;
    TNoCaseStringCollection *keywordsBefore[2] = {};
};

TEST_F(Formatter, CLinesGetTheirColourClasses)
{
    load("#include <stdio.h> /* x */\n"
         "int main(void) // go\n"
         "\tchar c = 'a', *s = \"q\\\"\";\n"
         "x = 0x1F + 017 + 019 + 1.5e3 + .5 + 12ab + 10UL;\n"
         "/* whole\n"
         "  comment */ y = 0; @end\n"
         "z = 0x123456789 + 0x000012345678;\n"
         "if (a # b) \\\n"
         "bool Bool;\n",
         1, scanLineC);
    const std::vector<std::string> expected = {
        "pppppppppppppppppppccccccc..............", // #include <stdio.h> /* x */
        "rrr.iiiisrrrrs.ccccc....................", // int main(void) // go
        "TTTTTTTTrrrr.i.S.qqqs.Si.S.QQQQQs.......", // TAB char c = 'a', *s = "q\"";
        "i.S.hhhh.S.ooo.S.!!!.S.fffff.S.ff.S.!!!!", // x = 0x1F + 017 + 019 + 1.5e3 + .5 + 12ab
        "cccccccccccccccccccccccccccccccccccccccc", // /* whole
        "cccccccccccc.i.S.ns..iii................", //   comment */ y = 0; @end
        "i.S.!!!!!!!!!!!.S.hhhhhhhhhhhhhhs.......", // z = 0x123456789 + 0x000012345678;
        "rr.si.!.is.!............................", // if (a # b) \ (a backslash ends the line)
        "iiii.iiiis..............................", // bool Bool;
    };
    for (uint32_t line = 0; line < expected.size(); ++line)
        EXPECT_EQ(classes(line), expected[line]) << "line " << line;
}

TEST_F(Formatter, CNumbersOfEveryKind)
{
    load("10UL 7ull 0 00 0777 09.5 1e+3f 2.f 1e 0XffU 0x 0x1G .5e\n", 1, scanLineC);
    EXPECT_EQ(classes(0, 56), "nnnn.nnnn.n.oo.oooo.ffff.fffff.fff.!!.hhhhh.!!.!!!!.!!!.");
}

TEST_F(Formatter, UserWordsSeeTabsAndColumnMarkers)
{
    TNoCaseStringCollection *before = globalUserWords;
    globalUserWords = new TNoCaseStringCollection(5, 5);
    globalUserWords->insert(newStr("MyType"));
    rebuildKeywordTables();
    int markers[] = {0, 3, 20, 81, -1};
    editor->ColMarkersArray = markers;
    editor->ColumnMarkers = true;
    load("MyType\tmytype;\n", 1, scanLineC);
    // Markers 0 and 81 (outside a width of 40) change nothing.
    EXPECT_EQ(classes(0), "uu#uuuTTiiiiiis....B....................");
    editor->SeeTabs = false;
    EXPECT_EQ(classes(0), "uu#uuu..iiiiiis....B....................");
    editor->ColumnMarkers = false;
    editor->ColMarkersArray = nullptr;
    TObject::destroy(globalUserWords);
    globalUserWords = before;
    rebuildKeywordTables();
}

TEST_F(Formatter, SelectionTakesTheMarkedColour)
{
    load("int a;\nint b;\n", 1, scanLineC);
    editor->TransparentSel = false;
    editor->blockStart = 4;  // from "a"
    editor->blockEnd = 11;   // up to "b", past the first line's end
    EXPECT_EQ(classes(0, 12), "rrr.mmmmmmmm");
    EXPECT_EQ(classes(1, 12), "mmm.is......");
    editor->selHidden = true;
    EXPECT_EQ(classes(0, 12), "rrr.is......");
}

// The warning given on loading says so: what follows a NUL on its line is not seen.
TEST_F(Formatter, ANulHidesTheRestOfItsLine)
{
    struct Case {
        int kind;
        LineScanner scanner;
    };
    for (const Case &c : {Case{0, scanLineC}, Case{1, scanLineC}, Case{2, scanLinePascal}, Case{3, scanLineClipper}}) {
        load(std::string("x = 1;\0 y = 2;\nz\n", 17), c.kind, c.scanner);
        EXPECT_EQ(characters(0, 16), "x = 1;          ") << "kind " << c.kind;
        EXPECT_EQ(characters(1, 4), "z   ") << "kind " << c.kind;
    }
}

TEST_F(Formatter, PascalLinesGetTheirColourClasses)
{
    load("BEGIN for i := 1..10 do x := $FF + $G;\n"
         "{ note } s := 'it'; (* more\n"
         "still *) r := 1.5e3 + 2. + .5 + 3x; \\\n"
         "End.\n",
         2, scanLinePascal);
    const std::vector<std::string> expected = {
        "rrrrr.rrr.i.SS.nSSnn.rr.i.SS.hhh.S.!!s..", // BEGIN for i := 1..10 do x := $FF + $G;
        "cccccccc.i.SS.QQQQs.ccccccc.............", // { note } s := 'it'; (* more
        "cccccccc.i.SS.fffff.S.ff.S.!!.S.!!s.!...", // still *) r := 1.5e3 + 2. + .5 + 3x; \ (a backslash ends the line)
        "rrrs....................................", // End.
    };
    for (uint32_t line = 0; line < expected.size(); ++line)
        EXPECT_EQ(classes(line), expected[line]) << "line " << line;
}

TEST_F(Formatter, DefinitionDrivenLines)
{
    TestLanguageList languages;
    ASSERT_EQ(loadSyntaxDefinitionsFromText("Name=Test\nFiles=tst\nOpenComment1=/*\nCloseComment1=*/\n"
                                            "EOLComment1=--\nHexMarker=&H\nString1=\"\nShortString='\n"
                                            "Symbols1=();\nSymbols2=+=\nPreprocessor=#\nEscape=\\\n"
                                            "CanStartAName=abcdefghijklmnopqrstuvwxyz\n"
                                            "AllowedInsideNames=abcdefghijklmnopqrstuvwxyz0123456789\n"
                                            "PartialKeywords=1\nPreload=1\nKeywords=end,begin\nEnd\n",
                                            "", languages.list),
              shlLoaded);
    editor_test::setText(*editor, "  begin x := &HFF + &HZ; -- note\n"
                                  "endif (1.5 + 12 + 3q) /* c\n"
                                  "more */ s = \"a\\\"b\" 'c' # \\\n");
    ASSERT_EQ(setEditorHighlighting(*editor, highlightGeneric, 0), HighlightChange::rescanned);
    selectEditorSyntaxDefinition(*editor);
    const std::vector<std::string> expected = {
        "..rrrrr.i..S.hhhh.S.!!is.ccccccc........", //   begin x := &HFF + &HZ; -- note
        "rrrii.sfff.S.nn.S.!!s.cccc..............", // endif (1.5 + 12 + 3q) /* c
        "ccccccc.i.S.QQQQQQ.qqq.!.!..............", // more */ s = "a\"b" 'c' # \ (a backslash ends the line)
    };
    for (uint32_t line = 0; line < expected.size(); ++line)
        EXPECT_EQ(classes(line), expected[line]) << "line " << line;
}

// A user word is found whatever case it was listed in, by its language's case rule:
// C tells MYWORD from myword, Pascal does not.
TEST_F(Formatter, UserWordsFollowTheCaseRuleOfTheirLanguage)
{
    TestLanguageList languages;
    ASSERT_EQ(loadSyntaxDefinitionsFromText("Name=C/C++\nFiles=c\nUseInternal=1\nEnd\n"
                                            "Name=Pascal\nFiles=pas\nUseInternal=2\nEnd\n",
                                            "", languages.list),
              shlLoaded);
    pelix::test::TempDir dir;
    const std::string words = dir.write("userword.txt", ".C/C++\n+counter_total\n+MYWORD\n+Total_Count\n"
                                                        ".Pascal\n+MyProc\n+TOTAL\n");
    const char *savedName = userWordsFileName;
    userWordsFileName = words.c_str();
    struct Case {
        int kind;
        LineScanner scanner;
        int definition;
        const char *line, *expected;
    } cases[] = {
        {1, scanLineC, 0, "counter_total MYWORD Total_Count myword total_count",
         "uuuuuuuuuuuuu.uuuuuu.uuuuuuuuuuu.iiiiii.iiiiiiiiiii"},
        {2, scanLinePascal, 1, "myproc MYPROC MyProc Total total", "uuuuuu.uuuuuu.uuuuuu.uuuuu.uuuuu"},
    };
    for (const Case &c : cases) {
        editor->syntaxIndex = c.definition;
        load(std::string(c.line) + "\n", c.kind, c.scanner);
        EXPECT_EQ(classes(0, int(std::strlen(c.expected))), c.expected) << c.line;
    }
    userWordsFileName = savedName;
    currentSyntaxDefinition = nullptr;
}

// In a UTF-8 locale a letter of several bytes belongs to its word: "café" is one
// identifier, "inté" no keyword, "12é" no number, and no byte of a dash starts a word.
// Each byte keeps its own cell.
TEST_F(Formatter, WordsOfUtf8TextAreWholeCharacters)
{
    struct Case {
        int kind;
        LineScanner scanner;
        const char *line;
        const char *utf8, *cp437;
    } cases[] = {
        {1, scanLineC, "int café = 41; inté; 12é — x",
         "rrr.iiiii.S.nns.iiiiis.!!!!.....i", "rrr.iii...S.nns.rrr..s.nn....ii.i"},
        {2, scanLinePascal, "naïve := 1; for — x",
         "iiiiii.SS.ns.rrr.....i", "ii..ii.SS.ns.rrr..ii.i"},
    };
    for (const Case &c : cases) {
        for (bool utf8 : {true, false}) {
            Utf8Locale locale(utf8);
            load(std::string(c.line) + "\n", c.kind, c.scanner);
            const std::string expected = utf8 ? c.utf8 : c.cp437;
            EXPECT_EQ(classes(0, int(expected.size())), expected) << c.line << (utf8 ? " in UTF-8" : " in CP437");
        }
    }
}

TEST_F(Formatter, ClipperLogicalConstants)
{
    load(".t. .And. .X. x := 1.5\n", 3, scanLineClipper);
    EXPECT_EQ(classes(0, 24), "rrr.rrrrr.!!!.i.ss.fff..");
}

} // namespace

namespace {

// A C text whose comment, opened near the top, closes 3000 lines further down.
std::string longCommentedText()
{
    std::string text = "int a;\n/* opened near the top\n";
    for (int i = 0; i < 3000; ++i)
        text += "int x" + std::to_string(i) + " = \"s\"; // c\n";
    text += "*/ int after = 1;\n";
    for (int i = 0; i < 2000; ++i)
        text += "char c = 'q'; /* x */ int y" + std::to_string(i) + ";\n";
    return text;
}

} // namespace

TEST_F(Formatter, AFarLineIsColouredAsAfterAFullScanAndLoadingScansNothing)
{
    const uint32_t farLines[] = {1500, 3001, 3002, 4500};
    editor->highlightKind = 1;
    editor->scanLine = scanLineC;
    editor_test::setText(*editor, longCommentedText());
    EXPECT_EQ(editor->lineTable.statesKnown, 0u) << "states are scanned when first needed";
    std::vector<std::string> lazy;
    for (uint32_t line : farLines)
        lazy.push_back(classes(line));
    EXPECT_LT(editor->lineTable.statesKnown, editor->lineTable.count);

    rescanLineStates(*editor);
    for (size_t i = 0; i < std::size(farLines); ++i)
        EXPECT_EQ(lazy[i], classes(farLines[i])) << "line " << farLines[i];
}

TEST_F(Formatter, AnEditAboveTheScannedLinesKeepsFarLinesRight)
{
    editor->highlightKind = 1;
    editor->scanLine = scanLineC;
    const std::string text = longCommentedText();
    editor_test::setText(*editor, text);
    classes(2000);   // scanned to here
    // Closing the comment on the second line changes every line below it.
    editor->gotoPosition(0, 2, false);
    ASSERT_TRUE(editor->insertText("*/", 0, 2, false, false, false));
    std::vector<std::string> lazy;
    for (uint32_t line : {2u, 10u, 1999u, 2000u, 2001u, 3001u, 4000u})
        lazy.push_back(classes(line));

    rescanLineStates(*editor);
    size_t i = 0;
    for (uint32_t line : {2u, 10u, 1999u, 2000u, 2001u, 3001u, 4000u})
        EXPECT_EQ(lazy[i++], classes(line)) << "line " << line;
    EXPECT_EQ(classes(2).substr(0, 5), "ccrrr") << "the comment ends on that line";
    EXPECT_EQ(classes(10).substr(0, 3), "rrr") << "and no longer covers the lines below";
}

TEST_F(Formatter, StatesScannedOnDemandBetweenEditsEqualAFullScan)
{
    editor->highlightKind = 1;
    editor->scanLine = scanLineC;
    editor_test::setText(*editor, longCommentedText().substr(0, 20000));
    std::mt19937 random(17);
    const char *const pieces[] = {"/*", "*/", "\"", "'", "//", "\\", "x", "\n", "/*\n*/\n"};
    for (int round = 0; round < 400; ++round) {
        readOrEditAtRandom(random, pieces, false);
        if (HasFatalFailure())
            return;
    }
    std::vector<uint32_t> lazy;
    for (uint32_t line = 0; line < editor->lineTable.count; ++line)
        lazy.push_back(editor->lineState(line));
    rescanLineStates(*editor);
    for (uint32_t line = 0; line < editor->lineTable.count; ++line)
        ASSERT_EQ(lazy[line], editor->lineState(line)) << "line " << line;
}

namespace {

// A small random C source of lines that carry state into the next: comments, strings
// and macros continued with a backslash, with LF or CR LF line ends.
std::string randomCSource(std::mt19937 &random)
{
    static const char *const lines[] = {
        "int a = 1;", "/* opened", "closed */ int b;", "// a comment \\", "#define TWICE(x) \\", "    ((x) * 2)",
        "const char *s = \"continued \\", "here\";", "char q = '\\'';", "char *t = \"a\\\"b /* no */\";", "#if 0",
        "#endif", "x = y / z * w; /* one */", "", "\t{", "}", "\\", "'\"'", "/*/ still open", "#include \"x.h\" // c"};
    std::string text;
    int count = 20 + int(random() % 120);
    for (int i = 0; i < count; ++i) {
        text += lines[random() % std::size(lines)];
        if (i + 1 < count || random() % 2)
            text += random() % 4 ? "\n" : "\r\n";
    }
    return text;
}

// The end state of every line the text holds, scanned in one pass from its start; the
// lines' lengths must be those of the line table.
std::vector<uint32_t> eagerStates(const EditorText &editor)
{
    std::vector<uint32_t> states;
    uint32_t state = 0;
    const char *end = editor.buffer + editor.bufLen;
    for (const char *p = editor.buffer; p < end;) {
        uint32_t length = editor.scanLine(p, end, state, nullptr);
        EXPECT_EQ(length, editor.lineTable.lengths[states.size()]) << "line " << states.size();
        p += length;
        states.push_back(state);
    }
    return states;
}

} // namespace

TEST_F(Formatter, RandomSourcesReadLazilyInAnyOrderBetweenEditsEqualAnEagerScan)
{
    pelix::test::TempDir dir;
    const char *const pieces[] = {"/*", "*/", "\"", "'", "//", "\\", "#", "x", "\n", "\\\n", "/*\n*/\n"};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::string path = dir.write("random.c", randomCSource(random));
        std::snprintf(editor->fileName, sizeof editor->fileName, "%s", path.c_str());
        ASSERT_TRUE(editor->loadFile(false));
        editor->highlightKind = 1;
        editor->scanLine = scanLineC;
        ASSERT_EQ(editor->lineTable.statesKnown, 0u) << "loading scans no states";
        for (int round = 0; round < 60; ++round) {
            readOrEditAtRandom(random, pieces, true);
            if (HasFatalFailure())
                return;
        }
        // An edit may leave an empty line after the last line end; nothing follows it.
        std::vector<uint32_t> eager = eagerStates(*editor);
        uint32_t count = editor->lineTable.count;
        ASSERT_TRUE(count == eager.size() || (count == eager.size() + 1 && editor->lineTable.lengths[count - 1] == 0));
        std::vector<uint32_t> order(eager.size());
        for (uint32_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::shuffle(order.begin(), order.end(), random);
        for (uint32_t line : order)
            ASSERT_EQ(editor->lineState(line), eager[line]) << "line " << line;
    }
}
