/*
 * Carries out single and set-wide changes on the array of 64-bit words, one bit per command. Each
 * change reports whether any bit actually changed.
 */
#include "tvision/command_set.h"

bool TCommandSet::isEmpty() const
{
    for (Word word : words)
        if (word != 0)
            return false;
    return true;
}

bool TCommandSet::include(int cmd)
{
    if (!inRange(cmd) || has(cmd))
        return false;
    words[wordOf(cmd)] |= bitOf(cmd);
    return true;
}

bool TCommandSet::exclude(int cmd)
{
    if (!has(cmd))
        return false;
    words[wordOf(cmd)] &= ~bitOf(cmd);
    return true;
}

bool TCommandSet::include(const TCommandSet &other)
{
    Word added = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        // added collects the bits of other that were not yet set, before the OR sets them.
        added |= other.words[i] & ~words[i];
        words[i] |= other.words[i];
    }
    return added != 0;
}

bool TCommandSet::exclude(const TCommandSet &other)
{
    Word removed = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        // removed collects the bits present in both sets before they are cleared.
        removed |= other.words[i] & words[i];
        words[i] &= ~other.words[i];
    }
    return removed != 0;
}

TCommandSet &TCommandSet::operator&=(const TCommandSet &other)
{
    for (size_t i = 0; i < words.size(); ++i)
        words[i] &= other.words[i];
    return *this;
}
