/*
 * Declares the pattern view, with streaming hooks that rebuild it from a stream through build and
 * then read.
 */
#pragma once
// The desktop's pattern.
#include "tvision/view.h"

class TBackground : public TView {
public:
    TBackground(const TRect &bounds, char aPattern);

    void draw() override;
    TPalette &getPalette() const override;

    char pattern;

    static const char *const name;
    static TStreamable *build();

protected:
    explicit TBackground(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;
};
