#pragma once
// The compression of the save file: UTF-8 text -> one raw deflate stream (no
// zlib or gzip framing) -> Base64, and back.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct z_stream_s;

namespace game {

// A source of bytes read in chunks.
class IByteInput {
public:
    virtual ~IByteInput() = default;
    // Fills up to buffer.size() bytes; 0 means the end (or a failure).
    virtual size_t Read(std::span<uint8_t> buffer) = 0;
};

// A sink of bytes written in chunks.
class IByteOutput {
public:
    virtual ~IByteOutput() = default;
    virtual void Write(std::span<const uint8_t> bytes) = 0;
};

class DataCompressor {
public:
    static constexpr size_t kCopyChunk = 4096;
    // The most text a save may inflate to: far above any real save (a
    // late-game one is under 100 KB), so that a hostile file cannot take the
    // memory; beyond it the file is refused.
    static constexpr size_t kMaxInflatedBytes = 64u << 20;

    // Starts the raw deflate stream; answers a zlib status. The default is
    // StartRawDeflate; tests pass one that fails.
    using DeflateStart = int (*)(z_stream_s &stream);
    static int StartRawDeflate(z_stream_s &stream);

    // Text -> raw deflate at the library's default level -> Base64. None, with
    // the reason in `error`, when zlib cannot start or run the stream.
    static std::optional<std::string> ZipStr2Str(std::string_view text, std::string *error = nullptr,
                                                 DeflateStart start = StartRawDeflate);
    // Base64 -> inflate -> text. None, with the reason in `error`, when the
    // text is not Base64, not one complete raw deflate stream, or inflates to
    // more than kMaxInflatedBytes.
    static std::optional<std::string> UnzipStr2Str(std::string_view base64, std::string *error = nullptr);

    static std::optional<std::vector<uint8_t>>
    ZipByte2Byte(std::span<const uint8_t> bytes, std::string *error = nullptr, DeflateStart start = StartRawDeflate);
    static std::optional<std::vector<uint8_t>> UnZipByte2Byte(std::span<const uint8_t> bytes,
                                                              std::string *error = nullptr);

    // Copies `input` into `output` in chunks of at most 4096 bytes until the
    // input reports its end.
    static void CopyTo(IByteInput &input, IByteOutput &output);
};

} // namespace game
