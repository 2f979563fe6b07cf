#include "mainsrc/keytrans/key_translate.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "mainsrc/keytrans/command_names.h"
#include "mainsrc/keytrans/key_text.h"
#include "mainsrc/keytrans/keytrans_assert.h"

namespace {

void releaseExpanded(KeyBindExpandedNode *node)
{
    KeyBindExpandedEntry *entries = node->entries();
    for (uint32_t i = 0; i < node->count; ++i) {
        switch (entries[i].kind) {
        case bindPrefix: releaseExpanded(entries[i].child); break;
        case bindMacro: std::free(entries[i].macro); break;
        case bindCommandList: std::free(entries[i].commandList); break;
        }
    }
    std::free(node);
}

// Appends the text of binding `which` below `node`, whose first binding is number
// `first`, and returns whether it was found.
bool appendBindingText(KeyBindExpandedNode *node, uint32_t first, uint32_t which, std::string &text)
{
    char keyText[keyTextSize];
    KeyBindExpandedEntry *entries = node->entries();
    for (uint32_t i = 0; i < node->count; ++i) {
        const KeyBindExpandedEntry &entry = entries[i];
        if (entry.kind == bindPrefix) {
            if (which < first + entry.child->total) {
                text += KeyCodeToText(keyText, entry.key);
                text += ' ';
                return appendBindingText(entry.child, first, which, text);
            }
            first += entry.child->total;
            continue;
        }
        if (first++ != which)
            continue;
        text += KeyCodeToText(keyText, entry.key);
        text += "  ->  ";
        switch (entry.kind) {
        case bindCommand: text += EditorCommandName(entry.command); break;
        case bindMacro: text += entry.macro; break;
        case bindCommandList:
            for (uint16_t c = 1; c <= entry.commandList[0]; ++c) {
                text += EditorCommandName(entry.commandList[c]);
                text += ' ';
            }
            break;
        }
        return true;
    }
    return false;
}

}  // namespace

TKeyTranslate::TKeyTranslate(KeyBindNode *root, KeyBindStorage storage)
    : type(storage), base(root), current(root)
{
    KEYTRANS_ASSERT(type!=kbtExpanded);
    base->total = countBindings(base);
    count = static_cast<int32_t>(base->total);
}

TKeyTranslate::~TKeyTranslate() { releaseStorage(); }

void TKeyTranslate::releaseStorage()
{
    switch (type) {
    case kbtStatic: break;
    case kbtDynamic: std::free(base); break;
    case kbtExpanded: releaseExpanded(expandedBase); break;
    }
    base = current = nullptr;
}

KeyBindEntry *TKeyTranslate::findEntry(uint16_t key)
{
    KeyBindEntry *first = current->entries();
    KeyBindEntry *last = first + current->count;
    KeyBindEntry *found = std::lower_bound(
        first, last, key, [](const KeyBindEntry &entry, uint16_t k) { return entry.key < k; });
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
            child->total = countBindings(child);
            bindings += child->total;
        } else {
            ++bindings;
        }
    }
    return bindings;
}

void TKeyTranslate::getText(char *dest, unsigned item, int maxLen)
{
    KEYTRANS_ASSERT(type==kbtExpanded);
    std::string text;
    if (item < expandedBase->total)
        appendBindingText(expandedBase, 0, item, text);
    const size_t length = std::min(text.size(), static_cast<size_t>(std::max(maxLen, 0)));
    text.copy(dest, length);
    dest[length] = '\0';
}
