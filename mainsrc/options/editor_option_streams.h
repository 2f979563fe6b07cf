#pragma once
// Integer lists (column markers) as text and in object streams, and an editor's
// state written to and read back from an object stream.
#include <cstddef>

class ipstream;
class opstream;
class TCEditor;

// Integer lists: 32-bit integers ended by -1; null is the empty list. Marker lists
// hold 1-based columns, ascending. Lists are new[] arrays.
int intListLength(const int *list);
int *copyIntList(const int *list); // null for an empty list
void writeIntList(opstream &os, const int *list);
// Null for a count of 0. Fails the stream on a format it does not know.
int *readIntList(ipstream &is);

// The numbers in decimal separated by one blank; numbers that would not fit in the
// buffer of `size` bytes are left out.
void colMarkersToString(const int *list, char *buffer, std::size_t size);
// The markers of a text (parseColMarkers) as a new list, null when it holds none.
int *colMarkersFromText(const char *text);

// The version the editor record is written with.
constexpr unsigned editorStreamVersion = 0x504;

// The editor's record after its view fields: the version, its scroll bars and
// indicator as references to its peers, then its state.
void writeEditor(opstream &os, TCEditor &editor);
// Fills an editor from a record of any earlier version and loads its file. False
// when the stream was damaged (its state tells how) or the buffer could not be had.
bool readEditor(ipstream &is, TCEditor &editor);

// The state part of the record: everything after the references.
void writeEditorState(opstream &os, TCEditor &editor);
bool readEditorState(ipstream &is, TCEditor &editor, unsigned version);
