#include "debugger/gdbbridge/function_regex.h"

#define _REGEX_RE_COMP   // the classic single-pattern interface
#include <regex.h>

namespace pelix::gdb {

namespace {

// The length of the character starting at text[i]: a whole UTF-8 sequence, else one byte.
size_t characterLength(std::string_view text, size_t i)
{
    size_t end = i + 1;
    if (static_cast<unsigned char>(text[i]) >= 0xC0)
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
    return end - i;
}

class Translator {
public:
    Translator(std::string_view in, std::string &out) : in_(in), out_(out) {}

    // The expression was checked already: every bracket is closed, no backslash ends it.
    void translate()
    {
        bool atomBefore = false;   // a repetition would apply to what came before
        bool groupStart = true;    // at the start, after \( or \|: where ^ anchors
        while (i_ < in_.size()) {
            char c = in_[i_];
            bool atGroupStart = groupStart;
            groupStart = false;
            if (c == '*' || c == '+' || c == '?') {
                if (atomBefore)
                    repetitions();
                else
                    emit(c == '*' ? "\\*" : std::string(1, c), 1);   // nothing to repeat: an ordinary character
                atomBefore = true;
            } else if (c == '\\') {
                char e = in_[i_ + 1];
                i_ += 2;
                if (e == '(' || e == '|') {
                    out_ += {'\\', e};
                    atomBefore = false;
                    groupStart = true;
                } else if (e == '+' || e == '?' || e == '{' || e == '}') {
                    out_ += e;   // ordinary characters here, operators in gdb's syntax
                    atomBefore = true;
                } else {
                    out_ += {'\\', e};
                    atomBefore = !(e == '<' || e == '>' || e == 'b' || e == 'B' || e == '`' || e == '\'');
                }
            } else if (c == '^') {
                emit("^", 1);
                atomBefore = !atGroupStart;
            } else if (c == '$') {
                emit("$", 1);
                atomBefore = !dollarAnchors();
            } else if (c == '[') {
                bracket();
                atomBefore = true;
            } else {
                size_t length = characterLength(in_, i_);
                emit(std::string(in_.substr(i_, length)), length);
                atomBefore = true;
            }
        }
    }

private:
    void emit(const std::string &text, size_t consumed)
    {
        out_ += text;
        i_ += consumed;
    }

    // A run of repetition operators applies as a whole: only '+' is "one or more", only
    // '?' is "at most one", anything else "any number" (gdb refuses such runs).
    void repetitions()
    {
        bool onlyPlus = true, onlyQuestion = true;
        for (; i_ < in_.size() && (in_[i_] == '*' || in_[i_] == '+' || in_[i_] == '?'); ++i_) {
            onlyPlus = onlyPlus && in_[i_] == '+';
            onlyQuestion = onlyQuestion && in_[i_] == '?';
        }
        out_ += onlyPlus ? "\\+" : onlyQuestion ? "\\?" : "*";
    }

    // '$' anchors at the end and before \| or \).
    bool dollarAnchors() const
    {
        return i_ == in_.size() || (in_[i_] == '\\' && i_ + 1 < in_.size() && (in_[i_ + 1] == '|' || in_[i_ + 1] == ')'));
    }

    // One element of a bracket expression starting at i_: a collating symbol or an
    // equivalence class as written, or a character. "[:" opens no class here, so a '['
    // is an ordinary character unless '.' or '=' follows.
    std::string element()
    {
        char c = in_[i_];
        if (c == '[' && i_ + 1 < in_.size() && (in_[i_ + 1] == '.' || in_[i_ + 1] == '=')) {
            char kind = in_[i_ + 1];
            const char terminator[] = {kind, ']'};
            size_t close = in_.find(std::string_view(terminator, 2), i_ + 2);
            std::string symbol(in_.substr(i_, close + 2 - i_));
            i_ = close + 2;
            return symbol;
        }
        size_t length = characterLength(in_, i_);
        std::string character(in_.substr(i_, length));
        i_ += length;
        // Characters that would mean something by their place in gdb's bracket are
        // written as collating symbols, which mean the same anywhere.
        if (c == '[' || c == ']' || c == '-' || c == '^')
            return std::string("[.") + c + ".]";
        return character;
    }

    void bracket()
    {
        out_ += '[';
        ++i_;
        if (in_[i_] == '^') {
            out_ += '^';
            ++i_;
        }
        bool first = true;
        while (first || in_[i_] != ']') {
            first = false;
            out_ += element();
            if (in_[i_] == '-' && in_[i_ + 1] != ']') {
                ++i_;
                out_ += '-';
                out_ += element();
            }
        }
        out_ += ']';
        ++i_;
    }

    std::string_view in_;
    std::string &out_;
    size_t i_ = 0;
};

} // namespace

std::string ClassicToBasicRegex(std::string_view classic, std::string &basic)
{
    basic.clear();
    if (classic.empty())
        return {};   // matches every name
    std::string text(classic);
    if (text.find('\0') != std::string::npos)
        return "Invalid regular expression";
    if (const char *why = re_comp(text.c_str()))
        return why;
    Translator(classic, basic).translate();
    // What the classic syntax allows but gdb's refuses (a range that runs backwards).
    regex_t compiled;
    int failure = regcomp(&compiled, basic.c_str(), REG_NOSUB);
    if (failure == 0) {
        regfree(&compiled);
        return {};
    }
    char why[256];
    regerror(failure, &compiled, why, sizeof why);
    basic.clear();
    return why;
}

} // namespace pelix::gdb
