/*
 * A view that shows an editing position and a modified flag, with its two frame characters shared
 * by every instance as statics.
 */
#pragma once
// The line:column indicator in the lower frame of an editor window.
#include "tvision/view.h"

class TIndicator : public TView {
public:
    explicit TIndicator(const TRect &bounds);

    void draw() override;
    TPalette &getPalette() const override;
    void setState(ushort aState, bool enable) override;
    void setValue(const TPoint &aLocation, bool aModified);

    // Zero-based; draw shows y+1 and then x+1.
    TPoint location;
    bool modified = false;

    static char dragFrame;
    static char normalFrame;

    static const char *const name;
    static TStreamable *build();

protected:
    explicit TIndicator(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;
};
