// Loading a large LF-only C source: read, line-end conversion and the C line-state scan,
// against `wc -l` on the same file in the same run. Run alone with
//   build/bench/pelix_bench --benchmark_filter=LoadLarge
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>

#include "bench/loaded_text.h"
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

// Processor time (user and system) of this process, and of its waited-for children.
double processorSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The floor: `wc -l` on the file, best of three, in elapsed and in processor time (on a
// busy machine only the second compares fairly).
struct Floor {
    double elapsed = 1e9, processor = 1e9;
};

Floor timeWcLines(const std::string &file)
{
    Floor best;
    for (int i = 0; i < 3; ++i) {
        auto start = std::chrono::steady_clock::now();
        double cpuStart = processorSeconds(RUSAGE_CHILDREN);
        benchmark::DoNotOptimize(pelix::test::runCommand("exec wc -l < '" + file + "'"));
        best.processor = std::min(best.processor, processorSeconds(RUSAGE_CHILDREN) - cpuStart);
        best.elapsed = std::min(best.elapsed, seconds(std::chrono::steady_clock::now() - start));
    }
    return best;
}

// Starts the process's peak resident memory (VmHWM) anew.
void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A memory figure of /proc/self/status ("VmHWM:" the peak, "VmRSS:" the current), in bytes.
size_t memoryFigure(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(field))
            return size_t(std::stoull(line.substr(field.size()))) * 1024;
    return 0;
}

void BM_LoadLargeLfOnlySource(benchmark::State &state)
{
    const std::string &file = largeSource();
    const Floor wc = timeWcLines(file);
    const double fileBytes = double(std::filesystem::file_size(file));
    double best = 1e9, bestProcessor = 1e9;
    size_t memory = 0, lines = 0, peak = 0;
    for (auto _ : state) {
        size_t before = memoryFigure("VmRSS:");
        resetPeakMemory();
        auto start = std::chrono::steady_clock::now();
        double cpuStart = processorSeconds(RUSAGE_SELF);
        auto editor = std::make_unique<LoadedText>(file);
        bool loaded = editor->loadFile(false);
        double processor = processorSeconds(RUSAGE_SELF) - cpuStart;
        double elapsed = seconds(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(elapsed);
        if (!loaded) {
            state.SkipWithError("the file did not load");
            return;
        }
        best = std::min(best, elapsed);
        bestProcessor = std::min(bestProcessor, processor);
        memory = editor->memoryUsed();
        lines = editor->lineTable.count;
        size_t highWater = memoryFigure("VmHWM:");
        peak = std::max(peak, highWater - std::min(before, highWater));
    }
    // What the editor may hold: 1.1 times the file and 8 bytes a line.
    const double allowance = 1.1 * fileBytes + 8.0 * double(lines);
    state.counters["wc_l_s"] = wc.elapsed;
    state.counters["load_s"] = best;
    state.counters["ratio"] = best / wc.elapsed;
    state.counters["ratio_cpu"] = bestProcessor / wc.processor;
    state.counters["memory_x_file"] = double(memory) / fileBytes;
    state.counters["memory_x_allowance"] = double(memory) / allowance;
    state.counters["peak_x_file"] = double(peak) / fileBytes;
    std::printf("load %.3f s (processor %.3f s), wc -l %.3f s (processor %.3f s): ratio %.1f (processor %.1f)\n"
                "editor memory %.2f x the file (%.2f x the allowance of 1.1 x file + 8 bytes a line), "
                "process peak %.2f x the file; %zu lines\n",
                best, bestProcessor, wc.elapsed, wc.processor, best / wc.elapsed, bestProcessor / wc.processor,
                double(memory) / fileBytes, double(memory) / allowance, double(peak) / fileBytes, lines);
}

} // namespace

BENCHMARK(BM_LoadLargeLfOnlySource)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
