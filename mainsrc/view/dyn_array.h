#pragma once
// An array that grows by a fixed step when a slot past its end is asked for.
#include <algorithm>
#include <cstddef>
#include <vector>

template <typename T>
class TDynArray {
public:
    TDynArray(std::size_t capacity, std::size_t growthStep) : slots(capacity), step(std::max<std::size_t>(growthStep, 1))
    {
    }

    // Slot i, after growing the array in steps until it holds that slot.
    T &at(std::size_t i)
    {
        if (i >= slots.size())
            slots.resize(slots.size() + ((i - slots.size()) / step + 1) * step);
        return slots[i];
    }
    // Slot i, which must exist.
    T &operator[](std::size_t i) { return slots[i]; }
    const T &operator[](std::size_t i) const { return slots[i]; }
    const T *data() const { return slots.data(); }
    std::size_t capacity() const { return slots.size(); }
    // Frees the slots; the array starts again from nothing.
    void release() { std::vector<T>().swap(slots); }

private:
    std::vector<T> slots;
    std::size_t step;
};
