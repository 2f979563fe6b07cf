/*
 * Tests the function finders for C and C++, Clipper, Perl, PHP, Texinfo, assembler and syntax
 * files, the choice of finder by syntax name, and the cached function list. Each finder takes a
 * text, its length and flags, reports each entry to a callback with its text, size and 1-based
 * start and end lines, and returns the count; run gathers these calls into Found records.
 * ffDefinitions selects bodies over prototypes, and ffDecorate adds the owning class or kind in
 * parentheses. One C++ test compares the finder with the functions gdb lists for a compiled
 * fixture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "mainsrc/commands/function_finder.h"
#include "mainsrc/commands/function_list.h"
#include "tests/harness/fixtures.h"
#include "tests/mainsrc/support/utf8_locale.h"

namespace {

// The defaulted == lets vectors of results be compared with EXPECT_EQ, and PrintTo below makes
// gtest show a failing entry as "\"f(int a)\" 1..1".
struct Found {
    std::string text;
    int start, end;
    bool operator==(const Found &) const = default;
};

void PrintTo(const Found &f, std::ostream *os) { *os << '"' << f.text << "\" " << f.start << ".." << f.end; }

std::vector<Found> run(FunctionFinder finder, const std::string &text, unsigned flags)
{
    std::vector<Found> found;
    int count = finder(text.data(), uint32_t(text.size()), flags, [&](const char *entry, unsigned size, int start, int end) {
        // The size includes the terminating NUL: "f()" is reported with size 4.
        EXPECT_EQ(size, std::string(entry).size() + 1);
        found.push_back({entry, start, end});
    });
    EXPECT_EQ(count, int(found.size()));
    return found;
}

const char cText[] = "#include <stdio.h>\n"           // 1
                     "int add(int a, int b);\n"        // 2
                     "static char *name(const char *s, int n[2]) {\n" // 3
                     "  if (s) { return 0; }\n"       // 4
                     "#if X\n"                        // 5
                     "  {\n"                          // 6
                     "#else\n"                        // 7
                     "  { {\n"                        // 8
                     "#endif\n"                       // 9
                     "  }\n"                          // 10
                     "  /* } */ \"}\"; '}';\n"        // 11
                     "}\n"                            // 12
                     "int add(int a, int b)\n"        // 13
                     "{ return a + b; }\n";           // 14

TEST(CFinder, DefinitionsOrPrototypes)
{
    // The return type and "static" are dropped from entries, and "n[2]" is written as "n [2]".
    EXPECT_EQ(run(findCFunctions, cText, ffDefinitions),
              (std::vector<Found>{{"name(const char *s, int n [2])", 3, 12}, {"add(int a, int b)", 13, 14}}));
    EXPECT_EQ(run(findCFunctions, cText, 0), (std::vector<Found>{{"add(int a, int b)", 2, 2}}));
}

TEST(CFinder, CppForms)
{
    const char text[] = "A::A(int x) : v(x), w{1} { }\n"
                        "int A::get() const throw(int) { return v; }\n"
                        "bool A::operator==(const A &o) const { return true; }\n"
                        "void f() try { g(); }\n"
                        "catch (...) {\n"
                        "}\n"
                        "A::~A() {}\n"
                        "int x = (1 + 2);\n";
    EXPECT_EQ(run(findCFunctions, text, ffDefinitions | ffDecorate),
              (std::vector<Found>{{"A(int x) (A)", 1, 1},
                                  {"get() (A)", 2, 2},
                                  {"operator ==(const A &o) (A)", 3, 3},
                                  {"f()", 4, 6},
                                  {"~A() (A)", 7, 7}}));
    // Without ffDecorate the qualified name stays as written.
    EXPECT_EQ(run(findCFunctions, "int N::A::f(void) {}\n", ffDefinitions)[0].text, "N::A::f(void)");
    // Keywords name nothing; the words and types that may follow a parameter list are
    // passed over; a specialisation keeps its arguments.
    EXPECT_EQ(run(findCFunctions,
                  "auto l = [] { if (a) { } while (b) { } switch (c) { } };\n"
                  "template <> int S<int, 2>::f(int a) noexcept -> int { }\n"
                  "S::S() : a(1), b{2}, c(3) { }\n"
                  "S::operator const char *() const & { }\n"
                  "void g() __attribute__((cold));\n",
                  ffDefinitions | ffDecorate),
              (std::vector<Found>{{"f(int a) (S<int,2>)", 2, 2}, {"S() (S)", 3, 3}, {"operator const char*() (S)", 4, 4}}));
    // A trailing attribute or override still leaves the line a prototype.
    EXPECT_EQ(run(findCFunctions, "void g() __attribute__((cold));\nint h(int) override;\n", 0),
              (std::vector<Found>{{"g()", 1, 1}, {"h(int)", 2, 2}}));
}

// The bare name of a function in an entry or in gdb's listing: "operator==", "get",
// "~Counter", "operatorbool" (blanks dropped, no class, template arguments or types).
std::string bareName(const std::string &declaration)
{
    // Walks back from the last ")" counting parentheses until depth returns to 0, which leaves
    // open on the matching "(". With no ")" at all, open stays npos and the name is empty.
    size_t open = declaration.rfind(')');
    for (int depth = 0; open != std::string::npos; --open) {
        depth += declaration[open] == ')' ? 1 : declaration[open] == '(' ? -1 : 0;
        if (depth == 0)
            break;
    }
    std::string name = declaration.substr(0, open == std::string::npos ? 0 : open);
    // Example: "bool A::operator==(const A &o) const" is cut to "bool A::operator==", and keeping
    // the text from "operator" gives "operator==".
    const size_t op = name.rfind("operator");
    if (op != std::string::npos) {
        name = name.substr(op);
    } else {
        std::string plain;
        int depth = 0;
        for (char c : name) {
            // Template arguments are dropped: a "<" raises the depth and the closing ">" is also
            // left out, so "S<int,2>::f" becomes "S::f" and the cut after the last ":" gives "f".
            depth += c == '<' ? 1 : c == '>' ? -1 : 0;
            if (depth == 0 && c != '>')
                plain += c;
        }
        const size_t cut = plain.find_last_of(": *&");
        name = cut == std::string::npos ? plain : plain.substr(cut + 1);
    }
    std::string compact;
    for (char c : name)
        if (c != ' ')
            compact += c;
    return compact;
}

// A C++ program compiled as users do: the functions with bodies the finder lists are
// those the compiler records for the file, at the lines it gives, under their names;
// missing are only those no text names (lambdas, members the compiler writes itself).
TEST(CFinder, CppProgramAgainstTheCompilersDebugInformation)
{
    // The source lines are kept so each gdb row can be checked against its line for "implicit".
    const std::string source = pelix::test::sourceDir() + "/tests/mainsrc/commands/fixtures/cxx_functions.cpp";
    std::ifstream in(source);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);

    int status = 0;
    // Requires gdb, run on the compiled fixture binary.
    const std::string listing = pelix::test::runCommand(
        "gdb -nx -batch -ex 'info functions' " + pelix::test::fixturePath("cxx_functions") + " 2>&1", &status);
    ASSERT_EQ(status, 0) << listing;
    std::set<std::pair<int, std::string>> recorded;
    // The rows for the fixture follow this header and run until the first blank line; std::stoi
    // reads the leading line number of each row.
    const size_t file = listing.find("cxx_functions.cpp:\n");
    ASSERT_NE(file, std::string::npos) << listing;
    std::istringstream rows(listing.substr(file));
    std::string row;
    std::getline(rows, row);
    while (std::getline(rows, row) && !row.empty()) {
        const int line = std::stoi(row);
        // Lambdas and members on lines marked "implicit" are skipped, since no text names them.
        if (row.find("{lambda") == std::string::npos && lines[size_t(line - 1)].find("implicit") == std::string::npos)
            recorded.insert({line, bareName(row)});
    }
    // Guards against a listing too short to prove anything.
    ASSERT_GE(recorded.size(), 15u) << listing;

    std::set<std::pair<int, std::string>> found;
    // Sets of (start line, bare name) compare regardless of order.
    for (const Found &f : run(findCFunctions, text.str(), ffDefinitions))
        found.insert({f.start, bareName(f.text)});
    EXPECT_EQ(found, recorded);
}

TEST(CFinder, UnfinishedTextsEndTheList)
{
    // An open parenthesis, an open body, an unclosed comment or string, a continued macro and a
    // trailing ":" each end the scan at the end of the text with at most one entry.
    for (const char *text : {"int f(", "int f(int a) {", "/* int f() {}", "\"x", "#define A \\\n f() {}", "f() :"})
        EXPECT_LE(run(findCFunctions, text, ffDefinitions).size(), 1u) << text;
    // A body that never closes is reported with end line -1.
    EXPECT_EQ(run(findCFunctions, "int f(int a) { ", ffDefinitions), (std::vector<Found>{{"f(int a)", 1, -1}}));
}

TEST(ClipperFinder, RoutinesAndAbbreviations)
{
    // Routines end at their RETURN or QUIT line, and one with neither ends at -1. "FUN", a bare
    // STATIC, words inside a string or after "//" and a "*" comment line start nothing.
    const char text[] = "FUNC Main2()\n"            // 1
                        "  ? \"FUNCTION x\" // PROC y\n" // 2
                        "  RETURN nil\n"             // 3
                        "static proc Helper\n"       // 4
                        "* - FUNCTION z\n"           // 5
                        "  QUIT\n"                   // 6
                        "FUN NotOne\n"               // 7
                        "STATIC x\n"                 // 8
                        "PROCEDURE Last\n";          // 9
    // Decorated entries show the kind: "F " for FUNC, "PS" for static proc, "P " for PROCEDURE.
    EXPECT_EQ(run(findClipperRoutines, text, ffDecorate),
              (std::vector<Found>{{"Main2 (F )", 1, 3}, {"Helper (PS)", 4, 6}, {"Last (P )", 9, -1}}));
    EXPECT_EQ(run(findClipperRoutines, text, 0)[1].text, "Helper");
}

TEST(PerlFinder, SubsWithTheirBodies)
{
    // Braces in a string or after "#" are ignored, "$#a" and "${y}" do not open bodies, "my $sub"
    // is not a sub, and a forward declaration starts and ends on its own line with its package
    // kept.
    const char text[] = "sub first {\n"               // 1
                        "  my $s = \"}\"; # }\n"      // 2
                        "  if ($x) { $#a; ${y} }\n"   // 3
                        "}\n"                         // 4
                        "my $sub = 1;\n"              // 5
                        "sub Pkg::second;\n"          // 6
                        "sub third { }\n";            // 7
    EXPECT_EQ(run(findPerlSubs, text, 0),
              (std::vector<Found>{{"first", 1, 4}, {"Pkg::second", 6, 6}, {"third", 7, 7}}));
}

TEST(PhpFinder, FunctionsAndClasses)
{
    // The keyword matches in any case, comments are dropped from parameter lists, a list split
    // over lines is joined with a blank, and members get their class even without ffDecorate. A
    // "}" in a string is ignored and an abstract function without a body is not listed.
    const char text[] = "<?php\n"                                   // 1
                        "function top($a, /* c */ $b) { if (1) { } }\n" // 2
                        "class Shape {\n"                           // 3
                        "  FUNCTION area( $w ,\n"                   // 4
                        "     $h) { return '}'; }\n"                // 5
                        "  abstract function noBody();\n"           // 6
                        "}\n"                                       // 7
                        "function after() {\n"                      // 8
                        "}\n";                                      // 9
    EXPECT_EQ(run(findPhpFunctions, text, 0),
              (std::vector<Found>{{"top($a, $b)", 2, 2}, {"area( $w , $h) (Shape)", 4, 5}, {"after()", 8, 9}}));
}

// Names are whole words as the editor's word motion sees them: in a UTF-8 locale a
// letter of several bytes belongs to the name; a byte outside UTF-8 counts as its code
// page 437 character, and outside a UTF-8 locale every byte does.
TEST(FinderNames, AreWholeWordsOfTheEditorsWordRule)
{
    struct Case {
        const char *name;
        bool utf8;
        FunctionFinder finder;
        unsigned flags;
        const char *text;
        std::vector<Found> expected;
    };
    const Case cases[] = {
        {"C letters", true, findCFunctions, 0, "int größe(int x);\nint naïve_count(void);\n",
         {{"größe(int x)", 1, 1}, {"naïve_count(void)", 2, 2}}},
        {"C definition", true, findCFunctions, ffDefinitions, "int café(void) {\n  return 1;\n}\n", {{"café(void)", 1, 3}}},
        {"C qualified", true, findCFunctions, ffDefinitions | ffDecorate, "void Größe::ändern(int y) { }\n",
         {{"ändern(int y) (Größe)", 1, 1}}},
        {"C dash is no letter", true, findCFunctions, 0, "int a—b(int);\n", {{"b(int)", 1, 1}}},
        {"C code page 437", false, findCFunctions, 0, "int caf\x82(int);\n", {{"caf\x82(int)", 1, 1}}},
        {"C stray byte", true, findCFunctions, 0, "int caf\x82(int);\n", {{"caf\x82(int)", 1, 1}}},
        {"Perl", true, findPerlSubs, 0, "sub grüßen { 1; }\n", {{"grüßen", 1, 1}}},
        {"Clipper", true, findClipperRoutines, 0, "FUNCTION Größe\nRETURN\n", {{"Größe", 1, 2}}},
        {"PHP", true, findPhpFunctions, 0, "<?php function über($a) { }\n", {{"über($a)", 1, 1}}},
        {"PHP after a letter", true, findPhpFunctions, 0, "<?php éfunction f() { }\n", {}},
    };
    for (const Case &c : cases) {
        // Sets a UTF-8 or a non-UTF-8 locale for this case only.
        Utf8Locale locale(c.utf8);
        EXPECT_EQ(run(c.finder, c.text, c.flags), c.expected) << c.name;
    }
}

TEST(LineFinders, TexinfoAsmAndSyntaxFiles)
{
    // "@node" and "@sectionx" are no sections; extra blanks before a title are skipped, and line
    // finders report end -1.
    EXPECT_EQ(run(findTexinfoSections, "@node x\n@section Intro\n@subsection  Deeper\n@sectionx no\n", 0),
              (std::vector<Found>{{"Intro (section)", 2, -1}, {"Deeper (subsection)", 3, -1}}));
    // A label is a name at the start of a line followed by ":"; ".L1" and "no label" are not
    // listed, while "_x$@9" is.
    EXPECT_EQ(run(findAsmLabels, "start:\n  mov ax, 1\n.L1: nop\n_x$@9:\nno label\n", 0),
              (std::vector<Found>{{"start", 1, -1}, {"_x$@9", 4, -1}}));
    // Entries run from "Name=" to "End" in any case, blanks around "=" are allowed, CRLF endings
    // work and "Named=" starts nothing.
    EXPECT_EQ(run(findSyntaxFileEntries, "Name=C\r\nFiles=*.c\r\nEnd\r\nNamed=x\nName = Pascal\nend\n", 0),
              (std::vector<Found>{{"C", 1, 3}, {"Pascal", 5, 6}}));
}

TEST(LineFinders, ChosenBySyntaxName)
{
    // Syntax names without a finder of their own, and a null name, fall back to the C finder.
    EXPECT_EQ(finderForSyntax("Clipper 5.x"), findClipperRoutines);
    EXPECT_EQ(finderForSyntax("PICs asm"), findAsmLabels);
    EXPECT_EQ(finderForSyntax("Syntax Highlight File"), findSyntaxFileEntries);
    EXPECT_EQ(finderForSyntax("perl"), findCFunctions);
    EXPECT_EQ(finderForSyntax(nullptr), findCFunctions);
}

class FunctionList : public ::testing::Test {
protected:
    // buildFunctionList keeps a cached list, which each test frees.
    void TearDown() override { freeFunctionList(); }
};

TEST_F(FunctionList, OverloadsKeepBothEntries)
{
    TItemStack stack;
    TNoCaseSOSStringCollection list(8, 8, &stack);
    const char text[] = "void f(int a) {}\nvoid F(int a) {}\nvoid f(int a) {}\n";
    // Overloads are all kept: an entry equal to an earlier one, ignoring case, gets its start line
    // appended, so the second and third become "F(int a) 2" and "f(int a) 3".
    EXPECT_EQ(findFunctions(text, sizeof text - 1, stack, list, ffDefinitions, nullptr), 3);
    std::vector<Found> entries;
    for (ccIndex i = 0; i < list.getCount(); ++i) {
        FunctionEntry e = functionEntryAt(list, list.at(i));
        entries.push_back({e.name, e.startLine, e.endLine});
    }
    EXPECT_EQ(entries, (std::vector<Found>{{"f(int a)", 1, 1}, {"F(int a) 2", 2, 2}, {"f(int a) 3", 3, 3}}));
}

TEST_F(FunctionList, LineLookupAndCache)
{
    const char text[] = "\nbeta:\n\nalpha:\nnop\n";
    ASSERT_EQ(buildFunctionList(text, sizeof text - 1, "a.s", 7, "8x51 asm"), 2);
    int start = 0, end = 0;
    const char *name = nullptr;
    EXPECT_FALSE(functionAtLine(1, start, end, name));
    ASSERT_TRUE(functionAtLine(3, start, end, name));
    EXPECT_STREQ(name, "beta");
    ASSERT_TRUE(functionAtLine(99, start, end, name));
    EXPECT_STREQ(name, "alpha");
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, -1);
    // The same file and change counter reuse the list; either changed rebuilds it.
    EXPECT_EQ(buildFunctionList("", 0, "a.s", 7, "8x51 asm"), 2);
    EXPECT_EQ(buildFunctionList("", 0, "a.s", 8, "8x51 asm"), 0);
    EXPECT_FALSE(functionAtLine(3, start, end, name));
}

} // namespace
