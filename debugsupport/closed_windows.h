#pragma once
// Stream images of closed windows that were recorded as reopenable: the window list
// keeps the newest few, and a window can be rebuilt from its image.
#include <cstdint>

#include "debugsupport/plain_collection.h"
#include "tvision/ttypes.h"

class TWindow;
class ipstream;
class opstream;

struct ClosedWindowRecord {
    char *title;         // heap string
    uint32_t imageSize;  // bytes in image
    uchar *image;        // the window written as an object; new[] block
    uchar kind;          // 1: may be dropped when the list is over its limit
};

// The closed windows, newest first (null until the first image is kept).
extern TPlainCollection *closedWindows;
// The most closed windows kept; -1 keeps them all.
extern int closedWindowsLimit;

// Broadcast to the application after a window was reopened from the window list;
// the info is the window's title.
enum : ushort { cmWindowReopened = 503 };

// Writes an image of the window at the front of closedWindows, then drops the oldest
// entries of kind 1 while the list is over its limit. A window that cannot be
// written to a stream keeps no image.
void KeepWindowImage(TWindow *window, uchar kind);
// Rebuilds the window of entry index, records it as a new reopenable window, inserts
// it into the desktop and drops the entry. Null (and the entry kept) when the index
// is out of range or the image cannot be read.
TWindow *ReopenWindow(int index);
void DropClosedWindow(int index);
void ClearClosedWindows();
// The index of the first entry with exactly that title; -1 when there is none.
int FindClosedWindow(const char *title);

// Format: word 0, 32-bit count, then per entry (newest first) word 0, the title as a
// stream string, the 32-bit image size and the image bytes.
void WriteClosedWindows(opstream &os);
// Appends the entries read to closedWindows (kind 1: they may be dropped).
void ReadClosedWindows(ipstream &is);
