#pragma once
// A one-line view that captures the next key pressed while it has the focus (Tab and
// Esc included) and shows its scan code and character code.
#include "tvision/view.h"

class TInputScanKey : public TView {
public:
    explicit TInputScanKey(const TPoint &origin);

    void draw() override;
    // One 16-bit value: the scan code in the high byte, the character code in the low.
    size_t dataSize() override;
    void getData(void *rec) override;
    void setData(void *rec) override;
    void handleEvent(TEvent &event) override;
    TPalette &getPalette() const override;

    uchar scanCode = 0;
    uchar charCode = 0;

    static constexpr const char *name = "TInputScanKey";
    static TStreamable *build();

protected:
    explicit TInputScanKey(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;
};
