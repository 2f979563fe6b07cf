#pragma once
// A scrolling view of the lines of a text file. Lines can be appended after loading,
// and the command cmSaveFileViewer asks for a file name and writes the lines to it.
#include <string>
#include <vector>
#include "tvision/scroller.h"

// Sent to the focused viewer to save its lines ("Save to file").
constexpr ushort cmSaveFileViewer = 598;

class TFileViewer : public TScroller {
public:
    TFileViewer(const TRect &bounds, TScrollBar *aHScrollBar, TScrollBar *aVScrollBar, const char *aFileName);

    void draw() override;
    void handleEvent(TEvent &event) override;
    // Replaces the lines by those of fName; an unreadable file shows an error box
    // and leaves the viewer empty and not valid.
    void readFile(const char *fName);
    // Adds a line at the end (a trailing newline or carriage return is dropped).
    void appendLine(const char *text);
    int lineCount() const { return int(fileLines.size()); }
    const std::string &line(int index) const { return fileLines[size_t(index)]; }
    // Writes every line, each ended by a newline; false when the file cannot be written.
    bool saveToFile(const char *fName) const;
    // Asks for a file name ("Save to file"), asks before replacing an existing file, and
    // saves; a failure shows an error box.
    void saveWithDialog();
    bool valid(ushort command) override;

    std::string fileName;
    bool isValid = true;

private:
    void updateLimit();

    std::vector<std::string> fileLines;
    int maxWidth = 0;

public:
    static const char *const name;
    static TStreamable *build();

protected:
    explicit TFileViewer(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;
};
