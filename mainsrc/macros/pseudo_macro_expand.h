#pragma once
// Expanding pseudo-macros in an editor (TCEditor::expandCodeAtCursor and
// TCEditor::choosePseudoMacro): what the chooser hands to the question callback.
#include "mainsrc/macros/pseudo_macros.h"

// The record of the chooser's question: the list to show and, on return, the index of
// the chosen item (0 on entry).
struct PseudoMacroChoice {
    TStringable *items;
    int selected;
};
