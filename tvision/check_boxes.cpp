/*
 * Check boxes keep one bit per item in the cluster value. press flips bit item, mark reads it, and
 * draw shows a set bit as an X in the box. Items outside 0..31 are never marked, and pressing them
 * does nothing.
 */
#include "tvision/check_boxes.h"

void TCheckBoxes::draw() { drawBox(" [ ] ", 'X'); }

bool TCheckBoxes::mark(int item) { return item >= 0 && item < 32 && (value & (1u << item)) != 0; }

void TCheckBoxes::press(int item)
{
    if (item >= 0 && item < 32)
        value ^= 1u << item;
}

// ----- streaming -----

const char *const TCheckBoxes::name = "TCheckBoxes";
const char *const TCheckBoxes32::name = "TCheckBoxes32";

TStreamable *TCheckBoxes::build() { return new TCheckBoxes(streamableInit); }
TStreamable *TCheckBoxes32::build() { return new TCheckBoxes32(streamableInit); }

TCheckBoxes::TCheckBoxes(StreamableInit) : TCluster(streamableInit) {}
TCheckBoxes32::TCheckBoxes32(StreamableInit) : TCheckBoxes(streamableInit) {}
