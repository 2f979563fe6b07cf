// Key-binding files: the input is loaded as a file; a block that loads must translate
// keys, expand, take new bindings over the keys of its root, compact and save like one
// the editor wrote.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "mainsrc/keytrans/binding_file.h"
#include "mainsrc/keytrans/binding_sequences.h"
#include "mainsrc/keytrans/default_key_table.h"
#include "mainsrc/keytrans/key_translate.h"

namespace {

const std::string &scratchName(const char *what)
{
    static const std::string names[] = {"/tmp/pelix-fuzz-keys-" + std::to_string(getpid()),
                                        "/tmp/pelix-fuzz-keys-saved-" + std::to_string(getpid())};
    return names[what[0] == 's' ? 1 : 0];
}

// Binds `key` alone as the macro language does: whatever lies in its way goes, the
// binding on its path or every binding below it.
void bindAlone(TKeyTranslate &translator, uint16_t key)
{
    TKeySeqCol keys;
    keys.insertValue(key);
    TComSeqCol commands;
    commands.insertValue(1);
    for (;;) {
        int firstBelow = 0;
        const int answer = translator.addKeySequence(&keys, &commands, bindCommand, &firstBelow);
        if (answer == TKeyTranslate::sequenceAdded || answer == TKeyTranslate::sequenceTooLong)
            return;
        translator.deleteBinding(unsigned(answer == TKeyTranslate::sequenceIsPrefix ? firstBelow : answer));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string &input = scratchName("input");
    if (std::FILE *file = std::fopen(input.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    TKeyTranslate translator(defaultKeyTable.rootNode(), kbtStatic);
    if (LoadKeyBindFile(translator, input.c_str()) == 0 && translator.storageType() == kbtDynamic) {
        KeyBinding binding;
        for (size_t i = 0; i + 1 < size && i < 64; i += 2)
            translator.translate(uint16_t(data[i] | data[i + 1] << 8), binding);
        translator.getCount();
        std::vector<uint16_t> rootKeys;
        KeyBindNode *root = translator.rootNode();
        for (uint32_t i = 0; i < root->count && i < 16; ++i)
            rootKeys.push_back(root->entries()[i].key);
        bool wasDynamic = false;
        if (KeyBindNode *old = translator.expand(wasDynamic)) {
            for (uint16_t key : rootKeys)
                bindAlone(translator, key);
            char text[256];
            for (unsigned n = 0; n < translator.getCount() && n < 16; ++n)
                translator.getText(text, n, sizeof text - 1);
            if (translator.compact())
                std::free(old);
            else
                translator.changeTable(old, kbtDynamic);
        }
        SaveKeyBindFile(translator, scratchName("saved").c_str());
    }
    return 0;
}
