#pragma once
// The records of a key-binding tree. A node holds the keys of one level sorted by key
// code; an entry binds its key to a command, a list of commands, a macro text, or a
// further node (a prefix key that starts a longer sequence).
#include <cstddef>
#include <cstdint>
#include <span>

enum KeyBindKind : uint16_t {
    bindCommand = 0,      // data: an editor command number
    bindPrefix = 1,       // data: locates the child node
    bindMacro = 2,        // data: locates a NUL-terminated macro text
    bindCommandList = 3,  // data: locates u16 n, then n u16 command numbers
};

// How the data word of prefix, macro and list entries locates its target.
enum KeyBindStorage : int {
    kbtStatic = 0,    // the built-in table: signed byte offsets from the root node
    kbtDynamic = 1,   // one malloc'ed block, root at offset 0: byte offsets from the block
    kbtExpanded = 2,  // separately allocated nodes, texts and lists, reached by pointers
};

// One entry in the 8-byte form of the built-in table and of binding files.
struct KeyBindEntry {
    uint16_t key;
    uint16_t kind;
    uint32_t data;
};
static_assert(sizeof(KeyBindEntry) == 8);

// Node header; `count` entries follow it directly.
struct KeyBindNode {
    uint32_t count;
    uint32_t total;  // bindings (non-prefix entries) in the subtree below this node

    KeyBindEntry *entries() { return reinterpret_cast<KeyBindEntry *>(this + 1); }
};
static_assert(sizeof(KeyBindNode) == 8);

// A node with its entries, for tables laid out at compile time.
template <size_t N>
struct KeyBindNodeOf {
    KeyBindNode header;
    KeyBindEntry entries[N];
};

// A command list in a table: u16 n, then n commands.
template <size_t N>
struct KeyBindListOf {
    uint16_t count;
    uint16_t commands[N];
};

// The expanded in-memory form: every node, macro text and command list is a separate
// malloc'ed block and the entries hold plain pointers.
struct KeyBindExpandedNode;

struct KeyBindExpandedEntry {
    uint16_t key;
    uint16_t kind;
    union {
        uint32_t command;
        KeyBindExpandedNode *child;
        char *macro;
        uint16_t *commandList;
    };
};

struct KeyBindExpandedNode {
    uint32_t count;
    uint32_t total;

    KeyBindExpandedEntry *entries() { return reinterpret_cast<KeyBindExpandedEntry *>(this + 1); }
};
static_assert(sizeof(KeyBindExpandedNode) % alignof(KeyBindExpandedEntry) == 0);

// What a completed key sequence is bound to.
struct KeyBinding {
    uint16_t key = 0;
    uint16_t kind = bindCommand;
    uint32_t command = 0;                   // bindCommand
    const char *macro = nullptr;            // bindMacro
    const uint16_t *commandList = nullptr;  // bindCommandList: u16 n, then n commands

    std::span<const uint16_t> listCommands() const
    {
        return commandList ? std::span<const uint16_t>(commandList + 1, commandList[0])
                           : std::span<const uint16_t>();
    }
};
