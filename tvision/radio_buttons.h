#pragma once
// A cluster of which exactly one item is on: the value is the index of that item.
#include "tvision/cluster.h"

class TRadioButtons : public TCluster {
public:
    using TCluster::TCluster;

    void draw() override;
    bool mark(int item) override;
    void movedTo(int item) override;
    void press(int item) override;
    void setData(void *rec) override;

    static const char *const name;
    static TStreamable *build();

protected:
    explicit TRadioButtons(StreamableInit);
    const char *streamableName() const override { return name; }
};

// Radio buttons whose value moves as 32 bits.
class TRadioButtons32 : public TRadioButtons {
public:
    using TRadioButtons::TRadioButtons;

    size_t dataSize() override { return 4; }

    static const char *const name;
    static TStreamable *build();

protected:
    explicit TRadioButtons32(StreamableInit);
    const char *streamableName() const override { return name; }
};
