// Loading a large LF-only C source: read, line-end conversion and the C line-state scan,
// against `wc -l` on the same file in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "mainsrc/editor_text.h"
#include "tests/harness/fixtures.h"

namespace {

constexpr size_t fileSize = 100u * 1000u * 1000u;

// A generated C file of about 100 MB with LF line ends.
const std::string &largeSource()
{
    static pelix::test::TempDir dir;
    static std::string name = [] {
        std::string path = dir.path() + "/large.c";
        std::ofstream out(path, std::ios::binary);
        const char *body[] = {
            "/* A block comment that spans",
            "   two lines of the file. */",
            "static int table_%06zu[] = { 1, 2, 3, 4 };",
            "int function_%06zu(const char *text)",
            "{",
            "    // count the quotes \"like this\"",
            "    const char *s = \"a string with \\\" escape\";",
            "    if (text[0] == '\\'') return 1;",
            "#define MACRO_%06zu(x) ((x) + 1)",
            "    return (int)strlen(text) + %zu;",
            "}",
            "",
        };
        char line[128];
        size_t written = 0;
        for (size_t n = 0; written < fileSize; ++n) {
            for (const char *format : body) {
                int length = std::snprintf(line, sizeof line, format, n);
                line[length++] = '\n';
                out.write(line, length);
                written += size_t(length);
            }
        }
        return path;
    }();
    return name;
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

double timeWcLines(const std::string &file)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(pelix::test::runCommand("wc -l < '" + file + "'"));
        best = std::min(best, seconds(std::chrono::steady_clock::now() - start));
    }
    return best;
}

struct LoadedText : EditorText {
    explicit LoadedText(const std::string &file)
    {
        initBuffer();
        isValid = buffer != nullptr;
        scanLine = scanLineC;
        std::strncpy(fileName, file.c_str(), sizeof fileName - 1);
    }
    size_t memoryUsed() const
    {
        return bufSize + size_t(lineTable.capacity) * (sizeof(uint16_t) + sizeof(uint32_t)) + editLineSize + 4;
    }
};

void BM_LoadLargeLfOnlySource(benchmark::State &state)
{
    const std::string &file = largeSource();
    const double wc = timeWcLines(file);
    double best = 1e9;
    size_t memory = 0, lines = 0, bytes = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto editor = std::make_unique<LoadedText>(file);
        bool loaded = editor->loadFile(false);
        double elapsed = seconds(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(elapsed);
        if (!loaded) {
            state.SkipWithError("the file did not load");
            return;
        }
        best = std::min(best, elapsed);
        memory = editor->memoryUsed();
        lines = editor->lineTable.count;
        bytes = editor->bufLen;
    }
    state.counters["wc_l_s"] = wc;
    state.counters["load_s"] = best;
    state.counters["ratio"] = best / wc;
    state.counters["memory_MiB"] = double(memory) / (1 << 20);
    state.counters["text_MiB"] = double(bytes) / (1 << 20);
    state.counters["lines"] = double(lines);
    std::printf("load %.3f s, wc -l %.3f s, ratio %.1f; memory %.1f MiB for %.1f MiB of text in %zu lines\n", best,
                wc, best / wc, double(memory) / (1 << 20), double(bytes) / (1 << 20), lines);
}

} // namespace

BENCHMARK(BM_LoadLargeLfOnlySource)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
