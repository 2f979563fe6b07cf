/*
 * Reads and writes a binary object stream. Integers go little-endian byte by byte, floats as their
 * bytes in memory, strings as a length marker plus bytes, and each object as '[' plus its
 * registered class name, its fields and ']'. Both sides number objects in the order they are
 * written or read: the writer keeps a map from address to index, the reader a vector. A pointer to
 * an object already streamed therefore becomes ptIndexed plus its number, and shared or cyclic
 * structures come back linked the same way. Once a stream fails, readers give zeros or null and
 * writers write nothing.
 */
#include "tvision/pstream.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Lengths of this value and above are written as a marker byte and a 32-bit length.
constexpr uchar longStringMarker = 0xFE;
// Marks a null pointer, so a null string stays distinct from an empty one, which is written as
// length 0.
constexpr uchar nullStringMarker = 0xFF;
// Framing bytes around each object; readPrefix and readSuffix mark the stream bad when they are
// missing.
constexpr uchar prefixByte = '[';
constexpr uchar suffixByte = ']';
// Long strings are read piecewise, so that a damaged length cannot ask for a huge block.
constexpr std::size_t readChunk = 65536;

// A floating-point value as its bytes in memory.
template <class T>
T readRaw(ipstream &is)
{
    // Matches operator<< for float and double, which write the value's memory bytes; a short read
    // leaves zeros, since readBytes zero-fills.
    uchar bytes[sizeof(T)];
    is.readBytes(bytes, sizeof bytes);
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

} // namespace

// ----- pstream -----

void pstream::seek(std::streampos pos, std::ios::openmode which)
{
    // A successful seek clears eofbit, so reading can resume after reaching the end; a missing
    // buffer or a refused position sets failbit.
    if (!bp || bp->pubseekpos(pos, which) == std::streampos(-1))
        setstate(failbit);
    else
        state &= ~eofbit;
}

void pstream::seek(std::streamoff offset, std::ios::seekdir dir, std::ios::openmode which)
{
    if (!bp || bp->pubseekoff(offset, dir, which) == std::streampos(-1))
        setstate(failbit);
    else
        state &= ~eofbit;
}

// ----- ipstream -----

std::streampos ipstream::tellg()
{
    // Gives -1 without a buffer, the same value the streambuf returns on error.
    return bp ? bp->pubseekoff(0, std::ios::cur, std::ios::in) : std::streampos(-1);
}

ipstream &ipstream::seekg(std::streampos pos)
{
    seek(pos, std::ios::in);
    return *this;
}

ipstream &ipstream::seekg(std::streamoff offset, std::ios::seekdir dir)
{
    seek(offset, dir, std::ios::in);
    return *this;
}

void ipstream::readBytes(void *data, std::size_t size)
{
    std::streamsize got = 0;
    // After a failure nothing is read, and got stays 0, so the whole destination is zeroed.
    if (!fail() && size > 0)
        got = bp->sgetn(static_cast<char *>(data), static_cast<std::streamsize>(size));
    // A short read zeroes the rest: asking for 4 bytes with 1 left keeps that byte, clears the
    // other 3, then sets eofbit and failbit.
    if (static_cast<std::size_t>(got) < size) {
        std::memset(static_cast<char *>(data) + got, 0, size - got);
        setstate(eofbit | failbit);
    }
}

uchar ipstream::readByte()
{
    uchar value;
    readBytes(&value, 1);
    return value;
}

ushort ipstream::readWord()
{
    uchar bytes[2];
    readBytes(bytes, 2);
    // Low byte first: the bytes 0x34, 0x12 give 0x1234.
    return static_cast<ushort>(bytes[0] | bytes[1] << 8);
}

uint32_t ipstream::readLong()
{
    uchar bytes[4];
    readBytes(bytes, 4);
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

uint64_t ipstream::readQuad()
{
    // The low half is read in its own statement because the operands of | are unsequenced; it must
    // come first to match writeQuad.
    uint64_t low = readLong();
    return low | uint64_t(readLong()) << 32;
}

char *ipstream::readString()
{
    // 0xFF means null, 0xFE is followed by a 32-bit length, and any other byte is the length
    // itself, from 0 to 253.
    uchar marker = readByte();
    if (fail() || marker == nullStringMarker)
        return nullptr;
    std::size_t length = marker == longStringMarker ? readLong() : marker;
    std::string text;
    // A length of 200000 is read as 65536, 65536, 65536 and 3392 bytes; a stream that ends early
    // fails the read and stops the loop before more is allocated.
    while (!fail() && text.size() < length) {
        std::size_t piece = std::min(readChunk, length - text.size());
        std::size_t at = text.size();
        text.resize(at + piece);
        readBytes(&text[at], piece);
    }
    // A failure anywhere discards the partial text and yields null.
    if (fail())
        return nullptr;
    // The caller owns the new[] buffer and frees it with delete[].
    char *result = new char[length + 1];
    std::memcpy(result, text.data(), length);
    result[length] = 0;
    return result;
}

char *ipstream::readString(char *buf, unsigned maxLen)
{
    char *text = readString();
    // buf is emptied first, so it holds an empty string even when the read fails or the string is
    // null.
    if (maxLen > 0)
        buf[0] = 0;
    if (!text)
        return nullptr;
    if (maxLen > 0) {
        // Truncates to maxLen - 1 characters: with maxLen 8, "configuration" becomes "configu".
        std::size_t length = std::min<std::size_t>(std::strlen(text), maxLen - 1);
        std::memcpy(buf, text, length);
        buf[length] = 0;
    }
    delete[] text;
    return buf;
}

const TStreamableClass *ipstream::readPrefix()
{
    if (readByte() != prefixByte) {
        setstate(failbit | badbit);
        return nullptr;
    }
    char *name = readString();
    if (!name) {
        setstate(failbit | badbit);
        return nullptr;
    }
    // An unknown name reports peNotRegistered and returns null; the name is freed either way.
    const TStreamableClass *registered = TStreamableClass::lookup(name);
    delete[] name;
    if (!registered)
        error(peNotRegistered);
    return registered;
}

void ipstream::readSuffix()
{
    if (readByte() != suffixByte)
        setstate(failbit | badbit);
}

TStreamable *ipstream::readObjectPointer(bool *built)
{
    // built tells the caller whether this call created an object, as opposed to a null or a
    // back-reference to one read earlier.
    if (built)
        *built = false;
    if (fail())
        return nullptr;
    switch (readByte()) {
    case ptNull:
        return nullptr;
    case ptIndexed: {
        uint32_t index = readLong();
        // An index must name an object already read; any other value marks the stream bad.
        if (fail() || index >= objects.size()) {
            setstate(failbit | badbit);
            return nullptr;
        }
        return objects[index];
    }
    case ptObject: {
        const TStreamableClass *registered = readPrefix();
        if (!registered)
            return nullptr;
        TStreamable *object = registered->build();
        // Set before the fields are read, so the caller still learns that a new object exists when
        // reading them fails.
        if (built)
            *built = true;
        // Registered before its fields are read, so that they may refer back to it.
        objects.push_back(object);
        object->read(*this);
        readSuffix();
        return object;
    }
    default:
        setstate(failbit | badbit);
        return nullptr;
    }
}

ipstream &ipstream::readObject(TStreamable &object)
{
    if (fail())
        return *this;
    const TStreamableClass *registered = readPrefix();
    if (!registered)
        return *this;
    // The class in the stream must be the object's own; a mismatch reports peInvalidType and
    // leaves the object untouched.
    if (std::strcmp(registered->name, object.streamableName()) != 0) {
        error(peInvalidType);
        return *this;
    }
    // Numbered just like an object built by readObjectPointer, which keeps the index sequence
    // aligned with writeObject.
    objects.push_back(&object);
    object.read(*this);
    readSuffix();
    return *this;
}

// ----- opstream -----

std::streampos opstream::tellp()
{
    return bp ? bp->pubseekoff(0, std::ios::cur, std::ios::out) : std::streampos(-1);
}

opstream &opstream::seekp(std::streampos pos)
{
    seek(pos, std::ios::out);
    return *this;
}

opstream &opstream::seekp(std::streamoff offset, std::ios::seekdir dir)
{
    seek(offset, dir, std::ios::out);
    return *this;
}

opstream &opstream::flush()
{
    // A failed sync marks the stream bad, so later writes are skipped.
    if (bp && bp->pubsync() == -1)
        setstate(badbit);
    return *this;
}

void opstream::writeBytes(const void *data, std::size_t size)
{
    // fail() also covers badbit, so after any error nothing more is written.
    if (fail() || size == 0)
        return;
    auto written = bp->sputn(static_cast<const char *>(data), static_cast<std::streamsize>(size));
    if (static_cast<std::size_t>(written) != size)
        setstate(badbit);
}

void opstream::writeByte(uchar value)
{
    writeBytes(&value, 1);
}

void opstream::writeWord(ushort value)
{
    // Low byte first, the order readWord expects.
    uchar bytes[2] = {static_cast<uchar>(value), static_cast<uchar>(value >> 8)};
    writeBytes(bytes, 2);
}

void opstream::writeLong(uint32_t value)
{
    uchar bytes[4] = {static_cast<uchar>(value), static_cast<uchar>(value >> 8),
                      static_cast<uchar>(value >> 16), static_cast<uchar>(value >> 24)};
    writeBytes(bytes, 4);
}

void opstream::writeQuad(uint64_t value)
{
    // Low half first, as readQuad reads it.
    writeLong(static_cast<uint32_t>(value));
    writeLong(static_cast<uint32_t>(value >> 32));
}

void opstream::writeString(const char *text)
{
    if (!text) {
        writeByte(nullStringMarker);
        return;
    }
    std::size_t length = std::strlen(text);
    // Lengths 0 to 253 fit in the marker byte; 254 and 255 are the markers themselves, so from 254
    // up the length follows as 32 bits: 300 characters give 0xFE, 2C 01 00 00, then the text.
    if (length < longStringMarker) {
        writeByte(static_cast<uchar>(length));
    } else {
        writeByte(longStringMarker);
        writeLong(static_cast<uint32_t>(length));
    }
    writeBytes(text, length);
}

void opstream::writePrefix(const TStreamable &object)
{
    writeByte(prefixByte);
    // The class name goes out as a string, which readPrefix reads back and looks up.
    writeString(object.streamableName());
}

void opstream::writeSuffix()
{
    writeByte(suffixByte);
}

void opstream::writeObjectPointer(TStreamable *object)
{
    if (!object) {
        writeByte(ptNull);
        return;
    }
    // An object already written anywhere earlier in the stream is sent as its index only;
    // readObjectPointer resolves it from its table.
    auto known = objects.find(object);
    if (known != objects.end()) {
        writeByte(ptIndexed);
        writeLong(known->second);
        return;
    }
    writeByte(ptObject);
    writeObject(*object);
}

void opstream::writeObject(TStreamable &object)
{
    // Numbered in the order the reader will meet them.
    objects.insert_or_assign(&object, nextIndex++);
    // Writing the same object again gives it a fresh number, just as the reader adds a fresh entry
    // for each object it reads, so both counters stay in step.
    writePrefix(object);
    object.write(*this);
    writeSuffix();
}

// ----- fpstream -----

void fpstream::open(const char *name, std::ios::openmode mode)
{
    // Reopening first closes any file already held.
    if (file.is_open())
        file.close();
    // Binary mode is always added; on failure init receives null, so the stream has no buffer.
    if (file.open(name, mode | std::ios::binary))
        init(&file);
    else
        init(nullptr);
}

void fpstream::close()
{
    // A failed close marks the stream bad.
    if (file.is_open() && !file.close())
        setstate(badbit);
}

// ----- operators -----

ipstream &operator>>(ipstream &is, char &value)
{
    value = static_cast<char>(is.readByte());
    return is;
}

ipstream &operator>>(ipstream &is, signed char &value)
{
    value = static_cast<signed char>(is.readByte());
    return is;
}

ipstream &operator>>(ipstream &is, unsigned char &value)
{
    value = is.readByte();
    return is;
}

ipstream &operator>>(ipstream &is, short &value)
{
    value = static_cast<short>(is.readWord());
    return is;
}

ipstream &operator>>(ipstream &is, unsigned short &value)
{
    value = is.readWord();
    return is;
}

ipstream &operator>>(ipstream &is, int &value)
{
    // int is always 4 bytes on the stream; the cast restores the sign.
    value = static_cast<int>(is.readLong());
    return is;
}

ipstream &operator>>(ipstream &is, unsigned &value)
{
    value = is.readLong();
    return is;
}

ipstream &operator>>(ipstream &is, long &value)
{
    // long is always 8 bytes on the stream, whatever its size in memory.
    value = static_cast<long>(is.readQuad());
    return is;
}

ipstream &operator>>(ipstream &is, long long &value)
{
    value = static_cast<long long>(is.readQuad());
    return is;
}

ipstream &operator>>(ipstream &is, float &value)
{
    value = readRaw<float>(is);
    return is;
}

ipstream &operator>>(ipstream &is, double &value)
{
    value = readRaw<double>(is);
    return is;
}

ipstream &operator>>(ipstream &is, TStreamable &object)
{
    return is.readObject(object);
}

opstream &operator<<(opstream &os, char value)
{
    os.writeByte(static_cast<uchar>(value));
    return os;
}

opstream &operator<<(opstream &os, signed char value)
{
    os.writeByte(static_cast<uchar>(value));
    return os;
}

opstream &operator<<(opstream &os, unsigned char value)
{
    os.writeByte(value);
    return os;
}

opstream &operator<<(opstream &os, short value)
{
    os.writeWord(static_cast<ushort>(value));
    return os;
}

opstream &operator<<(opstream &os, unsigned short value)
{
    os.writeWord(value);
    return os;
}

opstream &operator<<(opstream &os, int value)
{
    os.writeLong(static_cast<uint32_t>(value));
    return os;
}

opstream &operator<<(opstream &os, unsigned value)
{
    os.writeLong(value);
    return os;
}

opstream &operator<<(opstream &os, long value)
{
    os.writeQuad(static_cast<uint64_t>(value));
    return os;
}

opstream &operator<<(opstream &os, long long value)
{
    os.writeQuad(static_cast<uint64_t>(value));
    return os;
}

opstream &operator<<(opstream &os, float value)
{
    // The value's memory bytes, read back by readRaw.
    os.writeBytes(&value, sizeof value);
    return os;
}

opstream &operator<<(opstream &os, double value)
{
    os.writeBytes(&value, sizeof value);
    return os;
}

opstream &operator<<(opstream &os, TStreamable &object)
{
    os.writeObject(object);
    return os;
}

opstream &operator<<(opstream &os, TStreamable *object)
{
    os.writeObjectPointer(object);
    return os;
}

ipstream &operator>>(ipstream &is, std::string &text)
{
    char *read = is.readString();
    // A null string reads as empty, so null and empty are not told apart here.
    text = read ? read : "";
    delete[] read;
    return is;
}

opstream &operator<<(opstream &os, const std::string &text)
{
    // Never writes the null marker, since c_str never returns null.
    os.writeString(text.c_str());
    return os;
}
