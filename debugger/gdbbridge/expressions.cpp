#include "debugger/gdbbridge/expressions.h"
#include "debugger/gdbbridge/engine.h"
#include "debugger/gdbbridge/gdb_commands.h"
#include "debugger/gdbbridge/run_control.h"

#include <cstring>
#include <string>

namespace {

// A called function of the program may stop it; such a stop leaves the views alone.
void sendSilently(const std::string &command)
{
    ++silentStop;
    ExecuteGdbCommand(command.c_str(), 0);
    --silentStop;
}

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

char *EvaluateExpression(const char *expression)
{
    sendSilently(std::string("print ") + expression);
    if (!gdbOutputText || gdbOutputText[0] != '$')
        return nullptr;
    char *value = std::strchr(gdbOutputText, '=');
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

char *AssignExpression(const char *expression, const char *newValue)
{
    if (!EvaluateExpression(expression))
        return nullptr;
    sendSilently(std::string("set variable ") + expression + " " + assignmentOperator() + " " + newValue);
    return EvaluateExpression(expression);
}

void SelectFrame(int level) { ExecuteGdbCommand(("f " + std::to_string(level)).c_str(), 0); }
