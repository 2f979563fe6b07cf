#pragma once
// The desktop's pattern.
#include "tvision/view.h"

class TBackground : public TView {
public:
    TBackground(const TRect &bounds, char aPattern);

    void draw() override;
    TPalette &getPalette() const override;

    char pattern;
};
