/*
 * Carries out begin, commit and roll-back; oldTable holds the table from before the change until
 * commit drops it or roll-back reinstalls it, and open guards each step.
 */
#include "mainsrc/keytrans/binding_transaction.h"

#include <cstdlib>

KeyBindingsChange::~KeyBindingsChange()
{
    if (open)
        rollBack();
}

bool KeyBindingsChange::begin()
{
    if (open || translator.storageType() == kbtExpanded)
        return false;
    oldTable = translator.expand(wasDynamic);
    open = oldTable != nullptr;
    return open;
}

bool KeyBindingsChange::commit()
{
    if (!open)
        return false;
    if (!translator.compact()) {
        rollBack();
        return false;
    }
    // Only a table marked wasDynamic is freed here; a static old table is left alone.
    if (wasDynamic)
        std::free(oldTable);
    oldTable = nullptr;
    open = false;
    return true;
}

void KeyBindingsChange::rollBack()
{
    if (!open)
        return;
    translator.changeTable(oldTable, wasDynamic ? kbtDynamic : kbtStatic);
    oldTable = nullptr;
    open = false;
}
