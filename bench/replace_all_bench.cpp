// Replace-all against sed on the same text: the editor's pass should stay within ten
// times sed's time. A one-byte pattern in a 9 MB C source with about 100,000 hits, and
// a Perl-compatible expression on 1 MB of Russian UTF-8 text, with and without stray
// bytes, whose result must be sed's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "bench/bench_editor.h"
#include "mainsrc/commands/editor_search_commands.h"
#include "mainsrc/text/editor_flags.h"
#include "mainsrc/text/glyph_view.h"
#include "mainsrc/text/search_engine.h"
#include "mainsrc/view/editor_commands.h"
#include "tests/harness/fixtures.h"
#include "tvision/memory_screen.h"
#include "tvision/screen.h"

namespace {

constexpr size_t textSize = 9u * 1000u * 1000u;

// C-like lines, one opening parenthesis in every ninety bytes or so.
std::string cSourceText()
{
    std::string text;
    text.reserve(textSize + 200);
    char line[160];
    for (size_t n = 0; text.size() < textSize; ++n) {
        const int length = n % 2 == 0
                               ? std::snprintf(line, sizeof line, "  rc = sqlite_call_%zu(db, p->aOp[%zu].p1, zName);\n", n, n)
                               : std::snprintf(line, sizeof line, "  /* the cursor %zu moves on when the page is full */\n", n);
        text.append(line, size_t(length));
    }
    return text;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs sed with `arguments` over the text in a locale; its time, and its output in `result`.
double sedSecondsWithResult(const char *locale, const std::string &text, const std::string &arguments,
                            std::string &result)
{
    pelix::test::TempDir dir;
    const std::string input = dir.path() + "/text", output = dir.path() + "/sed-output";
    std::ofstream(input, std::ios::binary) << text;
    const std::string command = std::string(locale) + " sed " + arguments + " " + input + " > " + output;
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0)
        return -1;
    const double seconds = secondsSince(start);
    std::ifstream in(output, std::ios::binary);
    result.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return seconds;
}

double sedSeconds(const std::string &text)
{
    std::string ignored;
    return sedSecondsWithResult("LC_ALL=C", text, "-e 's/(/( /g'", ignored);
}

void BM_ReplaceAllAgainstSed(benchmark::State &state)
{
    const std::string text = cSourceText();
    static const double sed = sedSeconds(text);
    BenchEditor editor = benchEditorHolding(text);
    const uint32_t savedFlags = editorFlags;
    editorFlags &= ~uint32_t(efRegularExpressions);
    double best = 1e9;
    for (auto _ : state) {
        compileSearch("(", "( ");
        const auto start = std::chrono::steady_clock::now();
        editor->replaceFrom(0, false, sfReplaceAll);
        const double seconds = secondsSince(start);
        best = std::min(best, seconds);
        state.SetIterationTime(seconds);
        editor->handleCommand(cmcUndo);
    }
    editorFlags = savedFlags;
    state.counters["editor_ms"] = best * 1000;
    state.counters["sed_ms"] = sed * 1000;
    std::printf("replace-all of %zu \"(\" in %zu bytes: editor %.1f ms, sed %.1f ms (%.1f times)\n",
                size_t(std::count(text.begin(), text.end(), '(')), text.size(), best * 1000, sed * 1000, best / sed);
}
BENCHMARK(BM_ReplaceAllAgainstSed)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// About a megabyte of Russian prose: words, punctuation of one and of several
// bytes, a paragraph of about 4000 characters to a line.
std::string cyrillicText()
{
    const char *words[] = {"привет", "мир", "ёлка", "Москва", "говорить", "щука", "объём", "ещё",
                           "Эхо", "жёлтый", "съезд", "цифра", "ЮГ", "вьюга", "быстро", "читать"};
    const char *gaps[] = {" ", " ", " ", ", ", ". ", " — ", " «", "» ", "; ", "! ", " (", ") ", "...", " "};
    std::string text;
    text.reserve(1100000);
    size_t lineStart = 0;
    for (size_t n = 0; text.size() < 1000000; ++n) {
        text += words[(n * 7 + n / 5) % std::size(words)];
        if (text.size() - lineStart > 8000) {
            text += ".\n";
            lineStart = text.size();
        } else {
            text += gaps[(n * 5 + n / 3) % std::size(gaps)];
        }
    }
    return text + "\n";
}

std::string withCrLf(const std::string &text)
{
    std::string result;
    result.reserve(text.size() + text.size() / 32);
    for (char c : text) {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}

std::string withoutCr(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// The editor's screen shows UTF-8 text and the C library's character type is UTF-8, as
// in a UTF-8 terminal; both go back afterwards.
class Utf8Terminal {
public:
    Utf8Terminal() : savedLocale(std::setlocale(LC_CTYPE, nullptr)), savedBackend(TScreen::backend())
    {
        std::setlocale(LC_CTYPE, "C.UTF-8");
        screen.setUtf8Text(true);
        TScreen::setBackend(&screen);
    }
    ~Utf8Terminal()
    {
        TScreen::setBackend(savedBackend);
        std::setlocale(LC_CTYPE, savedLocale.c_str());
    }

private:
    std::string savedLocale;
    TScreenBackend *savedBackend;
    TMemoryScreen screen;
};

// Where stray bytes (bytes that are no part of a UTF-8 character) stand in the prose.
enum StrayBytes { noStrayBytes, oneAtTheEnd, oneAtTheStart, scattered };

// The prose with its stray bytes, and in `shown` the same prose with each of them as the
// code page 437 glyph the screen shows, which is what the editor must search.
std::string cyrillicTextWith(StrayBytes where, std::string &shown)
{
    const std::string text = cyrillicText();
    switch (where) {
    case noStrayBytes:
        shown = text;
        return text;
    case oneAtTheEnd:
        shown = text + "cafΘ";
        return text + "caf\xE9";
    case oneAtTheStart:
        shown = "cafΘ " + text;
        return "caf\xE9 " + text;
    case scattered:
        break;
    }
    // Behind a blank every fifty kilobytes or so, one of a letter, a non-breaking space
    // and a box corner, each standing where no character can take it in.
    const struct {
        const char *byte, *glyph;
    } strays[] = {{"\xE9", "Θ"}, {"\x84", "ä"}, {"\xFF", "\u00A0"}, {"\xD0", "╨"}};
    std::string result;
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        result += text[i];
        shown += text[i];
        if (text[i] == ' ' && i >= next * 50000) {
            result += strays[next % std::size(strays)].byte;
            shown += strays[next % std::size(strays)].glyph;
            ++next;
        }
    }
    return result;
}

const char *strayBytesName(StrayBytes where)
{
    const char *names[] = {"no stray byte", "one stray byte at the end", "one stray byte at the start",
                           "scattered stray bytes"};
    return names[where];
}

// Every run of characters that are neither word characters nor a line end becomes one
// blank; the lines stay. On text that is all UTF-8, and on text with stray bytes
// anywhere, the pass must look at each byte a bounded number of times; its result, with
// each stray byte it leaves read as its glyph, is sed's on the text as the screen shows
// it.
void BM_Utf8RegexReplaceAllAgainstSed(benchmark::State &state)
{
    Utf8Terminal terminal;
    const auto where = StrayBytes(state.range(0));
    std::string shown;
    const std::string text = cyrillicTextWith(where, shown);
    std::string sedResult;
    const double sed = sedSecondsWithResult("LC_ALL=C.UTF-8", shown, "-E 's/[^[:alnum:]_]+/ /g'", sedResult);
    // The editor holds its lines with CR LF, as it loads them from a file.
    BenchEditor editor = benchEditorHolding(withCrLf(text));
    const uint32_t savedFlags = editorFlags;
    const uint16_t savedStyle = regexStyle;
    editorFlags = (editorFlags | efRegularExpressions | efCaseSensitive) & ~uint32_t(efSearchLiteralFallback);
    regexStyle = 2;
    double best = 1e9;
    bool sameAsSed = true;
    for (auto _ : state) {
        compileSearch("[^\\w\\r\\n]+", " ");
        const auto start = std::chrono::steady_clock::now();
        editor->replaceFrom(0, false, sfReplaceAll);
        const double seconds = secondsSince(start);
        best = std::min(best, seconds);
        state.SetIterationTime(seconds);
        const std::string replaced = withoutCr(std::string(editor->buffer, editor->bufLen));
        sameAsSed = sameAsSed && withStrayBytesAsGlyphs(replaced.data(), replaced.size()) == sedResult;
        editor->handleCommand(cmcUndo);
    }
    editorFlags = savedFlags;
    regexStyle = savedStyle;
    releaseSearchEngines();
    if (sed < 0 || !sameAsSed)
        state.SkipWithError(sed < 0 ? "sed failed" : "the editor's result differs from sed's");
    state.counters["editor_ms"] = best * 1000;
    state.counters["sed_ms"] = sed * 1000;
    std::printf("PCRE replace-all on %zu bytes of UTF-8 Cyrillic, %s: editor %.1f ms, sed %.1f ms (%.1f times), %s\n",
                text.size(), strayBytesName(where), best * 1000, sed * 1000, best / sed,
                sameAsSed ? "same result" : "RESULTS DIFFER");
}
BENCHMARK(BM_Utf8RegexReplaceAllAgainstSed)
    ->Arg(noStrayBytes)
    ->Arg(oneAtTheEnd)
    ->Arg(oneAtTheStart)
    ->Arg(scattered)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
