#pragma once
// Editing a list the caller keeps in the list-editing dialog, counting the changes.
#include <functional>
#include <string>

class TStringable;

struct CountedListEdit {
    // Whether an item was added.
    std::function<bool()> add;
    std::function<void(int)> remove;
    // Asked on Cancel with the number of changes; null lets Cancel close.
    std::function<bool(int)> mayCancel;
    // The dialog opens with the Add step.
    bool startWithAdd = false;
};

// Runs the dialog (centred, rows high, width wide) over items and destroys it; true
// when it ended with OK after at least one change.
bool RunCountedListEdit(const char *title, int rows, int width, TStringable &items, const CountedListEdit &edit);

// A line of at most size - 1 characters asked for in a small dialog, the label left
// of a line width columns wide (0: size); false when cancelled.
bool AskLine(const char *title, const char *label, int size, int width, std::string &text);
