/*
 * Captures the selected thread's stack from gdb into a growable array of heap-allocated frame
 * records, each owning its strings. GetCallStack empties the array and captures up to a count of
 * frames, asking for one extra to set moreFrames, and ExtendCallStack continues from frameCount.
 * LearnCallStackDepth appends empty pending records up to gdb's reported depth, and CaptureFrames
 * later fills only the pending ones in a range. Records are cleared rather than freed, so later
 * captures reuse them.
 */
#include "debugger/gdbbridge/call_stack.h"
#include "debugger/gdbbridge/engine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

using pelix::gdb::MiValue;

FrameRecord **frameRecords = nullptr;
int frameCount = 0;
int frameCapacity = 0;

namespace {

char *copyOrNull(const MiValue &tuple, const char *name)
{
    const MiValue *value = tuple.find(name);
    return value && value->isString() ? strdup(value->text.c_str()) : nullptr;
}

void clearRecord(FrameRecord *record)
{
    std::free(record->file);
    std::free(record->function);
    std::free(record->arguments);
    *record = FrameRecord {};
}

void clearRecords()
{
    for (int i = 0; i < frameCount; ++i)
        clearRecord(frameRecords[i]);
    frameCount = 0;
}

FrameRecord *nextRecord()
{
    if (frameCount == frameCapacity) {
        // Grows by one slot at a time, and each new slot gets a zeroed record at once, so
        // frameCapacity always counts allocated records; running out of memory aborts.
        auto grown = static_cast<FrameRecord **>(std::realloc(frameRecords, sizeof(FrameRecord *) * size_t(frameCapacity + 1)));
        if (!grown)
            std::abort();
        frameRecords = grown;
        frameRecords[frameCapacity++] = static_cast<FrameRecord *>(std::calloc(1, sizeof(FrameRecord)));
    }
    return frameRecords[frameCount++];
}

// "(name=value, name=value)" as a backtrace prints it.
std::string argumentText(const MiValue *arguments)
{
    std::string text = "(";
    if (arguments)
        for (const auto &item : arguments->items) {
            if (text.size() > 1)
                text += ", ";
            text += item.second.get("name");
            if (item.second.find("value"))
                text += "=" + item.second.get("value");
        }
    return text + ")";
}

FrameRecord *recordAt(int level)
{
    // Records are filled by level, so frameCount is first raised to cover `level`; gdb's answer
    // for a range starting at `low` lands at levels low, low+1, and so on.
    while (frameCount <= level)
        nextRecord();
    return frameRecords[level];
}

// Captures the frames from `low` to `high` (both included) as far as the stack reaches,
// into the records of their levels; true when gdb answered.
bool captureFrames(int low, int high)
{
    // Both lists end where the stack does: asked together, they cost one round trip.
    std::string range = " " + std::to_string(low) + " " + std::to_string(high);
    auto answers = pelix::gdb::QueryAll({"-stack-list-frames" + range, "-stack-list-arguments --all-values" + range});
    // Only the frame list must succeed; a failed argument list leaves each frame's arguments as
    // "()".
    const MiValue *stack = answers[0].error ? nullptr : answers[0].results.find("stack");
    if (!stack)
        return false;
    const MiValue *argumentStack = answers[1].results.find("stack-args");
    for (size_t i = 0; i < stack->items.size(); ++i) {
        const MiValue &frame = stack->items[i].second;
        FrameRecord *record = recordAt(low + int(i));
        // Clearing also drops the pending flag that LearnCallStackDepth set.
        clearRecord(record);
        record->file = copyOrNull(frame, "file");
        record->function = copyOrNull(frame, "func");
        const MiValue *frameArguments = nullptr;
        if (argumentStack && i < argumentStack->items.size())
            frameArguments = argumentStack->items[i].second.find("args");
        record->arguments = strdup(argumentText(frameArguments).c_str());
        record->line = frame.find("line") ? std::atoi(frame.get("line").c_str()) : -1;
        // Base 0 reads gdb's "0x..." address as hex; a frame without an address gets 0.
        record->pc = std::strtoull(frame.get("addr", "0").c_str(), nullptr, 0);
    }
    return true;
}

// Captures `count` more frames; one more is asked for to learn whether the stack goes on.
void captureMore(int count)
{
    if (count <= 0)
        return;
    int low = frameCount;
    moreFrames = false;
    // Asks for count+1 frames. For example, with frameCount 0 and count 10, it asks for levels 0
    // to 10; if all 11 arrive, frameCount is 11, so moreFrames becomes true and record 10 is
    // cleared and dropped, leaving 10.
    if (!captureFrames(low, low + count))
        return;
    if (frameCount > low + count) {
        moreFrames = true;
        clearRecord(frameRecords[--frameCount]);
    }
}

} // namespace

bool moreFrames = false;

void GetCallStack(int count)
{
    // Keeps the records' allocations for reuse.
    clearRecords();
    moreFrames = false;
    captureMore(count);
}

void ExtendCallStack(int count)
{
    if (moreFrames)
        captureMore(count);
}

int LearnCallStackDepth()
{
    if (!moreFrames)
        return frameCount;
    pelix::gdb::CommandOutcome answer = pelix::gdb::Query("-stack-info-depth");
    if (answer.error)
        return frameCount;
    int depth = std::atoi(answer.results.get("depth").c_str());
    // When gdb reports no more than frameCount, nothing is added.
    while (frameCount < depth)
        nextRecord()->pending = true;
    moreFrames = false;
    return frameCount;
}

void CaptureFrames(int low, int high)
{
    low = std::max(low, 0);
    // Captures just enough new frames to reach `high`; this only happens when moreFrames says the
    // stack goes on.
    if (high >= frameCount)
        ExtendCallStack(high - frameCount + 1);
    high = std::min(high, frameCount - 1);
    // Narrows the range to its first and last pending records so that one query covers them;
    // captured records between them are captured again.
    while (low <= high && !frameRecords[low]->pending)
        ++low;
    while (high >= low && !frameRecords[high]->pending)
        --high;
    if (low <= high)
        captureFrames(low, high);
}
