/*
 * Keeps stream images of closed windows in a global collection, newest first, and rebuilds windows
 * from them. KeepWindowImage writes a window into a TBufferStream, copies the bytes into a new
 * record at index 0, then trims entries from the back. ReopenWindow reads a view back from a
 * record's bytes, inserts it and drops the record. Removals in this file go through
 * DropClosedWindow, whose atFree hands each record to freeItem to release its title, image and
 * record. WriteClosedWindows and ReadClosedWindows save and restore the list, and the reader
 * appends entries as kind 1.
 */
#include "debugsupport/closed_windows.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "debugsupport/buffer_stream.h"
#include "debugsupport/heap_string.h"
#include "debugsupport/window_list.h"
#include "tvision/window.h"

// Created on first use by closedList; the lookup and removal functions check for null instead of
// creating it.
TPlainCollection *closedWindows = nullptr;
int closedWindowsLimit = 5;

namespace {

class TClosedWindowRecords : public TPlainCollection {
public:
    TClosedWindowRecords() : TPlainCollection(10, 10) {}

protected:
    // Releases each piece the way it was allocated: the title through FreeString, the image with
    // delete[] because it is a new[] block, and the record itself with delete.
    void freeItem(void *item) override
    {
        auto *record = static_cast<ClosedWindowRecord *>(item);
        FreeString(&record->title);
        delete[] record->image;
        delete record;
    }
};

TPlainCollection &closedList()
{
    if (closedWindows == nullptr)
        closedWindows = new TClosedWindowRecords;
    return *closedWindows;
}

// Assumes closedWindows exists and index is in range; callers check validIndex or loop within
// getCount first.
ClosedWindowRecord *recordAt(int index) { return static_cast<ClosedWindowRecord *>(closedWindows->at(index)); }

bool validIndex(int index) { return closedWindows && index >= 0 && index < closedWindows->getCount(); }

// Drops the oldest entries of kind 1 while the list holds more than the limit.
void trimToLimit()
{
    if (closedWindowsLimit == -1)
        return;
    // Walks from the back, where the oldest entries sit, and stops once the count is within the
    // limit. Removing index i shifts only higher indexes, which the loop has already passed.
    // Entries of another kind are skipped, so they can keep the list over its limit.
    for (int i = closedWindows->getCount() - 1; i >= 0 && closedWindows->getCount() > closedWindowsLimit; --i)
        if (recordAt(i)->kind == 1)
            DropClosedWindow(i);
}

// Reads size bytes in pieces, so that a damaged size cannot ask for more memory than
// the stream really holds.
bool readImage(ipstream &is, uint32_t size, std::vector<uchar> &image)
{
    constexpr uint32_t piece = 64 * 1024;
    while (image.size() < size && !is.fail()) {
        size_t start = image.size();
        // Grows by at most one piece per round, so size 150000 gives 65536, 131072, then 150000
        // bytes. A failed read ends the loop early.
        image.resize(start + std::min<size_t>(piece, size - start));
        is.readBytes(image.data() + start, image.size() - start);
    }
    return !is.fail();
}

} // namespace

void KeepWindowImage(TWindow *window, uchar kind)
{
    auto *streamable = dynamic_cast<TStreamable *>(window);
    if (streamable == nullptr)
        return;
    TBufferStream stream;
    // Written as a streamable object pointer, so the bytes carry the object's class name as well
    // as its data.
    stream << streamable;
    if (stream.fail())
        return;
    auto *record = new ClosedWindowRecord{};
    record->title = NewString(window->getTitle(windowTitleLimit));
    record->imageSize = uint32_t(stream.size());
    record->image = new uchar[stream.size()];
    std::copy_n(stream.buffer(), stream.size(), record->image);
    record->kind = kind;
    // Inserting at the front keeps the newest first, so trimToLimit drops from the old end.
    closedList().atInsert(0, record);
    trimToLimit();
}

TWindow *ReopenWindow(int index)
{
    if (!validIndex(index))
        return nullptr;
    ClosedWindowRecord *record = recordAt(index);
    TBufferStream stream(record->image, record->imageSize);
    TView *view = readView(stream);
    auto *window = dynamic_cast<TWindow *>(view);
    // A view that is not a window is destroyed, and the record stays.
    if (window == nullptr) {
        if (view)
            TObject::destroy(view);
        return nullptr;
    }
    InsertWindow(window, nullptr, 0, 1, 1, 0);
    // Dropped only after a successful rebuild, so a failed reopen leaves the entry in the list.
    DropClosedWindow(index);
    return window;
}

void DropClosedWindow(int index)
{
    if (validIndex(index))
        closedWindows->atFree(index);
}

void ClearClosedWindows()
{
    if (closedWindows == nullptr)
        return;
    // Walks downward so each index stays valid after the removals; the collection object itself is
    // kept.
    for (int i = closedWindows->getCount() - 1; i >= 0; --i)
        DropClosedWindow(i);
}

int FindClosedWindow(const char *title)
{
    if (closedWindows == nullptr || title == nullptr)
        return -1;
    for (int i = 0; i < closedWindows->getCount(); ++i)
        if (std::strcmp(recordAt(i)->title, title) == 0)
            return i;
    return -1;
}

void WriteClosedWindows(opstream &os)
{
    // A list that was never created is written as zero entries.
    int count = closedWindows ? closedWindows->getCount() : 0;
    os.writeWord(0);
    os.writeLong(uint32_t(count));
    for (int i = 0; i < count; ++i) {
        ClosedWindowRecord *record = recordAt(i);
        os.writeWord(0);
        os.writeString(record->title);
        os.writeLong(record->imageSize);
        os.writeBytes(record->image, record->imageSize);
    }
}

void ReadClosedWindows(ipstream &is)
{
    // Skips the leading word written as 0 by WriteClosedWindows.
    is.readWord();
    uint32_t count = is.readLong();
    // Stops at the first stream failure; entries read before it stay in the list.
    for (uint32_t i = 0; i < count && !is.fail(); ++i) {
        is.readWord();
        char *title = is.readString();
        uint32_t size = is.readLong();
        if (is.fail()) {
            delete[] title;
            return;
        }
        std::vector<uchar> image;
        if (!readImage(is, size, image)) {
            delete[] title;
            return;
        }
        auto *record = new ClosedWindowRecord{};
        // The stream's string is copied into a heap string that freeItem's FreeString can release,
        // then deleted at once.
        record->title = NewString(title);
        delete[] title;
        record->imageSize = size;
        record->image = new uchar[size];
        std::copy(image.begin(), image.end(), record->image);
        // Entries read back are not trimmed here, so the list may exceed closedWindowsLimit until
        // the next KeepWindowImage.
        record->kind = 1;
        closedList().insert(record);
    }
}
