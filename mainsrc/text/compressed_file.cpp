/*
 * Recognises gzip and bzip2 data by its first bytes, expands it with zlib or libbz2 into an output
 * block held under a size limit, and writes files plain or compressed. expandCompressed wraps the
 * caller's ExpandOutput in an OutputSpace, which grows the block from 64 KiB by doubling up to
 * maxOutput. Each decoder loop asks it for room, lets the library fill that room and records the
 * bytes produced. The decoders go on through concatenated members or streams and report truncated
 * or damaged input through the status. CompressedWriter writes plain and bzip2 output through a
 * stdio stream and gzip output through a handle on a duplicated descriptor.
 */
#include "mainsrc/text/compressed_file.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

#include "tvision/file_replacement.h"
#include "tvision/regular_file.h"

#include "mainsrc/text/editor_text.h"

namespace {

const unsigned char bzBlockMagic[6] = {0x31, 0x41, 0x59, 0x26, 0x53, 0x59};
const unsigned char bzEndMagic[6] = {0x17, 0x72, 0x45, 0x38, 0x50, 0x90};

bool startsBzip2Stream(const char *data, size_t length)
{
    // Ten bytes are needed: "BZh", the block-size digit and six magic bytes.
    if (length < 10 || std::memcmp(data, "BZh", 3) != 0 || data[3] < '1' || data[3] > '9')
        return false;
    return std::memcmp(data + 4, bzBlockMagic, 6) == 0 || std::memcmp(data + 4, bzEndMagic, 6) == 0;
}

bool startsGzipMember(const char *data, size_t length)
{
    return length >= 2 && (unsigned char)data[0] == 0x1F && (unsigned char)data[1] == 0x8B;
}

// Output space for a decoder: the block doubles as needed, never beyond the limit.
class OutputSpace {
public:
    OutputSpace(ExpandOutput &out, uint64_t limit) : out_(out), limit_(limit) {}
    // Room after the bytes produced so far; false when the limit is reached or the
    // block cannot grow (noMemory tells which).
    bool reserve(char *&next, size_t &room)
    {
        // The block grows only when full: first 65536 bytes, then double, capped at the limit. A
        // limit of 100000 gives 65536, then 100000, then false.
        if (used_ == capacity_) {
            if (used_ >= limit_)
                return false;
            uint64_t wanted = capacity_ == 0 ? 65536 : uint64_t(capacity_) * 2;
            if (wanted > limit_)
                wanted = limit_;
            block_ = out_.grow(size_t(wanted), capacity_);
            // A null block, or one no longer than what is already used, gains no room; this is
            // told apart from reaching the limit.
            if (!block_ || capacity_ <= used_) {
                noMemory = true;
                return false;
            }
            // A block that came out bigger is still filled only up to the limit.
            if (capacity_ > limit_)
                capacity_ = size_t(limit_);
        }
        next = block_ + used_;
        room = capacity_ - used_;
        return true;
    }
    void produced(size_t n) { used_ += n; }
    size_t used() const { return used_; }
    bool noMemory = false;

private:
    ExpandOutput &out_;
    uint64_t limit_;
    char *block_ = nullptr;
    size_t capacity_ = 0;
    size_t used_ = 0;
};

class StringOutput : public ExpandOutput {
public:
    explicit StringOutput(std::string &text) : text_(text) {}
    char *grow(size_t wanted, size_t &capacity) override
    {
        // resize keeps the bytes produced so far; the reported capacity is the string's real size.
        text_.resize(wanted);
        capacity = text_.size();
        return text_.data();
    }

private:
    std::string &text_;
};

ExpandStatus expandGzip(const char *data, size_t length, OutputSpace &space)
{
    z_stream zs{};
    // Window bits 15 plus 16 make zlib expect the gzip wrapper.
    if (inflateInit2(&zs, 15 + 16) != Z_OK)
        return ExpandStatus::noMemory;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    ExpandStatus status = ExpandStatus::ok;
    size_t remaining = length;
    for (;;) {
        // zlib counts in 32 bits; feed big inputs in slices.
        if (zs.avail_in == 0) {
            // Input goes in slices of at most 1 GiB so the count fits zlib's 32-bit field; next_in
            // needs no reset because the input is one contiguous block.
            zs.avail_in = uInt(std::min<size_t>(remaining, 1u << 30));
            remaining -= zs.avail_in;
        }
        char *next;
        size_t room;
        if (!space.reserve(next, room)) {
            status = space.noMemory ? ExpandStatus::noMemory : ExpandStatus::tooLarge;
            break;
        }
        zs.next_out = reinterpret_cast<Bytef *>(next);
        zs.avail_out = uInt(std::min<size_t>(room, 1u << 30));
        uInt before = zs.avail_out;
        int rc = inflate(&zs, Z_NO_FLUSH);
        // Output counts whatever inflate wrote, whatever its return code.
        space.produced(before - zs.avail_out);
        if (rc == Z_STREAM_END) {
            // Unread bytes are the rest of the current slice plus the slices not yet handed over;
            // at most 2 are tested, and never more than exist.
            size_t left = zs.avail_in + remaining;
            // Further members are read too; anything else after a member is ignored.
            if (!startsGzipMember(reinterpret_cast<const char *>(zs.next_in), std::min<size_t>(left, 2)))
                break;
            // inflateReset keeps the allocated state and starts the next member, appending to the
            // same output.
            inflateReset(&zs);
            continue;
        }
        if (rc == Z_MEM_ERROR) {
            status = ExpandStatus::noMemory;
            break;
        }
        // Z_BUF_ERROR only means no progress on this call; input that ran out is caught by the
        // test below.
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            status = ExpandStatus::damaged;
            break;
        }
        // All input is used and output room is left, yet the member has not ended, so the data was
        // cut short. With the room full, the loop instead asks for more.
        if (zs.avail_in == 0 && remaining == 0 && zs.avail_out != 0) {
            status = ExpandStatus::damaged; // truncated
            break;
        }
    }
    inflateEnd(&zs);
    return status;
}

ExpandStatus expandBzip2(const char *data, size_t length, OutputSpace &space)
{
    ExpandStatus status = ExpandStatus::ok;
    size_t offset = 0;
    while (status == ExpandStatus::ok) {
        // A fresh decoder for each concatenated stream, since decoding ends at each stream end.
        bz_stream bz{};
        if (BZ2_bzDecompressInit(&bz, 0, 0) != BZ_OK)
            return ExpandStatus::noMemory;
        bz.next_in = const_cast<char *>(data + offset);
        size_t remaining = length - offset;
        bool ended = false;
        for (;;) {
            if (bz.avail_in == 0 && remaining) {
                bz.avail_in = unsigned(std::min<size_t>(remaining, 1u << 30));
                remaining -= bz.avail_in;
            }
            char *next;
            size_t room;
            if (!space.reserve(next, room)) {
                status = space.noMemory ? ExpandStatus::noMemory : ExpandStatus::tooLarge;
                break;
            }
            bz.next_out = next;
            bz.avail_out = unsigned(std::min<size_t>(room, 1u << 30));
            unsigned before = bz.avail_out;
            int rc = BZ2_bzDecompress(&bz);
            space.produced(before - bz.avail_out);
            if (rc == BZ_STREAM_END) {
                ended = true;
                break;
            }
            if (rc == BZ_MEM_ERROR) {
                status = ExpandStatus::noMemory;
                break;
            }
            if (rc != BZ_OK) {
                status = ExpandStatus::damaged;
                break;
            }
            if (bz.avail_in == 0 && remaining == 0 && bz.avail_out != 0) {
                status = ExpandStatus::damaged; // truncated
                break;
            }
        }
        // Taken before the decoder is ended: the offset just past this stream's last byte.
        size_t consumed = size_t(bz.next_in - data);
        BZ2_bzDecompressEnd(&bz);
        // An error, the limit or a stream that did not end leaves the outer loop with the status
        // set in the inner one.
        if (!ended)
            break;
        offset = consumed;
        // Concatenated streams are read whole; trailing bytes that start no stream are ignored.
        if (!startsBzip2Stream(data + offset, length - offset))
            break;
    }
    return status;
}

} // namespace

CompressionKind detectCompression(const char *data, size_t length)
{
    if (startsGzipMember(data, length))
        return ckGzip;
    if (startsBzip2Stream(data, length))
        return ckBzip2;
    return ckPlain;
}

int DetectCompression(FILE *file)
{
    // The position is restored after the peek. A file shorter than 10 bytes is tested on what was
    // read, so it can only be found to be gzip or plain.
    long position = std::ftell(file);
    char head[10];
    size_t got = std::fread(head, 1, sizeof head, file);
    std::fseek(file, position, SEEK_SET);
    return detectCompression(head, got);
}

CompressionKind DetectCompression(int descriptor)
{
    char head[10];
    // pread at offset 0 leaves the descriptor's position alone; a failed read counts as no bytes,
    // so the file is taken as plain.
    const ssize_t got = ::pread(descriptor, head, sizeof head, 0);
    return detectCompression(head, got > 0 ? size_t(got) : 0);
}

ExpandStatus expandCompressed(CompressionKind kind, const char *data, size_t length, ExpandOutput &out,
                              uint64_t maxOutput, size_t &produced)
{
    OutputSpace space(out, maxOutput);
    ExpandStatus status = ExpandStatus::ok;
    if (kind == ckPlain) {
        char *next;
        size_t room = 0;
        // Plain data is copied through the same OutputSpace, so maxOutput limits it too; an empty
        // input copies nothing and stays ok.
        while (space.used() < length && status == ExpandStatus::ok) {
            if (!space.reserve(next, room)) {
                status = space.noMemory ? ExpandStatus::noMemory : ExpandStatus::tooLarge;
                break;
            }
            size_t piece = std::min(room, length - space.used());
            std::memcpy(next, data + space.used(), piece);
            space.produced(piece);
        }
    } else {
        status = kind == ckGzip ? expandGzip(data, length, space) : expandBzip2(data, length, space);
    }
    produced = space.used();
    return status;
}

ExpandStatus expandCompressed(CompressionKind kind, const char *data, size_t length, std::string &out,
                              uint64_t maxOutput)
{
    out.clear();
    StringOutput sink(out);
    size_t produced = 0;
    ExpandStatus status = expandCompressed(kind, data, length, sink, maxOutput, produced);
    // grow left the string at the block's full capacity; it is cut back to the bytes produced, so
    // after a failure it holds the partial output.
    out.resize(produced);
    return status;
}

uint64_t ExpansionLimit(uint64_t packedSize)
{
    // The multiplication is guarded against overflow. 1 MiB packed allows 64 MiB; 100 KiB gives
    // 6.4 MiB, raised to the 16 MiB floor; the result is then capped at the editor's text limit.
    uint64_t limit = std::max(expansionFloor, packedSize > UINT64_MAX / expansionRatio ? UINT64_MAX
                                                                                      : packedSize * expansionRatio);
    return std::min<uint64_t>(limit, EditorText::maxTextLength);
}

namespace {
bool readWholeFile(const char *name, std::string &contents)
{
    FILE *file = OpenRegularStream(name);
    if (!file)
        return false;
    char piece[16300];
    size_t got;
    contents.clear();
    while ((got = std::fread(piece, 1, sizeof piece, file)) > 0)
        contents.append(piece, got);
    // fread returning 0 is either the end or an error; ferror tells them apart.
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}
} // namespace

int ExpandCompressedFile(const char *destination, const char *source)
{
    std::string packed, text;
    if (!readWholeFile(source, packed))
        return 2;
    ExpandStatus status = expandCompressed(detectCompression(packed.data(), packed.size()), packed.data(),
                                           packed.size(), text, ExpansionLimit(packed.size()));
    if (status == ExpandStatus::noMemory)
        return 1;
    if (status != ExpandStatus::ok)
        return 4;
    // A null destination counts as a failed write, giving 3.
    const bool written = destination && SaveFileByName(destination, [&text](FILE *out) {
        return std::fwrite(text.data(), 1, text.size(), out) == text.size();
    });
    return written ? 0 : 3;
}

bool CompressedWriter::open(const char *name, int kind)
{
    // Anything from an earlier open is closed first, and its result is dropped.
    close();
    kind_ = kind;
    ok_ = false;
    file_ = CreateRegularStream(name);
    if (!file_)
        return false;
    if (kind == ckGzip) {
        // zlib writes through a descriptor of its own, on the file just made sure of.
        int fd = ::dup(fileno(file_));
        std::fclose(file_);
        file_ = nullptr;
        gz_ = fd >= 0 ? gzdopen(fd, "wb9") : nullptr;
        if (!gz_ && fd >= 0)
            ::close(fd);
        ok_ = gz_ != nullptr;
        return ok_;
    }
    if (kind == ckBzip2) {
        int error = BZ_OK;
        // Block size 9 with default verbosity and work factor; the bzip2 handle writes through
        // file_, which stays open until close.
        bz_ = BZ2_bzWriteOpen(&error, file_, 9, 0, 0);
        if (error != BZ_OK) {
            bz_ = nullptr;
            // ok_ stays false; file_ stays open until close or the destructor.
            return false;
        }
    }
    ok_ = true;
    return true;
}

long CompressedWriter::write(const void *data, size_t length)
{
    if (!ok_ || length == 0)
        return 0;
    if (kind_ == ckGzip) {
        // gzwrite takes an unsigned length and returns the count written, so any short write is a
        // failure.
        if (gzwrite(gz_, data, unsigned(length)) != int(length)) {
            ok_ = false;
            return -1;
        }
    } else if (kind_ == ckBzip2) {
        int error = BZ_OK;
        BZ2_bzWrite(&error, bz_, const_cast<void *>(data), int(length));
        if (error != BZ_OK) {
            ok_ = false;
            return -1;
        }
    } else if (std::fwrite(data, 1, length, file_) != length) {
        ok_ = false;
        // A failed plain write returns 0, not -1, as the header states.
        return 0;
    }
    return long(length);
}

bool CompressedWriter::close()
{
    // The bzip2 handle is closed before the stream under it, flushing pending output (abandon is
    // 0).
    if (bz_) {
        int error = BZ_OK;
        BZ2_bzWriteClose(&error, bz_, 0, nullptr, nullptr);
        if (error != BZ_OK)
            ok_ = false;
        bz_ = nullptr;
    }
    if (file_) {
        if (std::fclose(file_) != 0)
            ok_ = false;
        file_ = nullptr;
    }
    if (gz_) {
        if (gzclose(gz_) != Z_OK)
            ok_ = false;
        gz_ = nullptr;
    }
    // ok_ reports any failure since open, not only those of close.
    return ok_;
}
