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
        : std::stringbuf(std::string(static_cast<const char *>(block), size), std::ios::in)
    {
    }
    // Everything written so far.
    std::string_view written() const { return view(); }
};

class TBufferStream : public iopstream {
public:
    // An empty stream for writing.
    TBufferStream() { init(&buf); }
    // A stream that reads a copy of the block.
    TBufferStream(const void *block, std::size_t size) : buf(block, size) { init(&buf); }

    // The number of bytes written (0 before any) and where they begin.
    std::size_t size() const { return buf.written().size(); }
    const char *buffer() const { return buf.written().data(); }

private:
    TBufferStreamBuf buf;
};
