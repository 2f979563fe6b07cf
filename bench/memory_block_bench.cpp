#include "debugger/gdbbridge/bridge.h"
#include "bench/raw_gdb.h"
#include "tests/harness/fixtures.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <string>

// Reading the source of a block operation (Move Block, Write Block): what it costs in
// gdb round trips and time over unmapped memory, over one readable page between two
// unmapped ones, over mappings with holes between them, and over 1 MiB all readable.

namespace {

const char *const islandSource = R"(
#include <stdio.h>
#include <sys/mman.h>
#include <string.h>
char *island;   /* one readable page between two unmapped ones */
int main(void)
{
    char *m = mmap(0, 3 * 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    munmap(m, 4096);
    munmap(m + 2 * 4096, 4096);
    island = m + 4096;
    memset(island, 'x', 4096);
    printf("%c\n", island[0]);
    return 0;
}
)";
constexpr int stopLine = 14;

std::string programPath;
const char *benchProgramName() { return programPath.c_str(); }

struct Block {
    const char *what;
    const char *start;   // an expression for the first address
    long offset;         // added to it
    size_t length;
};

const Block blocks[] = {
    {"unmapped 64 KiB", "0x10000", 0, 0x10000},
    {"unmapped 1 MiB", "0x10000", 0, 0x100000},
    {"a readable page between unmapped ones", "island", -16, 4096 + 32},
    {"1 MiB from the readable page: mappings with holes between", "island", 0, 0x100000},
    {"1 MiB of the C library, all readable", "&printf", 0, 0x100000},
};

} // namespace

static void BM_ReadBlockSource(benchmark::State &state)
{
    const Block &block = blocks[state.range(0)];
    state.SetLabel(block.what);
    pelix::test::TempDir dir;
    std::string source = dir.write("island.c", islandSource);
    programPath = dir.path() + "/island";
    if (!pelix::bench::compileProgram(source, programPath) || !InitGdbEngine()) {
        state.SkipWithError("cannot compile the program or start gdb");
        return;
    }
    debuggerHooks.programName = benchProgramName;
    RunToCursor((dir.path() + "/island.c").c_str(), stopLine);
    uint64_t start = 0;
    if (!EvaluateAddressValue(block.start, start)) {
        state.SkipWithError("the program did not stop where expected");
        return;
    }
    start += uint64_t(block.offset);
    size_t readable = 0;
    pelix::gdb::EngineTraffic before = pelix::gdb::Traffic();
    for (auto _ : state) {
        MemoryPieces pieces = ReadReadableMemory(start, block.length);
        readable = size_t(std::count(pieces.readable.begin(), pieces.readable.end(), true));
    }
    pelix::gdb::EngineTraffic after = pelix::gdb::Traffic();
    state.counters["round_trips"] = double(after.roundTrips - before.roundTrips) / double(state.iterations());
    state.counters["readable_bytes"] = double(readable);
    KillProgram();
}
BENCHMARK(BM_ReadBlockSource)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(20);
