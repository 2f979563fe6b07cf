#pragma once
// A cluster of independent items: bit i of the value is item i.
#include "tvision/cluster.h"

class TCheckBoxes : public TCluster {
public:
    using TCluster::TCluster;

    void draw() override;
    bool mark(int item) override;
    void press(int item) override;

    static const char *const name;
    static TStreamable *build();

protected:
    explicit TCheckBoxes(StreamableInit);
    const char *streamableName() const override { return name; }
};

// Check boxes whose value moves as 32 bits; bits without an item are kept as given.
class TCheckBoxes32 : public TCheckBoxes {
public:
    using TCheckBoxes::TCheckBoxes;

    size_t dataSize() override { return 4; }

    static const char *const name;
    static TStreamable *build();

protected:
    explicit TCheckBoxes32(StreamableInit);
    const char *streamableName() const override { return name; }
};
