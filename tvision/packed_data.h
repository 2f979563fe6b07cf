#pragma once
// A dialog's data record packs its controls' values one after another, so a value
// need not sit at an address aligned for its type: views read and write theirs
// byte for byte.
#include <cstring>
#include <type_traits>

template <class T>
T ReadPackedData(const void *rec)
{
    static_assert(std::is_trivially_copyable_v<T>);
    T value;
    std::memcpy(&value, rec, sizeof value);
    return value;
}

template <class T>
void WritePackedData(void *rec, const T &value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(rec, &value, sizeof value);
}
