#pragma once
// Translation of keys into editor commands through a tree of key bindings. Keys are fed
// one at a time; the translator remembers how far into a multi-key sequence it is.
// For editing, the tree is expanded into separately allocated nodes, changed, and
// compacted back into one block (binding_edit.cpp).
#include <cstdint>
#include <string>

#include "dialogs/stringable.h"
#include "mainsrc/keytrans/key_bind.h"

class TKeySeqCol;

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
    // are expanded for editing. Bindings are numbered depth first, in key order.
    void getText(char *dest, unsigned item, int maxLen) override;
    // Appends one entry's part of a binding text: a prefix key and a blank, or the
    // binding's key, "  ->  " and what it is bound to.
    void getBindingText(const KeyBindExpandedEntry &entry, std::string &text);

    // The answers of addKeySequence besides the number of a binding in the way.
    static constexpr int sequenceTooLong = -3;
    static constexpr int sequenceAdded = -2;
    static constexpr int sequenceIsPrefix = -1;
    // The longest key sequence a binding may have, here and in binding files.
    static constexpr int maxSequenceLength = 256;

    // Copies the tree into separately allocated nodes and switches to kbtExpanded.
    // Returns the previous table, which the caller now owns (to restore it with
    // changeTable or to free it when `wasDynamic`); null when memory ran out, and
    // then nothing changed.
    KeyBindNode *expand(bool &wasDynamic);
    // Packs the expanded tree into one block and switches to kbtDynamic; false when
    // memory runs out, and then the expanded tree stays.
    bool compact();
    // Releases the current storage and takes `table` in the state `storage`; returns
    // the number of bindings.
    int changeTable(KeyBindNode *table, KeyBindStorage storage);
    // Takes a block of `size` bytes in the kbtDynamic state whose node totals are
    // already stored (a loaded binding file).
    void takeBlock(KeyBindNode *block, uint32_t size);
    // Binds `sequence` to `data`: a TComSeqCol of commands for bindCommand, a macro
    // text for bindMacro. Returns sequenceAdded; sequenceTooLong for more than
    // maxSequenceLength keys (nothing added); sequenceIsPrefix when the sequence
    // starts longer bindings (`firstBinding` then gets the number of the first of them);
    // or the number of the binding that lies on its path (nothing is added). An empty
    // sequence starts every binding. Throws std::bad_alloc, the tree unchanged, when
    // memory runs out.
    int addKeySequence(TKeySeqCol *sequence, void *data, int kind, int *firstBinding = nullptr);
    // Removes binding number `which`, and the prefixes left without bindings.
    void deleteBinding(unsigned which);
    // Bytes the tree takes as one block.
    uint32_t storageSize();

    KeyBindStorage storageType() const { return type; }
    KeyBindNode *rootNode() const { return base; }
    // The number of prefix keys consumed in the current sequence.
    int sequenceDepth() const { return depth; }

protected:
    // The zeroed block the tree is packed into; null when memory ran out.
    virtual char *allocateBlock(uint32_t size);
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

private:
    // Looks `key` up in the current node for adding a sequence: adds `increment` to
    // the node's total, counts the bindings before the key into `position`, and
    // moves down when the key is a prefix. Returns the entry or null.
    KeyBindExpandedEntry *stepForAdding(uint16_t key, uint32_t increment);
    // Inserts an entry for `key` in the current node at its sorted place; the node
    // moves, and whatever pointed at it is re-pointed.
    KeyBindExpandedEntry *insertEntry(uint16_t key);
    KeyBindExpandedNode *expandNode(KeyBindNode *node);
    void packNode(KeyBindExpandedNode *node);
    void resetWalk();
    // Stores the totals of an offset-coded table and the count, and for a block its size.
    void countTable();
    // The end of the last node, text or list below `node` of an offset-coded table.
    uint32_t blockExtent(KeyBindNode *node);

    // The entry through which the current node was reached while adding.
    KeyBindExpandedEntry *currentEntry = nullptr;
    uint32_t blockSize = 0;  // the size of the kbtDynamic block
    uint32_t blockUsed = 0;  // bytes filled while packing
    char *block = nullptr;   // the block being packed
    uint32_t position = 0;   // bindings before the looked-up entry while adding
};

// The editor's key bindings, built on the built-in table before main.
extern TKeyTranslate editorKeyBindings;
