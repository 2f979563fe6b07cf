#pragma once
// The editor's built-in key bindings: a root node and the two prefix nodes Ctrl+K and
// Ctrl+Q, with the selecting motions as shared command lists, all in one writable
// block (the translator stores the node totals in it).
#include "mainsrc/keytrans/key_bind.h"

struct DefaultKeyTable {
    KeyBindListOf<3> selectLists[14];
    KeyBindNodeOf<61> ctrlK;
    KeyBindNodeOf<50> ctrlQ;
    KeyBindNodeOf<88> root;

    KeyBindNode *rootNode() { return &root.header; }
};

extern DefaultKeyTable defaultKeyTable;
