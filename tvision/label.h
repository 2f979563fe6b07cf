#pragma once
// The title of another control: clicking it or pressing its hot key focuses the
// control, and it is highlighted while the control has the focus.
#include "tvision/static_text.h"

class TLabel : public TStaticText {
public:
    TLabel(const TRect &bounds, const char *aText, TView *aLink);

    void draw() override;
    TPalette &getPalette() const override;
    void handleEvent(TEvent &event) override;
    void shutDown() override;

    TView *link;
    bool light = false;

private:
    void focusLink();

public:
    static const char *const name;
    static TStreamable *build();

protected:
    explicit TLabel(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;
};
