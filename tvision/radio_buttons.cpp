/*
 * Radio-button behaviour on top of the cluster: value holds the index of the one item that is on,
 * so mark compares an item with it, and both moving and pressing store the item's index.
 */
#include "tvision/radio_buttons.h"

void TRadioButtons::draw() { drawBox(" ( ) ", '\x07'); }

bool TRadioButtons::mark(int item) { return uint32_t(item) == value; }

void TRadioButtons::movedTo(int item) { value = uint32_t(item); }

void TRadioButtons::press(int item) { value = uint32_t(item); }

void TRadioButtons::setData(void *rec)
{
    TCluster::setData(rec);
    // A value that names no item leaves sel where it was.
    if (value < strings.size())
        sel = int(value);
}

// ----- streaming -----

const char *const TRadioButtons::name = "TRadioButtons";
const char *const TRadioButtons32::name = "TRadioButtons32";

// Streaming builds blank objects through the StreamableInit constructors, which the stream then
// fills.
TStreamable *TRadioButtons::build() { return new TRadioButtons(streamableInit); }
TStreamable *TRadioButtons32::build() { return new TRadioButtons32(streamableInit); }

TRadioButtons::TRadioButtons(StreamableInit) : TCluster(streamableInit) {}
TRadioButtons32::TRadioButtons32(StreamableInit) : TRadioButtons(streamableInit) {}
