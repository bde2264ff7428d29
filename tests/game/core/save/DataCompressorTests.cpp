// Base64 and raw deflate, the two layers under the save file's JSON.

#include "game/core/save/Base64.h"
#include "game/core/save/CollectionExtensions.h"
#include "game/core/save/DataCompressor.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace game {
namespace {

// Each char is converted to an unsigned byte, so 0xFB becomes 251 even where char is signed.
std::vector<uint8_t> Bytes(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(Base64Text, EncodesStandardAlphabetWithPadding) {
    // The rows cover inputs that leave one, two and no bytes over after groups of three: "f" gives
    // two characters and "==", "fo" gives three and "=". The last row reaches the two symbols of
    // the alphabet: 0xFB 0xFF 0xBF splits into the six-bit values 62, 63, 62, 63, which are
    // "+/+/".
    struct Row {
        const char *plain;
        const char *encoded;
    } rows[] = {{"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
                {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xbf", "+/+/"}};
    for (const Row &row : rows) {
        EXPECT_EQ(Base64::Encode(Bytes(row.plain)), row.encoded);
        auto decoded = Base64::Decode(row.encoded);
        // Stops the test before an empty optional is dereferenced.
        ASSERT_TRUE(decoded.has_value()) << row.encoded;
        EXPECT_EQ(*decoded, Bytes(row.plain));
    }
}

TEST(Base64Text, RefusesWhatIsNotBase64) {
    // Missing padding, too much padding, a stray character, data after the padding, the URL-safe
    // "-" and "_", and "=" at the start or inside a group.
    for (const char *text : {"Zg", "Zg=", "Z===", "Zm9v!", "Zg==Zg==", "Zm-v", "Zm_v", "=Zm9", "Zm=v"}) {
        EXPECT_FALSE(Base64::Decode(text).has_value()) << text;
    }
    // Line breaks and spaces between groups are skipped, so text wrapped into lines still decodes.
    EXPECT_EQ(Base64::Decode("Zm9v\r\nYmFy\n"), Bytes("foobar"));
}

TEST(Base64Text, CollectionExtensionsPairRoundTripsUtf8) {
    // The literal is split because a hex escape takes in each hex digit that follows it: without
    // the break, the "e" would be read as part of \x9F.
    std::string text = "Gr\xC3\xBC\xC3\x9F"
                       "e {\"a\":1}";
    EXPECT_EQ(CollectionExtensions::Base64Encode("foobar"), "Zm9vYmFy");
    EXPECT_EQ(CollectionExtensions::Base64Decode(CollectionExtensions::Base64Encode(text)), text);
    // Four characters make a full group, so the length cannot be the reason for refusal; "%" is
    // outside the alphabet.
    EXPECT_FALSE(CollectionExtensions::Base64Decode("%%%%").has_value());
}

// Each entry takes 30 or 31 characters, so the text is about 152,000 characters long. It repeats
// heavily but not exactly, as the level cycles from 0 to 16.
std::string LongText() {
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "{\"Level\":" + std::to_string(i % 17) + ",\"IsDestroy\":false},";
    return text;
}

TEST(RawDeflate, RoundTripsTextLargerThanOneCopyChunk) {
    std::string text = LongText();
    ASSERT_GT(text.size(), 10 * DataCompressor::kCopyChunk);
    std::string zipped = DataCompressor::ZipStr2Str(text).value();
    EXPECT_EQ(zipped.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(DataCompressor::UnzipStr2Str(zipped), text);
    // Empty text must still produce a stream that reads back as empty text; value() throws, and so
    // fails the test, if zipping gives nothing.
    EXPECT_EQ(DataCompressor::UnzipStr2Str(DataCompressor::ZipStr2Str("").value()), "");
}

TEST(RawDeflate, WritesNoZlibFramingAndMatchesZlibsOwnRawStream) {
    std::string text = LongText();
    std::vector<uint8_t> ours = DataCompressor::ZipByte2Byte(Bytes(text)).value();

    // The reference: zlib's raw stream at its default level in one call.
    z_stream stream{};
    // Negative window bits make zlib leave out its header and checksum, and 15 selects the 32 KB
    // window. The byte comparison below holds only while the compressor's settings give the same
    // output as these.
    ASSERT_EQ(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound is the worst case, so one Z_FINISH call has room to reach Z_STREAM_END.
    std::vector<uint8_t> reference(deflateBound(&stream, text.size()));
    stream.next_in = reinterpret_cast<Bytef *>(text.data());
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reference.data();
    stream.avail_out = static_cast<uInt>(reference.size());
    ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // Cuts the buffer to what was written; the unused tail would break the comparison.
    reference.resize(stream.total_out);
    deflateEnd(&stream);

    EXPECT_EQ(ours, reference);
}

// compress reads size as the capacity of the buffer and replaces it with the length written, hence
// the second resize.
std::vector<uint8_t> ZlibFramed(std::string_view text) {
    uLongf size = compressBound(text.size());
    std::vector<uint8_t> out(size);
    compress(out.data(), &size, reinterpret_cast<const Bytef *>(text.data()), text.size());
    out.resize(size);
    return out;
}

TEST(RawDeflate, RefusesStreamsThatAreNotOneCompleteRawStream) {
    std::string text = LongText();
    std::vector<uint8_t> raw = DataCompressor::ZipByte2Byte(Bytes(text)).value();
    std::vector<uint8_t> truncated(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(raw.size() / 2));
    std::vector<uint8_t> trailing = raw;
    trailing.push_back(0);
    std::vector<uint8_t> framed = ZlibFramed(text);
    // These two bytes are zlib's header at its default level. They prove that the framed row
    // really carries the framing it is meant to test.
    ASSERT_EQ(framed[0], 0x78);
    ASSERT_EQ(framed[1], 0x9C);

    struct Row {
        const char *name;
        std::vector<uint8_t> bytes;
    } rows[] = {{"Truncated", truncated},
                {"TrailingByte", trailing},
                {"ZlibFramed", framed},
                {"Empty", {}},
                {"PlainJson", Bytes(R"({"ApplicationVersion":"1.0","LaunchCount":3})")}};
    for (const Row &row : rows) {
        // A fresh string for each row, so a reason left by an earlier row cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(DataCompressor::UnZipByte2Byte(row.bytes, &error).has_value()) << row.name;
        EXPECT_FALSE(error.empty()) << row.name;
    }
}

TEST(RawDeflate, AStreamZlibCannotStartGivesNoTextAndItsReason) {
    // Takes the place of the step that starts the zlib stream and reports failure without touching
    // the stream.
    auto failing = [](z_stream_s &) { return Z_MEM_ERROR; };
    std::string error;
    EXPECT_EQ(DataCompressor::ZipStr2Str(LongText(), &error, failing), std::nullopt);
    EXPECT_NE(error.find("cannot start"), std::string::npos) << error;
    EXPECT_NE(error.find(std::to_string(Z_MEM_ERROR)), std::string::npos) << error;
}

// Keeps the size of each Write apart from the joined bytes, so a test can check the chunking and
// the content separately.
class RecordingOutput final : public IByteOutput {
public:
    void Write(std::span<const uint8_t> bytes) override {
        chunks.push_back(bytes.size());
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    std::vector<size_t> chunks;
    std::vector<uint8_t> data;
};

class SpanInput final : public IByteInput {
public:
    explicit SpanInput(std::vector<uint8_t> bytes) : _bytes(std::move(bytes)) {}
    // Hands out what fits in the buffer or what is left, whichever is less, and 0 at the end.
    // _position never passes the size, so the subtraction cannot wrap.
    size_t Read(std::span<uint8_t> buffer) override {
        size_t count = std::min(buffer.size(), _bytes.size() - _position);
        std::copy_n(_bytes.begin() + static_cast<std::ptrdiff_t>(_position), count, buffer.begin());
        _position += count;
        return count;
    }

private:
    std::vector<uint8_t> _bytes;
    size_t _position = 0;
};

TEST(RawDeflate, CopyToMovesEverythingInChunksOfAtMost4096Bytes) {
    std::vector<uint8_t> bytes(3 * 4096 + 10);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    SpanInput input(bytes);
    RecordingOutput output;
    DataCompressor::CopyTo(input, output);
    EXPECT_EQ(output.data, bytes);
    // The 12298 bytes make three full chunks and a rest of 10. The exact list also rules out an
    // empty write when the input reports its end.
    EXPECT_EQ(output.chunks, (std::vector<size_t>{4096, 4096, 4096, 10}));
}

} // namespace
} // namespace game
