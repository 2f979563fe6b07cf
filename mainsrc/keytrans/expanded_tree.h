#pragma once
// Allocation and release of the separately allocated nodes of an expanded binding tree.
#include <cstdint>

#include "mainsrc/keytrans/key_bind.h"

// A node with room for `count` entries, its count and total set to 0; null when memory ran out.
KeyBindExpandedNode *AllocateExpandedNode(uint32_t count);
// Frees what the entry owns: its child subtree, macro text or command list.
void ReleaseExpandedEntry(KeyBindExpandedEntry &entry);
// Frees the node's entries (the first `count` of them) and the node.
void ReleaseExpandedNode(KeyBindExpandedNode *node);
