#pragma once
// The seeds a random edit model runs: a fixed set with the suite, others chosen by
// PELIX_UNDO_MODEL_FIRST_SEED and PELIX_UNDO_MODEL_SEQUENCES (scripts/run-undo-model).
#include <cstdint>
#include <cstdlib>

struct ModelSeeds {
    uint32_t first = 1, count = 3000;
};

inline ModelSeeds modelSeedsFromEnvironment()
{
    ModelSeeds seeds;
    if (const char *wanted = std::getenv("PELIX_UNDO_MODEL_SEQUENCES"))
        seeds.count = uint32_t(std::strtoul(wanted, nullptr, 10));
    if (const char *from = std::getenv("PELIX_UNDO_MODEL_FIRST_SEED"))
        seeds.first = uint32_t(std::strtoul(from, nullptr, 10));
    return seeds;
}
