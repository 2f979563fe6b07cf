/*
 * Allocates and frees the nodes of an expanded binding tree, in which each node, macro text and
 * command list is its own malloc'ed block; releasing a node frees its subtree depth first.
 */
#include "mainsrc/keytrans/expanded_tree.h"

#include <cstdlib>

KeyBindExpandedNode *AllocateExpandedNode(uint32_t count)
{
    // The entries share the node's block, right after the header, where entries() looks for them.
    auto *node = static_cast<KeyBindExpandedNode *>(
        std::malloc(sizeof(KeyBindExpandedNode) + count * sizeof(KeyBindExpandedEntry)));
    if (node)
        node->count = node->total = 0;
    return node;
}

void ReleaseExpandedEntry(KeyBindExpandedEntry &entry)
{
    // bindCommand entries own nothing, so only the other three kinds free anything.
    switch (entry.kind) {
    case bindPrefix: ReleaseExpandedNode(entry.child); break;
    case bindMacro: std::free(entry.macro); break;
    case bindCommandList: std::free(entry.commandList); break;
    }
}

void ReleaseExpandedNode(KeyBindExpandedNode *node)
{
    KeyBindExpandedEntry *entries = node->entries();
    for (uint32_t i = 0; i < node->count; ++i)
        ReleaseExpandedEntry(entries[i]);
    std::free(node);
}
