#pragma once
// A one-line bar that fills from the left as a long operation advances, with the
// percentage done written in its middle.
#include <cstdint>

#include "tvision/static_text.h"
#include "tvision/view.h"

class TProgressBar : public TView {
public:
    TProgressBar(const TRect &bounds, uint32_t aTotal, char aFillChar);
    ~TProgressBar() override;
    TProgressBar(const TProgressBar &) = delete;
    TProgressBar &operator=(const TProgressBar &) = delete;

    void draw() override;
    TPalette &getPalette() const override;
    // Sets the current value; redraws only when the whole-number percentage changes.
    // A value above the total counts as the total.
    virtual void update(uint32_t value);
    // Starts again from 0 with another total; redraws unless the old total was 0.
    void setTotal(uint32_t aTotal);

    char fillChar;
    uint32_t total;
    uint32_t current = 0;
    uint32_t percentage = 0;
    uint32_t filledCells = 0;
    // Where the percentage text starts.
    int textColumn;
    // The bar's width in fill characters (new[]), kept for streams.
    char *barText = nullptr;
    // Carried in streams only; written as 0.
    int32_t reserved = 0;
    double percentPerCell;

    static const char *const name;
    static TStreamable *build();

protected:
    explicit TProgressBar(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;

private:
    uint32_t percentageOf(uint32_t value) const;
    void fillBarText();
};

// A static text whose text can be replaced in place, up to the length it was built with.
class TNoStaticText : public TStaticText {
public:
    TNoStaticText(const TRect &bounds, const char *aText);

    // Shows text, cut to the capacity or padded with blanks to it, and draws at once.
    void setText(const char *aText);

    int capacity;
};
