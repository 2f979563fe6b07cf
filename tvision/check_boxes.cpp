#include "tvision/check_boxes.h"

void TCheckBoxes::draw() { drawBox(" [ ] ", 'X'); }

bool TCheckBoxes::mark(int item) { return item >= 0 && item < 32 && (value & (1u << item)) != 0; }

void TCheckBoxes::press(int item)
{
    if (item >= 0 && item < 32)
        value ^= 1u << item;
}
