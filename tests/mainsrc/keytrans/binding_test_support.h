#pragma once
// Helpers of the key-binding tests: the lines of a listed source, and a key sequence
// with the commands to bind it to.
#include <initializer_list>
#include <string>
#include <vector>

#include "dialogs/stringable.h"
#include "mainsrc/view/editor_commands.h"
#include "mainsrc/keytrans/binding_sequences.h"

inline std::vector<std::string> ListedTexts(TStringable &list)
{
    std::vector<std::string> texts;
    char text[256];
    for (unsigned n = 0; n < list.getCount(); ++n) {
        list.getText(text, n, sizeof text - 1);
        texts.push_back(text);
    }
    return texts;
}

struct TestSequence {
    TKeySeqCol keys;
    TComSeqCol commands;

    explicit TestSequence(std::initializer_list<uint16_t> keyCodes,
                          std::initializer_list<uint16_t> commandNumbers = {cmcCut})
    {
        for (uint16_t key : keyCodes)
            keys.insertValue(key);
        for (uint16_t command : commandNumbers)
            commands.insertValue(command);
    }
};
