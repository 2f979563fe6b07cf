/*
 * Walks a tree of nodes whose entries are sorted by key. translate() binary-searches the current
 * node, moves down on a prefix entry, and returns to the root after every other answer. Prefix,
 * macro and list targets of static or dynamic tables are byte offsets from the root, so they stay
 * valid wherever the block lies. releaseStorage frees according to how the table is stored and
 * leaves both node pointers null.
 */
#include "mainsrc/keytrans/key_translate.h"

#include <algorithm>
#include <cstdlib>

#include "mainsrc/keytrans/expanded_tree.h"
#include "mainsrc/keytrans/keytrans_assert.h"

TKeyTranslate::TKeyTranslate(KeyBindNode *root, KeyBindStorage storage)
    : type(storage), base(root), current(root)
{
    KEYTRANS_ASSERT(type!=kbtExpanded);
    countTable();
}

TKeyTranslate::~TKeyTranslate() { releaseStorage(); }

void TKeyTranslate::releaseStorage()
{
    switch (type) {
    case kbtStatic: break;
    case kbtDynamic: std::free(base); break;
    case kbtExpanded: ReleaseExpandedNode(expandedBase); break;
    }
    base = current = nullptr;
}

KeyBindEntry *TKeyTranslate::findEntry(uint16_t key)
{
    KeyBindEntry *first = current->entries();
    KeyBindEntry *last = first + current->count;
    KeyBindEntry *found = std::lower_bound(
        first, last, key, [](const KeyBindEntry &entry, uint16_t k) { return entry.key < k; });
    // lower_bound relies on each node's entries being sorted by key; it yields the first entry not
    // below `key`, so equality must still be checked.
    return found != last && found->key == key ? found : nullptr;
}

int TKeyTranslate::translate(uint16_t key, KeyBinding &binding)
{
    KEYTRANS_ASSERT(type!=kbtExpanded);
    const KeyBindEntry *entry = findEntry(key);
    if (entry && entry->kind == bindPrefix) {
        current = target<KeyBindNode>(*entry);
        ++depth;
        return keyPrefix;
    }
    // An unbound key also resets the walk, so a wrong second key of a sequence is dropped and not
    // retried at the root.
    current = base;
    depth = 0;
    if (!entry)
        return keyUnbound;
    binding = KeyBinding{entry->key, entry->kind};
    switch (entry->kind) {
    case bindCommand: binding.command = entry->data; break;
    case bindMacro: binding.macro = target<const char>(*entry); break;
    case bindCommandList: binding.commandList = target<const uint16_t>(*entry); break;
    }
    return keyBound;
}

uint32_t TKeyTranslate::countBindings(KeyBindNode *node)
{
    uint32_t bindings = 0;
    KeyBindEntry *entries = node->entries();
    for (uint32_t i = 0; i < node->count; ++i) {
        if (entries[i].kind == bindPrefix) {
            KeyBindNode *child = target<KeyBindNode>(entries[i]);
            // Each child's total is stored on the way back up, so after a pass every prefix node
            // holds the bindings beneath it.
            child->total = countBindings(child);
            bindings += child->total;
        } else {
            ++bindings;
        }
    }
    return bindings;
}
