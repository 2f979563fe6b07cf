#pragma once
// Translation of keys into editor commands through a tree of key bindings. Keys are fed
// one at a time; the translator remembers how far into a multi-key sequence it is.
#include <cstdint>

#include "dialogs/stringable.h"
#include "mainsrc/keytrans/key_bind.h"

class TKeyTranslate : public TStringable {
public:
    // The answers of translate().
    static constexpr int keyUnbound = 0;
    static constexpr int keyPrefix = -1;
    static constexpr int keyBound = 1;

    // `root` is the built-in table (kbtStatic) or a malloc'ed block the translator
    // takes over (kbtDynamic). Counts the bindings and stores the totals in the nodes.
    TKeyTranslate(KeyBindNode *root, KeyBindStorage storage);
    ~TKeyTranslate() override;
    TKeyTranslate(const TKeyTranslate &) = delete;
    TKeyTranslate &operator=(const TKeyTranslate &) = delete;

    // Looks `key` up at the current level: keyUnbound (and back to the root; the key
    // is not tried again at the root), keyPrefix (waiting for the next key of the
    // sequence), or keyBound with `binding` filled (and back to the root).
    int translate(uint16_t key, KeyBinding &binding);
    // The entry of the current node with `key`, or null.
    KeyBindEntry *findEntry(uint16_t key);
    // The number of bindings below `node`; stores each child node's total in it.
    uint32_t countBindings(KeyBindNode *node);

    // The text of binding number `item`; binding texts exist only while the bindings
    // are expanded for editing.
    void getText(char *dest, unsigned item, int maxLen) override;

    KeyBindStorage storageType() const { return type; }
    KeyBindNode *rootNode() const { return base; }
    // The number of prefix keys consumed in the current sequence.
    int sequenceDepth() const { return depth; }

protected:
    // Frees what the current storage state owns.
    void releaseStorage();
    // The target of a prefix, macro or list entry of a static or dynamic table.
    template <typename T>
    T *target(const KeyBindEntry &entry) const
    {
        return reinterpret_cast<T *>(reinterpret_cast<char *>(base) + static_cast<int32_t>(entry.data));
    }

    KeyBindStorage type;
    union {
        KeyBindNode *base;  // the root, also the origin of all offsets
        KeyBindExpandedNode *expandedBase;
    };
    union {
        KeyBindNode *current;  // where the next key is looked up
        KeyBindExpandedNode *expandedCurrent;
    };
    int depth = 0;
};

// The editor's key bindings, built on the built-in table before main.
extern TKeyTranslate editorKeyBindings;
