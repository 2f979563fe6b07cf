#pragma once
// A change of a translator's bindings made on its expanded tree: begun by expanding,
// ended by keeping the edited tree (compacted into one block) or by going back to the
// table the change started from.
#include "mainsrc/keytrans/key_translate.h"

class KeyBindingsChange {
public:
    explicit KeyBindingsChange(TKeyTranslate &aTranslator) : translator(aTranslator) {}
    // An open change is rolled back.
    ~KeyBindingsChange();
    KeyBindingsChange(const KeyBindingsChange &) = delete;
    KeyBindingsChange &operator=(const KeyBindingsChange &) = delete;

    // Expands the bindings for editing; false when they are being edited already or
    // memory ran out (nothing changed then).
    bool begin();
    bool isOpen() const { return open; }
    // Compacts the edited tree, then frees the old table. When compacting fails the
    // old table is put back, so the translator never stays expanded. Whether the
    // edited bindings were kept.
    bool commit();
    // Drops the edited tree and puts the old table back.
    void rollBack();

private:
    TKeyTranslate &translator;
    KeyBindNode *oldTable = nullptr;
    bool wasDynamic = false;
    bool open = false;
};
