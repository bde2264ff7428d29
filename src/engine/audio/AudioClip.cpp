/*
 * Builds clips by reading only the container headers, without decoding a sample. FromBytes picks a
 * reader by the leading bytes; the reader checks the layout and returns a Header, or nothing and a
 * problem text that FromBytes logs. Only after that are the bytes moved into the clip, so a
 * rejected file leaves no half-filled clip. The loaders registered with Resources go through the
 * same path.
 */
#include "engine/audio/AudioClip.h"

#include "engine/kernel/Log.h"
#include "engine/scene/Resources.h"

#include <cstdint>
#include <optional>

namespace engine {
namespace {

constexpr const char *kOwner = "AudioClip";

struct Header {
    AudioClip::Format format;
    double length;
    int frequency;
    int channels;
};

// Little-endian, whatever the host: bytes 44 AC 00 00 give 0xAC44, which is 44100. The cast to
// uint8_t keeps bytes above 0x7F from being sign-extended. None of these readers checks the range,
// so the caller must do it first.
uint32_t ReadU32(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

uint16_t ReadU16(std::string_view bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

uint64_t ReadU64(std::string_view bytes, size_t at) {
    return static_cast<uint64_t>(ReadU32(bytes, at)) | (static_cast<uint64_t>(ReadU32(bytes, at + 4)) << 32);
}

// RIFF chunks: "fmt " gives the layout, "data" the sample bytes. Chunks are
// padded to an even size.
std::optional<Header> ReadWav(std::string_view bytes, std::string &problem) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        problem = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    int channels = 0;
    uint32_t frequency = 0;
    uint32_t byteRate = 0;
    // Optional, so that an empty data chunk (a clip of length 0) differs from a missing one.
    std::optional<uint64_t> dataSize;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::string_view id = bytes.substr(at, 4);
        // Held in 64 bits so that a huge chunk size cannot wrap the sum in the range check below.
        uint64_t size = ReadU32(bytes, at + 4);
        size_t body = at + 8;
        if (id == "fmt ") {
            // Leaves the loop without a message; if no earlier chunk set the fields, the check
            // after the loop reports it.
            if (size < 16 || body + 16 > bytes.size())
                break;
            channels = ReadU16(bytes, body + 2);
            frequency = ReadU32(bytes, body + 4);
            byteRate = ReadU32(bytes, body + 8);
        } else if (id == "data") {
            if (body + size > bytes.size()) {
                problem = "the sample data is cut short";
                return std::nullopt;
            }
            dataSize = size;
        }
        // Skips the pad byte after an odd chunk: size 5 moves on by 6. Unknown chunks are passed
        // over the same way.
        at = body + size + (size & 1u);
    }
    if (channels <= 0 || frequency == 0 || byteRate == 0) {
        problem = "no usable \"fmt \" chunk";
        return std::nullopt;
    }
    if (!dataSize) {
        problem = "no \"data\" chunk";
        return std::nullopt;
    }
    // Length is data bytes over bytes per second: 352800 / 176400 is 2 seconds.
    return Header{AudioClip::Format::Wav, static_cast<double>(*dataSize) / byteRate, static_cast<int>(frequency),
                  channels};
}

// The first page carries the Vorbis identification packet (channels, rate);
// the last page's granule position is the stream's length in samples.
std::optional<Header> ReadOgg(std::string_view bytes, std::string &problem) {
    if (bytes.size() < 28 || bytes.substr(0, 4) != "OggS") {
        problem = "not an Ogg stream";
        return std::nullopt;
    }
    size_t segments = static_cast<uint8_t>(bytes[26]);
    // A page header is 27 bytes plus a table with one byte per segment, counted at offset 26. With
    // one segment the packet starts at 28; its channel count is at +11 and its rate at +12 to +15,
    // hence the 16 bytes required.
    size_t packet = 27 + segments;
    if (packet + 16 > bytes.size() || bytes[packet] != 1 || bytes.substr(packet + 1, 6) != "vorbis") {
        problem = "no Vorbis identification header";
        return std::nullopt;
    }
    int channels = static_cast<uint8_t>(bytes[packet + 11]);
    uint32_t frequency = ReadU32(bytes, packet + 12);
    if (channels == 0 || frequency == 0) {
        problem = "the Vorbis header names no channels or rate";
        return std::nullopt;
    }
    size_t last = bytes.rfind("OggS");
    // The granule position fills bytes 6 to 13 of the page, so 14 must be present. At 44100 Hz a
    // position of 88200 gives 2 seconds.
    if (last == std::string_view::npos || last + 14 > bytes.size()) {
        problem = "no final page";
        return std::nullopt;
    }
    uint64_t samples = ReadU64(bytes, last + 6);
    if (samples == ~uint64_t{0})
        samples = 0; // a page with no finished packet
    return Header{AudioClip::Format::OggVorbis, static_cast<double>(samples) / frequency, static_cast<int>(frequency),
                  channels};
}

} // namespace

std::unique_ptr<AudioClip> AudioClip::FromBytes(std::string_view filePath, std::string bytes) {
    std::string problem;
    std::optional<Header> header;
    // The content decides, not the file extension. Anything that is not Ogg goes to the WAV
    // reader, whose message then covers unknown formats too.
    if (bytes.starts_with("OggS"))
        header = ReadOgg(bytes, problem);
    else
        header = ReadWav(bytes, problem);
    if (!header) {
        Log::ErrorF(kOwner, "cannot read sound \"{0}\": {1}", filePath, problem);
        return nullptr;
    }
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->_format = header->format;
    clip->_length = static_cast<float>(header->length);
    clip->_frequency = header->frequency;
    clip->_channels = header->channels;
    clip->_bytes = std::move(bytes);
    // Resources sets the same identity again; clips made elsewhere keep this one.
    const size_t slash = filePath.rfind('/');
    const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    // The dot is searched from the file name on, so dots in folders survive: "Audio/v1.2/Hit.wav"
    // gives the path "Audio/v1.2/Hit" and the name "Hit".
    std::string_view path = filePath.substr(0, filePath.find('.', nameStart));
    clip->SetIdentity(std::string(path), std::string(path.substr(nameStart)));
    return clip;
}

void AddAudioLoaders(Resources &resources) {
    // One loader serves both extensions because FromBytes detects the format. The bytes are copied
    // here, so the clip owns its own.
    auto loader = [](std::string_view filePath, const std::string &bytes) -> std::unique_ptr<Asset> {
        return AudioClip::FromBytes(filePath, bytes);
    };
    resources.AddLoader("wav", loader);
    resources.AddLoader("ogg", loader);
}

} // namespace engine
