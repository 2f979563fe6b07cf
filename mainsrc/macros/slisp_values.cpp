/*
 * Implements the macro language's values: strings that copy or take over their text, integers,
 * commands, variables and unevaluated code, each able to print its text and return it as a
 * std::string. fromSource and sourceOf convert between a literal's source and its text,
 * copyLispValue makes stack-owned copies, and TLispVariableCol keeps variables sorted by name.
 */
#include "mainsrc/macros/slisp_values.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>

#include "mainsrc/syntax/grow_string.h"

namespace {

char *allocateText(int length)
{
    // One byte more than the length makes room for the terminating zero; failure throws instead of
    // returning null.
    char *text = static_cast<char *>(std::malloc(size_t(length) + 1));
    if (text == nullptr)
        throw std::bad_alloc();
    return text;
}

} // namespace

TLispString::TLispString(char *buffer, int aLength, uint32_t aTag, uint32_t aFlags)
    : TLispVar(aTag | lispTypeTag(lispString)), len(aLength), flags(aFlags)
{
    // A taken-over buffer keeps the caller's flags, so it is freed only when lispTextOwned was
    // passed as well.
    if (flags & lispTextTakenOver) {
        str = buffer;
        return;
    }
    str = NewStringN(buffer, size_t(len));
    flags |= lispTextOwned;
}

TLispString::TLispString(std::string_view text, uint32_t aTag)
    : TLispString(const_cast<char *>(text.data()), int(text.size()), aTag, lispTextOwned)
{
}

TLispString::~TLispString()
{
    if (flags & lispTextOwned)
        std::free(str);
}

TLispString *TLispString::fromSource(const char *source, int sourceLength, bool escapes)
{
    if (!escapes)
        return new TLispString(std::string_view(source, size_t(sourceLength)));
    // The output is never longer than the source, because each escape pair yields one character,
    // or two for backslash-n; so sourceLength plus the terminator is enough. For example a,
    // backslash, n, b (4 characters) becomes a, CR, LF, b.
    char *text = allocateText(sourceLength);
    int length = 0;
    for (int i = 0; i < sourceLength; ++i) {
        char c = source[i];
        if (c != '\\' || i + 1 == sourceLength) {
            text[length++] = c;
            continue;
        }
        switch (char next = source[++i]) {
        case 'l': text[length++] = '\n'; break;
        case 'n':
            text[length++] = '\r';
            text[length++] = '\n';
            break;
        case 'r': text[length++] = '\r'; break;
        case 't': text[length++] = '\t'; break;
        default: text[length++] = next; break;
        }
    }
    text[length] = 0;
    // The buffer becomes the value's text without a copy and is freed with the value.
    return new TLispString(text, length, 0, lispTextOwned | lispTextTakenOver);
}

std::string TLispString::sourceOf(std::string_view text)
{
    std::string source = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        switch (char c = text[i]) {
        case '\\': source += "\\\\"; break;
        case '"': source += "\\\""; break;
        case '\t': source += "\\t"; break;
        case '\n': source += "\\l"; break;
        case '\r':
            // CR followed by LF becomes backslash-n, so fromSource restores both characters; a
            // lone CR becomes backslash-r.
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                source += "\\n";
                ++i;
            } else {
                source += "\\r";
            }
            break;
        default: source += c; break;
        }
    }
    return source + '"';
}

int TLispString::print(std::ostream &out)
{
    out.write(str, len);
    return len;
}

std::string TLispString::toStr()
{
    return std::string(view());
}

TLispConstString::TLispConstString(const char *aText, int aLength, uint32_t aTag, bool owning)
    : TLispString(const_cast<char *>(aText), aLength, aTag,
                  lispTextTakenOver | (owning ? lispTextOwned : 0))
{
}

int TLispInteger::print(std::ostream &out)
{
    std::string text = toStr();
    out << text;
    return int(text.size());
}

std::string TLispInteger::toStr()
{
    return std::to_string(value);
}

namespace {
const char commandText[] = " ERROR: Command printed ";
}

int TLispCommand::print(std::ostream &out)
{
    out << commandText;
    // Subtracting one leaves the array's terminating zero out of the count.
    return int(sizeof(commandText) - 1);
}

std::string TLispCommand::toStr()
{
    return commandText;
}

int TLispVariable::print(std::ostream &out)
{
    // Forwards to the variable's value, which must be set.
    return value->print(out);
}

std::string TLispVariable::toStr()
{
    return value->toStr();
}

int TLispCode::print(std::ostream &out)
{
    out.write(start, end - start);
    return int(end - start);
}

std::string TLispCode::toStr()
{
    return std::string(start, end);
}

// Held and not owning: the literal is never freed, and neither the stack nor a command deletes it.
TLispConstString lispConstantCR("\r\n", 2, lispHeld, false);

TLispVar *copyLispValue(const TLispVar *value)
{
    if (value->is(lispString)) {
        auto string = static_cast<const TLispString *>(value);
        // Tag 0 makes the copy stack-owned.
        return new TLispString(string->view());
    }
    if (value->is(lispInteger))
        return new TLispInteger(static_cast<const TLispInteger *>(value)->value);
    return nullptr;
}

void *TLispVariableCol::keyOf(void *item)
{
    // The name's own characters are the key, so ordering and lookup compare with strcmp, byte by
    // byte and case-sensitive.
    return const_cast<char *>(static_cast<TLispVariable *>(item)->name.c_str());
}

int TLispVariableCol::compare(void *key1, void *key2)
{
    return std::strcmp(static_cast<const char *>(key1), static_cast<const char *>(key2));
}

TLispVariable *TLispVariableCol::find(const char *name)
{
    ccIndex index;
    // search reports whether the name is present and, when it is, its index.
    return search(const_cast<char *>(name), index) ? at(index) : nullptr;
}

void TLispVariableCol::freeItem(void *item)
{
    delete static_cast<TLispVariable *>(item);
}
