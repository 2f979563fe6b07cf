#pragma once
// A horizontal or vertical scroll bar over a 64-bit range; changes are broadcast to
// the owner as cmScrollBarChanged, clicks as cmScrollBarClicked.
#include <cstdint>
#include "tvision/view.h"

// Parts of a scroll bar.
constexpr int sbLeftArrow = 0;
constexpr int sbRightArrow = 1;
constexpr int sbPageLeft = 2;
constexpr int sbPageRight = 3;
constexpr int sbUpArrow = 4;
constexpr int sbDownArrow = 5;
constexpr int sbPageUp = 6;
constexpr int sbPageDown = 7;
constexpr int sbIndicator = 8;

// Arrow, arrow, page area, indicator, empty bar.
typedef char TScrollChars[5];

class TScrollBar : public TView {
public:
    using Value = int64_t;

    explicit TScrollBar(const TRect &bounds);

    void draw() override;
    TPalette &getPalette() const override;
    void handleEvent(TEvent &event) override;
    virtual void scrollDraw();
    virtual Value scrollStep(int part);
    void setParams(Value aValue, Value aMin, Value aMax, Value aPgStep, Value aArStep);
    void setRange(Value aMin, Value aMax);
    void setStep(Value aPgStep, Value aArStep);
    void setValue(Value aValue);
    void drawPos(int pos);
    int getPos();
    int getSize();

    Value value = 0;
    TScrollChars chars;
    Value minVal = 0;
    Value maxVal = 0;
    Value pgStep = 1;
    Value arStep = 1;

    static TScrollChars vChars;
    static TScrollChars hChars;

    static const char *const name;
    static TStreamable *build();

protected:
    explicit TScrollBar(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;

private:
    Value stepped(int part);
    int getPartCode(TPoint mouse, const TRect &extent, int pos, int s);
};
