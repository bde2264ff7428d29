/*
 * Packs text into a raw deflate stream wrapped in Base64, and unpacks it again. The string
 * functions add the Base64 step around the byte functions, which drive zlib through small stream
 * adapters in chunks of at most kCopyChunk bytes. The adapters remember the first failure and do
 * nothing more after it, so the byte functions check for success once, at the end. Inflating also
 * stops when the result would pass a fixed size limit.
 */
#include "game/core/save/DataCompressor.h"

#include "game/core/save/Base64.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace game {
namespace {

// A negative value tells zlib to use no header and no checksum; 15 means a window of 2^15 = 32768
// bytes. Both directions use this constant, because a raw stream does not record its format.
constexpr int kRawDeflateWindowBits = -15;

class MemoryInput final : public IByteInput {
public:
    explicit MemoryInput(std::span<const uint8_t> bytes) : _bytes(bytes) {}
    size_t Read(std::span<uint8_t> buffer) override {
        // Clamped to what is left, so once all bytes are read the count is 0, which CopyTo takes
        // as the end.
        size_t count = std::min(buffer.size(), _bytes.size() - _position);
        std::memcpy(buffer.data(), _bytes.data() + _position, count);
        _position += count;
        return count;
    }

private:
    std::span<const uint8_t> _bytes;
    size_t _position = 0;
};

// Deflates what is written into a byte vector; Finish ends the stream. A
// stream that cannot start or fails on the way keeps its reason.
class DeflateOutput final : public IByteOutput {
public:
    // Keeps a reference to `compressed`, which must outlive this object. The vector is longer than
    // the real output until Finish trims it, so it must not be read before then.
    DeflateOutput(std::vector<uint8_t> &compressed, size_t expectedInput, DataCompressor::DeflateStart start)
        : _compressed(compressed) {
        int status = start(_stream);
        if (status != Z_OK) {
            _error = Reason("zlib cannot start a deflate stream", status);
            return;
        }
        _ready = true;
        // deflateBound gives the worst-case size for the expected input, so Run seldom has to grow
        // the buffer.
        _compressed.resize(deflateBound(&_stream, static_cast<uLong>(expectedInput)));
    }
    ~DeflateOutput() override {
        // A stream that never started holds no zlib state to release.
        if (_ready)
            deflateEnd(&_stream);
    }
    DeflateOutput(const DeflateOutput &) = delete;
    DeflateOutput &operator=(const DeflateOutput &) = delete;

    void Write(std::span<const uint8_t> bytes) override { Run(bytes, Z_NO_FLUSH); }
    // True when the whole stream was written.
    bool Finish() {
        // Needed even when nothing was written: zlib holds back output until Z_FINISH, which also
        // writes the final block.
        Run({}, Z_FINISH);
        _compressed.resize(_used);
        return _error.empty() && _ended;
    }
    const std::string &Error() const { return _error; }

private:
    static std::string Reason(std::string_view what, int status) {
        return std::string(what) + " (zlib status " + std::to_string(status) + ")";
    }

    // Feeds one chunk to zlib and loops until it is consumed or, with Z_FINISH, until the stream
    // ends. An earlier error turns the call into a no-op.
    void Run(std::span<const uint8_t> bytes, int flush) {
        if (!_error.empty())
            return;
        _stream.next_in = const_cast<Bytef *>(bytes.data());
        _stream.avail_in = static_cast<uInt>(bytes.size());
        for (;;) {
            // The added 64 lets even an empty vector grow.
            if (_used == _compressed.size())
                _compressed.resize(_compressed.size() * 2 + 64);
            // Set again on every pass, because a resize may move the vector's memory.
            _stream.next_out = _compressed.data() + _used;
            _stream.avail_out = static_cast<uInt>(_compressed.size() - _used);
            int status = deflate(&_stream, flush);
            _used = _compressed.size() - _stream.avail_out;
            if (status == Z_STREAM_END) {
                _ended = true;
                return;
            }
            if (status == Z_STREAM_ERROR) {
                _error = Reason("zlib failed in the deflate stream", status);
                return;
            }
            // Space left over means zlib has taken all the input, which is enough for a plain
            // write. A finishing call goes on until Z_STREAM_END, and gives up only when zlib
            // reports that it can make no progress. With no space left, output may still be
            // pending, so the loop runs again.
            if (_stream.avail_out > 0 && (flush != Z_FINISH || status == Z_BUF_ERROR))
                return;
        }
    }

    z_stream _stream{};
    std::vector<uint8_t> &_compressed;
    size_t _used = 0; // bytes of _compressed holding output
    bool _ready = false;
    bool _ended = false;
    std::string _error;
};

// Inflates a raw deflate stream as it is read.
class InflateInput final : public IByteInput {
public:
    explicit InflateInput(std::span<const uint8_t> compressed) {
        _ready = inflateInit2(&_stream, kRawDeflateWindowBits) == Z_OK;
        _stream.next_in = const_cast<Bytef *>(compressed.data());
        _stream.avail_in = static_cast<uInt>(compressed.size());
    }
    // Also runs when the start failed; inflateEnd then finds no state in the zeroed stream and
    // only returns a status.
    ~InflateInput() override { inflateEnd(&_stream); }
    InflateInput(const InflateInput &) = delete;
    InflateInput &operator=(const InflateInput &) = delete;

    // Inflates straight into the caller's buffer. A return of 0 covers both the end and a failure,
    // so the reader must ask Succeeded afterwards.
    size_t Read(std::span<uint8_t> buffer) override {
        if (!_ready || _ended || !_error.empty())
            return 0;
        _stream.next_out = buffer.data();
        _stream.avail_out = static_cast<uInt>(buffer.size());
        int status = inflate(&_stream, Z_NO_FLUSH);
        size_t produced = buffer.size() - _stream.avail_out;
        if (status == Z_STREAM_END) {
            _ended = true;
            if (_stream.avail_in != 0)
                _error = "data follows the end of the deflate stream";
        } else if (status == Z_BUF_ERROR && _stream.avail_in == 0 && produced == 0) {
            _error = "the deflate stream ends early";
        } else if (status != Z_OK && status != Z_BUF_ERROR) {
            _error = _stream.msg != nullptr ? _stream.msg : "not a deflate stream";
        }
        // On an error, bytes produced by this same call are withheld.
        return _error.empty() ? produced : 0;
    }

    // Success needs the final block, with nothing after it.
    bool Succeeded() const { return _ready && _ended && _error.empty(); }
    // The early-end text also serves when no error was recorded: the last input may be consumed
    // without producing output, which ends the reading before a further call could notice the cut.
    std::string Error() const {
        return _ready ? (_error.empty() ? "the deflate stream ends early" : _error) : "zlib failed to start";
    }

private:
    z_stream _stream{};
    bool _ready = false;
    bool _ended = false;
    std::string _error;
};

} // namespace

// Passes on only the `count` bytes just read, since the rest of the buffer may hold older data. An
// input that fails looks the same as one that ends, so callers must check it themselves.
void DataCompressor::CopyTo(IByteInput &input, IByteOutput &output) {
    std::array<uint8_t, kCopyChunk> buffer;
    while (size_t count = input.Read(buffer))
        output.Write(std::span<const uint8_t>(buffer.data(), count));
}

int DataCompressor::StartRawDeflate(z_stream_s &stream) {
    return deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawDeflateWindowBits, 8, Z_DEFAULT_STRATEGY);
}

std::optional<std::vector<uint8_t>> DataCompressor::ZipByte2Byte(std::span<const uint8_t> bytes, std::string *error,
                                                                 DeflateStart start) {
    std::vector<uint8_t> compressed;
    DeflateOutput deflater(compressed, bytes.size(), start);
    if (deflater.Error().empty()) {
        MemoryInput input(bytes);
        CopyTo(input, deflater);
    }
    // Finish is called even after a failed start; Run then returns at once and the recorded reason
    // is reported.
    if (!deflater.Finish()) {
        if (error != nullptr)
            *error = deflater.Error();
        return std::nullopt;
    }
    return compressed;
}

std::optional<std::vector<uint8_t>> DataCompressor::UnZipByte2Byte(std::span<const uint8_t> bytes, std::string *error) {
    std::vector<uint8_t> inflated;
    // A guess of four times the input, capped by the limit, so that a large input cannot reserve
    // more than the limit up front.
    inflated.reserve(std::min(bytes.size() * 4, kMaxInflatedBytes));
    InflateInput inflater(bytes);
    std::array<uint8_t, kCopyChunk> buffer;
    while (size_t count = inflater.Read(buffer)) {
        // Checked before the insert, so the vector never holds more than the limit; the stream is
        // inflated at most one chunk beyond it.
        if (inflated.size() + count > kMaxInflatedBytes) {
            if (error != nullptr)
                *error = "the text inflates to more than " + std::to_string(kMaxInflatedBytes >> 20) + " MB";
            return std::nullopt;
        }
        inflated.insert(inflated.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
    }
    if (!inflater.Succeeded()) {
        if (error != nullptr)
            *error = inflater.Error();
        return std::nullopt;
    }
    return inflated;
}

// Empty text still yields a complete stream, the bytes 03 00, which encode as "AwA=".
std::optional<std::string> DataCompressor::ZipStr2Str(std::string_view text, std::string *error, DeflateStart start) {
    auto bytes = std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(text.data()), text.size());
    auto compressed = ZipByte2Byte(bytes, error, start);
    if (!compressed)
        return std::nullopt;
    return Base64::Encode(*compressed);
}

std::optional<std::string> DataCompressor::UnzipStr2Str(std::string_view base64, std::string *error) {
    auto compressed = Base64::Decode(base64);
    if (!compressed) {
        if (error != nullptr)
            *error = "not Base64 text";
        return std::nullopt;
    }
    auto bytes = UnZipByte2Byte(*compressed, error);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

} // namespace game
