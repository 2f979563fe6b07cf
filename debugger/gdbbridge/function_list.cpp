#include "debugger/gdbbridge/function_list.h"
#include "debugger/gdbbridge/console_text.h"
#include "debugger/gdbbridge/engine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#define _REGEX_RE_COMP   // the classic single-pattern interface
#include <regex.h>
#include <string>
#include <vector>

using pelix::gdb::MiValue;

namespace {

std::vector<FunctionInfo> functionInfos;
std::vector<std::unique_ptr<std::string>> fileNames;   // pooled, one per distinct name

void freeList()
{
    for (auto &info : functionInfos) {
        std::free(info.name);
        std::free(info.symbolName);
        std::free(info.returnType);
    }
    functionInfos.clear();
    fileNames.clear();
}

// The last list lives until the next one is made, or to the end of the program.
struct ListFreedAtExit {
    ~ListFreedAtExit() { freeList(); }
} listFreedAtExit;

const char *pooledFileName(const char *fileName)
{
    for (auto it = fileNames.rbegin(); it != fileNames.rend(); ++it)
        if (**it == fileName)
            return (*it)->c_str();
    fileNames.push_back(std::make_unique<std::string>(fileName));
    return fileNames.back()->c_str();
}

} // namespace

unsigned FunctionNameStart(const char *text, int isCplusplus)
{
    std::string declaration = text;
    size_t paren = declaration.find('(');
    if (paren == std::string::npos || paren == 0)
        return 0;
    size_t start = 0;
    if (declaration[paren - 1] != ' ') {
        int depth = 0;
        size_t i = paren;
        bool found = false;
        while (i-- > 0) {
            char c = declaration[i];
            if (isCplusplus && c == '>')
                ++depth;
            else if (isCplusplus && c == '<')
                --depth;
            else if (c == ' ' && depth <= 0) {
                found = true;
                break;
            }
        }
        start = found ? i + 1 : 0;
    } else {
        start = paren;
    }
    while (start < declaration.size() && (declaration[start] == '*' || declaration[start] == '&'))
        ++start;
    return unsigned(start);
}

int CompareFunctionInfo(const void *a, const void *b)
{
    return std::strcmp(static_cast<const FunctionInfo *>(a)->name, static_cast<const FunctionInfo *>(b)->name);
}

void AddFunctionInfo(const char *fileName, const char *fullName, const char *symbolName, const char *declaration,
                     int isCplusplus, int line)
{
    std::string text = declaration;
    if (text.find("virtual function thunk") != std::string::npos && text.find("(delta:") != std::string::npos)
        return;
    size_t start = FunctionNameStart(declaration, isCplusplus);
    FunctionInfo info;
    info.name = strdup(text.c_str() + start);
    info.returnType = strndup(text.c_str(), start);
    info.symbolName = strdup(symbolName);
    info.file = pooledFileName(fileName);
    info.fullName = pooledFileName(fullName);
    info.line = line;
    functionInfos.push_back(info);
}

void ListFunctions(const char *regularExpression, FunctionInfo **array, int *count)
{
    freeList();
    *array = nullptr;
    *count = 0;
    bool filter = regularExpression && *regularExpression;
    if (filter && re_comp(regularExpression) != nullptr)
        return;   // an invalid expression matches nothing
    auto outcome = pelix::gdb::Query("-symbol-info-functions");
    const MiValue *symbols = outcome.results.find("symbols");
    const MiValue *debug = symbols ? symbols->find("debug") : nullptr;
    if (!debug)
        return;
    for (const auto &fileItem : debug->items) {
        const MiValue &file = fileItem.second;
        std::string fileName = file.get("filename"), fullName = file.get("fullname");
        bool isCplusplus = fileName.ends_with(".cc") || fileName.ends_with(".cpp") || fileName.ends_with(".cxx")
                           || fileName.ends_with(".C") || fileName.ends_with(".c++");
        const MiValue *list = file.find("symbols");
        if (!list)
            continue;
        for (const auto &symbolItem : list->items) {
            const MiValue &symbol = symbolItem.second;
            std::string name = symbol.get("name");
            if (filter && re_exec(name.c_str()) != 1)
                continue;
            std::string declaration = symbol.get("description");
            if (declaration.ends_with(";"))
                declaration.pop_back();
            AddFunctionInfo(fileName.c_str(), fullName.c_str(), name.c_str(), declaration.c_str(), isCplusplus,
                            std::atoi(symbol.get("line", "0").c_str()));
        }
    }
    std::stable_sort(functionInfos.begin(), functionInfos.end(),
                     [](const FunctionInfo &a, const FunctionInfo &b) { return CompareFunctionInfo(&a, &b) < 0; });
    *array = functionInfos.data();
    *count = int(functionInfos.size());
}

void ResolveFunctionLine(FunctionInfo *info)
{
    const char *file = *info->fullName ? info->fullName : info->file;
    std::string text, answerFile;
    int line = 0;
    if (!pelix::gdb::QueryConsole(std::string("info line '") + file + "':" + info->symbolName, &text).error &&
        pelix::gdb::ParseLineAnswer(text, answerFile, line) && line > 0)
        info->line = line;
}
