/*
 * Parses and writes the per-program configuration text, and maps the paths it holds between the
 * file's directory and the working directory. ReadConfigText splits the text into lines for
 * ConfigReader. ConfigReader tracks the current section and a breakpoint record under
 * construction, and flushes that record at the next TYPE, the next header or the end of the text.
 * WriteConfig emits the three sections in a fixed order. LoadConfigFile and SaveConfigFile add
 * file access and rewrite the program and breakpoint paths with the For/From helpers.
 */
#include "debugger/config_file.h"

#include "tvision/file_replacement.h"
#include "tvision/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <unistd.h>
#include <string_view>

namespace {

enum class Section { none, ide, watches, breakpoints };

// Only the whole line is compared. A header with trailing blanks or another case yields
// Section::none, and the lines under it are ignored.
Section sectionNamed(std::string_view header)
{
    if (header == "[IDE]")
        return Section::ide;
    if (header == "[WATCHES]")
        return Section::watches;
    if (header == "[BREAKPOINTS]")
        return Section::breakpoints;
    return Section::none;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The value of a line that begins with the key: after the key, one separator character
// of any kind and the blanks that follow. A line that is only the key has an empty value.
std::optional<std::string_view> MatchConfigKey(std::string_view line, std::string_view key)
{
    if (!line.starts_with(key))
        return std::nullopt;
    // One character after the key is skipped whatever it is, then the blanks. For "TABSIZE: 4",
    // pos is 8 after the ':', and the blank is skipped to give "4". A line that is only "TABSIZE"
    // has pos 8 past its length 7 and gives an empty value. Matching is by prefix only.
    std::size_t pos = key.size() + 1;
    while (pos < line.size() && isBlank(line[pos]))
        ++pos;
    return pos < line.size() ? line.substr(pos) : std::string_view();
}

// Takes the next line off the text: it ends at CR LF, LF or a lone CR, whichever system
// wrote the file. False when no text is left.
bool ReadConfigLine(std::string_view &text, std::string_view &line)
{
    if (text.empty())
        return false;
    // For "A\r\nB", end is 1 and next is 2. text[2] is '\n', so next becomes 3 and the rest is
    // "B". A lone CR, as in "A\rB", leaves next at 2. A last line without a terminator takes the
    // remaining text. A final terminator leaves the text empty, so no extra empty line is
    // produced.
    std::size_t end = text.find_first_of("\r\n");
    line = text.substr(0, end);
    std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end != std::string_view::npos && text[end] == '\r' && next < text.size() && text[next] == '\n')
        ++next;
    text.remove_prefix(next);
    return true;
}

// A number read as "%d" reads it: leading blanks, a sign and digits, anything after them
// ignored.
bool readNumber(std::string_view text, int &into)
{
    // strtol needs a null-terminated string, which a string_view need not be. errno is cleared so
    // that a stale ERANGE is not read as an overflow. The range check matters where long is wider
    // than int. On failure, `into` keeps its old value.
    std::string copy(text);
    char *end = nullptr;
    errno = 0;
    long value = std::strtol(copy.c_str(), &end, 10);
    if (end == copy.c_str() || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return false;
    into = static_cast<int>(value);
    return true;
}

using KeyReader = std::pair<std::string_view, std::function<void(std::string_view)>>;

// Keys are tried in the order given; the first one the line begins with takes its value.
void applyFirstKey(std::string_view line, std::initializer_list<KeyReader> keys)
{
    // Matching is by prefix, so the order of the keys decides which reader takes a line.
    for (const auto &[key, read] : keys) {
        if (auto value = MatchConfigKey(line, key)) {
            read(*value);
            return;
        }
    }
}

class ConfigReader {
public:
    explicit ConfigReader(ConfigSettings &settings) : settings_(settings) {}

    void readLine(std::string_view line)
    {
        // Every line is counted, headers included, so the lines noted in `refused` count from 1 as
        // the file does.
        ++lineNumber_;
        // Any line that starts with '[' closes the current section, even an unknown header. A
        // pending breakpoint is therefore flushed before the section changes.
        if (line.starts_with('[')) {
            endSection();
            beginSection(sectionNamed(line));
            return;
        }
        switch (section_) {
        case Section::ide: readIdeLine(line); break;
        case Section::watches: readWatchLine(line); break;
        case Section::breakpoints: readBreakpointLine(line); break;
        case Section::none: break;
        }
    }

    void endSection()
    {
        // A breakpoint record has no end marker of its own. It is closed by the next TYPE, by a
        // header, or by the end of the text.
        if (section_ == Section::breakpoints)
            addBreakpoint();
        section_ = Section::none;
    }

private:
    void beginSection(Section section)
    {
        section_ = section;
        // Arguments are taken only when the list was empty at the start of this [IDE] section. A
        // second [IDE] section after one that added arguments therefore adds none.
        if (section == Section::ide)
            argsTaken_ = settings_.programArgs.empty();
    }

    void readIdeLine(std::string_view line)
    {
        // An argument is the text after "ARG: " as it stands, blanks at its start
        // included, so that every argument saved here reads back the same.
        if (line.starts_with("ARG")) {
            // std::min guards a bare "ARG" of length 3. "ARG: x" gives " x", and one blank is
            // removed to give "x". "ARG:  x" keeps " x".
            std::string_view argument = line.substr(std::min(line.size(), std::size_t(4)));
            if (argument.starts_with(' '))
                argument.remove_prefix(1);
            if (argsTaken_)
                settings_.programArgs.emplace_back(argument);
            return;
        }
        applyFirstKey(line, {
            {"SCREENMODE", [&](std::string_view value) {
                 // Only the low 16 bits are kept, so -1 becomes 65535.
                 if (int mode = 0; readNumber(value, mode))
                     settings_.screenMode = mode & 0xFFFF;
             }},
            {"SOURCEDIR", [&](std::string_view value) {
                 if (isPath("SOURCEDIR", value))
                     settings_.sourceDirs.emplace_back(value);
             }},
            {"TABSIZE", [&](std::string_view value) {
                 // A size outside minTabSize..maxTabSize leaves the tab size as it was.
                 if (int size = 0; readNumber(value, size) && size >= minTabSize && size <= maxTabSize)
                     settings_.tabSize = size;
             }},
            {"USE_DUAL", [&](std::string_view value) { readNumber(value, settings_.useDualDisplay); }},
            {"VERBOSEGDB", [&](std::string_view value) { readNumber(value, settings_.verboseGdb); }},
            {"MAIN", [&](std::string_view value) { settings_.mainFunction = value; }},
            {"PROGRAM", [&](std::string_view value) {
                 // A PROGRAM line replaces any earlier one in the same text.
                 if (isPath("PROGRAM", value))
                     settings_.programFileName = value;
             }},
        });
    }

    void readWatchLine(std::string_view line)
    {
        // An empty line is taken as an empty watch, which is how WriteConfig writes one.
        if (line.empty() || !isBlank(line.front()))
            settings_.watches.emplace_back(line);
    }

    void readBreakpointLine(std::string_view line)
    {
        applyFirstKey(line, {
            {"TYPE", [&](std::string_view value) {
                 // Flushes the previous record before this one starts. A TYPE that does not parse
                 // leaves the flags at 0, and such a record is dropped when it is flushed.
                 addBreakpoint();
                 int flags = 0;
                 readNumber(value, flags);
                 breakpoint_.flags = static_cast<unsigned>(flags) & 0xFFFF;
             }},
            {"COUNT", [&](std::string_view value) { readNumber(value, breakpoint_.count); }},
            {"LINE", [&](std::string_view value) { readNumber(value, breakpoint_.line); }},
            {"FILE", [&](std::string_view value) {
                 // A refused FILE drops the whole record when it is flushed, even if it also names
                 // a function.
                 if (isPath("FILE", value))
                     breakpoint_.fileName = value;
                 else
                     breakpointRefused_ = true;
             }},
            {"FUNCTION", [&](std::string_view value) { breakpoint_.functionName = value; }},
            {"CONDITION", [&](std::string_view value) { breakpoint_.condition = value; }},
        });
    }

    // A record names a place by a file or a function; one that names neither could never
    // be set.
    void addBreakpoint()
    {
        const bool placed = !breakpoint_.fileName.empty() || !breakpoint_.functionName.empty();
        // Only a record with nonzero flags, a place and an accepted FILE is kept.
        if (breakpoint_.flags != 0 && placed && !breakpointRefused_)
            settings_.breakpoints.push_back(breakpoint_);
        // The record is reset whether or not it was kept, so no field carries over into the next
        // TYPE.
        breakpoint_ = {};
        breakpointRefused_ = false;
    }

    // No path is longer than the system takes: a longer value is refused and noted.
    bool isPath(std::string_view key, std::string_view value)
    {
        if (value.size() <= maxPathBytes)
            return true;
        // Only the line, the key and the value's length are kept; the value itself is not stored.
        settings_.refused.push_back({lineNumber_, std::string(key), value.size()});
        return false;
    }

    ConfigSettings &settings_;
    int lineNumber_ = 0;
    bool breakpointRefused_ = false;   // the record being read is not taken
    Section section_ = Section::none;
    // Set in beginSection for each [IDE] section.
    bool argsTaken_ = false;
    // The record under construction, filled by the TYPE..CONDITION keys until addBreakpoint takes
    // it.
    SavedBreakpoint breakpoint_;
};

void writeBreakpoint(std::ostream &file, const SavedBreakpoint &breakpoint)
{
    // The fields written depend on the flags. With bfFileLine set, FILE and LINE are written;
    // otherwise FUNCTION is. COUNT and CONDITION are written only when their flag is set.
    file << "TYPE: " << breakpoint.flags << '\n';
    if (breakpoint.flags & bfFileLine)
        file << "FILE: " << breakpoint.fileName << "\nLINE: " << breakpoint.line << '\n';
    else
        file << "FUNCTION: " << breakpoint.functionName << '\n';
    if (breakpoint.flags & bfIgnoreCount)
        file << "COUNT: " << breakpoint.count << '\n';
    if (breakpoint.flags & bfCondition)
        file << "CONDITION: " << breakpoint.condition << '\n';
}

} // namespace

void ReadConfigText(std::string_view text, ConfigSettings &settings)
{
    ConfigReader reader(settings);
    std::string_view line;
    while (ReadConfigLine(text, line))
        reader.readLine(line);
    // Flushes the last breakpoint record, which no later header or TYPE would close.
    reader.endSection();
}

void ReadConfig(std::istream &file, ConfigSettings &settings)
{
    std::ostringstream contents;
    // The whole stream is read into memory and parsed by the same code as in-memory text.
    contents << file.rdbuf();
    ReadConfigText(contents.str(), settings);
}

void WriteConfig(std::ostream &file, const ConfigSettings &settings)
{
    // The sections are always written as breakpoints, then watches, then [IDE].
    file << "[BREAKPOINTS]\n";
    for (const SavedBreakpoint &breakpoint : settings.breakpoints)
        writeBreakpoint(file, breakpoint);
    // For "  x+1" the watch is written as "x+1". An all-blank watch finds no non-blank character;
    // std::min then gives the watch's size, and an empty line is written.
    file << "[WATCHES]\n";
    // A watch line that begins with a blank is not read: the blanks before an expression,
    // which mean nothing to it, are left out.
    for (const std::string &watch : settings.watches)
        file << std::string_view(watch).substr(std::min(watch.find_first_not_of(" \t"), watch.size())) << '\n';
    file << "[IDE]\n";
    // With no mode set, 0 is written.
    file << "SCREENMODE: " << settings.screenMode.value_or(0) << '\n';
    for (const std::string &dir : settings.sourceDirs)
        file << "SOURCEDIR: " << dir << '\n';
    file << "TABSIZE: " << settings.tabSize << '\n';
    file << "VERBOSEGDB: " << settings.verboseGdb << '\n';
    file << "MAIN: " << settings.mainFunction << '\n';
    file << "USE_DUAL: " << settings.useDualDisplay << '\n';
    // An empty program name is written as an empty value. ReadConfigText reads that back as an
    // empty name.
    file << "PROGRAM: " << settings.programFileName << '\n';
    // A line break would cut an argument in two lines, the second of them lost: such an
    // argument (gdb refuses it anyway) is left out.
    for (const std::string &arg : settings.programArgs)
        if (arg.find_first_of("\r\n") == std::string::npos)
            file << "ARG: " << arg << '\n';
}

namespace {

namespace fs = std::filesystem;

// The error_code overload returns false on a failure instead of throwing.
bool pathExists(const fs::path &path)
{
    std::error_code error;
    return fs::exists(path, error);
}

} // namespace

// Example: with the working directory /w, configName "p/prog.pxd" and program "p/prog", directory
// is /w/p and absolute is /w/p/prog, so "prog" is returned. An absolute program outside /w/p stays
// absolute. A relative one outside it becomes a "../" path.
std::string ProgramForFile(const std::string &configName, const std::string &program)
{
    if (program.empty())
        return program;
    std::error_code error;
    const fs::path directory = fs::absolute(fs::path(configName), error).parent_path().lexically_normal();
    const fs::path absolute = fs::absolute(fs::path(program), error).lexically_normal();
    // On failure the name is returned as it was given.
    if (error)
        return program;
    const fs::path relative = absolute.lexically_relative(directory);
    // lexically_relative gives an empty path when no relative path can be formed between the two.
    if (relative.empty())
        return program;
    // A relative path whose first component is ".." lies outside the file's directory.
    const bool outside = *relative.begin() == "..";
    if (outside && fs::path(program).is_absolute())
        return program;
    return relative.string();
}

std::string ProgramFromFile(const std::string &configName, const std::string &saved)
{
    // The directory is taken from configName as given. A bare configuration name has no directory,
    // and the saved name is then returned unchanged.
    const fs::path directory = fs::path(configName).parent_path();
    if (saved.empty() || fs::path(saved).is_absolute() || directory.empty())
        return saved;
    const std::string beside = (directory / saved).lexically_normal().string();
    // Example: configName "p/x.pxd" and saved "prog" give "p/prog". If only "prog" exists, as
    // older files meant it, "prog" is kept.
    if (!pathExists(beside) && pathExists(saved))
        return saved;
    return beside;
}

std::string SourceForFile(const std::string &configName, const std::string &source)
{
    // A bare name, with no '/', stands for every source of that name and is returned unchanged.
    if (source.find('/') == std::string::npos)
        return source;
    std::string kept = ProgramForFile(configName, source);
    // A file beside the configuration file is still written as a path.
    return kept.find('/') == std::string::npos ? "./" + kept : kept;
}

std::string SourceFromFile(const std::string &configName, const std::string &saved)
{
    // Bare names and absolute paths come back as they are. Only a relative path is joined to the
    // file's absolute directory.
    if (saved.find('/') == std::string::npos || fs::path(saved).is_absolute())
        return saved;
    std::error_code error;
    const fs::path directory = fs::absolute(fs::path(configName), error).parent_path();
    return error ? saved : (directory / saved).lexically_normal().string();
}

bool LoadConfigFile(const std::string &name, ConfigSettings &settings, bool *notRegular)
{
    std::string contents;
    // On failure `settings` is untouched, because nothing below has run yet.
    if (!ReadRegularFile(name.c_str(), contents, notRegular))
        return false;
    const std::string before = settings.programFileName;
    const size_t breakpointsBefore = settings.breakpoints.size();
    // Cleared so that, after reading, an empty name means this file set no PROGRAM (or an empty
    // one). The earlier name is then put back.
    settings.programFileName.clear();
    ReadConfigText(contents, settings);
    // Only the breakpoints this file added have their paths rewritten. Those already in `settings`
    // keep theirs.
    for (size_t i = breakpointsBefore; i < settings.breakpoints.size(); ++i)
        settings.breakpoints[i].fileName = SourceFromFile(name, settings.breakpoints[i].fileName);
    if (settings.programFileName.empty())
        settings.programFileName = before;
    else
        settings.programFileName = ProgramFromFile(name, settings.programFileName);
    return true;
}

bool SaveConfigFile(const std::string &name, const ConfigSettings &settings, std::string *problem)
{
    // Works on a copy, so the caller's settings keep their working-directory paths.
    ConfigSettings saved = settings;
    saved.programFileName = ProgramForFile(name, settings.programFileName);
    for (SavedBreakpoint &breakpoint : saved.breakpoints)
        breakpoint.fileName = SourceForFile(name, breakpoint.fileName);
    std::ostringstream text;
    WriteConfig(text, saved);
    const std::string contents = text.str();
    // The writer reports success only if every byte was written.
    return SaveFileByName(
        name, [&](std::FILE *file) { return std::fwrite(contents.data(), 1, contents.size(), file) == contents.size(); },
        problem);
}
