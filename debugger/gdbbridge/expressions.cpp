#include "debugger/gdbbridge/expressions.h"
#include "debugger/gdbbridge/called_functions.h"
#include "debugger/gdbbridge/engine.h"
#include "debugger/gdbbridge/gdb_commands.h"
#include "debugger/gdbbridge/run_control.h"

#include <cctype>
#include <cstddef>
#include <cstring>
#include <string>

namespace {

// The assignment operator of the language of the selected frame.
std::string assignmentOperator()
{
    std::string text;
    pelix::gdb::QueryConsole("show language", &text);
    for (const char *language : {"pascal", "ada", "modula-2"})
        if (text.find(std::string("currently ") + language) != std::string::npos
            || text.find(std::string("\"") + language + "\"") != std::string::npos)
            return ":=";
    return "=";
}

} // namespace

namespace {

// The value in what "print" wrote: the text after the value-history name's '=' and the
// blanks after it, without the final line feed; null when there is none. The text is
// changed in place.
char *printedValue(char *output)
{
    if (!output || output[0] != '$')
        return nullptr;
    char *value = std::strchr(output, '=');
    if (!value)
        return nullptr;
    ++value;
    while (*value == ' ')
        ++value;
    if (!*value)
        return nullptr;
    size_t length = std::strlen(value);
    if (value[length - 1] == '\n')
        value[length - 1] = '\0';
    return value;
}

const char *skipBlanks(const char *p)
{
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

// True when the text names nothing to print: blank, or only an output format such as
// "/x". gdb would print its last value again for it.
bool namesNoValue(const char *expression)
{
    const char *p = skipBlanks(expression);
    if (*p == '/')
        while (*p && !std::isspace(static_cast<unsigned char>(*p)))
            ++p;
    return *skipBlanks(p) == '\0';
}

} // namespace

char *EvaluateExpression(const char *expression, std::string *whyNoValue)
{
    if (whyNoValue)
        whyNoValue->clear();
    if (namesNoValue(expression))
        return nullptr;
    ExecuteGdbCommandSilently((std::string("print ") + expression).c_str());
    if (whyNoValue)
        *whyNoValue = LastAbandonedCall();
    return printedValue(gdbOutputText);
}

std::vector<std::optional<std::string>> EvaluateExpressions(const std::vector<std::string> &expressions,
                                                            std::vector<std::string> *whyNoValue)
{
    std::vector<std::string> commands;
    commands.reserve(expressions.size());
    for (const std::string &expression : expressions)
        if (!namesNoValue(expression.c_str()))
            commands.push_back("print " + expression);
    // All in one round trip; but the commands after one whose call stopped ran inside
    // that call, so once it is abandoned they are sent again.
    std::vector<std::string> outputs, abandoned;
    ++silentStop;
    while (outputs.size() < commands.size()) {
        std::vector<std::string> rest(commands.begin() + std::ptrdiff_t(outputs.size()), commands.end()), stopped;
        std::vector<std::string> answers = ExecuteGdbCommands(rest, nullptr, nullptr, &stopped);
        if (answers.empty())
            break;
        for (size_t i = 0; i < answers.size(); ++i) {
            outputs.push_back(std::move(answers[i]));
            abandoned.push_back(std::move(stopped[i]));
            if (!abandoned.back().empty())
                break;
        }
    }
    --silentStop;
    std::vector<std::optional<std::string>> values;
    values.reserve(expressions.size());
    if (whyNoValue)
        whyNoValue->assign(expressions.size(), {});
    size_t next = 0;
    for (size_t e = 0; e < expressions.size(); ++e) {
        const char *value = nullptr;
        if (!namesNoValue(expressions[e].c_str()) && next < outputs.size()) {
            if (whyNoValue)
                (*whyNoValue)[e] = abandoned[next];
            value = printedValue(outputs[next++].data());
        }
        values.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
    return values;
}

char *AssignExpression(const char *expression, const char *newValue, std::string *whyNotChanged)
{
    if (!EvaluateExpression(expression, whyNotChanged))
        return nullptr;
    ExecuteGdbCommandSilently(
        (std::string("set variable ") + expression + " " + assignmentOperator() + " " + newValue).c_str());
    if (LastGdbCommandFailed()) {
        if (whyNotChanged)
            *whyNotChanged = LastAbandonedCall();
        return nullptr;   // gdb refused: nothing was changed
    }
    return EvaluateExpression(expression, whyNotChanged);
}

void SelectFrame(int level)
{
    ExecuteGdbCommand(("f " + std::to_string(level)).c_str(), 0);
    RememberSelectedFrame(level);
}
