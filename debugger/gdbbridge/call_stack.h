#pragma once
// The program's call stack, captured into an array of frame records.

#include <cstdint>

struct FrameRecord {
    char *file;        // the source file as gdb names it, or null
    char *function;    // or null
    char *arguments;   // "(a=1, b=2)", or null
    int line;          // -1 without line information
    uint64_t pc;
};

extern FrameRecord **frameRecords;   // records are reused by later captures
extern int frameCount;
extern int frameCapacity;

// Captures the stack of the selected thread (no frames when the program is not running).
void GetCallStack();
