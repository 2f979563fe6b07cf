/*
 * Implements the interpreter's value stack as a pointer array grown with realloc. Values enter
 * with push, are read with at, swapped with replace and detached with release, and collapse pops a
 * command's slots and hands back one value. The ownership bits of each value decide whether the
 * stack deletes it.
 */
#include "mainsrc/macros/slisp_value_stack.h"

#include <cstdlib>

void deleteIfStackOwned(TLispVar *value)
{
    if (value != nullptr && value->stackOwned())
        delete value;
}

void deleteIfTemporary(TLispVar *value)
{
    if (value != nullptr && value->isTemporary())
        delete value;
}

TMLIArraySimple::TMLIArraySimple(int initialSize, int aStep) : step(aStep), nextSize(initialSize) {}

TMLIArraySimple::~TMLIArraySimple()
{
    for (int i = 0; i < count; ++i)
        deleteIfStackOwned(array[i]);
    std::free(array);
}

bool TMLIArraySimple::push(TLispVar *value)
{
    // When full, the array grows to nextSize, or push fails when nextSize is not larger; with
    // initialSize 16 and step 8 the capacity goes 16, 24, 32, and a step of 0 or less stops growth
    // after the first allocation.
    if (count == size) {
        if (nextSize <= size)
            return false;
        auto grown = static_cast<TLispVar **>(std::realloc(array, size_t(nextSize) * sizeof(TLispVar *)));
        if (grown == nullptr)
            return false;
        array = grown;
        size = nextSize;
        nextSize += step;
    }
    array[count++] = value;
    return true;
}

TLispVar *TMLIArraySimple::at(int index)
{
    return index >= 0 && index < count ? array[index] : nullptr;
}

TLispVar *TMLIArraySimple::collapse(int n)
{
    if (count == 0)
        return nullptr;
    // With count 5 and n 2, slots 4 and 3 are dropped and slot 2 is returned, leaving count 2.
    if (n > count - 1)
        n = count - 1;
    if (n < 0)
        n = 0;
    while (n-- > 0)
        deleteIfStackOwned(array[--count]);
    TLispVar *result = array[--count];
    if (result != nullptr && !result->isHeld())
        result->setOwnership(lispTemporary);
    return result;
}

void TMLIArraySimple::replace(int index, TLispVar *value)
{
    if (index < 0 || index >= count) {
        // A stack-owned value that cannot be stored is deleted here rather than left with the
        // caller.
        deleteIfStackOwned(value);
        return;
    }
    // Storing the same pointer again must not delete it, or the slot would keep a deleted value.
    if (array[index] != value)
        deleteIfStackOwned(array[index]);
    array[index] = value;
}

TLispVar *TMLIArraySimple::release(int index)
{
    if (index < 0 || index >= count)
        return nullptr;
    TLispVar *value = array[index];
    // The slot stays counted but holds null, which later drops and the destructor pass over.
    array[index] = nullptr;
    return value;
}
