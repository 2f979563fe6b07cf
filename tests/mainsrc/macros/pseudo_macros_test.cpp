/*
 * Checks the reader of pseudo-macro files: each test writes a file into a temporary directory,
 * reads it into a collection sorted by trigger, and checks the stored modes, names and bodies or
 * the error message boxes. The fixture installs a notice recorder for its lifetime. Its destructor
 * puts the previous handler back and then destroys the collection it owns. A read returns 1 on
 * success. On an error it returns 0, shows one box and keeps the macros read before the error. A
 * missing file, a null collection or a fifo give 0 with no box.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mainsrc/text/editor_notices.h"
#include "mainsrc/macros/pseudo_macros.h"
#include "tests/harness/fifo.h"
#include "tests/harness/fixtures.h"

namespace {

// Keeps the text of every message box so tests can compare exact messages; each box shown while
// the reader runs must be of the error kind.
class RecordedNotices : public EditorNotices {
public:
    void messageBox(BoxKind kind, const char *text) override
    {
        EXPECT_EQ(kind, error);
        boxes.push_back(text);
    }
    std::vector<std::string> boxes;
};

class PseudoMacrosTest : public ::testing::Test {
protected:
    // setEditorNotices returns the handler it replaces, which the destructor puts back before the
    // collection is destroyed.
    PseudoMacrosTest() { previous = setEditorNotices(&notices); }
    ~PseudoMacrosTest() override
    {
        setEditorNotices(previous);
        TObject::destroy(macros);
    }

    // Writes the text as test.pmc in the temporary directory and reads it into the fixture's
    // collection, returning the reader's result.
    int parse(const std::string &contents)
    {
        return parsePseudoMacros(dir.write("test.pmc", contents).c_str(), macros);
    }
    // search fills index only when the trigger is found, so an absent trigger gives null; the cast
    // is there only because search takes a non-const key.
    PseudoMacro *find(const char *trigger)
    {
        ccIndex index = 0;
        return macros->search(const_cast<char *>(trigger), index)
                   ? static_cast<PseudoMacro *>(macros->at(index))
                   : nullptr;
    }

    pelix::test::TempDir dir;
    RecordedNotices notices;
    EditorNotices *previous = nullptr;
    // Owned by the fixture and destroyed in its destructor; the error test swaps in a fresh one
    // for each case.
    TPMCollection *macros = new TPMCollection(32, 8);
};

TEST_F(PseudoMacrosTest, ReadsTriggersModesNamesAndBodies)
{
    // The file mixes CRLF and LF line ends. Lines starting with ';' and blank lines are skipped,
    // even between body lines. Text after a closing quote is ignored, and each body line's quoted
    // text is appended to the body.
    ASSERT_EQ(parse("; C templates\r\n"
                    "\r\n"
                    "Trigger: \"if\"\r\n"
                    "Mode: 0, 1,0 ,1\r\n"
                    "Name:   if statement\r\n"
                    "  \"if (@0)\\n\"\r\n"
                    "; among the body lines\r\n"
                    "\n"
                    "  \"{\\n}\" ignored after the quote\r\n"
                    "Trigger:\"wh\" trailing text\n"
                    "Mode:\n"
                    "\"while (\\\"\\\\\\t\\a\\b\\f\\v\\q)\"\n"
                    "Trigger: \"if\"\n"
                    "Mode: 1\n"
                    "\"second if\"\n"
                    "Trigger: \"Cm\"\n"
                    "Mode: 1,\n"
                    "Name:\n"
                    "\"@@\"\n"),
              1);
    EXPECT_TRUE(notices.boxes.empty());
    ASSERT_EQ(macros->getCount(), 3u);

    const PseudoMacro *ifMacro = find("if");
    ASSERT_NE(ifMacro, nullptr);
    // Mode fields fill bits from bit 0 upward, with blanks around them allowed: 0,1,0,1 sets bits
    // 1 and 3, giving 0b1010.
    EXPECT_EQ(ifMacro->mode, 0b1010u);
    EXPECT_STREQ(ifMacro->body, "if (@0)\n{\n}");  // the first "if" read wins
    // Blanks after Name: are dropped and the trigger is appended in brackets.
    EXPECT_STREQ(ifMacro->name, "if statement [if]");

    const PseudoMacro *whileMacro = find("wh");
    ASSERT_NE(whileMacro, nullptr);
    EXPECT_EQ(whileMacro->mode, 0u);
    // The known escapes give a quote, a backslash and the tab, bell, backspace, form feed and
    // vertical tab characters, while an unknown escape before q keeps only the letter.
    EXPECT_STREQ(whileMacro->body, "while (\"\\\t\a\b\f\vq)");
    EXPECT_EQ(whileMacro->name, nullptr);

    const PseudoMacro *empty = find("Cm");
    ASSERT_NE(empty, nullptr);
    // A trailing comma after the last mode field is accepted.
    EXPECT_EQ(empty->mode, 1u);
    EXPECT_EQ(empty->name, nullptr);  // an empty name leaves none

    // Sorted by trigger, byte order: "Cm" < "if" < "wh". Listed by name, else body.
    char text[16];
    // getText copies at most size minus one characters. Size 8 keeps "if stat", and the
    // 16-character while body loses its closing parenthesis in the 16-byte buffer.
    macros->getText(text, 0, sizeof text);
    EXPECT_STREQ(text, "@@");
    macros->getText(text, 1, 8);
    EXPECT_STREQ(text, "if stat");
    macros->getText(text, 2, sizeof text);
    EXPECT_STREQ(text, "while (\"\\\t\a\b\f\vq");
}

// Thirty-two fields of 1 set every bit; the field after the 32nd comma is not checked, so even the
// invalid x raises no error.
TEST_F(PseudoMacrosTest, ModeFieldsBeyondTheThirtySecondCommaAreIgnored)
{
    std::string mode = "Mode:";
    for (int i = 0; i < 32; ++i)
        mode += "1,";
    mode += "x,1\n";
    ASSERT_EQ(parse("Trigger: \"ab\"\n" + mode + "\"b\"\n"), 1);
    EXPECT_EQ(find("ab")->mode, 0xFFFFFFFFu);
}

// Body lines are joined with nothing between them.
TEST_F(PseudoMacrosTest, LastLineWithoutLineEndIsRead)
{
    ASSERT_EQ(parse("Trigger: \"ab\"\nMode: 1\n\"one\"\n\"two\""), 1);
    EXPECT_STREQ(find("ab")->body, "onetwo");
}

// Each bad definition sits between two copies of a good one. Reading stops at the error, so only
// the first "ok" is kept and neither the bad macro nor the later copy is added. The cases show
// that a trigger must be exactly two characters and that no blank line may come between Trigger
// and Mode. Mode fields must be 0 or 1 separated by commas, and a body that is empty or absent
// before the next Trigger is an error.
TEST_F(PseudoMacrosTest, ErrorsStopReadingAndKeepEarlierMacros)
{
    const std::string good = "Trigger: \"ok\"\nMode: 1\n\"fine\"\n";
    struct Case {
        std::string text;
        const char *message;
    };
    const Case cases[] = {
        {"Trig: \"ab\"\n", "Macro definition doesn't start with Trigger"},
        {"Text\n", "Macro definition doesn't start with Trigger"},
        {"Trigger: \"abc\"\nMode: 1\n\"x\"\n", "Missing Trigger sequence or too short"},
        {"Trigger: \"a\"\nMode: 1\n\"x\"\n", "Missing Trigger sequence or too short"},
        {"Trigger: \"ab\n", "Missing Trigger sequence or too short"},
        {"Trigger: \"ab\"\n\nMode: 1\n\"x\"\n", "Macro definition without mode keyword"},
        {"Trigger: \"ab\"\n", "Macro definition without mode keyword"},
        {"Trigger: \"ab\"\nMode: 2\n\"x\"\n", "Wrong mode definition in pseudo macro."},
        {"Trigger: \"ab\"\nMode: 1 0\n\"x\"\n", "Wrong mode definition in pseudo macro."},
        {"Trigger: \"ab\"\nMode: 1\nno quote\n", "Missing start in pseudo macro"},
        {"Trigger: \"ab\"\nMode: 1\n\"open\n", "Missing end in pseudo macro"},
        {"Trigger: \"ab\"\nMode: 1\n\"ends in \\\n", "Missing end in pseudo macro"},
        {"Trigger: \"ab\"\nMode: 1\n\"\"\n", "Empty pseudo macro"},
        {"Trigger: \"ab\"\nMode: 1\nName: nothing\nTrigger: \"cd\"\n", "Empty pseudo macro"},
    };
    for (const Case &c : cases) {
        // A fresh collection for each case, so the count of 1 checks only this case's read.
        TObject::destroy(macros);
        macros = new TPMCollection(32, 8);
        notices.boxes.clear();
        EXPECT_EQ(parse(good + c.text + good), 0) << c.text;
        EXPECT_EQ(notices.boxes, std::vector<std::string>{c.message}) << c.text;
        EXPECT_EQ(macros->getCount(), 1u) << c.text;
        EXPECT_EQ(find("ab"), nullptr) << c.text;
    }
}

TEST_F(PseudoMacrosTest, MissingFileOrCollection)
{
    // A missing file and a null collection both return 0 without a box; a file holding only a
    // comment reads successfully and adds nothing.
    EXPECT_EQ(parsePseudoMacros((dir.path() + "/none.pmc").c_str(), macros), 0);
    EXPECT_EQ(parsePseudoMacros(dir.write("a.pmc", "").c_str(), nullptr), 0);
    EXPECT_EQ(parsePseudoMacros(dir.write("b.pmc", "; nothing\n").c_str(), macros), 1);
    EXPECT_TRUE(notices.boxes.empty());
}

TEST_F(PseudoMacrosTest, AFifoIsNoFile)
{
    pelix::test::Fifo fifo(dir.path() + "/pmacros.pmc");
    int result = -1;
    // returnsPromptly checks that the read does not block waiting for a writer on the fifo.
    EXPECT_TRUE(fifo.returnsPromptly([&] { result = parsePseudoMacros(fifo.path().c_str(), macros); }));
    EXPECT_EQ(result, 0);
}

}  // namespace
