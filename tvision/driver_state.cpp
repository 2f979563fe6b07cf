/*
 * Keeps the driver settings in static storage. Options and key mappings live in function-local
 * maps created on first use; the busy flag and the modes are plain statics. Nothing here touches
 * the devices.
 */
#include "tvision/driver_state.h"

int TDriverState::keyboardMode = 0;
ushort TDriverState::altKeyMode = 0;
bool TDriverState::busy_ = false;

std::map<std::pair<std::string, std::string>, long> &TDriverState::options()
{
    static std::map<std::pair<std::string, std::string>, long> all;
    return all;
}

std::map<int, uint32_t> &TDriverState::mappings()
{
    static std::map<int, uint32_t> all;
    return all;
}

void TDriverState::setOption(const std::string &section, const std::string &key, long value)
{
    // Setting the same section and key again replaces the earlier value.
    options()[{section, key}] = value;
}

bool TDriverState::getOption(const std::string &section, const std::string &key, long &value)
{
    auto found = options().find({section, key});
    if (found == options().end())
        return false;
    value = found->second;
    return true;
}

uint32_t TDriverState::keyMapping(int mapping)
{
    auto found = mappings().find(mapping);
    // An unset mapping reads as 0, the same as one explicitly set to 0.
    return found == mappings().end() ? 0 : found->second;
}

void TDriverState::setKeyMapping(int mapping, uint32_t value) { mappings()[mapping] = value; }

bool TDriverState::setBusy(bool busy)
{
    // Returning the old state lets a caller put it back after its work.
    bool previous = busy_;
    busy_ = busy;
    return previous;
}
