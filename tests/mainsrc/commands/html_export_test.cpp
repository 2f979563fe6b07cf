/*
 * Tests for TCEditor::exportHtml, which writes the editor's highlighted text as an HTML page to a
 * FILE. The flags choose a style-sheet page or a font-tag page, plus title, colours, bold,
 * background and monospace. The fixture swaps the global C and Pascal reserved-word collections
 * for small ones and rebuilds the keyword tables. load then sets the text and its scanner, and
 * page captures one export in a string. Each test must call load before page so that the line
 * states match the scanner. TearDown puts back the saved collections, the keyword tables and the
 * colour-map flag.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "mainsrc/syntax/builtin_keywords.h"
#include "mainsrc/view/editor_colors.h"
#include "mainsrc/view/editor_view.h"
#include "mainsrc/commands/html_export.h"
#include "mainsrc/syntax/line_scanners.h"
#include "mainsrc/syntax/text_characters.h"
#include "mainsrc/text/editor_syntax.h"
#include "tests/mainsrc/support/editor_test_support.h"
#include "tests/mainsrc/support/utf8_locale.h"

namespace {

// Colour number n is 0x1111 * n, so the classes read off the page: without an owner
// the editor's class n has attribute n + 5 (foreground n + 5, background 0).
const uint32_t colours[16] = {0x000000, 0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666, 0x777777,
                              0x888888, 0x999999, 0xAAAAAA, 0xBBBBBB, 0xCCCCCC, 0xDDDDDD, 0xEEEEEE, 0xFFFFFF};

// Lets the unique_ptr release the editor through TObject::destroy instead of plain delete.
struct EditorDeleter {
    void operator()(TCEditor *editor) const { TObject::destroy(editor); }
};

class HtmlExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved so that TearDown can reinstate the collections that were in effect before the
        // test.
        before[0] = cReservedWords;
        before[1] = pascalReservedWords;
        cReservedWords = words({"int", "return"});
        pascalReservedWords = words({"begin", "end"});
        // The keyword tables are built from the collections, so this must follow both assignments;
        // otherwise lookups still use the old word lists.
        rebuildKeywordTables();
        // An editor drawn by an earlier test leaves its colour map loaded: the page's
        // colours come from this editor's own.
        editorColorMapLoaded = false;
        // A 40 by 10 editor, passing null for each of the four pointer arguments.
        editor.reset(new TCEditor(TRect(0, 0, 40, 10), nullptr, nullptr, nullptr, nullptr, false));
        editor->SeeTabs = false;
    }
    void TearDown() override
    {
        // The editor is released first. The test's own collections are destroyed next, and only
        // then are the saved ones rebuilt into the tables.
        editor.reset();
        TObject::destroy(cReservedWords);
        TObject::destroy(pascalReservedWords);
        cReservedWords = before[0];
        pascalReservedWords = before[1];
        rebuildKeywordTables();
        editorColorMapLoaded = false;
    }

    // Each word is copied into its own new[] buffer before it is inserted; the collection as a
    // whole is destroyed in TearDown.
    static TNoCaseStringCollection *words(std::initializer_list<const char *> list)
    {
        auto *collection = new TNoCaseStringCollection(4, 4);
        for (const char *word : list) {
            char *copy = new char[std::strlen(word) + 1];
            std::strcpy(copy, word);
            collection->insert(copy);
        }
        return collection;
    }

    // The highlight kind and the scanner are set before the rescan, so the line states come from
    // this scanner. Kinds 0, 1 and 2 are paired with the plain, C and Pascal scanners in these
    // tests.
    void load(const std::string &text, int kind, LineScanner scanner)
    {
        editor_test::setText(*editor, text);
        editor->highlightKind = uint32_t(kind);
        editor->scanLine = scanner;
        rescanLineStates(*editor);
    }

    std::string page(unsigned flags)
    {
        char *data = nullptr;
        size_t size = 0;
        // open_memstream grows a malloc'd buffer as the export writes to it.
        std::FILE *file = open_memstream(&data, &size);
        editor->exportHtml(file, colours, flags);
        // data and size hold the whole page only after the stream is closed, so the copy must come
        // after fclose.
        std::fclose(file);
        std::string result(data, size);
        // The memstream buffer belongs to the caller and is freed with std::free.
        std::free(data);
        return result;
    }

    // What follows the header of the style-sheet page.
    std::string styledBody(unsigned flags)
    {
        std::string html = page(flags | htmlStyleSheet);
        // "<Body><p>" is 9 characters long, so the body starts at start + 9. A page without this
        // marker is returned whole, so that a failing comparison shows all of it.
        size_t start = html.find("<Body><p>");
        return start == std::string::npos ? html : html.substr(start + 9);
    }

    std::unique_ptr<TCEditor, EditorDeleter> editor;
    // The C and Pascal collections in effect before the test, in that order.
    TNoCaseStringCollection *before[2] = {};
};

TEST_F(HtmlExport, StyleSheetPageOfACText)
{
    // The '&' in the file name must come out as &amp; inside the Title element.
    std::strcpy(editor->fileName, "a&b.c");
    load("int a<b; /* & */\n  return;\n", 1, scanLineC);
    std::string html = page(htmlStyleSheet | htmlColours | htmlTitle | htmlBackground | htmlMonospace);
    std::string expectedHead = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<HTML><HEAD>\n"
                               "<Title>a&amp;b.c</Title>"
                               "<Meta name=\"GENERATOR\" content=\"Olvane v0.5.4\">\n"
                               "<meta name=\"resource-type\" content=\"document\">\n"
                               "<meta name=\"distribution\" content=\"global\">\n"
                               "<meta http-equiv=\"Content-Style-Type\" content=\"text/css\">\n"
                               "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">\n"
                               "<style type=\"text/css\">\n<!--\n"
                               "body { background:#000000 }\n"
                               "b.Normal { color:#666666; background:#000000; font-weight:normal; "
                               "font-family:Courier New; }\n"
                               "b.Marked { color:#777777; background:#000000; font-weight:normal; "
                               "font-family:Courier New; }\n";
    // Only the head up to the Marked rule is compared byte for byte; the ColMark rule and the
    // close of the head are checked below just for presence.
    EXPECT_EQ(html.substr(0, expectedHead.size()), expectedHead);
    EXPECT_NE(html.find("b.ColMark { color:#EEEEEE; background:#111111; font-weight:normal; "
                        "font-family:Courier New; }\n-->\n</style>\n</HEAD><Body><p>"),
              std::string::npos);
    // Blanks of a class with the same background stay in the element before them.
    EXPECT_EQ(styledBody(htmlColours),
              "<b class=Reserved>int </b><b class=Ident>a</b><b class=Symbol2>&lt;</b><b class=Ident>b</b>"
              "<b class=Symbol>; </b><b class=Comment>/* &amp; */<br>\n"
              "&nbsp; </b><b class=Reserved>return</b><b class=Symbol>;<br>\n"
              "</b></p></Body></HTML>");
}

TEST_F(HtmlExport, FontTagPageOfAPascalText)
{
    load("begin x := 1 < 2 end\n", 2, scanLinePascal);
    // Reserved words are class 4 (colour 9), identifiers 5 (10), operators 18 (7),
    // integers 8 (13); blanks keep the colour before them.
    EXPECT_EQ(page(htmlColours | htmlBold),
              "<HTML><HEAD>\n<Meta name=\"GENERATOR\" content=\"Olvane v0.5.4\">\n</HEAD><Body>\n<b>"
              "<Font color=#999999>begin </Font><Font color=#AAAAAA>x </Font><Font color=#777777>:= </Font>"
              "<Font color=#DDDDDD>1 </Font><Font color=#777777>&lt; </Font><Font color=#DDDDDD>2 </Font>"
              "<Font color=#999999>end<br>\n</Font></b></Body></HTML>");
    // Without htmlColours no Font color tags appear. The background flag adds only BGColor to the
    // body, and the monospace flag one font face around the whole text.
    EXPECT_EQ(page(htmlBackground | htmlMonospace),
              "<HTML><HEAD>\n<Meta name=\"GENERATOR\" content=\"Olvane v0.5.4\">\n</HEAD>"
              "<Body BGColor=#000000>\n<Font face=\"Courier New\">\n"
              "begin x := 1 &lt; 2 end<br>\n</Font></Body></HTML>");
}

TEST_F(HtmlExport, BlanksKeepTheirWidth)
{
    struct Case {
        const char *text;
        const char *body;
    } cases[] = {
        {"a    b\n", "a&nbsp;&nbsp;&nbsp; b<br>\n"},
        {" a b \n", "&nbsp;a b&nbsp;<br>\n"},
        {"x>y\n\n", "x&gt;y<br>\n<br>\n"},
        {"", ""},
    };
    // In these cases a run of blanks keeps its width: every blank but the last becomes &nbsp;, and
    // so does a lone blank at a line start or end. For example, four blanks give three &nbsp; and
    // one space. Empty text gives an empty body.
    for (const Case &c : cases) {
        load(c.text, 0, scanLinePlain);
        EXPECT_EQ(styledBody(0), std::string(c.body) + "</p></Body></HTML>") << c.text;
    }
}

// In a UTF-8 locale both pages declare UTF-8: its characters go out as they are, and
// a byte that is no UTF-8 as the code page 437 character it shows.
TEST_F(HtmlExport, UtfEightTextMakesAUtfEightPage)
{
    const std::string declaration = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n";
    Utf8Locale locale;
    // \xB3 on its own is not valid UTF-8, so it must come out as an entity.
    load("café € \xB3\n", 0, scanLinePlain);
    const std::string styled = page(htmlStyleSheet);
    EXPECT_NE(styled.find(declaration), std::string::npos) << styled;
    // The UTF-8 declaration replaces the ISO-8859-1 one; it is not added next to it.
    EXPECT_EQ(styled.find("ISO-8859-1"), std::string::npos);
    EXPECT_EQ(styledBody(0), "café € &#x2502;<br>\n</p></Body></HTML>");
    // The font-tag page carries only the charset declaration besides the generator line.
    EXPECT_EQ(page(0), "<HTML><HEAD>\n<Meta name=\"GENERATOR\" content=\"Olvane v0.5.4\">\n" + declaration +
                           "</HEAD><Body>\ncafé € &#x2502;<br>\n</Body></HTML>");
}

// A file name is text from outside: on a UTF-8 page its title is valid UTF-8 too, a
// byte that is no UTF-8 written as the code page 437 character the screen shows.
TEST_F(HtmlExport, TheTitleIsInTheCharacterSetOfThePage)
{
    // The name mixes a lone \xE9, a lead byte \xC3 with no continuation, valid UTF-8 letters and
    // angle brackets.
    std::strcpy(editor->fileName, "/tmp/caf\xE9 \xC3 <ünï>.c");
    load("x\n", 0, scanLinePlain);
    {
        // The locale lives only in this block, so the part after it runs without it.
        Utf8Locale locale;
        for (unsigned variant : {0u, unsigned(htmlStyleSheet)}) {
            const std::string html = page(variant | htmlTitle);
            EXPECT_NE(html.find("<Title>/tmp/caf&#x398; &#x251C; &lt;ünï&gt;.c</Title>"), std::string::npos) << html;
            // The title entities must keep the whole page valid UTF-8, on both variants.
            EXPECT_TRUE(isValidUtf8(html.data(), html.size())) << html;
        }
    }
    // A page of code page 437 text declares ISO-8859-1, where every byte is a character.
    Utf8Locale cp437(false);
    // On the ISO-8859-1 page the raw bytes go out unchanged; only the angle brackets become
    // entities.
    EXPECT_NE(page(htmlStyleSheet | htmlTitle).find("<Title>/tmp/caf\xE9 \xC3 &lt;ünï&gt;.c</Title>"),
              std::string::npos);
}

TEST_F(HtmlExport, BoldPagesDropTheNormalWeightAndTheMapIsRestored)
{
    load("int\n", 1, scanLineC);
    // The map is made the identity, and the reserved class is then changed, so that the test can
    // check below that exporting leaves both the map and selHidden as they were.
    identityEditorColorMap();
    editorColorMap[clReserved] = 0x4F;
    editor->selHidden = false;
    std::string normal = page(htmlStyleSheet);
    // Without htmlMonospace the rule has no font-family part.
    EXPECT_NE(normal.find("b.Normal { color:#666666; background:#000000; font-weight:normal; }"), std::string::npos);
    std::string bold = page(htmlStyleSheet | htmlBold);
    // With htmlBold no rule anywhere carries a font-weight.
    EXPECT_EQ(bold.find("font-weight"), std::string::npos);
    EXPECT_EQ(editorColorMap[clReserved], 0x4F);
    EXPECT_FALSE(editor->selHidden);
}

} // namespace
