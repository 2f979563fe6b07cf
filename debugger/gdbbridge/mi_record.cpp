/*
 * Turns one line of gdb's machine-interface output into an MiRecord, and handles the C-string
 * escapes used in both directions. ParseMiRecord trims the line and reads an optional numeric
 * token and the marker character. A stream record then gets its one quoted string decoded. Any
 * other record has its class word read, and Parser builds the nested MiValue tree of its results
 * in place. DecodeCString undoes escapes on the way in, and QuoteCString adds them on the way out.
 */
#include "debugger/gdbbridge/mi_record.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace pelix::gdb {

const MiValue *MiValue::find(std::string_view name) const
{
    // A linear scan in item order, so with duplicate names the earliest item wins.
    for (const auto &item : items)
        if (item.first == name)
            return &item.second;
    return nullptr;
}

const std::string *MiValue::findText(std::string_view name) const
{
    const MiValue *value = find(name);
    // A name that holds a tuple or list gives null here, just as a missing name does.
    return value && value->isString() ? &value->text : nullptr;
}

std::string MiValue::get(std::string_view name, std::string_view fallback) const
{
    const std::string *text = findText(name);
    return text ? *text : std::string(fallback);
}

static int hexDigit(char c)
{
    // The -1 for a non-hex character is what stops the \x loop in DecodeCString.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> DecodeCString(std::string_view text, size_t &pos)
{
    if (pos >= text.size() || text[pos] != '"')
        return std::nullopt;
    std::string out;
    size_t i = pos + 1;
    while (i < text.size()) {
        // The plain characters up to the next quote or escape go in at once.
        size_t special = i;
        while (special < text.size() && text[special] != '"' && text[special] != '\\')
            ++special;
        // Running off the end without a quote or backslash means the string never closed; pos is
        // only moved on success, so it stays where it was.
        if (special == text.size())
            break;
        out.append(text, i, special - i);
        i = special;
        char c = text[i++];
        if (c == '"') {
            pos = i;
            return out;
        }
        // A backslash as the last character also leaves the string unterminated.
        if (i >= text.size())
            break;
        char e = text[i++];
        switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        case 'e': out += '\033'; break;
        // At most two hex digits are taken: "\x414" gives the byte 0x41 followed by '4'; "\x" with
        // no hex digit stays a literal 'x'.
        case 'x': {
            int value = 0, digits = 0;
            while (i < text.size() && digits < 2 && hexDigit(text[i]) >= 0)
                value = value * 16 + hexDigit(text[i++]), ++digits;
            out += digits ? char(value) : 'x';
            break;
        }
        default:
            // Up to three octal digits are read: "\1018" gives the byte 0101 (65) followed by '8'.
            if (e >= '0' && e <= '7') {
                int value = e - '0', digits = 1;
                while (i < text.size() && digits < 3 && text[i] >= '0' && text[i] <= '7')
                    value = value * 8 + (text[i++] - '0'), ++digits;
                out += char(value);
            } else {
                out += e;   // \\, \", \' and anything unknown stand for themselves
            }
        }
    }
    return std::nullopt;   // no closing quote
}

std::string QuoteCString(std::string_view text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7f) {
            // Five chars hold the backslash, three octal digits and the terminator; a tab (9)
            // becomes \011. Bytes 0x80 and above pass through unescaped.
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

namespace {

// Recursive-descent parser over one record line; the nesting is bounded, so the
// recursion is too.
class Parser {
public:
    // Only a view of the line is kept, so the line must outlive the parser.
    explicit Parser(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    bool accept(char c)
    {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Stops at any delimiter or quote, so the word is empty when one comes next; result and
    // ParseMiRecord treat an empty word as failure.
    std::string word()
    {
        size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '=' && text_[pos_] != '{'
               && text_[pos_] != '[' && text_[pos_] != '}' && text_[pos_] != ']' && text_[pos_] != '"')
            ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }
    std::optional<std::string> cstring() { return DecodeCString(text_, pos_); }

    // result-list after the class: (',' name '=' value)*
    bool results(MiValue &into)
    {
        // A record with no results, such as ^done, ends up with an empty tuple and succeeds
        // because the parser is already at the end.
        into.kind = MiValue::Kind::Tuple;
        // Each item is parsed where it stays (a failed parse throws the record away).
        while (accept(','))
            if (!result(into.items.emplace_back()))
                return false;
        // Leftover text that does not start with ',' leaves atEnd false, so the whole record is
        // refused.
        return atEnd();
    }

    bool tooDeep() const { return tooDeep_; }

private:
    bool result(std::pair<std::string, MiValue> &item)
    {
        item.first = word();
        return !item.first.empty() && accept('=') && value(item.second);
    }

    // The items of a tuple {name=value,...} or a list [value,...] / [name=value,...],
    // starting at its opening bracket.
    bool sequence(MiValue &out, MiValue::Kind kind, char close)
    {
        // The check comes before the bracket is consumed: 256 nested levels are accepted and the
        // next one is refused. tooDeep_ lets ParseMiRecord give a reason.
        if (depth_ == maxMiNesting) {
            tooDeep_ = true;
            return false;
        }
        ++pos_;
        out.kind = kind;
        // An empty {} or [] returns before depth_ changes.
        if (accept(close))
            return true;
        ++depth_;
        bool complete = true;
        do {
            std::pair<std::string, MiValue> &item = out.items.emplace_back();
            // In a list, an item starting with a quote or bracket is a bare value; anything else
            // is read as name=value, so [frame={...}] keeps its names.
            bool bareValue = kind == MiValue::Kind::List && pos_ < text_.size()
                             && (text_[pos_] == '"' || text_[pos_] == '{' || text_[pos_] == '[');
            if (!(bareValue ? value(item.second) : result(item))) {
                complete = false;
                break;
            }
        } while (accept(','));
        // depth_ is restored even after a failed item; the partly filled value dies with the
        // refused record.
        --depth_;
        return complete && accept(close);
    }

    bool value(MiValue &out)
    {
        if (pos_ >= text_.size())
            return false;
        char c = text_[pos_];
        if (c == '"') {
            auto s = cstring();
            if (!s)
                return false;
            out.kind = MiValue::Kind::String;
            out.text = std::move(*s);
            return true;
        }
        if (c == '{')
            return sequence(out, MiValue::Kind::Tuple, '}');
        if (c == '[')
            return sequence(out, MiValue::Kind::List, ']');
        // An unquoted word is not a valid value.
        return false;
    }

    std::string_view text_;
    size_t pos_ = 0;
    int depth_ = 0;
    bool tooDeep_ = false;
};

} // namespace

std::optional<MiRecord> ParseMiRecord(std::string_view line, std::string *fault)
{
    auto refuse = [&](const char *why) -> std::optional<MiRecord> {
        if (fault)
            *fault = why;
        return std::nullopt;
    };
    // Trimming lets CRLF lines parse, and "(gdb) " with a trailing space still matches the prompt.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.remove_suffix(1);
    MiRecord record;
    if (line == "(gdb)") {
        record.type = MiRecord::Type::Prompt;
        return record;
    }
    size_t i = 0;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])))
        ++i;
    // An empty line or a line of digits only is not a record, and no fault is given.
    if (i >= line.size())
        return std::nullopt;
    if (i > 0) {
        unsigned long token = 0;
        // A token too long for unsigned long makes from_chars report overflow, and the record is
        // refused with a reason.
        if (std::from_chars(line.data(), line.data() + i, token).ec != std::errc())
            return refuse("gdb answered with a token no command has");
        record.token = token;
    }
    char marker = line[i];
    Parser parser(line.substr(i + 1));
    switch (marker) {
    // A stream record is exactly one C string: ~"hi\n" gives a Console record whose text is "hi"
    // plus a newline.
    case '~': case '@': case '&': {
        record.type = marker == '~' ? MiRecord::Type::Console
                    : marker == '@' ? MiRecord::Type::Target : MiRecord::Type::Log;
        auto text = parser.cstring();
        if (!text || !parser.atEnd())
            return std::nullopt;
        record.text = std::move(*text);
        return record;
    }
    case '^': record.type = MiRecord::Type::Result; break;
    case '*': record.type = MiRecord::Type::Exec; break;
    case '+': record.type = MiRecord::Type::Status; break;
    case '=': record.type = MiRecord::Type::Notify; break;
    default: return std::nullopt;
    }
    // "^done,value=\"1\"" gives klass "done" and a tuple with one result.
    record.klass = parser.word();
    if (record.klass.empty() || !parser.results(record.results))
        return parser.tooDeep() ? refuse("gdb wrote a record nested too deeply") : std::nullopt;
    return record;
}

} // namespace pelix::gdb
