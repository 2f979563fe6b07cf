#include "debugger/gdbbridge/machine_services.h"
#include "debugger/gdbbridge/console_text.h"
#include "debugger/gdbbridge/engine.h"
#include "debugger/gdbbridge/gdb_commands.h"
#include "debugger/gdbbridge/run_control.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace pelix::gdb;

namespace {

struct RegisterInfo {
    std::string name;
    int number;   // gdb's register number
    int size;
    bool isFloat;
};

std::vector<RegisterInfo> registers;
std::string registersFor;   // the program (and gdb) the list was read for

std::string layoutKey()
{
    const char *program = LoadedProgramName();
    return std::to_string(pelix::gdb::EnginePid()) + ":" + (program ? program : "");
}

// The general and float registers from gdb's own table (never a fixed count).
const std::vector<RegisterInfo> &registerList()
{
    std::string key = layoutKey();
    if (key == registersFor && !registers.empty())
        return registers;
    registers.clear();
    registersFor = key;
    std::string text;
    QueryConsole("maint print register-groups", &text);
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);   // the heading
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        RegisterInfo info;
        std::string rel, offset, type, groups;
        if (!(fields >> info.name >> info.number >> rel >> offset >> info.size >> type >> groups))
            continue;
        bool general = groups.find("general") != std::string::npos;
        info.isFloat = groups.find("float") != std::string::npos;
        if ((general || info.isFloat) && info.name != "''" && info.size > 0)
            registers.push_back(info);
    }
    return registers;
}

const RegisterInfo *registerAt(int n)
{
    const auto &list = registerList();
    return n >= 0 && n < int(list.size()) ? &list[size_t(n)] : nullptr;
}

// The values of all listed registers, read with one query and kept until the next
// engine command (the register pane reads them all after every stop). The raw form is
// the register's bytes as one hexadecimal number, most significant byte first: for an
// integer register that is its value.
struct RegisterSnapshot {
    unsigned long commandsSeen = ~0ul;
    std::string key;
    std::map<int, std::string> raw;   // by gdb's register number
};
RegisterSnapshot snapshot;

void readAll(std::map<int, std::string> &into)
{
    std::string numbers;
    for (const auto &info : registers)
        numbers += " " + std::to_string(info.number);
    auto outcome = Query("-data-list-register-values r" + numbers);
    if (const MiValue *values = outcome.results.find("register-values"))
        for (const auto &item : values->items)
            into[std::atoi(item.second.get("number").c_str())] = item.second.get("value");
}

std::string rawRegisterValue(const RegisterInfo &info)
{
    if (snapshot.commandsSeen != GdbCommandCount() || snapshot.key != registersFor) {
        snapshot = RegisterSnapshot();
        snapshot.commandsSeen = GdbCommandCount();
        snapshot.key = registersFor;
        readAll(snapshot.raw);
    }
    auto found = snapshot.raw.find(info.number);
    return found == snapshot.raw.end() ? std::string() : found->second;
}

void forgetRegisterValues() { snapshot = RegisterSnapshot(); }

std::string textBuffer;
std::vector<char *> disassemblyLines;

void freeLines()
{
    for (char *line : disassemblyLines)
        std::free(line);
    disassemblyLines.clear();
}

// The last lines live until the next call, or to the end of the program.
struct LinesFreedAtExit {
    ~LinesFreedAtExit() { freeLines(); }
} linesFreedAtExit;

// "add + 10 in section .text" or "main in section .text": name and distance.
bool symbolAt(uint64_t address, std::string &name, uint64_t &distance)
{
    std::string text;
    if (QueryConsole("info symbol " + HexAddress(address), &text).error || text.starts_with("No symbol"))
        return false;
    size_t section = text.rfind(" in section ");
    if (section == std::string::npos)
        return false;
    name = text.substr(0, section);
    distance = 0;
    size_t plus = name.rfind(" + ");
    if (plus != std::string::npos && name.find_first_not_of("0123456789", plus + 3) == std::string::npos) {
        distance = std::strtoull(name.c_str() + plus + 3, nullptr, 10);
        name.erase(plus);
    }
    return true;
}

// "Line 21 of \"stepper.c\" starts at address ..." gives the file and the line.
bool sourceLineAt(uint64_t address, std::string &file, int &line)
{
    std::string text;
    return !QueryConsole("info line *" + HexAddress(address), &text).error && ParseLineAnswer(text, file, line);
}

int opcodeLength(const std::string &opcodes)
{
    std::istringstream bytes(opcodes);
    std::string byte;
    int length = 0;
    while (bytes >> byte)
        ++length;
    return length;
}

} // namespace

int GetRegisterCount() { return int(registerList().size()); }

const char *GetRegisterName(int n)
{
    const RegisterInfo *info = registerAt(n);
    return info ? info->name.c_str() : nullptr;
}

int GetRegisterSize(int n)
{
    const RegisterInfo *info = registerAt(n);
    return info ? info->size : 0;
}

int IsFloatRegister(int n)
{
    const RegisterInfo *info = registerAt(n);
    return info && info->isFloat && info->size == 10 ? 1 : 0;
}

uint64_t ReadRegister(int n)
{
    const RegisterInfo *info = registerAt(n);
    if (!info)
        return 0;
    // A register wider than the value (an x87 register) gives its low eight bytes.
    std::string raw = rawRegisterValue(*info);
    if (raw.starts_with("0x"))
        raw.erase(0, 2);
    if (raw.size() > 16)
        raw.erase(0, raw.size() - 16);
    return std::strtoull(raw.c_str(), nullptr, 16);
}

long double ReadFloatRegister(int n)
{
    const RegisterInfo *info = registerAt(n);
    if (!info)
        return 0.0L;
    std::string raw = rawRegisterValue(*info);
    if (raw.starts_with("0x"))
        raw.erase(0, 2);
    unsigned char bytes[sizeof(long double)] = {};
    for (size_t i = 0; i < 10 && raw.size() >= 2 * (i + 1); ++i)
        bytes[i] = static_cast<unsigned char>(std::strtoul(raw.substr(raw.size() - 2 * (i + 1), 2).c_str(), nullptr, 16));
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value + 0.0L;
}

namespace {

// The outcome of a command that writes a register; the values read so far are dropped
// either way, as gdb may have taken part of what was written.
int registerWritten(const CommandOutcome &outcome, std::string *failure)
{
    forgetRegisterValues();
    if (outcome.error && failure)
        *failure = outcome.message;
    return outcome.error ? 1 : 0;
}

// A literal gdb reads as exactly the ten bytes of value: hexadecimal digits carry every
// bit of the significand, and the sign comes from a multiplication, which keeps a
// negative zero (gdb's unary minus gives a positive one).
std::string exactLiteral(long double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%LaL", std::fabs(value));
    return std::signbit(value) ? std::string(text) + " * -1" : text;
}

} // namespace

int WriteRegister(int n, uint64_t value, std::string *failure)
{
    const RegisterInfo *info = registerAt(n);
    if (!info) {
        if (failure)
            *failure = "No such register.";
        return 1;
    }
    return registerWritten(
        Query("-data-write-register-values x " + std::to_string(info->number) + " " + HexAddress(value)), failure);
}

int StoreRegisterBytes(int n, long double value, std::string *failure)
{
    const RegisterInfo *info = registerAt(n);
    if (!info || !IsProgramRunning()) {
        if (failure)
            *failure = info ? "The program is not being run." : "No such register.";
        return 1;
    }
    if (!std::isfinite(value)) {
        if (failure)
            *failure = "Not a finite number.";
        return 1;
    }
    return registerWritten(QueryConsole("set var $" + info->name + " = " + exactLiteral(value)), failure);
}

void PrintToLineBuffer(const char *format, ...)
{
    // The text is added whole: its length is measured first.
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length > 0) {
        std::string text(size_t(length) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(size_t(length));
        textBuffer += text;
    }
    va_end(again);
}

int FormatSymbolicAddress(uint64_t address, int exactOnly, int withLine, const char *prefix, const char *suffix)
{
    std::string name;
    uint64_t distance = 0;
    if (!symbolAt(address, name, distance) || (exactOnly && distance != 0))
        return 0;
    textBuffer += prefix;
    textBuffer += name;
    if (distance)
        textBuffer += "+" + std::to_string(distance);
    std::string file;
    int line = 0;
    if (withLine && sourceLineAt(address, file, line))
        textBuffer += " (at " + file + ":" + std::to_string(line) + ")";
    textBuffer += suffix;
    return 1;
}

char **DisassembleLines(uint64_t address, int *count, int symbolLines, int sourcePositions, uint64_t *nextAddress)
{
    textBuffer.clear();
    int wanted = *count > 0 ? *count : 0;
    std::vector<const MiValue *> instructions;
    CommandOutcome outcome;
    if (wanted > 0) {
        // An x86 instruction is at most 15 bytes long; a shorter range may be readable
        // when the longer one runs into unmapped memory.
        for (uint64_t span = uint64_t(wanted) * 15; span > 0; span /= 2) {
            outcome = Query("-data-disassemble -s " + HexAddress(address) + " -e " + HexAddress(address + span) + " -- 2");
            if (!outcome.error)
                break;
        }
    }
    if (const MiValue *list = outcome.results.find("asm_insns"))
        for (const auto &item : list->items)
            if (int(instructions.size()) < wanted)
                instructions.push_back(&item.second);
    for (const MiValue *instruction : instructions) {
        uint64_t at = std::strtoull(instruction->get("address", "0").c_str(), nullptr, 0);
        if (symbolLines && instruction->get("offset") == "0")
            FormatSymbolicAddress(at, 1, sourcePositions, " ", ":\n");
        PrintToLineBuffer("%08lx:  ", static_cast<unsigned long>(at));
        textBuffer += instruction->get("inst") + "\n";
        address = at + uint64_t(opcodeLength(instruction->get("opcodes")));
    }
    *nextAddress = address;
    freeLines();
    size_t begin = 0;
    while (begin < textBuffer.size()) {
        size_t end = textBuffer.find('\n', begin);
        disassemblyLines.push_back(strndup(textBuffer.c_str() + begin, end - begin));
        begin = end + 1;
    }
    *count = int(disassemblyLines.size());
    disassemblyLines.push_back(nullptr);
    return disassemblyLines.data();
}

bool FindFunctionStart(uint64_t address, uint64_t &start)
{
    std::string name;
    uint64_t distance = 0;
    if (!symbolAt(address, name, distance) || distance > address)
        return false;
    start = address - distance;
    return true;
}

unsigned long GetStopCount() { return ProgramStopCount(); }
