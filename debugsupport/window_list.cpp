/*
 * Tracks windows inserted through InsertWindow in openWindows and gives each a number from a byte
 * map of numbers in use. A record goes when TCloseWatcher, a hidden view in the desktop,
 * pre-processes cmClose for the current window, when the window list calls WindowClosed, or
 * through a shut-down watcher when the window is destroyed otherwise. The first InsertWindow sets
 * all of this up and needs the desktop to exist.
 */
#include "debugsupport/window_list.h"

#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <vector>

#include "debugsupport/closed_windows.h"
#include "debugsupport/file_names.h"
#include "debugsupport/heap_string.h"
#include "tvision/desktop.h"
#include "tvision/program.h"
#include "tvision/translation.h"
#include "tvision/window.h"

TPlainCollection *openWindows = nullptr;

namespace {

// The number map grows in steps of this many bytes: room for 121 numbers resizes it to 240.
constexpr size_t numberMapStep = 120;

// Byte n - 1 is nonzero while window number n is in use; `highest` is the largest
// number handed out so far.
std::vector<uchar> windowNumbers;
int highest = 0;

TCloseWatcher *closeWatcher = nullptr;

class TWindowRecords : public TPlainCollection {
public:
    TWindowRecords() : TPlainCollection(10, 10) {}

protected:
    void freeItem(void *item) override;
};

void freeRecord(WindowRecord *record)
{
    FreeString(&record->title);
    FreeString(&record->baseName);
    if (record->ownerVariable)
        *record->ownerVariable = nullptr;
    delete record;
}

void TWindowRecords::freeItem(void *item) { freeRecord(static_cast<WindowRecord *>(item)); }

// A recorded window destroyed without a close command (its owner goes, the program
// ends) drops its record too.
void forgetShutDownWindow(TView *view)
{
    if (WindowRecord *record = FindWindowRecord(view))
        WindowClosed(record->window, 0);
}

// Rounds up to a multiple of numberMapStep; the added bytes are zero, so those numbers are free.
void ensureCapacity(size_t count)
{
    if (windowNumbers.size() < count)
        windowNumbers.resize((count + numberMapStep - 1) / numberMapStep * numberMapStep, 0);
}

int takeNumber(int requested)
{
    // A number above highest is granted as asked: with highest 3 and 6 requested, the bytes for
    // numbers 4 to 6 are zeroed before 6 is marked.
    if (requested > highest) {
        ensureCapacity(size_t(requested));
        std::fill(windowNumbers.begin() + highest, windowNumbers.begin() + requested, 0);
        highest = requested;
    } else if (requested <= 0 || windowNumbers[size_t(requested - 1)]) {
        requested = 0;
        for (int n = 1; n <= highest && requested == 0; ++n)
            if (!windowNumbers[size_t(n - 1)])
                requested = n;
        if (requested == 0) {
            requested = ++highest;
            ensureCapacity(size_t(highest));
        }
    }
    windowNumbers[size_t(requested - 1)] = 1;
    return requested;
}

void freeNumber(int number)
{
    if (number >= 1 && number <= highest)
        windowNumbers[size_t(number - 1)] = 0;
}

// Device and inode are cut to 32 bits; a null, empty or unstattable name gives 0 for both.
void fileIdentity(const char *name, uint32_t &device, uint32_t &inode)
{
    struct stat info;
    if (name && *name && ::stat(name, &info) == 0) {
        device = uint32_t(info.st_dev);
        inode = uint32_t(info.st_ino);
    } else {
        device = inode = 0;
    }
}

// Fresh copies of the window's current title and of its part after the last '/'.
void takeTitle(WindowRecord *record)
{
    record->title = NewString(record->window->getTitle(windowTitleLimit));
    GetBaseName(record->title, &record->baseName, 1);
}

void startBookkeeping()
{
    if (openWindows == nullptr) {
        openWindows = new TWindowRecords;
        // The shut-down watcher covers windows destroyed without their cmClose passing through the
        // close watcher.
        TView::addShutDownWatcher(&forgetShutDownWindow);
    }
    if (closeWatcher == nullptr) {
        TDeskTop *desk = TProgram::deskTop;
        TRect corner = desk->getExtent();
        // The watcher only looks at commands, so one cell at the desktop's corner is enough; it is
        // hidden once inserted.
        corner.b = corner.a + TPoint{1, 1};
        closeWatcher = new TCloseWatcher(corner);
        desk->insert(closeWatcher);
        closeWatcher->hide();
    }
}

} // namespace

WindowRecord *FindWindowRecord(const TView *window)
{
    if (openWindows == nullptr || window == nullptr)
        return nullptr;
    for (ccIndex i = 0; i < openWindows->getCount(); ++i) {
        auto *record = static_cast<WindowRecord *>(openWindows->at(i));
        if (static_cast<const TView *>(record->window) == window)
            return record;
    }
    return nullptr;
}

void InsertWindow(TWindow *window, TWindow **ownerVariable, int insertBehind, int reopenable, int kind, int number)
{
    startBookkeeping();
    auto *record = new WindowRecord{};
    record->number = takeNumber(number);
    // Numbers above SHRT_MAX stay whole in the record, while the window's short field gets
    // wnNoNumber.
    window->number = record->number <= SHRT_MAX ? short(record->number) : wnNoNumber;
    record->window = window;
    record->ownerVariable = ownerVariable;
    takeTitle(record);
    fileIdentity(record->title, record->device, record->inode);
    record->reopenable = uchar(reopenable);
    record->kind = uchar(kind);
    openWindows->insert(record);

    TDeskTop *desk = TProgram::deskTop;
    // Inserting just before desk->last puts the window behind every other view; with no last view
    // it goes on top.
    if (insertBehind && desk->last)
        desk->insertBefore(window, desk->last);
    else
        desk->insert(window);
}

void WindowClosed(TWindow *window, int keepImage)
{
    WindowRecord *record = FindWindowRecord(window);
    if (record == nullptr)
        return;
    // remove takes the record out without freeItem, so freeRecord below frees it exactly once.
    freeNumber(record->number);
    openWindows->remove(record);
    // The window's image is kept only for a reopenable window closed with keepImage 1 whose title
    // is not the translated Untitled.
    if (record->reopenable && keepImage == 1) {
        const char *title = window->getTitle(windowTitleLimit);
        if (title == nullptr || std::strcmp(title, TTranslation::translate("Untitled")) != 0)
            KeepWindowImage(window, record->kind);
    }
    freeRecord(record);
}

void RetitleWindow(TWindow *window)
{
    if (openWindows == nullptr)
        return;
    for (ccIndex i = 0; i < openWindows->getCount(); ++i) {
        auto *record = static_cast<WindowRecord *>(openWindows->at(i));
        if (record->window == window) {
            FreeString(&record->title);
            FreeString(&record->baseName);
            takeTitle(record);
        }
    }
}

void SetWindowBackPointer(TWindow **ownerVariable)
{
    if (ownerVariable == nullptr)
        return;
    if (WindowRecord *record = FindWindowRecord(*ownerVariable))
        record->ownerVariable = ownerVariable;
}

TCloseWatcher::TCloseWatcher(const TRect &bounds) : TView(bounds)
{
    options |= ofPreProcess;
    eventMask |= evCommand;
}

void TCloseWatcher::handleEvent(TEvent &event)
{
    TView::handleEvent(event);
    // Acts only in the owner's pre-process phase, before the current window itself sees cmClose.
    if (owner == nullptr || owner->phase != phPreProcess || event.what != evCommand ||
        event.message.command != cmClose)
        return;
    WindowRecord *record = FindWindowRecord(owner->current);
    if (record == nullptr)
        return;
    // The event is cleared even when valid refuses, so the window never handles this cmClose
    // itself.
    clearEvent(event);
    TWindow *window = record->window;
    if (window->valid(cmClose)) {
        // The record goes first, while the window can still be found and its title read.
        WindowClosed(window, 1);
        window->close();
    }
}

void TCloseWatcher::shutDown()
{
    // Clearing the static pointer lets the next startBookkeeping build a new watcher.
    if (closeWatcher == this)
        closeWatcher = nullptr;
    TView::shutDown();
}
