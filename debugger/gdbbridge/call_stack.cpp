#include "debugger/gdbbridge/call_stack.h"
#include "debugger/gdbbridge/engine.h"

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

void clearRecords()
{
    for (int i = 0; i < frameCount; ++i) {
        FrameRecord *record = frameRecords[i];
        std::free(record->file);
        std::free(record->function);
        std::free(record->arguments);
        *record = FrameRecord {};
    }
    frameCount = 0;
}

FrameRecord *nextRecord()
{
    if (frameCount == frameCapacity) {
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

} // namespace

void GetCallStack()
{
    clearRecords();
    auto frames = pelix::gdb::Query("-stack-list-frames");
    if (frames.error)
        return;
    auto arguments = pelix::gdb::Query("-stack-list-arguments --all-values");
    const MiValue *stack = frames.results.find("stack");
    const MiValue *argumentStack = arguments.results.find("stack-args");
    if (!stack)
        return;
    for (size_t i = 0; i < stack->items.size(); ++i) {
        const MiValue &frame = stack->items[i].second;
        FrameRecord *record = nextRecord();
        record->file = copyOrNull(frame, "file");
        record->function = copyOrNull(frame, "func");
        const MiValue *frameArguments = nullptr;
        if (argumentStack && i < argumentStack->items.size())
            frameArguments = argumentStack->items[i].second.find("args");
        record->arguments = strdup(argumentText(frameArguments).c_str());
        record->line = frame.find("line") ? std::atoi(frame.get("line").c_str()) : -1;
        record->pc = std::strtoull(frame.get("addr", "0").c_str(), nullptr, 0);
    }
}
