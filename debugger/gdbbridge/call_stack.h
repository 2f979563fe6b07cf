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

// True when the stack goes on beyond the frames captured.
extern bool moreFrames;

// Captures the innermost `count` frames of the selected thread (none when the program is
// not running). Only those frames are unwound: a deep stack costs no more than a
// shallow one.
void GetCallStack(int count = 1 << 30);
// Captures up to `count` frames more, when there are more.
void ExtendCallStack(int count);
