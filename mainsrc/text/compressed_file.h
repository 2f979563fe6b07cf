#pragma once
#include <bzlib.h>
#include <cstdint>
#include <cstdio>
#include <string>
#include <zlib.h>

enum CompressionKind { ckPlain = 0, ckGzip = 1, ckBzip2 = 2 };

// The kind of a file from its first bytes: gzip when they are 1F 8B; bzip2 when they
// are "BZh", a block-size digit and the magic number of a block or of the stream end;
// plain otherwise (so a text that only starts like "BZh1" stays text).
CompressionKind detectCompression(const char *data, size_t length);
// The same on an open stream; the read position is restored.
int DetectCompression(FILE *file);
// The same on an open file descriptor, read from its start; its position is not moved.
CompressionKind DetectCompression(int descriptor);

enum class ExpandStatus { ok, damaged, tooLarge, noMemory };

// Where expanded data goes: a block that grows on request.
class ExpandOutput {
public:
    virtual ~ExpandOutput() = default;
    // Makes the block at least `wanted` bytes long, keeping its contents; returns it
    // with its usable size in `capacity`, or null when it cannot grow.
    virtual char *grow(size_t wanted, size_t &capacity) = 0;
};

// Expands gzip or bzip2 data (all concatenated members or streams) into `out`, which
// never grows beyond `maxOutput` bytes. Damaged or truncated data is reported, never
// taken as whole. Plain data is copied.
ExpandStatus expandCompressed(CompressionKind kind, const char *data, size_t length,
                              std::string &out, uint64_t maxOutput);
// The same into any growing block; `produced` is the length expanded.
ExpandStatus expandCompressed(CompressionKind kind, const char *data, size_t length, ExpandOutput &out,
                              uint64_t maxOutput, size_t &produced);

// The most a compressed file of `packedSize` bytes may expand to. Text compresses far
// less than a decompression bomb does, so the output is held to a multiple of the input,
// with a floor so that small files of very repetitive text still load.
constexpr uint64_t expansionRatio = 64, expansionFloor = uint64_t(16) << 20;
uint64_t ExpansionLimit(uint64_t packedSize);

// Expands the file `source` into the new file `destination`. Returns 0 on success,
// 1 out of memory, 2 the source cannot be read, 3 the destination cannot be written,
// 4 the compressed data is damaged or expands beyond the text limit.
int ExpandCompressedFile(const char *destination, const char *source);

// Writes a file plain, gzip-compressed or bzip2-compressed.
class CompressedWriter {
public:
    CompressedWriter() = default;
    ~CompressedWriter() { close(); }
    CompressedWriter(const CompressedWriter &) = delete;
    CompressedWriter &operator=(const CompressedWriter &) = delete;

    bool open(const char *name, int kind);
    // Returns the length written; 0 for nothing written, -1 for a failed compressed write.
    long write(const void *data, size_t length);
    bool close();
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
    int kind_ = ckPlain;
    FILE *file_ = nullptr;
    gzFile gz_ = nullptr;
    BZFILE *bz_ = nullptr;
};
