#pragma once
// A group of items in columns (radio buttons, check boxes). The value is 32 bits;
// getData and setData move its low dataSize() bytes. Items can be enabled one by one.
#include <string>
#include <vector>
#include "tvision/view.h"

// A list of item texts, built with newSItem and handed to a cluster, which frees it.
struct TSItem {
    TSItem(const char *aValue, TSItem *aNext);
    ~TSItem();
    TSItem(const TSItem &) = delete;
    TSItem &operator=(const TSItem &) = delete;

    char *value;
    TSItem *next;
};

TSItem *newSItem(const char *str, TSItem *aNext);

class TCluster : public TView {
public:
    // Takes and frees the item list.
    TCluster(const TRect &bounds, TSItem *aStrings);

    size_t dataSize() override;
    void drawBox(const char *icon, char marker);
    void drawMultiBox(const char *icon, const char *marks);
    void getData(void *rec) override;
    TPalette &getPalette() const override;
    void handleEvent(TEvent &event) override;
    virtual bool mark(int item);
    // Which of the marks of drawMultiBox item shows.
    virtual uchar multiMark(int item);
    virtual void press(int item);
    virtual void movedTo(int item);
    void setData(void *rec) override;
    void setState(ushort aState, bool enable) override;
    // Enables or disables the items whose bits are set in aMask; a cluster without
    // an enabled item cannot be selected.
    void setButtonState(uint32_t aMask, bool enable);
    bool buttonState(int item) const;

    uint32_t value = 0;
    int sel = 0;
    uint32_t enableMask = 0xFFFFFFFFu;
    std::vector<std::string> strings;

protected:
    int column(int item) const;
    int row(int item) const;

private:
    int findSel(TPoint p) const;
    void moveSel(int tries, int s);
    int itemCount() const { return int(strings.size()); }

public:
    static const char *const name;
    static TStreamable *build();

protected:
    explicit TCluster(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;
};
