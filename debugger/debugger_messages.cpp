#include "debugger/debugger_messages.h"

#include "platform/message_translation.h"

#include <vector>

namespace {

std::string limited(std::string message)
{
    if (message.size() > DebuggerMessageLimit)
        message.resize(DebuggerMessageLimit);
    return message;
}

// Fills the "%s" and "%d" slots of a translated format in order; a catalogue's format
// with other or missing slots cannot make this read past its arguments.
std::string fillSlots(const char *format, const std::vector<std::string> &values)
{
    std::string text;
    std::size_t next = 0;
    for (const char *c = format; *c; ++c) {
        if (c[0] == '%' && (c[1] == 's' || c[1] == 'd')) {
            if (next < values.size())
                text += values[next++];
            ++c;
        } else {
            text += *c;
        }
    }
    return text;
}

} // namespace

std::string FormatBreakpointMessage(const std::string &text, const BreakpointPlace &breakpoint)
{
    if (breakpoint.onFunction)
        return limited(fillSlots(TranslateText("%s\n\n(Breakpoint at function '%s' in file %s)"),
                                 {text, breakpoint.functionName, breakpoint.fileName}));
    return limited(fillSlots(TranslateText("%s\n\n(Breakpoint at line %d in file %s)"),
                             {text, std::to_string(breakpoint.line), breakpoint.fileName}));
}

std::string ComposeDebuggerMessage(int code, const BreakpointPlace *breakpoint, const char *signalDescription)
{
    switch (code) {
    case MessageNoCodeForLine:
        return TranslateText("For this line is no code generated");
    case MessageInvalidBreakpoint:
        if (!breakpoint)
            return {};
        return FormatBreakpointMessage(
            TranslateText("The selected breakpoint is invalid, probably this file is not compiled with debugging "
                          "information or for this line is no code generated."),
            *breakpoint);
    case MessageProgramNotFound:
    case MessageProgramNotBuilt:
        return TranslateText("Could not find the program. You must build at first the program to use this function, "
                             "because the symbols are taken from that file.");
    case MessageNoDebugInfo:
        return TranslateText("This program has no usable debugging information. Try to compile it with the -g switch.");
    case MessageSignalReceived:
        return limited(std::string(TranslateText("Program has received signal: ")) +
                       (signalDescription ? signalDescription : ""));
    default:
        return {};
    }
}

bool NeedsCenteredMessageBox(const std::string &message) { return message.size() > StandardBoxMessageLimit; }
