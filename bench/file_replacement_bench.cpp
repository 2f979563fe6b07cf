// Saving a file by name through the file replacement (written beside and renamed, or in
// place with the old text kept; put on disk before it counts as saved), against writing
// over the file in place with a plain stream, for a session-sized and a large file. Run
// alone with
//   build/bench/pelix_bench --benchmark_filter=Save
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "tests/harness/fixtures.h"
#include "tvision/file_replacement.h"
#include "tvision/regular_file.h"

namespace {

bool writeAll(std::FILE *file, const std::string &text)
{
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

// range(0): the file's size; range(1): 1 when a second hard link makes it write in place.
void BM_SaveFileByName(benchmark::State &state)
{
    pelix::test::TempDir dir;
    const std::string text(size_t(state.range(0)), 'x');
    const std::string name = dir.write("file", text);
    if (state.range(1))
        ::link(name.c_str(), (dir.path() + "/other").c_str());
    for (auto _ : state)
        if (!SaveFileByName(name, [&](std::FILE *file) { return writeAll(file, text); }))
            state.SkipWithError("not saved");
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SaveFileByName)->Args({1 << 10, 0})->Args({1 << 10, 1})->Args({10 << 20, 0})->Args({10 << 20, 1})
    ->Unit(benchmark::kMillisecond);

// The floor: the file emptied and written over where it is, not put on disk.
void BM_SaveInPlaceUnsafely(benchmark::State &state)
{
    pelix::test::TempDir dir;
    const std::string text(size_t(state.range(0)), 'x');
    const std::string name = dir.write("file", text);
    for (auto _ : state) {
        std::FILE *file = CreateRegularStream(name.c_str());
        if (!file || !writeAll(file, text) || std::fclose(file) != 0)
            state.SkipWithError("not written");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SaveInPlaceUnsafely)->Arg(1 << 10)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

} // namespace
