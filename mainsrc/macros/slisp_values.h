#pragma once
// The values of the editor's macro language and the collection of its variables.
//
// Every value carries a tag: bits 12-15 give its type, bits 0-1 say who deletes it.
//   ownership 0 (lispStackOwned): the value stack deletes it when it drops the slot;
//   lispTemporary: a result handed to whoever asked for it, who deletes it after use;
//   lispHeld: held by a variable or a constant; neither the stack nor a command
//   deletes it.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "tvision/sorted_collection.h"

class TMLIBase;

enum LispType : uint32_t {
    lispString = 1,
    lispInteger = 2,
    lispCommand = 3,
    lispVariable = 4,
    lispCode = 5,
    lispKeyBind = 7,
};

constexpr uint32_t lispStackOwned = 0;
constexpr uint32_t lispTemporary = 1;
constexpr uint32_t lispHeld = 2;
constexpr uint32_t lispOwnershipMask = 3;

constexpr uint32_t lispTypeTag(LispType type) { return uint32_t(type) << 12; }

class TLispVar {
public:
    explicit TLispVar(uint32_t aTag) : tag(aTag) {}
    virtual ~TLispVar() = default;
    TLispVar(const TLispVar &) = delete;
    TLispVar &operator=(const TLispVar &) = delete;

    // Writes the value's text; the number of characters written.
    virtual int print(std::ostream &out) = 0;
    // The value's text.
    virtual std::string toStr() = 0;

    uint32_t type() const { return (tag >> 12) & 0xF; }
    bool is(LispType t) const { return type() == t; }
    uint32_t ownership() const { return tag & lispOwnershipMask; }
    bool stackOwned() const { return ownership() == 0; }
    bool isTemporary() const { return (tag & lispTemporary) != 0; }
    bool isHeld() const { return (tag & lispHeld) != 0; }
    void setOwnership(uint32_t bits) { tag = (tag & ~lispOwnershipMask) | bits; }

    uint32_t tag;
    // Commands that are still reading this value; a variable that lets go of a value
    // while it is in use leaves it to the interpreter to delete later.
    int pins = 0;
};

// Flags of TLispString.
constexpr uint32_t lispTextOwned = 1;    // the text is freed with the value
constexpr uint32_t lispTextTakenOver = 2; // the text was taken over without copying

class TLispString : public TLispVar {
public:
    // From a buffer and a length: with lispTextTakenOver the buffer (from malloc)
    // becomes the value's text as it is, else the characters are copied. A copied
    // text always belongs to the value. The type bits are added to `aTag`.
    TLispString(char *buffer, int aLength, uint32_t aTag, uint32_t aFlags);
    // A new owning string with a copy of the text.
    explicit TLispString(std::string_view text, uint32_t aTag = 0);
    ~TLispString() override;

    // From the text of a string literal: with escapes, backslash-l gives LF,
    // backslash-n CR LF, backslash-r CR, backslash-t TAB and a backslash before any
    // other character that character; a backslash at the end stays.
    static TLispString *fromSource(const char *source, int sourceLength, bool escapes);
    // The string literal, quotes included, that fromSource reads back as `text`.
    static std::string sourceOf(std::string_view text);

    int print(std::ostream &out) override;
    std::string toStr() override;

    const char *text() const { return str; }
    int length() const { return len; }
    std::string_view view() const { return {str, size_t(len)}; }
    // Only a string that owns its text may be changed in place.
    bool writable() const { return (flags & lispTextOwned) != 0; }
    char *writableText() { return writable() ? str : nullptr; }
    uint32_t textFlags() const { return flags; }

protected:
    char *str;
    int len;
    uint32_t flags;
};

// A string over a text that is not copied: the maker decides whether the value
// frees it (it must then come from malloc).
class TLispConstString : public TLispString {
public:
    TLispConstString(const char *aText, int aLength, uint32_t aTag, bool owning);
};

class TLispInteger : public TLispVar {
public:
    explicit TLispInteger(int aValue, uint32_t aTag = 0)
        : TLispVar(aTag | lispTypeTag(lispInteger)), value(aValue) {}
    int print(std::ostream &out) override;
    std::string toStr() override;

    int value;
};

// A command is called with the interpreter, the stack index of its first argument
// and the number of arguments.
using MLICommandFunc = void (*)(TMLIBase *interpreter, int start, int count);

class TLispCommand : public TLispVar {
public:
    explicit TLispCommand(MLICommandFunc aFunction, uint32_t aTag = 0)
        : TLispVar(aTag | lispTypeTag(lispCommand)), function(aFunction) {}
    int print(std::ostream &out) override;
    std::string toStr() override;

    MLICommandFunc function;
};

// A named variable; it owns its value and its name and belongs to the variable
// collection.
class TLispVariable : public TLispVar {
public:
    TLispVariable(std::string aName, TLispVar *aValue)
        : TLispVar(lispHeld | lispTypeTag(lispVariable)), name(std::move(aName)), value(aValue) {}
    ~TLispVariable() override { delete value; }
    int print(std::ostream &out) override;
    std::string toStr() override;

    std::string name;
    TLispVar *value;
};

// An unevaluated list: the source from its "(" to just after its ")".
class TLispCode : public TLispVar {
public:
    TLispCode(const char *aStart, const char *aEnd, uint32_t aTag = 0)
        : TLispVar(aTag | lispTypeTag(lispCode)), start(aStart), end(aEnd) {}
    int print(std::ostream &out) override;
    std::string toStr() override;

    const char *start;
    const char *end;
};

// How a key-binding value acts: it runs a macro text or a list of commands.
enum LispKeyBindKind : int { lispBindMacro = 2, lispBindCommands = 3 };

// A key sequence with what it is bound to, ready to be installed in the key bindings.
class TLispKeyBind : public TLispVar {
public:
    TLispKeyBind(std::vector<uint16_t> aKeys, std::string aMacro, uint32_t aTag = 0)
        : TLispVar(aTag | lispTypeTag(lispKeyBind)), keys(std::move(aKeys)), kind(lispBindMacro),
          macro(std::move(aMacro)) {}
    TLispKeyBind(std::vector<uint16_t> aKeys, std::vector<uint16_t> aCommands, uint32_t aTag = 0)
        : TLispVar(aTag | lispTypeTag(lispKeyBind)), keys(std::move(aKeys)), kind(lispBindCommands),
          commands(std::move(aCommands)) {}
    int print(std::ostream &) override { return 0; }
    std::string toStr() override { return {}; }

    std::vector<uint16_t> keys;
    LispKeyBindKind kind;
    std::string macro;
    std::vector<uint16_t> commands;
};

// The constant "CR": CR LF, held.
extern TLispConstString lispConstantCR;

// A copy of a string or an integer, owned by the stack; null for the other types.
TLispVar *copyLispValue(const TLispVar *value);

// The variables, ordered by name (byte order, no duplicates). Freeing an item deletes
// the variable with its value; release the collection with TObject::destroy.
class TLispVariableCol : public TSortedCollection {
public:
    TLispVariableCol(ccIndex aLimit = 5, ccIndex aDelta = 5) : TSortedCollection(aLimit, aDelta) {}
    TLispVariable *at(ccIndex index)
    {
        return static_cast<TLispVariable *>(TSortedCollection::at(index));
    }
    void *keyOf(void *item) override;
    int compare(void *key1, void *key2) override;
    // The variable of that name, or null.
    TLispVariable *find(const char *name);

protected:
    void freeItem(void *item) override;
    const char *streamableName() const override { return "TLispVariableCol"; }

private:
    // Variables are not written to streams.
    void writeItem(void *, opstream &) override {}
    void *readItem(ipstream &) override { return nullptr; }
};
