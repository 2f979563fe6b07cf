#pragma once
// The standard file dialog: an input line for a name or a wildcard (with history), a
// two-column list of the files that match the wildcard and of the subdirectories,
// a pane with the directory and the focused file, and its buttons. Typing a wildcard
// or a directory, or choosing a directory, changes the directory shown.
#include <climits>
#include <cstdint>
#include <ctime>
#include <string>
#include "tvision/dialog.h"
#include "tvision/input_line.h"
#include "tvision/list_box.h"
#include "tvision/sorted_collection.h"

// Commands of the file dialog's buttons ...
constexpr ushort cmFileOpen = 70;
constexpr ushort cmFileReplace = 71;
constexpr ushort cmFileClear = 72;
// ... valid() while the dialog is set up ...
constexpr ushort cmFileInit = 73;
// ... and the file list's broadcasts (info: the TSearchRec).
constexpr ushort cmFileFocused = 64;
constexpr ushort cmFileDoubleClicked = 65;

// TFileDialog options.
constexpr ushort fdOKButton = 0x0001;
constexpr ushort fdOpenButton = 0x0002;
constexpr ushort fdReplaceButton = 0x0004;
constexpr ushort fdClearButton = 0x0008;
constexpr ushort fdHelpButton = 0x0010;
constexpr ushort fdNoLoadDir = 0x0100;

// The dialog's record: a path as long as the system takes one, NUL included. The name
// line takes whatever is typed; a path longer than the record can hold is refused.
constexpr int fdMaxPath = PATH_MAX;

// One entry of a directory.
struct TSearchRec {
    std::string name;
    bool isDirectory = false;
    int64_t size = 0;
    time_t time = 0;
};

// Directory entries: files by name, then directories by name, ".." last.
class TFileCollection : public TSortedCollection {
public:
    TFileCollection(ccIndex aLimit, ccIndex aDelta) : TSortedCollection(aLimit, aDelta) {}
    TSearchRec *at(ccIndex index) { return static_cast<TSearchRec *>(TSortedCollection::at(index)); }
    int compare(void *key1, void *key2) override;

protected:
    void freeItem(void *item) override;
    const char *streamableName() const override { return "TFileCollection"; }

private:
    void writeItem(void *item, opstream &os) override;
    void *readItem(ipstream &is) override;
};

// The name line: its room grows with what is typed, while its data stays a record of
// aMaxLen bytes, which takes the text whole or, when it does not fit, an empty name.
class TFileInputLine : public TInputLine {
public:
    TFileInputLine(const TRect &bounds, int aMaxLen);
    // Follows the list's focus while the line itself is not selected.
    void handleEvent(TEvent &event) override;
    size_t dataSize() override { return recordSize; }
    void getData(void *rec) override;
    void setData(void *rec) override;
    // Puts text in the line, its cursor at the start; false, the line left as it was,
    // when the text does not fit.
    bool showText(const std::string &text);

    static const char *const name;
    static TStreamable *build();

protected:
    explicit TFileInputLine(StreamableInit);
    const char *streamableName() const override { return name; }

private:
    size_t recordSize = fdMaxPath;
};

// Unlike other list boxes, the file list owns its entries.
class TFileList : public TSortedListBox {
public:
    TFileList(const TRect &bounds, TScrollBar *aScrollBar);
    void shutDown() override;

    // The list moves no data: the dialog's record is the input line's name.
    size_t dataSize() override { return 0; }
    void getData(void *) override {}
    void setData(void *) override {}

    void focusItem(int item) override;
    void getText(char *dest, int item, int maxLen) override;
    void *getKey(const char *s) override;
    void selectItem(int item) override;
    // Lists dir's files that match wildCard and all its subdirectories. False when the
    // directory cannot be read: the list is then empty.
    bool readDirectory(const std::string &dir, const std::string &wildCard);
    TFileCollection *list() const { return static_cast<TFileCollection *>(items); }

private:
    TSearchRec searchKey;

public:
    static const char *const name;
    static TStreamable *build();

protected:
    explicit TFileList(StreamableInit);
    const char *streamableName() const override { return name; }
};

// Shows the directory with the wildcard, and the name, size and date of the focused entry.
class TFileInfoPane : public TView {
public:
    explicit TFileInfoPane(const TRect &bounds);

    void draw() override;
    TPalette &getPalette() const override;
    void handleEvent(TEvent &event) override;

    TSearchRec fileBlock;

    static const char *const name;
    static TStreamable *build();

protected:
    explicit TFileInfoPane(StreamableInit);
    const char *streamableName() const override { return name; }
};

class TFileDialog : public TDialog {
public:
    TFileDialog(const char *aWildCard, const char *aTitle, const char *inputName, ushort aOptions, ushort histId);

    // The input line's data: the chosen name as getFileName gives it, or an empty name
    // when it is longer than fdMaxPath - 1 bytes.
    void getData(void *rec) override;
    // The full path of the name typed (relative to directory, or absolute as typed),
    // with "." and ".." resolved; the wildcard when nothing is typed.
    std::string getFileName();
    void handleEvent(TEvent &event) override;
    // Puts a name or a wildcard into the line; a wildcard (with a directory) is read at once.
    void setData(void *rec) override;
    void shutDown() override;
    bool valid(ushort command) override;

    TFileInputLine *fileName = nullptr;
    TFileList *fileList = nullptr;
    std::string wildCard;
    // The directory shown, with a trailing '/'.
    std::string directory;

private:
    // Shows dir (made absolute) with the pattern; a directory that is missing or
    // cannot be read shows an empty list and an error box.
    void changeDirectory(const std::string &dir, const std::string &pattern, bool selectList);
    void readDirectory();
    // Whether the name typed, or the path it resolves to, is longer than a path may be.
    bool longerThanAPath(const std::string &resolved) const;

public:
    static const char *const name;
    static TStreamable *build();

protected:
    explicit TFileDialog(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;
};
