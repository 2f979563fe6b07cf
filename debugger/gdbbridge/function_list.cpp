/*
 * Builds the process-wide list of the program's functions from gdb's `-symbol-info-functions`
 * answer. ListFunctions first frees the previous list, then has gdb filter names with the
 * translated expression. It walks the debug symbols file by file and hands each symbol to
 * AddFunctionInfo, then sorts the records by name. AddFunctionInfo splits each declaration into
 * return type and name, copies the strings onto the heap, and points the file names into a pool
 * shared by the records of one file. The records live until freeList runs, either at the next
 * ListFunctions or at exit. ResolveFunctionLine can later correct one record's line by asking gdb.
 */
#include "debugger/gdbbridge/function_list.h"
#include "debugger/gdbbridge/console_text.h"
#include "debugger/gdbbridge/engine.h"
#include "debugger/gdbbridge/function_regex.h"
#include "debugger/gdbbridge/mi_record.h"
#include "debugger/gdbbridge/source_location.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using pelix::gdb::MiValue;

namespace {

std::vector<FunctionInfo> functionInfos;
// Each name sits behind a unique_ptr so that its c_str address stays fixed while the vector grows,
// because records keep those pointers.
std::vector<std::unique_ptr<std::string>> fileNames;   // pooled, one per distinct name

// Frees only the three strdup'd strings of each record; file and fullName point into fileNames and
// are released with the pool.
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
    // The symbols of one file ask for the same file and full name one after another, so searching
    // from the newest entry finds a repeat at once.
    for (auto it = fileNames.rbegin(); it != fileNames.rend(); ++it)
        if (**it == fileName)
            return (*it)->c_str();
    fileNames.push_back(std::make_unique<std::string>(fileName));
    return fileNames.back()->c_str();
}

} // namespace

// For example, in "static char *label(char *)" the '(' is at index 18. The walk back stops at the
// blank at 11, so start is 12, and skipping the '*' gives 13: the name is "label(char *)" and the
// return type is "static char *".
unsigned FunctionNameStart(const char *text, int isCplusplus)
{
    std::string declaration = text;
    size_t paren = declaration.find('(');
    // With no '(' or a '(' at index 0, 0 puts the whole declaration in the name and leaves the
    // return type empty.
    if (paren == std::string::npos || paren == 0)
        return 0;
    size_t start = 0;
    if (declaration[paren - 1] != ' ') {
        int depth = 0;
        size_t i = paren;
        bool found = false;
        // '>' raises depth and '<' lowers it while walking backwards, so only a blank outside
        // template brackets (depth at most 0) ends the name.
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
        // No qualifying blank means there is no return type, and the name starts at 0.
        start = found ? i + 1 : 0;
    } else {
        // A blank right before '(' leaves start at the parenthesis, so the return type keeps that
        // blank.
        start = paren;
    }
    // Leading '*' and '&' belong to the return type.
    while (start < declaration.size() && (declaration[start] == '*' || declaration[start] == '&'))
        ++start;
    return unsigned(start);
}

// This is a qsort-style comparison of names only; ListFunctions wraps it as stable_sort's
// less-than.
int CompareFunctionInfo(const void *a, const void *b)
{
    return std::strcmp(static_cast<const FunctionInfo *>(a)->name, static_cast<const FunctionInfo *>(b)->name);
}

void AddFunctionInfo(const char *fileName, const char *fullName, const char *symbolName, const char *declaration,
                     int isCplusplus, int line)
{
    std::string_view text = declaration;
    // Thunk declarations that carry a "(delta:" are left out of the list altogether.
    if (text.find("virtual function thunk") != std::string::npos && text.find("(delta:") != std::string::npos)
        return;
    // gdb prints a C++ declaration as its return type followed by the symbol's name, which
    // may hold blanks and parentheses of its own ("std::function<int (int)>::operator()").
    std::string_view name = symbolName;
    // For example, declaration "int ns::f(int)" ending in name "ns::f(int)" gives 14 − 10 = 4, so
    // the return type is "int " and the name is "ns::f(int)". A declaration no longer than the
    // name falls back to FunctionNameStart.
    size_t start = isCplusplus && text.size() > name.size() && text.ends_with(name)
                       ? text.size() - name.size()
                       : FunctionNameStart(declaration, isCplusplus);
    FunctionInfo info;
    // These heap copies belong to the record and are freed by freeList.
    info.name = strdup(declaration + start);
    info.returnType = strndup(declaration, start);
    info.symbolName = strdup(symbolName);
    info.file = pooledFileName(fileName);
    info.fullName = pooledFileName(fullName);
    info.line = line;
    functionInfos.push_back(info);
}

// Runs the same translation as ListFunctions and drops the result, so both accept exactly the same
// expressions; null counts as "".
std::string FunctionExpressionError(const char *regularExpression)
{
    std::string basic;
    return pelix::gdb::ClassicToBasicRegex(regularExpression ? regularExpression : "", basic);
}

void ListFunctions(const char *regularExpression, FunctionInfo **array, int *count)
{
    // The old records are freed and array/count are reset first, so every early return leaves an
    // empty list.
    freeList();
    *array = nullptr;
    *count = 0;
    std::string basic;
    if (!pelix::gdb::ClassicToBasicRegex(regularExpression ? regularExpression : "", basic).empty())
        return;   // an invalid expression matches nothing
    // gdb filters: listing every function of a large program and its libraries takes it
    // seconds, and most of them would be thrown away here.
    auto outcome = pelix::gdb::Query(basic.empty() ? "-symbol-info-functions"
                                                   : "-symbol-info-functions --name " + pelix::gdb::QuoteCString(basic));
    // Only the "debug" part of gdb's answer is read: a list of files, each with filename, fullname
    // and symbols.
    const MiValue *symbols = outcome.results.find("symbols");
    const MiValue *debug = symbols ? symbols->find("debug") : nullptr;
    if (!debug)
        return;
    for (const auto &fileItem : debug->items) {
        const MiValue &file = fileItem.second;
        const std::string *fileName = file.findText("filename"), *fullName = file.findText("fullname");
        const MiValue *list = file.find("symbols");
        // A file without a name or a symbol list is skipped; a missing full name becomes "".
        if (!fileName || !list)
            continue;
        for (const auto &symbolItem : list->items) {
            const MiValue &symbol = symbolItem.second;
            const std::string *name = symbol.findText("name");
            std::string declaration = symbol.get("description");
            if (!name)
                continue;
            // Removing the ';' lets the declaration end with the symbol's name, which
            // AddFunctionInfo relies on to split it.
            if (declaration.ends_with(";"))
                declaration.pop_back();
            // gdb names a C++ function with its argument list ("ns::f<int>(int) const"), a C one without.
            bool isCplusplus = name->find('(') != std::string::npos;
            // A missing line becomes 0, meaning unknown.
            const std::string *line = symbol.findText("line");
            AddFunctionInfo(fileName->c_str(), fullName ? fullName->c_str() : "", name->c_str(), declaration.c_str(),
                            isCplusplus, line ? std::atoi(line->c_str()) : 0);
        }
    }
    // Functions of equal names keep gdb's order.
    std::stable_sort(functionInfos.begin(), functionInfos.end(),
                     [](const FunctionInfo &a, const FunctionInfo &b) { return CompareFunctionInfo(&a, &b) < 0; });
    *array = functionInfos.data();
    *count = int(functionInfos.size());
}

// Prefers the full file name when it is not empty, and overwrites the line only when the location,
// the query and the parse all succeed with a positive line; otherwise the line stays as it was.
void ResolveFunctionLine(FunctionInfo *info)
{
    const char *file = *info->fullName ? info->fullName : info->file;
    auto location = pelix::gdb::FileFunctionLocation(file, info->symbolName);
    std::string text, answerFile;
    int line = 0;
    if (location && !pelix::gdb::QueryConsole("info line " + *location, &text).error &&
        pelix::gdb::ParseLineAnswer(text, answerFile, line) && line > 0)
        info->line = line;
}
