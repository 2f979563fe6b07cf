// Key-binding files: the input is loaded as a file; a block that loads must translate
// keys, expand, compact and save like one the editor wrote.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "mainsrc/keytrans/binding_file.h"
#include "mainsrc/keytrans/default_key_table.h"
#include "mainsrc/keytrans/key_translate.h"

namespace {

// A directory of the run's own for the files loaded and saved, removed when the run ends.
class ScratchDirectory {
public:
    ScratchDirectory()
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pelix-fuzz-keys-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("pelix-fuzz-keys: mkdtemp");
            std::abort();
        }
        path_ = pattern;
    }
    ~ScratchDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const char *name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

const std::string &scratchName(const char *what)
{
    static const ScratchDirectory directory;
    static const std::string names[] = {directory.file("input"), directory.file("saved")};
    return names[what[0] == 's' ? 1 : 0];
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
        bool wasDynamic = false;
        if (KeyBindNode *old = translator.expand(wasDynamic)) {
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
