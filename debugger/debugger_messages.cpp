/*
 * Turns the bridge's numbered message codes and their variadic arguments into translated texts for
 * the error boxes. ComposeDebuggerMessage reads each code's arguments from the va_list and builds
 * the breakpoint refusals through FormatBreakpointMessage, which appends the place from
 * BreakpointPlaceText. Texts that carry gdb's words or a breakpoint are cut by limited. fillSlots
 * puts strings into a translated format's slots itself, so a translation never reaches a printf.
 */
#include "debugger/debugger_messages.h"

#include "platform/message_translation.h"
#include "tvision/utf8_text.h"

#include <vector>

namespace {

// A message of at most DebuggerMessageLimit bytes comes back unchanged.
std::string limited(std::string message)
{
    // gdb's words and the names quoted are cut between their characters.
    if (message.size() > DebuggerMessageLimit)
        message.resize(utf8BoundaryBefore(message, DebuggerMessageLimit));
    return message;
}

// A null text from the hook's arguments becomes empty, so neither the slots nor the concatenations
// ever receive a null pointer.
std::string textOf(const char *text) { return text ? text : ""; }

// Fills the "%s" and "%d" slots of a translated format in order; a catalogue's format
// with other or missing slots cannot make this read past its arguments.
std::string fillSlots(const char *format, const std::vector<std::string> &values)
{
    std::string text;
    // Values are used in order; a slot with no value left stays empty, and spare values are
    // ignored. For example, "%s in %s" with one value "x" gives "x in ".
    std::size_t next = 0;
    for (const char *c = format; *c; ++c) {
        if (c[0] == '%' && (c[1] == 's' || c[1] == 'd')) {
            if (next < values.size())
                text += values[next++];
            // Skips the slot's letter as well. A '%' followed by anything else, or ending the
            // format, is copied as it stands.
            ++c;
        } else {
            text += *c;
        }
    }
    return text;
}

} // namespace

std::string BreakpointPlaceText(const BreakpointRecord &breakpoint)
{
    // A null or empty file name counts as none, so the one-slot form is used.
    if ((breakpoint.flags & bfFunction) && !(breakpoint.fileName && *breakpoint.fileName))
        return fillSlots(TranslateText("Breakpoint at function '%s'"), {textOf(breakpoint.functionName)});
    if (breakpoint.flags & bfFunction)
        return fillSlots(TranslateText("Breakpoint at function '%s' in file %s"),
                         {textOf(breakpoint.functionName), textOf(breakpoint.fileName)});
    // Every breakpoint without bfFunction is placed by line; a null file name leaves the file slot
    // empty.
    return fillSlots(TranslateText("Breakpoint at line %d in file %s"),
                     {std::to_string(breakpoint.line), textOf(breakpoint.fileName)});
}

std::string FormatBreakpointMessage(const BreakpointRecord &breakpoint, const std::string &text)
{
    // The limit applies to the whole text, so a long reason can cut off the place at its end.
    return limited(text + "\n\n(" + BreakpointPlaceText(breakpoint) + ")");
}

std::string ComposeDebuggerMessage(int code, va_list arguments)
{
    switch (code) {
    case msgNoCodeForLine:
        return TranslateText("For this line is no code generated");
    case msgBreakpointInvalid:
        // A null breakpoint shows nothing: the empty text tells the caller there is no box.
        if (const BreakpointRecord *breakpoint = va_arg(arguments, BreakpointRecord *))
            return FormatBreakpointMessage(
                *breakpoint, TranslateText("The selected breakpoint is invalid, probably this file is not compiled "
                                           "with debugging information or for this line is no code generated."));
        return {};
    case msgConditionRefused: {
        // Both arguments are taken in the order the hook passes them, before the null check.
        const BreakpointRecord *breakpoint = va_arg(arguments, BreakpointRecord *);
        const char *reason = va_arg(arguments, const char *);
        if (!breakpoint)
            return {};
        return FormatBreakpointMessage(
            *breakpoint,
            fillSlots(TranslateText("The condition \"%s\" of the breakpoint is invalid, so the breakpoint is not set:\n%s"),
                      {textOf(breakpoint->condition), textOf(reason)}));
    }
    case msgBreakpointNotFound: {
        const BreakpointRecord *breakpoint = va_arg(arguments, BreakpointRecord *);
        const char *reason = va_arg(arguments, const char *);
        if (!breakpoint)
            return {};
        return FormatBreakpointMessage(
            *breakpoint, fillSlots(TranslateText("gdb finds no such place in the program or the libraries it has "
                                                 "loaded, so the breakpoint is not set:\n%s"),
                                   {textOf(reason)}));
    }
    // Both codes give the same text.
    case msgNoProgramName:
    case msgProgramNotFound:
        return TranslateText("Could not find the program. You must build at first the program to use this function, "
                             "because the symbols are taken from that file.");
    case msgNoDebugInfo:
        return TranslateText("This program has no usable debugging information. Try to compile it with the -g switch.");
    case msgSignalReceived:
        return limited(TranslateText("Program has received signal: ") + textOf(va_arg(arguments, const char *)));
    case msgProgramNotStarted:
        return limited(TranslateText("Program could not be started: ") + textOf(va_arg(arguments, const char *)));
    case msgProgramTerminated:
        return limited(TranslateText("Program has terminated with signal: ") + textOf(va_arg(arguments, const char *)));
    case msgEngineEnded:
        // gdb's own text, with no translated prefix.
        return limited(textOf(va_arg(arguments, const char *)));
    case msgMainFunctionNotFound:
        return limited(TranslateText("The main function could not be found: ") + textOf(va_arg(arguments, const char *)));
    // Unknown codes show nothing.
    default:
        return {};
    }
}

// The size counts bytes, so a 51-byte message gets the centred box even if it has fewer
// characters.
bool NeedsCenteredMessageBox(const std::string &message) { return message.size() > StandardBoxMessageLimit; }
