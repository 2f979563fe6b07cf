// The C/C++ function finder over a large generated source: one forward pass, so the
// time per byte stays flat as the text grows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "mainsrc/commands/function_finder.h"

namespace {

std::string generatedSource(size_t functions)
{
    std::string text;
    // Five numbers of at most twenty digits each still leave the formatted block under 512 bytes,
    // so snprintf never cuts one short.
    char line[512];
    for (size_t n = 0; n < functions; ++n) {
        // Each block holds braces that are no part of the code's nesting: a '}' character literal,
        // a brace in a comment and one in a string, and #if/#else branches that open one and two
        // braces but close one.
        std::snprintf(line, sizeof line,
                      "/* function %zu */\n"
                      "static int helper_%zu(const char *text, int count);\n"
                      "int Table::lookup_%zu(const char *text, int count) const\n"
                      "{\n"
                      "    if (text[0] == '}') { return count; } // }\n"
                      "#if DEBUG\n"
                      "    {\n"
                      "#else\n"
                      "    { {\n"
                      "#endif\n"
                      "    }\n"
                      "    return helper_%zu(\"{\", count + %zu);\n"
                      "}\n\n",
                      n, n, n, n, n);
        text += line;
    }
    return text;
}

void BM_FindCFunctions(benchmark::State &state)
{
    const std::string text = generatedSource(size_t(state.range(0)));
    for (auto _ : state) {
        // The callback does nothing, so only the scan is timed; the returned count goes to
        // DoNotOptimize so the call is kept.
        int found = findCFunctions(text.data(), uint32_t(text.size()), ffDefinitions | ffDecorate,
                                   [](const char *, unsigned, int, int) {});
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_FindCFunctions)->Arg(1000)->Arg(10000)->Arg(100000);

} // namespace
