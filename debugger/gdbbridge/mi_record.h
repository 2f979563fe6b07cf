#pragma once
// Records of gdb's machine interface: parsing one output line into a record, and the
// C-string quoting used to put text inside an MI command.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelix::gdb {

// A value of an MI result: a C string, a tuple {name=value,...} or a list
// [value,...] / [name=value,...]. Lists of results keep their names.
struct MiValue {
    enum class Kind { String, Tuple, List };
    Kind kind = Kind::String;
    std::string text;                                      // Kind::String
    std::vector<std::pair<std::string, MiValue>> items;    // Tuple and List (names empty in value lists)

    // Defined below the class: clang cannot make it inside, where the pair's
    // MiValue is still incomplete.
    MiValue();

    bool isString() const { return kind == Kind::String; }
    // The first item called `name` of a tuple or list, or null.
    const MiValue *find(std::string_view name) const;
    // The text of the string item `name`, or null when there is none.
    const std::string *findText(std::string_view name) const;
    // Text of the string item `name`, or `fallback` when there is none.
    std::string get(std::string_view name, std::string_view fallback = {}) const;
};

inline MiValue::MiValue() = default;

struct MiRecord {
    enum class Type {
        Result,   // ^done ^running ^connected ^error ^exit
        Exec,     // *running *stopped
        Status,   // +download ...
        Notify,   // =breakpoint-created ...
        Console,  // ~"text"
        Target,   // @"text"
        Log,      // &"text"
        Prompt,   // (gdb)
    };
    Type type = Type::Prompt;
    std::optional<unsigned long> token;
    std::string klass;   // result or async class; empty for stream records
    std::string text;    // decoded text of stream records
    MiValue results;     // a tuple holding the record's results

    bool isStream() const { return type == Type::Console || type == Type::Target || type == Type::Log; }
};

// How deep tuples and lists may nest in a record; gdb's own records stay far below.
constexpr int maxMiNesting = 256;

// Parses one line of gdb's MI output (without its line end). Lines that are not MI
// (gdb may write plain text in rare cases) come back as nullopt. A line that is a record
// this reader refuses (a token too large for any command sent, nesting deeper than
// maxMiNesting) also comes back as nullopt, with the reason in `*fault` when given.
std::optional<MiRecord> ParseMiRecord(std::string_view line, std::string *fault = nullptr);

// Decodes a C string starting at text[pos] (which must be '"'); pos ends after the
// closing quote. Every C escape is understood, octal and hexadecimal ones included.
std::optional<std::string> DecodeCString(std::string_view text, size_t &pos);

// Encloses text in double quotes as a C string: '\' and '"' are escaped, control
// characters written as octal escapes.
std::string QuoteCString(std::string_view text);

} // namespace pelix::gdb
