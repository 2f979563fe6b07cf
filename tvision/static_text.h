#pragma once
// Text in a rectangle, wrapped at word boundaries. A newline ends a line; a line that
// begins with 0x03 is centred.
#include <string>
#include "tvision/view.h"

class TStaticText : public TView {
public:
    TStaticText(const TRect &bounds, const char *aText);
    ~TStaticText() override;

    void draw() override;
    TPalette &getPalette() const override;
    virtual std::string getText();

    char *text = nullptr;  // owned copy, or null
};
