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

    // Text -> raw deflate at the library's default level -> Base64.
    static std::string ZipStr2Str(std::string_view text);
    // Base64 -> inflate -> text. None, with the reason in `error`, when the
    // text is not Base64 or not one complete raw deflate stream.
    static std::optional<std::string> UnzipStr2Str(std::string_view base64, std::string *error = nullptr);

    static std::vector<uint8_t> ZipByte2Byte(std::span<const uint8_t> bytes);
    static std::optional<std::vector<uint8_t>> UnZipByte2Byte(std::span<const uint8_t> bytes,
                                                              std::string *error = nullptr);

    // Copies `input` into `output` in chunks of at most 4096 bytes until the
    // input reports its end.
    static void CopyTo(IByteInput &input, IByteOutput &output);
};

} // namespace game
