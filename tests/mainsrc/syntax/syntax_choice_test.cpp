/*
 * Tests for choosing a syntax definition and tab width for a file from its name, its text and the
 * ORL_SHL.txt environment variable, for the mode-line and Local Variables parsers, and for the
 * editor hooks that apply the choice. SyntaxChoiceTest loads six definitions before each test and
 * unsets the variable afterwards. The table of SyntaxDecision cases passes each file name and text
 * to chooseSyntax and checks the kind, the definition index, the tab width and the options
 * pointer. Later tests drive a SyntaxEditor through loading and setEditorHighlighting, and check
 * that makeModeLine writes lines that parseModeLine reads back.
 */
#include "mainsrc/text/editor_syntax.h"
#include "mainsrc/syntax/syntax_choice.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "tests/harness/fixtures.h"
#include "tests/mainsrc/support/editor_test_support.h"
#include "tests/mainsrc/support/shl_test_languages.h"

#include <gtest/gtest.h>
#include "tests/harness/case_names.h"

#include <cstdlib>
#include <string>

namespace {

// Each definition is reached by a different route: C/C++ and Pascal by extension or internal kinds
// 1 and 2, Perl by script interpreter, Make by a pattern on the full path, Conf by a pattern on
// the name, and Lisp by Emacs mode or extension. The cases expect kind 4 for the generic
// definitions.
const char choiceDefinitions[] = "Name=C/C++\nFiles=C,c,cpp,h\nUseInternal=1\nEnd\n"
                                 "Name=Pascal\nFiles=pas,p\nEmacsModes=pascal,delphi\nUseInternal=2\nEnd\n"
                                 "Name=Perl\nFiles=pl\nShellScript=perl,python\nEnd\n"
                                 "Name=Make\nFullNameMatch=(.*/)?[Mm]akefile\nEnd\n"
                                 "Name=Conf\nNameMatch=.*\\.(conf|cfg)$\nEnd\n"
                                 "Name=Lisp\nEmacsModes=lisp\nFiles=el\nEnd\n";

class SyntaxChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(loadSyntaxDefinitionsFromText(choiceDefinitions, "", languages.list), shlLoaded);
    }
    // Unsetting the variable keeps one case's setting from choosing the language in the next case.
    void TearDown() override { unsetenv("ORL_SHL.txt"); }
    TestLanguageList languages;
};

// Appends 8-byte "x = 1;\r\n" lines until head plus tail reach size, then puts tail last, so tail
// always ends the text. For example, padded("", 200, t) with a 90-byte t adds 14 lines (112 bytes)
// and returns 202 bytes; the result can exceed size by up to 7 bytes.
std::string padded(const std::string &head, std::size_t size, const std::string &tail = "")
{
    std::string text = head;
    while (text.size() + tail.size() < size)
        text += "x = 1;\r\n";
    return text + tail;
}

// kind and language are the expected results, with a null language meaning no definition, and
// tabWidth is 0 where the text sets no valid tab width.
struct ChoiceCase {
    const char *name;
    std::string fileName;
    std::string text;
    const char *environment; // value of ORL_SHL.txt, or null
    int kind;
    const char *language; // null: none
    int tabWidth;
};

std::ostream &operator<<(std::ostream &out, const ChoiceCase &c)
{
    return out << c.name;
}

class SyntaxDecision : public SyntaxChoiceTest, public ::testing::WithParamInterface<ChoiceCase> {};

// With no language chosen, the definition is -1 and the options are the shared noneDefaultOptions;
// otherwise they are the chosen definition's own defaultOptions.
TEST_P(SyntaxDecision, ChoosesDefinitionAndTabWidth)
{
    const ChoiceCase &c = GetParam();
    if (c.environment != nullptr)
        setenv("ORL_SHL.txt", c.environment, 1);
    SyntaxChoice choice = chooseSyntax(c.fileName.c_str(), c.text.data(), c.text.size());
    EXPECT_EQ(choice.kind, c.kind);
    EXPECT_EQ(choice.definition, c.language ? syntaxIndexByName(c.language) : -1);
    EXPECT_EQ(choice.tabWidth, c.tabWidth);
    ASSERT_NE(choice.options, nullptr);
    EXPECT_EQ(choice.options, c.language ? &syntaxDefinitions[choice.definition].defaultOptions : &noneDefaultOptions());
}

// A Local Variables block setting mode lisp and tab width 2, closed by the "End:" line it needs.
const std::string localVariables = "/* Local Variables: */\n/* mode: lisp */\n/* tab-width: 2 */\n/* End: */\n";

// Extensions are compared with case, and only the part after the last slash counts. The text
// overrides the name: a mode line matched without case, the last of several mode lines, and Local
// Variables only when a mode line does not decide. Tab widths of 0 or 32 and above are rejected;
// hex and octal forms are read. The cases expect a mode line at the start or the end to count but
// not one near byte 3000 of 7000. Interpreters ignore "env" and a trailing version, and .gz or
// .bz2 endings fall back to the inner extension.
INSTANTIATE_TEST_SUITE_P(
    Table, SyntaxDecision,
    ::testing::Values(
        ChoiceCase{"Extension", "prog.c", "int x;\n", nullptr, 1, "C/C++", 0},
        ChoiceCase{"ExtensionUpperCaseListed", "prog.C", "", nullptr, 1, "C/C++", 0},
        ChoiceCase{"ExtensionsComparedWithCase", "prog.PAS", "", nullptr, 0, nullptr, 0},
        ChoiceCase{"InternalPascal", "dir.c/x.pas", "", nullptr, 2, "Pascal", 0},
        ChoiceCase{"ModeLineWinsOverName", "t.c", padded("// -*- mode: pascal; tab-width: 4 -*-\r\n", 500), nullptr,
                   2, "Pascal", 4},
        ChoiceCase{"ModeNameWithoutCase", "t.c", "/* -*- mode: PASCAL -*- */\n", nullptr, 2, "Pascal", 0},
        ChoiceCase{"UnknownModeKeepsTabWidth", "t.c", "/* -*- mode: cobol; tab-width: 3 -*- */", nullptr, 1, "C/C++",
                   3},
        ChoiceCase{"TabWidthTooLarge", "t.c", "/* -*- tab-width: 32 -*- */", nullptr, 1, "C/C++", 0},
        ChoiceCase{"TabWidthZero", "t.c", "/* -*- tab-width: 0 -*- */", nullptr, 1, "C/C++", 0},
        ChoiceCase{"TabWidthHexadecimal", "t.c", "/* -*- tab-width: 0x10 -*- */", nullptr, 1, "C/C++", 16},
        ChoiceCase{"TabWidthOctal", "t.c", "/* -*- tab-width:010 -*- */", nullptr, 1, "C/C++", 8},
        ChoiceCase{"TabWidthHuge", "t.c", "/* -*- tab-width: 4294967300 -*- */", nullptr, 1, "C/C++", 0},
        ChoiceCase{"ModeLineInLastPart", "t.c", padded("", 5000, "// -*- mode: lisp -*-\r\n"), nullptr, 4, "Lisp", 0},
        ChoiceCase{"ModeLineInTheMiddle", "t.c", padded(padded("", 3000, "// -*- mode: lisp -*-\r\n"), 7000),
                   nullptr, 1, "C/C++", 0},
        ChoiceCase{"LastModeLineCounts", "t.c", "-*- mode: lisp -*- -*- mode: pascal -*-\n", nullptr, 2, "Pascal", 0},
        ChoiceCase{"LocalVariables", "notes.txt", padded("", 200, localVariables), nullptr, 4, "Lisp", 2},
        ChoiceCase{"LocalVariablesCrLf", "notes.txt", padded("", 200, "# local variables:\r\n# mode: lisp\r\n# END:\r\n"),
                   nullptr, 4, "Lisp", 0},
        ChoiceCase{"LocalVariablesNeedEnd", "notes.c", padded("", 200, "# Local Variables:\n# mode: lisp\n"), nullptr, 1,
                   "C/C++", 0},
        ChoiceCase{"LocalVariablesTabWidthBounded", "notes.c",
                   padded("", 200, "# Local Variables:\n# tab-width: 99999999999\n# End:\n"), nullptr, 1, "C/C++", 0},
        ChoiceCase{"ModeLineBeforeLocalVariables", "t.c", padded("-*- mode: pascal -*-\n", 200, localVariables), nullptr,
                   2, "Pascal", 0},
        ChoiceCase{"Script", "script", "#!/usr/bin/perl -w\n", nullptr, 4, "Perl", 0},
        ChoiceCase{"ScriptThroughEnv", "script", "#!/usr/bin/env  python2\n", nullptr, 4, "Perl", 0},
        ChoiceCase{"ScriptVersionCut", "script", "#! /opt/bin/perl5\r\n", nullptr, 4, "Perl", 0},
        ChoiceCase{"ScriptUnknownFallsBackToName", "x.c", "#!/bin/sh\n", nullptr, 1, "C/C++", 0},
        ChoiceCase{"FullNamePattern", "/src/Makefile", "all:\n", nullptr, 4, "Make", 0},
        ChoiceCase{"NamePatternWithGroups", "app.conf", "", nullptr, 4, "Conf", 0},
        ChoiceCase{"GzipExtensionSkipped", "data.c.gz", "", nullptr, 1, "C/C++", 0},
        ChoiceCase{"Bzip2ExtensionSkipped", "data.c.bz2", "", nullptr, 1, "C/C++", 0},
        ChoiceCase{"CompressedWithoutInnerExtension", "data.gz", "", nullptr, 0, nullptr, 0},
        ChoiceCase{"LastDot", "my.file.c", "", nullptr, 1, "C/C++", 0},
        ChoiceCase{"NoExtension", "README", "", nullptr, 0, nullptr, 0},
        ChoiceCase{"EditorVariable", "notes.txt", "", "pascal", 2, "Pascal", 0},
        ChoiceCase{"EditorVariableUnknownLanguage", "notes.txt", "", "cobol", 0, nullptr, 0},
        ChoiceCase{"EditorVariableGeneric", "notes.txt", "", "LISP", 4, "Lisp", 0}),
                         pelix::test::namedBy(&ChoiceCase::name));

// A dot in a directory name gives no extension, backslashes separate paths like slashes, and ".gz"
// is skipped to give "tar". The interpreter is the last path part after "#!", and "env" followed
// by a blank with nothing after it gives an empty name.
TEST(SyntaxChoiceParsers, ExtensionAndInterpreter)
{
    EXPECT_EQ(fileExtensionForSyntax("a/b.d/c"), "");
    EXPECT_EQ(fileExtensionForSyntax("a\\x.y.z"), "z");
    EXPECT_EQ(fileExtensionForSyntax("x.tar.gz"), "tar");
    EXPECT_EQ(scriptInterpreter("#!", 2), "");
    EXPECT_EQ(scriptInterpreter("#!/usr/bin/env", 14), "env");
    EXPECT_EQ(scriptInterpreter("#!/usr/bin/env ", 15), "");
    EXPECT_EQ(scriptInterpreter("#!sh", 4), "sh");
}

// In the first call, start 25 is the offset of the second opening "-*-" and end 42 is the offset
// of its closing "-*-", so the positions cover the last mode line, the one that sets c-mode. An
// empty section between the markers gives 0.
TEST(SyntaxChoiceParsers, ModeLinePositionsAndLocalVariableNames)
{
    char mode[modeNameSize];
    int tab;
    std::size_t start = 0, end = 0;
    std::string text = "x -*- tab-width: 4 -*- y -*- mode: c-mode -*-";
    EXPECT_EQ(parseModeLine(text.data(), text.size(), mode, tab, &start, &end), 1);
    EXPECT_STREQ(mode, "c-mode");
    EXPECT_EQ(start, 25u);
    EXPECT_EQ(end, 42u);
    EXPECT_EQ(parseModeLine(text.data(), text.size(), mode, tab), 2);
    EXPECT_EQ(parseModeLine("-*--*-", 6, mode, tab), 0);

    std::string block = padded("", 100, "/* Local Variables: */\r\n/* mode: lisp */\r\n/* End: */\r\n");
    ASSERT_TRUE(parseLocalVariables(block.data(), block.size(), mode, tab));
    EXPECT_STREQ(mode, "lisp");
    std::string longName = padded("", 100, "Local Variables:\nmode: " + std::string(200, 'm') + "\nEnd\n");
    ASSERT_TRUE(parseLocalVariables(longName.data(), longName.size(), mode, tab));
    EXPECT_EQ(std::string(mode), std::string(modeNameSize - 1, 'm'));
    EXPECT_FALSE(parseLocalVariables("Local Variables: End", 20, mode, tab)); // 24 bytes or less
}

// An editor whose hooks run the syntax choice, as the editor view's do.
struct SyntaxEditor : editor_test::TextModel {
    void applyFileVariables(const char *text, uint32_t length) override
    {
        applyEditorFileVariables(*this, text, length);
    }
    void selectSyntaxDefinition(int) override { selectEditorSyntaxDefinition(*this); }
};

// The Pascal definition is chosen from the .pas extension, and the mode line inside a (* *)
// comment sets the tab width to 3. The line states come from scanning with scanLinePascal after
// the choice, so they change if either the choice or the scanner changes.
TEST_F(SyntaxChoiceTest, LoadingAFileChoosesItsHighlightingAndScansWithIt)
{
    pelix::test::TempDir dir;
    std::string path = dir.write("prog.pas", "{ a\r\n} b\r\n(* -*- tab-width: 3 -*- *)\r\n");
    SyntaxEditor editor;
    std::snprintf(editor.fileName, sizeof editor.fileName, "%s", path.c_str());
    ASSERT_TRUE(editor.loadFile(true));
    EXPECT_EQ(editor.highlightKind, uint32_t(highlightPascal));
    EXPECT_EQ(editor.syntaxIndex, 1);
    EXPECT_EQ(editor.TabSize, 3u);
    EXPECT_EQ(editor.scanLine, scanLinePascal);
    ASSERT_EQ(editor.lineTable.count, 3u);
    EXPECT_EQ(editor.lineState(0), 0xB00u);
    EXPECT_EQ(editor.lineState(1), 0x1400u);
    EXPECT_EQ(editor.lineState(2), 0x30u);
}

// A new kind or index triggers a rescan, and the same pair again returns unchanged. Switching to
// none resets syntaxIndex to -1 without a rescan, keeping scanLineGeneric. An unknown kind shows
// one message box, which the Recorder captures, and leaves the scanner as it was.
TEST_F(SyntaxChoiceTest, HighlightingKindsRescanOnlyWhenTheScannerChanges)
{
    SyntaxEditor editor;
    editor_test::setText(editor, "/* a\r\nb\r\n");
    EXPECT_EQ(setEditorHighlighting(editor, highlightC, -1), HighlightChange::rescanned);
    EXPECT_EQ(editor.lineState(1), 0xC2u);
    EXPECT_EQ(editor.syntaxIndex, 0);
    EXPECT_EQ(setEditorHighlighting(editor, highlightC, -1), HighlightChange::unchanged);
    EXPECT_EQ(setEditorHighlighting(editor, highlightGeneric, 5), HighlightChange::rescanned);
    EXPECT_EQ(editor.syntaxIndex, 5);
    EXPECT_EQ(setEditorHighlighting(editor, highlightGeneric, 5), HighlightChange::unchanged);
    EXPECT_EQ(setEditorHighlighting(editor, highlightNone, -1), HighlightChange::unchanged);
    EXPECT_EQ(editor.syntaxIndex, -1);
    EXPECT_EQ(editor.scanLine, scanLineGeneric);
    editor_test::Recorder recorder;
    EXPECT_EQ(setEditorHighlighting(editor, 5, 0), HighlightChange::unknownKind);
    EXPECT_EQ(recorder.boxes, std::vector<std::string>{"Unhandled syntax highlighting"});
    EXPECT_EQ(editor.scanLine, scanLineGeneric);
}

// setMask bits are switched on and only keepMask bits of the current options survive, so
// AutoIndent, which is outside keepMask, is cleared. The column markers are copied with a -1 end
// marker after them, and lockCount returning to 0 shows that each lock taken while applying was
// released.
TEST_F(SyntaxChoiceTest, DefaultOptionsOfTheLanguageApply)
{
    DefaultOptions &pascal = syntaxDefinitions[1].defaultOptions;
    pascal.setMask = loUseTabs;
    pascal.keepMask = ~uint32_t(loAutoIndent);
    pascal.tabSize = 4;
    pascal.indentSize = 2;
    pascal.columnMarkers = {8, 16};
    SyntaxEditor editor;
    ASSERT_TRUE(editor.AutoIndent);
    std::snprintf(editor.fileName, sizeof editor.fileName, "x.pas");
    std::string text = "begin end.\r\n";
    editor.applyFileVariables(text.data(), uint32_t(text.size()));
    EXPECT_TRUE(editor.UseTabs);
    EXPECT_FALSE(editor.AutoIndent);
    EXPECT_EQ(editor.TabSize, 4u);
    EXPECT_EQ(editor.IndentSize, 2u);
    ASSERT_NE(editor.ColMarkersArray, nullptr);
    EXPECT_EQ(editor.ColMarkersArray[0], 8);
    EXPECT_EQ(editor.ColMarkersArray[1], 16);
    EXPECT_EQ(editor.ColMarkersArray[2], -1);
    EXPECT_EQ(editor.lockCount, 0);
}

} // namespace

namespace {

// The first non-empty Emacs mode is used, "c" from ",c,cc", and the line is wrapped in the
// definition's end-of-line comment or open/close pair. A definition without modes, or with an
// opening comment but no closing one, gives an empty string.
TEST(ModeLineWriter, WritesWhatTheParserReads)
{
    TestLanguageList languages;
    ASSERT_EQ(loadSyntaxDefinitionsFromText("Name=Line\nEOLComment1=//\nEmacsModes=,c,cc\nEnd\n"
                                            "Name=Block\nOpenComment1=(*\nCloseComment1=*)\nEmacsModes=pascal\nEnd\n"
                                            "Name=NoModes\nEOLComment1=#\nEnd\n"
                                            "Name=NoClose\nOpenComment1=(*\nEmacsModes=x\nEnd\n",
                                            "", languages.list),
              shlLoaded);
    EXPECT_EQ(makeModeLine(0, 8), "// -*- mode:c; tab-width: 8 -*-\r\n");
    std::string block = makeModeLine(1, 4);
    EXPECT_EQ(block, "(* -*- mode:pascal; tab-width: 4 -*- *)\r\n");
    EXPECT_EQ(makeModeLine(2, 8), "");
    EXPECT_EQ(makeModeLine(3, 8), "");
    char mode[modeNameSize];
    int tab;
    ASSERT_EQ(parseModeLine(block.data(), block.size(), mode, tab), 1);
    EXPECT_STREQ(mode, "pascal");
    EXPECT_EQ(tab, 4);
}

} // namespace
