#pragma once
// Settings that applications hand to the screen and keyboard driver and read back.
// On this platform they are kept as state; none of them changes how input or output
// is handled.
#include <cstdint>
#include <map>
#include <string>
#include "tvision/ttypes.h"

// Display capability bits.
constexpr unsigned dcInsertCursorShape = 0x10;  // the cursor shape shows the insert state

class TDriverState {
public:
    // Driver options: integer values by section and key ("DOS"/"BIOSKey", ...).
    static void setOption(const std::string &section, const std::string &key, long value);
    // False (value untouched) when the option was never set.
    static bool getOption(const std::string &section, const std::string &key, long &value);

    static int keyboardMode;
    // How the two Alt keys are reported.
    static ushort altKeyMode;
    // The answer of the keyboard-mapping query for a mapping number (0 when never set).
    static uint32_t keyMapping(int mapping);
    static void setKeyMapping(int mapping, uint32_t value);

    // The busy indicator; setBusy returns the previous state.
    static bool setBusy(bool busy);
    static bool isBusy() { return busy_; }

    static unsigned displayCapabilities() { return dcInsertCursorShape; }
    // 0: no clipboard of the operating system.
    static int osClipboardLevel() { return 0; }
    // A second (monochrome) display is never present.
    static bool monochromeDisplayPresent() { return false; }
    static bool dualDisplayActive() { return false; }

private:
    static bool busy_;
    static std::map<std::pair<std::string, std::string>, long> &options();
    static std::map<int, uint32_t> &mappings();
};
