/*
 * Builds WAV files as byte strings so the audio tests need no files on disk. PutU16 and PutU32
 * append little-endian integers, and MakeWav uses them to write the headers and samples. It works
 * from the inside out, samples, then body, then RIFF header, because a size field comes before the
 * bytes it counts.
 */
#pragma once
// Sound files written by the tests themselves.

#include <cmath>
#include <cstdint>
#include <string>

namespace audio_test {

// Low byte first: 0x1234 is appended as 34 12.
inline void PutU16(std::string &out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

inline void PutU32(std::string &out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A 16-bit PCM WAV of a 440 Hz tone; `extraChunk` goes before "data" to
// check chunk walking (odd sizes are padded).
inline std::string MakeWav(float seconds, float amplitude = 0.5f, int rate = 22050, int channels = 1,
                           const std::string &extraChunk = "") {
    // Rounded, so a product just under a whole number does not lose a frame: 0.2 s at 22050 Hz is
    // 4410 frames.
    const uint32_t frames = static_cast<uint32_t>(std::lround(seconds * rate));
    std::string samples;
    for (uint32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Full amplitude peaks at 32000, inside the 16-bit limit of 32767, so amplitudes up to 1
        // do not overflow the cast.
        const auto value = static_cast<int16_t>(std::lround(amplitude * 32000.0 * std::sin(2.0 * M_PI * 440.0 * t)));
        for (int c = 0; c < channels; ++c)
            PutU16(samples, static_cast<uint16_t>(value));
    }
    std::string body = "WAVE";
    body += "fmt ";
    PutU32(body, 16);
    PutU16(body, 1);
    PutU16(body, static_cast<uint16_t>(channels));
    PutU32(body, static_cast<uint32_t>(rate));
    // Bytes per second, with two bytes per sample: 44100 Hz stereo gives 176400, and the frame
    // size after it is 4.
    PutU32(body, static_cast<uint32_t>(rate * channels * 2));
    PutU16(body, static_cast<uint16_t>(channels * 2));
    PutU16(body, 16);
    if (!extraChunk.empty()) {
        body += "LIST";
        PutU32(body, static_cast<uint32_t>(extraChunk.size()));
        body += extraChunk;
        // The pad byte is not part of the stored size: "abc" is written with size 3 but takes up 4
        // bytes.
        if (extraChunk.size() % 2 == 1)
            body.push_back('\0');
    }
    body += "data";
    PutU32(body, static_cast<uint32_t>(samples.size()));
    body += samples;
    std::string file = "RIFF";
    // Counts from "WAVE" to the end, without the 8 bytes of the tag and this field.
    PutU32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

} // namespace audio_test
