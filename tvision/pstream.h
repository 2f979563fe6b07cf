#pragma once
// Object streams: little-endian 8/16/32/64-bit values, strings of any length and
// registered streamable objects, with references to objects already written.
#include <cstdint>
#include <fstream>
#include <streambuf>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "tvision/streamable.h"
#include "tvision/ttypes.h"

class pstream {
public:
    enum StreamableError { peNotRegistered, peInvalidType };
    enum PointerTypes { ptNull, ptIndexed, ptObject };
    enum StateBits { goodbit = 0, eofbit = 1, failbit = 2, badbit = 4 };

    explicit pstream(std::streambuf *sb) { init(sb); }
    virtual ~pstream() = default;

    int rdstate() const { return state; }
    bool eof() const { return state & eofbit; }
    bool fail() const { return state & (failbit | badbit); }
    bool bad() const { return state & badbit; }
    bool good() const { return state == goodbit; }
    void clear(int aState = goodbit) { state = aState; }
    explicit operator bool() const { return !fail(); }
    bool operator!() const { return fail(); }
    std::streambuf *rdbuf() const { return bp; }

    // Marks the stream as broken: what follows in it cannot be trusted.
    void error(StreamableError) { setstate(failbit | badbit); }

protected:
    pstream() = default;
    void init(std::streambuf *sb)
    {
        bp = sb;
        state = sb ? goodbit : badbit;
    }
    void setstate(int bits) { state |= bits; }
    // Moves the get or put position; a failure sets the fail bit, success clears eof.
    void seek(std::streampos pos, std::ios::openmode which);
    void seek(std::streamoff offset, std::ios::seekdir dir, std::ios::openmode which);

    std::streambuf *bp = nullptr;
    int state = badbit;
};

class ipstream : virtual public pstream {
public:
    explicit ipstream(std::streambuf *sb) { init(sb); }

    std::streampos tellg();
    ipstream &seekg(std::streampos pos);
    ipstream &seekg(std::streamoff offset, std::ios::seekdir dir);

    // Reads past the end give zeros and set the eof and fail bits.
    uchar readByte();
    void readBytes(void *data, std::size_t size);
    ushort readWord();
    uint32_t readLong();
    // A 64-bit value as two 32-bit halves, the low one first.
    uint64_t readQuad();
    // A new[] string; null for a string written as null or when the stream fails.
    char *readString();
    // Reads a string into buf, keeping at most maxLen - 1 characters; returns buf,
    // or null for a string written as null.
    char *readString(char *buf, unsigned maxLen);

    // Reads an object written through a pointer: null, a reference to an object read
    // before, or a new object of a registered class (then *built is set).
    TStreamable *readObjectPointer(bool *built = nullptr);
    // Reads the data of an object written by reference into an existing object.
    ipstream &readObject(TStreamable &object);

protected:
    ipstream() = default;

private:
    const TStreamableClass *readPrefix();
    void readSuffix();

    std::vector<TStreamable *> objects;
};

class opstream : virtual public pstream {
public:
    explicit opstream(std::streambuf *sb) { init(sb); }

    std::streampos tellp();
    opstream &seekp(std::streampos pos);
    opstream &seekp(std::streamoff offset, std::ios::seekdir dir);
    opstream &flush();

    void writeByte(uchar value);
    void writeBytes(const void *data, std::size_t size);
    void writeWord(ushort value);
    void writeLong(uint32_t value);
    void writeQuad(uint64_t value);
    // Null is kept apart from the empty string.
    void writeString(const char *text);

    // Writes null, a reference to an object written before, or the object itself.
    void writeObjectPointer(TStreamable *object);
    // Writes the object itself (never as a reference).
    void writeObject(TStreamable &object);

protected:
    opstream() = default;

private:
    void writePrefix(const TStreamable &object);
    void writeSuffix();

    std::unordered_map<const TStreamable *, uint32_t> objects;
    uint32_t nextIndex = 0;
};

class iopstream : public ipstream, public opstream {
public:
    explicit iopstream(std::streambuf *sb) { init(sb); }

protected:
    iopstream() = default;
};

// An object stream on a file; the file is always opened in binary mode.
class fpstream : public iopstream {
public:
    fpstream() = default;
    fpstream(const char *name, std::ios::openmode mode) { open(name, mode); }
    void open(const char *name, std::ios::openmode mode);
    void close();
    bool is_open() const { return file.is_open(); }

private:
    std::filebuf file;
};

ipstream &operator>>(ipstream &is, char &value);
ipstream &operator>>(ipstream &is, signed char &value);
ipstream &operator>>(ipstream &is, unsigned char &value);
ipstream &operator>>(ipstream &is, short &value);
ipstream &operator>>(ipstream &is, unsigned short &value);
ipstream &operator>>(ipstream &is, int &value);
ipstream &operator>>(ipstream &is, unsigned &value);
ipstream &operator>>(ipstream &is, long &value);
ipstream &operator>>(ipstream &is, long long &value);
ipstream &operator>>(ipstream &is, float &value);
ipstream &operator>>(ipstream &is, double &value);
ipstream &operator>>(ipstream &is, TStreamable &object);
// A string written as null reads as the empty string.
ipstream &operator>>(ipstream &is, std::string &text);

// Reads an object pointer; an object of another class than T marks the stream broken
// (and is deleted when it was built here).
template <class T>
    requires std::is_base_of_v<TStreamable, T>
ipstream &operator>>(ipstream &is, T *&object)
{
    bool built = false;
    TStreamable *read = is.readObjectPointer(&built);
    object = dynamic_cast<T *>(read);
    if (read && !object) {
        is.error(pstream::peInvalidType);
        if (built)
            delete read;
    }
    return is;
}

opstream &operator<<(opstream &os, char value);
opstream &operator<<(opstream &os, signed char value);
opstream &operator<<(opstream &os, unsigned char value);
opstream &operator<<(opstream &os, short value);
opstream &operator<<(opstream &os, unsigned short value);
opstream &operator<<(opstream &os, int value);
opstream &operator<<(opstream &os, unsigned value);
opstream &operator<<(opstream &os, long value);
opstream &operator<<(opstream &os, long long value);
opstream &operator<<(opstream &os, float value);
opstream &operator<<(opstream &os, double value);
opstream &operator<<(opstream &os, TStreamable &object);
opstream &operator<<(opstream &os, TStreamable *object);
opstream &operator<<(opstream &os, const std::string &text);
