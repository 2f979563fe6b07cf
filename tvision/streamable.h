#pragma once
// Objects that can be written to and rebuilt from an object stream, and the
// registry of their classes by name.
#include <string>

class ipstream;
class opstream;

// Selects the constructor that leaves an object to be filled by its read().
enum StreamableInit { streamableInit };

class TStreamable {
    friend class ipstream;
    friend class opstream;
public:
    virtual ~TStreamable() = default;
protected:
    // The registered name written in front of the object's data.
    virtual const char *streamableName() const = 0;
    // Reads the fields written by write(); returns the object itself.
    virtual void *read(ipstream &is) = 0;
    virtual void write(opstream &os) = 0;
};

// Makes an empty object of a registered class, ready for its read().
using BUILDER = TStreamable *(*)();

// Registers a streamable class under its name for the life of the program; declare
// one as a static object next to the class.
class TStreamableClass {
public:
    // `delta` is kept for the classic three-argument form; objects are converted to
    // their class with dynamic_cast, so it is not needed.
    TStreamableClass(const char *aName, BUILDER aBuild, int delta = 0);
    ~TStreamableClass();
    TStreamableClass(const TStreamableClass &) = delete;
    TStreamableClass &operator=(const TStreamableClass &) = delete;

    const char *name;
    BUILDER build;

    // The registered class of that name, null when there is none.
    static const TStreamableClass *lookup(const std::string &name);
};
