// Editing a binding tree: expanding it into separately allocated nodes, adding and
// deleting bindings, packing it back into one block, and the texts of the bindings.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "mainsrc/keytrans/binding_sequences.h"
#include "mainsrc/keytrans/command_names.h"
#include "mainsrc/keytrans/expanded_tree.h"
#include "mainsrc/keytrans/key_text.h"
#include "mainsrc/keytrans/key_translate.h"
#include "mainsrc/keytrans/keytrans_assert.h"
#include "mainsrc/keytrans/stringable_text.h"

namespace {

// Texts and lists in a block start at multiples of 4.
uint32_t roundedSize(size_t bytes) { return static_cast<uint32_t>((bytes + 3) & ~size_t(3)); }

// A node is its header followed by count entries, in a block and when sizing.
uint32_t nodeSize(uint32_t count) { return sizeof(KeyBindNode) + count * sizeof(KeyBindEntry); }

// Element 0 holds the count, followed by that many commands. A list of 3 takes 4 values, which is
// 8 bytes.
uint32_t listBytes(const uint16_t *list) { return (list[0] + 1u) * sizeof(uint16_t); }

// The bytes `node` and everything below it take in a block.
uint32_t measure(KeyBindExpandedNode *node)
{
    // This must add exactly what packNode writes, or the block is too small. A plain command adds
    // nothing beyond its entry. A macro "ab" takes 3 bytes, rounded to 4.
    uint32_t size = nodeSize(node->count);
    KeyBindExpandedEntry *entries = node->entries();
    for (uint32_t i = 0; i < node->count; ++i) {
        switch (entries[i].kind) {
        case bindPrefix: size += measure(entries[i].child); break;
        case bindMacro: size += roundedSize(std::strlen(entries[i].macro) + 1); break;
        case bindCommandList: size += roundedSize(listBytes(entries[i].commandList)); break;
        }
    }
    return size;
}

// Stores each prefix child's binding count in its total along the way, and returns the count for
// the caller to store. A prefix counts as the bindings below it, never as one itself.
uint32_t countExpanded(KeyBindExpandedNode *node)
{
    uint32_t bindings = 0;
    KeyBindExpandedEntry *entries = node->entries();
    for (uint32_t i = 0; i < node->count; ++i) {
        if (entries[i].kind == bindPrefix) {
            entries[i].child->total = countExpanded(entries[i].child);
            bindings += entries[i].child->total;
        } else {
            ++bindings;
        }
    }
    return bindings;
}

// Shifts the later entries down by one. What the entry owns is not freed here, so deleteBinding
// releases it first.
void removeEntry(KeyBindExpandedNode *node, uint32_t index)
{
    KeyBindExpandedEntry *entries = node->entries();
    std::memmove(entries + index, entries + index + 1, (node->count - index - 1) * sizeof(KeyBindExpandedEntry));
    --node->count;
}

// The bound end of a new sequence: one command, a heap list of commands, or a heap
// copy of a macro text. Throws std::bad_alloc when memory runs out.
KeyBindExpandedEntry newBinding(uint16_t key, void *data, int kind)
{
    // A single command stays inline. Two or more go to a heap list with the count first, so
    // commands 5 and 7 become {2, 5, 7}.
    KeyBindExpandedEntry entry{key, bindCommand, {0}};
    if (kind == bindMacro) {
        entry.kind = bindMacro;
        entry.macro = strdup(static_cast<const char *>(data));
        if (!entry.macro)
            throw std::bad_alloc();
        return entry;
    }
    auto *commands = static_cast<TComSeqCol *>(data);
    const ccIndex n = commands->TNSCollection::getCount();
    if (n == 1) {
        entry.command = commands->valueAt(0);
        return entry;
    }
    entry.kind = bindCommandList;
    entry.commandList = static_cast<uint16_t *>(std::malloc((n + 1) * sizeof(uint16_t)));
    if (!entry.commandList)
        throw std::bad_alloc();
    entry.commandList[0] = static_cast<uint16_t>(n);
    for (ccIndex i = 0; i < n; ++i)
        entry.commandList[i + 1] = commands->valueAt(i);
    return entry;
}

// One step on a path from the root: the node and the entry's index within it.
struct PathStep {
    KeyBindExpandedNode *node;
    uint32_t index;
};

// The entries from the root down to binding number `which`: the prefixes passed,
// then the binding's own entry. Bindings are numbered depth first in key order, and
// a prefix skips the total of its subtree at once.
std::vector<PathStep> pathToBinding(KeyBindExpandedNode *root, uint32_t which)
{
    std::vector<PathStep> path;
    KeyBindExpandedNode *node = root;
    uint32_t first = 0;  // the number of the first binding below `node`
    uint32_t index = 0;
    while (index < node->count) {
        const KeyBindExpandedEntry &entry = node->entries()[index];
        // Example: root entries A (a command), B (a prefix with total 2) and C (a command), with
        // which = 2. A is number 0, so first becomes 1. 2 < 1 + 2, so the walk enters B with first
        // at 1. B's second entry is number 2. The path is root at index 1, then B's node at index
        // 1.
        if (entry.kind == bindPrefix && which < first + entry.child->total) {
            path.push_back({node, index});
            node = entry.child;
            index = 0;
            continue;
        }
        if (entry.kind == bindPrefix) {
            first += entry.child->total;
        } else if (first++ == which) {
            path.push_back({node, index});
            return path;
        }
        ++index;
    }
    // A number at or past the tree's total gives an empty path.
    return {};
}

}  // namespace

void TKeyTranslate::resetWalk()
{
    // Puts the walk back at the root, at position 0 and depth 0, with no entry passed.
    position = 0;
    current = base;
    currentEntry = nullptr;
    depth = 0;
}

void TKeyTranslate::countTable()
{
    base->total = countBindings(base);
    count = static_cast<int32_t>(base->total);
    // A packed block also gets its extent measured, for saving.
    if (type == kbtDynamic)
        blockSize = blockExtent(base);
}

// Finds the furthest byte offset from base that this node or anything below it uses. It takes the
// maximum over the node's own end and each payload's end, because payloads need not follow their
// node in order. For example, a macro of 5 characters at data 40 ends at 40 + 8 = 48.
uint32_t TKeyTranslate::blockExtent(KeyBindNode *node)
{
    uint32_t end = static_cast<uint32_t>(reinterpret_cast<char *>(node) - reinterpret_cast<char *>(base)) +
                   nodeSize(node->count);
    KeyBindEntry *entries = node->entries();
    for (uint32_t i = 0; i < node->count; ++i) {
        uint32_t entryEnd = 0;
        switch (entries[i].kind) {
        case bindPrefix: entryEnd = blockExtent(target<KeyBindNode>(entries[i])); break;
        case bindMacro: entryEnd = entries[i].data + roundedSize(std::strlen(target<char>(entries[i])) + 1); break;
        case bindCommandList: entryEnd = entries[i].data + roundedSize(listBytes(target<uint16_t>(entries[i]))); break;
        }
        end = std::max(end, entryEnd);
    }
    return end;
}

KeyBindExpandedNode *TKeyTranslate::expandNode(KeyBindNode *node)
{
    KeyBindExpandedNode *copy = AllocateExpandedNode(node->count);
    if (!copy)
        return nullptr;
    copy->total = node->total;
    KeyBindEntry *entries = node->entries();
    KeyBindExpandedEntry *copies = copy->entries();
    // The copy counts only the entries made so far, so a failure frees just those.
    for (uint32_t i = 0; i < node->count; ++i) {
        KeyBindExpandedEntry &out = copies[i];
        // The union starts from data, so a bindCommand keeps its inline value. The other kinds
        // replace it with a heap pointer below.
        out = {entries[i].key, entries[i].kind, {entries[i].data}};
        bool copied = true;
        switch (entries[i].kind) {
        case bindPrefix: copied = (out.child = expandNode(target<KeyBindNode>(entries[i]))) != nullptr; break;
        case bindMacro: copied = (out.macro = strdup(target<char>(entries[i]))) != nullptr; break;
        case bindCommandList: {
            const uint16_t *list = target<uint16_t>(entries[i]);
            out.commandList = static_cast<uint16_t *>(std::malloc(listBytes(list)));
            if ((copied = out.commandList != nullptr))
                std::memcpy(out.commandList, list, listBytes(list));
            break;
        }
        }
        if (!copied) {
            ReleaseExpandedNode(copy);
            return nullptr;
        }
        ++copy->count;
    }
    return copy;
}

// On success, returns the old packed base for the caller to dispose of, and wasDynamic tells
// whether it was a heap block. On failure, the table is unchanged and null comes back.
KeyBindNode *TKeyTranslate::expand(bool &wasDynamic)
{
    KEYTRANS_ASSERT(type!=kbtExpanded);
    KeyBindExpandedNode *copy = expandNode(base);
    if (!copy)
        return nullptr;
    KeyBindNode *old = base;
    wasDynamic = type == kbtDynamic;
    type = kbtExpanded;
    expandedBase = copy;
    resetWalk();
    return old;
}

// Writes the node at blockUsed, then each payload right behind, depth first. A prefix's child is
// written when its entry is reached, so its offset is blockUsed at that moment. Offsets count from
// the block start, which becomes base.
void TKeyTranslate::packNode(KeyBindExpandedNode *node)
{
    auto *copy = reinterpret_cast<KeyBindNode *>(block + blockUsed);
    copy->count = node->count;
    copy->total = node->total;
    blockUsed += nodeSize(node->count);
    KeyBindExpandedEntry *entries = node->entries();
    for (uint32_t i = 0; i < node->count; ++i) {
        const KeyBindExpandedEntry &entry = entries[i];
        KeyBindEntry &out = copy->entries()[i];
        // The union value carries over, which a bindCommand needs. The other kinds overwrite data
        // below.
        out = {entry.key, entry.kind, entry.command};
        switch (entry.kind) {
        case bindPrefix:
            out.data = blockUsed;
            packNode(entry.child);
            break;
        case bindMacro: {
            const size_t bytes = std::strlen(entry.macro) + 1;
            out.data = blockUsed;
            std::memcpy(block + blockUsed, entry.macro, bytes);
            blockUsed += roundedSize(bytes);
            break;
        }
        case bindCommandList:
            out.data = blockUsed;
            std::memcpy(block + blockUsed, entry.commandList, listBytes(entry.commandList));
            blockUsed += roundedSize(listBytes(entry.commandList));
            break;
        }
    }
}

char *TKeyTranslate::allocateBlock(uint32_t size)
{
    // Zeroed, so the padding after texts and lists is the same in every saved file.
    return static_cast<char *>(std::calloc(size, 1));
}

// Measuring first lets one allocation hold the whole tree. If it fails, the tree stays expanded
// and false comes back.
bool TKeyTranslate::compact()
{
    KEYTRANS_ASSERT(type==kbtExpanded);
    const uint32_t size = measure(expandedBase);
    block = allocateBlock(size);
    if (!block)
        return false;
    blockUsed = 0;
    packNode(expandedBase);
    ReleaseExpandedNode(expandedBase);
    type = kbtDynamic;
    base = reinterpret_cast<KeyBindNode *>(block);
    blockSize = size;
    // The block now belongs to base, so the working pointer is cleared.
    block = nullptr;
    resetWalk();
    return true;
}

// Drops the present storage and adopts the table as the given storage kind. Bindings are recounted
// and the count is returned.
int TKeyTranslate::changeTable(KeyBindNode *table, KeyBindStorage storage)
{
    releaseStorage();
    type = storage;
    base = table;
    resetWalk();
    if (type == kbtExpanded) {
        expandedBase->total = countExpanded(expandedBase);
        count = static_cast<int32_t>(expandedBase->total);
    } else {
        countTable();
    }
    return count;
}

// Adopts a packed block of known size. The count comes from the root's stored total rather than a
// recount.
void TKeyTranslate::takeBlock(KeyBindNode *table, uint32_t size)
{
    releaseStorage();
    type = kbtDynamic;
    base = table;
    blockSize = size;
    count = static_cast<int32_t>(base->total);
    resetWalk();
}

// The bytes a save needs: the known block size, or the size a packed copy of the expanded tree
// would take.
uint32_t TKeyTranslate::storageSize()
{
    KEYTRANS_ASSERT(type!=kbtStatic);
    return type == kbtDynamic ? blockSize : measure(expandedBase);
}

// Moves the walk one key down. It adds increment to the present node's total, and moves position
// past the bindings of every smaller key. It enters a matching prefix, and returns null when no
// entry has the key. The total grows even when the key is missing.
KeyBindExpandedEntry *TKeyTranslate::stepForAdding(uint16_t key, uint32_t increment)
{
    KeyBindExpandedNode *node = expandedCurrent;
    node->total += increment;
    KeyBindExpandedEntry *entries = node->entries();
    uint32_t i = 0;
    for (; i < node->count && entries[i].key < key; ++i)
        position += entries[i].kind == bindPrefix ? entries[i].child->total : 1;
    if (i == node->count || entries[i].key != key)
        return nullptr;
    if (entries[i].kind == bindPrefix) {
        currentEntry = &entries[i];
        expandedCurrent = entries[i].child;
        ++depth;
    }
    return &entries[i];
}

// Inserts a blank entry, in key order, into the present node. realloc may move the node, so the
// parent's child pointer (or expandedBase at the root) is repointed. When growth fails it throws
// bad_alloc, and the node stays as it was.
KeyBindExpandedEntry *TKeyTranslate::insertEntry(uint16_t key)
{
    KeyBindExpandedNode *node = expandedCurrent;
    uint32_t index = 0;
    while (index < node->count && node->entries()[index].key < key)
        ++index;
    auto *grown = static_cast<KeyBindExpandedNode *>(
        std::realloc(node, sizeof(KeyBindExpandedNode) + (node->count + 1) * sizeof(KeyBindExpandedEntry)));
    if (!grown)
        throw std::bad_alloc();
    KeyBindExpandedEntry *entries = grown->entries();
    std::memmove(entries + index + 1, entries + index, (grown->count - index) * sizeof(KeyBindExpandedEntry));
    ++grown->count;
    if (currentEntry)
        currentEntry->child = grown;
    else
        expandedBase = grown;
    expandedCurrent = grown;
    entries[index] = {key, bindCommand, {0}};
    return &entries[index];
}

// Returns sequenceTooLong; or the number of an existing binding that a shorter part of the
// sequence already ends on; or sequenceIsPrefix, storing the number of the first binding below,
// when the whole sequence leads into a prefix; or sequenceAdded.
int TKeyTranslate::addKeySequence(TKeySeqCol *sequence, void *data, int kind, int *firstBinding)
{
    KEYTRANS_ASSERT(type==kbtExpanded);
    const ccIndex keys = sequence->TNSCollection::getCount();
    if (keys > maxSequenceLength)
        return sequenceTooLong;
    resetWalk();
    ccIndex found = 0;
    for (; found < keys; ++found) {
        KeyBindExpandedEntry *entry = stepForAdding(sequence->valueAt(found), 0);
        if (!entry)
            break;
        if (entry->kind != bindPrefix) {
            // stepForAdding has already counted every binding before this entry, so position is
            // the entry's own number.
            const int inTheWay = static_cast<int>(position);
            resetWalk();
            return inTheWay;
        }
    }
    if (found == keys) {
        if (firstBinding)
            *firstBinding = static_cast<int>(position);
        resetWalk();
        return sequenceIsPrefix;
    }

    // Everything new is built before the tree changes, so running out of memory
    // leaves the tree as it was.
    KeyBindExpandedEntry tail = newBinding(sequence->valueAt(keys - 1), data, kind);
    // The chain is built from the last key backwards. For keys a b c where a is a prefix and b is
    // missing, found is 1. c's binding is wrapped in a node under a prefix entry for b, and that
    // entry goes into a's node.
    for (ccIndex k = keys - 1; k > found; --k) {
        KeyBindExpandedNode *chain = AllocateExpandedNode(1);
        if (!chain) {
            ReleaseExpandedEntry(tail);
            throw std::bad_alloc();
        }
        chain->count = 1;
        chain->entries()[0] = tail;
        tail = {sequence->valueAt(k - 1), bindPrefix, {}};
        tail.child = chain;
    }
    try {
        *insertEntry(sequence->valueAt(found)) = tail;
    } catch (const std::bad_alloc &) {
        ReleaseExpandedEntry(tail);
        throw;
    }

    // The second walk adds one to the total of each node the new sequence passes through.
    ++count;
    resetWalk();
    for (ccIndex k = 0; k < keys; ++k) {
        KeyBindExpandedEntry *node = stepForAdding(sequence->valueAt(k), 1);
        KEYTRANS_ASSERT(node!=0);
    }
    resetWalk();
    return sequenceAdded;
}

void TKeyTranslate::deleteBinding(unsigned which)
{
    KEYTRANS_ASSERT(type==kbtExpanded);
    KEYTRANS_ASSERT(base->total>which);
    const std::vector<PathStep> path = pathToBinding(expandedBase, which);
    // The binding goes, then each prefix it leaves without bindings; every node on
    // the path holds one binding less.
    bool removing = true;
    // Goes from the binding up towards the root. Removal continues upward only while each prefix
    // is left with no entries.
    for (size_t level = path.size(); level-- > 0;) {
        KeyBindExpandedEntry &entry = path[level].node->entries()[path[level].index];
        // Once a prefix keeps other entries, every node above keeps its entry and only loses one
        // from its total.
        removing = removing && (entry.kind != bindPrefix || entry.child->count == 0);
        if (removing) {
            ReleaseExpandedEntry(entry);
            removeEntry(path[level].node, path[level].index);
        }
        --path[level].node->total;
    }
    count = static_cast<int32_t>(expandedBase->total);
    resetWalk();
}

void TKeyTranslate::getBindingText(const KeyBindExpandedEntry &entry, std::string &text)
{
    char keyText[keyTextSize];
    text += KeyCodeToText(keyText, entry.key);
    switch (entry.kind) {
    // A prefix adds its key and a space, so joining the path's texts gives the whole sequence
    // followed by its target.
    case bindPrefix: text += ' '; return;
    case bindCommand: text += "  ->  "; text += EditorCommandName(entry.command); return;
    case bindMacro: text += "  ->  "; text += entry.macro; return;
    case bindCommandList:
        text += "  ->  ";
        for (uint16_t c = 1; c <= entry.commandList[0]; ++c) {
            text += EditorCommandName(entry.commandList[c]);
            text += ' ';
        }
        return;
    }
}

void TKeyTranslate::getText(char *dest, unsigned item, int maxLen)
{
    KEYTRANS_ASSERT(type==kbtExpanded);
    std::string text;
    // An item out of range leaves the text empty.
    if (item < expandedBase->total)
        for (const PathStep &step : pathToBinding(expandedBase, item))
            getBindingText(step.node->entries()[step.index], text);
    CopyStringableText(dest, text, maxLen);
}
