#pragma once
// An object stream in memory: written into a growing buffer, or read from a block.
#include <cstddef>
#include <sstream>
#include <string_view>

#include "tvision/pstream.h"

class TBufferStreamBuf : public std::stringbuf {
public:
    TBufferStreamBuf() : std::stringbuf(std::ios::in | std::ios::out) {}
    TBufferStreamBuf(const void *block, std::size_t size)
        : std::stringbuf(std::string(static_cast<const char *>(block), size), std::ios::in), reading(true)
    {
    }
    // For writing, everything written so far; for reading a block, what is left of it
    // to read.
    std::string_view contents() const
    {
        return reading ? std::string_view(gptr(), std::size_t(egptr() - gptr())) : view();
    }

private:
    bool reading = false;
};

class TBufferStream : public iopstream {
public:
    // An empty stream for writing.
    TBufferStream() { init(&buf); }
    // A stream that reads a copy of the block.
    TBufferStream(const void *block, std::size_t size) : buf(block, size) { init(&buf); }

    // Writing: the number of bytes written (0 before any) and where they begin.
    // Reading: the number of bytes still there to read and where the next one is.
    std::size_t size() const { return buf.contents().size(); }
    const char *buffer() const { return buf.contents().data(); }

private:
    TBufferStreamBuf buf;
};
