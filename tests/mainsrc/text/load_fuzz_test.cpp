// Bounded random inputs for the text conversion, the decompressors and the loader:
// whatever the bytes, the result is a consistent text or a reported failure.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <zlib.h>

#include "mainsrc/text/compressed_file.h"
#include "tests/harness/fixtures.h"
#include "tests/mainsrc/support/editor_test_support.h"

using namespace editor_test;

namespace {

std::string randomText(std::mt19937 &random, size_t maxLength)
{
    // The alphabet mixes CR, LF, NUL, tab, blank and a byte above 127, so a random text can hold
    // lone CRs, lone LFs, CR LF pairs and LF CR pairs in any order.
    static const char alphabet[] = {'a', 'b', '\r', '\n', '\0', '\t', ' ', '\xff'};
    // The length is drawn from 0 to maxLength inclusive, so empty texts come up too; with 300 that
    // is random() % 301.
    std::string text(random() % (maxLength + 1), ' ');
    for (char &c : text)
        c = alphabet[random() % sizeof alphabet];
    return text;
}

// A text is consistent when it has at least one line even if empty, its line lengths add up to
// bufLen, a NUL follows the last byte, and every line end is a full CR LF pair.
void expectConsistent(const EditorText &editor)
{
    ASSERT_GE(editor.lineTable.count, 1u);
    uint64_t sum = 0;
    for (uint32_t i = 0; i < editor.lineTable.count; ++i)
        sum += editor.lineTable.lengths[i];
    ASSERT_EQ(sum, editor.bufLen);
    ASSERT_EQ(editor.buffer[editor.bufLen], '\0');
    for (uint32_t i = 0; i < editor.bufLen; ++i) {
        char c = editor.buffer[i];
        if (c == '\r') {
            // A CR as the last byte fails here because i + 1 < bufLen is false.
            ASSERT_TRUE(i + 1 < editor.bufLen && editor.buffer[i + 1] == '\n') << i;
        }
        if (c == '\n') {
            ASSERT_TRUE(i > 0 && editor.buffer[i - 1] == '\r') << i;
        }
    }
}

TEST(LoadFuzz, RandomTextsConvertToConsistentLines)
{
    std::mt19937 random(7);
    Recorder recorder;
    TextModel editor;
    for (int round = 0; round < 2000; ++round) {
        std::string raw = randomText(random, 300);
        setText(editor, raw);
        // Only CR and LF may be added or reshaped by the conversion; every other byte, NUL and
        // high bytes included, must survive in order.
        expectConsistent(editor);
        // Every original byte other than the added line-end halves is kept in order.
        std::string kept;
        for (uint32_t i = 0; i < editor.bufLen; ++i)
            if (editor.buffer[i] != '\r' && editor.buffer[i] != '\n')
                kept += editor.buffer[i];
        std::string expected;
        for (char c : raw)
            if (c != '\r' && c != '\n')
                expected += c;
        ASSERT_EQ(kept, expected);
    }
}

TEST(LoadFuzz, DamagedCompressedDataNeverOverrunsOrPassesAsWhole)
{
    std::mt19937 random(11);
    pelix::test::TempDir dir;
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "int value" + std::to_string(i) + " = " + std::to_string(i * 7) + ";\n";
    std::string packed[2];
    {
        CompressedWriter writer;
        for (int kind : {ckGzip, ckBzip2}) {
            std::string name = dir.path() + "/p" + std::to_string(kind);
            writer.open(name.c_str(), kind);
            writer.write(text.data(), text.size());
            writer.close();
            FILE *file = std::fopen(name.c_str(), "rb");
            char piece[4096];
            size_t got;
            while ((got = std::fread(piece, 1, sizeof piece, file)) > 0)
                packed[kind - 1].append(piece, got);
            std::fclose(file);
        }
    }
    for (int round = 0; round < 400; ++round) {
        int kind = 1 + round % 2;
        std::string data = packed[kind - 1];
        // Each damaged copy gets 1 to 4 edits: flip bits in one byte (XOR with 1..255, so the byte
        // always changes), cut to 1..size bytes, or append up to 20 random bytes.
        int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits; ++e) {
            switch (random() % 3) {
            case 0: data[random() % data.size()] ^= char(1 + random() % 255); break;
            // At least one byte is kept, so random() % data.size() never divides by zero.
            case 1: data.resize(random() % data.size() + 1); break;
            default: data += randomText(random, 20); break;
            }
        }
        std::string out;
        ExpandStatus status = expandCompressed(CompressionKind(kind), data.data(), data.size(), out, 1 << 16);
        // The 1 << 16 limit (65536 bytes) must hold even when the damaged stream claims more.
        ASSERT_LE(out.size(), 1u << 16);
        // If the data no longer starts with the whole original stream, an ok result may only give
        // a prefix of the original text, never other text.
        if (status == ExpandStatus::ok && data.compare(0, packed[kind - 1].size(), packed[kind - 1]) != 0) {
            ASSERT_EQ(out.substr(0, text.size()), text.substr(0, out.size()));
        }

        // The same bytes as a file: loaded whole or refused, never half.
        Recorder recorder;
        TextModel editor;
        std::string name = dir.write("f.c", data);
        std::strcpy(editor.fileName, name.c_str());
        bool loaded = editor.loadFile(true);
        expectConsistent(editor);
        if (!loaded) {
            // A refused load must leave an empty buffer; the consistency check above already ran
            // on it.
            ASSERT_EQ(editor.bufLen, 0u);
        } else {
            ASSERT_TRUE(recorder.questions.empty());
        }
    }
}

} // namespace
