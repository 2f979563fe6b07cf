#pragma once
// The value stack of the macro interpreter: a command and its arguments occupy
// consecutive slots while the command runs.
#include "mainsrc/macros/slisp_values.h"

class TMLIArrayBase {
public:
    virtual ~TMLIArrayBase() = default;
    // Appends; false when the stack could not grow (the value is then not stored).
    virtual bool push(TLispVar *value) = 0;
    // The value of a slot, or null for an index outside the stack.
    virtual TLispVar *at(int index) = 0;
    // Drops the top n slots (n at most count - 1), deleting the values the stack owns,
    // then removes the slot below them and hands its value to the caller: a value the
    // stack owned becomes temporary, a held value stays held.
    virtual TLispVar *collapse(int n) = 0;
    // Stores a value in a slot below count, deleting the old one when the stack owns it.
    virtual void replace(int index, TLispVar *value) = 0;
    // Empties a slot without deleting its value and returns the value.
    virtual TLispVar *release(int index) = 0;

    int getCount() const { return count; }

protected:
    int count = 0;
};

// A growable array: the first push makes room for `initialSize` values, and every
// later growth enlarges it to the next size, which grows by `step` each time.
class TMLIArraySimple : public TMLIArrayBase {
public:
    TMLIArraySimple(int initialSize, int step);
    ~TMLIArraySimple() override;
    TMLIArraySimple(const TMLIArraySimple &) = delete;
    TMLIArraySimple &operator=(const TMLIArraySimple &) = delete;

    bool push(TLispVar *value) override;
    TLispVar *at(int index) override;
    TLispVar *collapse(int n) override;
    void replace(int index, TLispVar *value) override;
    TLispVar *release(int index) override;

    int capacity() const { return size; }

private:
    int size = 0;
    int step;
    int nextSize;
    TLispVar **array = nullptr;
};

// Deletes a value that belongs to the stack (ownership 0).
void deleteIfStackOwned(TLispVar *value);
// Deletes a value handed over as temporary.
void deleteIfTemporary(TLispVar *value);
