/*
 * Checks that AudioClip reads format, length, rate and channel count from file headers, refuses
 * damaged bytes with a single error line, and loads through Resources. The input is built in
 * memory: good WAV files come from MakeWav, Ogg streams from MakeOggHeaders, and broken files from
 * cutting a good WAV or joining loose header tags. The first two tests call FromBytes directly,
 * and the last goes through the registered loader and an in-memory file set.
 */
#include "engine/audio/AudioClip.h"

#include "TestClips.h"
#include "engine/files/MemoryContentFiles.h"
#include "engine/kernel/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TypeRegistry.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace audio_test;

namespace {

// An Ogg stream reduced to what the header reader looks at: a first page
// with the Vorbis identification packet and a last page with the granule.
std::string MakeOggHeaders(uint32_t rate, uint8_t channels, uint64_t samples) {
    // Writes one Ogg page: version and flags, the 64-bit granule with its low half first, serial,
    // sequence, checksum, then one segment and its size. The size is a single byte, so a packet
    // must stay below 255 bytes. Flags and checksum are left at zero, so the reader has to manage
    // without them.
    auto page = [](uint64_t granule, const std::string &packet) {
        std::string out = "OggS";
        out.push_back('\0');
        out.push_back('\0');
        PutU32(out, static_cast<uint32_t>(granule));
        PutU32(out, static_cast<uint32_t>(granule >> 32));
        PutU32(out, 1);
        PutU32(out, 0);
        PutU32(out, 0);
        out.push_back('\1');
        out.push_back(static_cast<char>(packet.size()));
        return out + packet;
    };
    // The Vorbis identification packet: type 1 and the tag, version, channels and rate. The 14
    // zero bytes fill the bitrate, block size and framing fields, for 30 bytes in all.
    std::string ident = "\1vorbis";
    PutU32(ident, 0);
    ident.push_back(static_cast<char>(channels));
    PutU32(ident, rate);
    ident += std::string(14, '\0');
    // The last granule is the total sample count: 72000 samples at 48000 Hz give 1.5 s. The middle
    // page carries half of it, so a reader that stopped there would report 0.75 s.
    return page(0, ident) + page(samples / 2, std::string(20, 'x')) + page(samples, std::string(20, 'y'));
}

struct ClipCase {
    const char *name;
    std::string bytes;
    AudioClip::Format format;
    float length;
    int frequency;
    int channels;
};

TEST(AudioClip, ReadsLengthAndLayoutFromHeaders) {
    // The three-byte "abc" chunk is followed by a pad byte. A reader that skipped only three bytes
    // would look for "data" one byte too early.
    const ClipCase cases[] = {
        {"mono wav", MakeWav(0.2f), AudioClip::Format::Wav, 0.2f, 22050, 1},
        {"stereo 44.1k wav", MakeWav(0.5f, 0.5f, 44100, 2), AudioClip::Format::Wav, 0.5f, 44100, 2},
        {"odd chunk before data", MakeWav(0.25f, 0.5f, 8000, 1, "abc"), AudioClip::Format::Wav, 0.25f, 8000, 1},
        {"ogg vorbis", MakeOggHeaders(48000, 2, 72000), AudioClip::Format::OggVorbis, 1.5f, 48000, 2},
    };
    for (const ClipCase &c : cases) {
        auto clip = AudioClip::FromBytes("Sounds/x", c.bytes);
        ASSERT_NE(clip, nullptr) << c.name;
        EXPECT_EQ(clip->GetFormat(), c.format) << c.name;
        EXPECT_NEAR(clip->Length(), c.length, 1e-4f) << c.name;
        EXPECT_EQ(clip->Frequency(), c.frequency) << c.name;
        EXPECT_EQ(clip->Channels(), c.channels) << c.name;
        EXPECT_EQ(clip->Bytes(), c.bytes)
            << c.name << ": the clip keeps the file's bytes for the audio service to decode";
        EXPECT_EQ(clip->Name(), "x") << c.name;
    }
}

TEST(AudioClip, DamagedFilesGiveNoClipAndALineNamingTheFile) {
    std::string wav = MakeWav(0.2f);
    // 36 bytes are the 12-byte RIFF header, the 8-byte "fmt " chunk header and its 16-byte body,
    // so the cut falls just before "data".
    std::string noData = wav.substr(0, 36);
    std::string noFmt = "RIFF" + std::string(4, '\0') + "WAVEdata" + std::string(4, '\0');
    const std::pair<const char *, std::string> cases[] = {
        {"empty", ""},
        {"text", "hello, this is not a sound"},
        {"riff header only", wav.substr(0, 12)},
        {"no data chunk", noData},
        {"no fmt chunk", noFmt},
        {"data cut short", wav.substr(0, wav.size() - 100)},
        {"ogg without vorbis", "OggS" + std::string(40, '\0')},
    };
    for (const auto &[name, bytes] : cases) {
        // A new capture for each case keeps the error count to that case alone.
        LogCapture log;
        EXPECT_EQ(AudioClip::FromBytes("Sounds/Broken.wav", bytes), nullptr) << name;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << name;
        EXPECT_TRUE(log.Contains("Sounds/Broken.wav")) << name;
    }
}

TEST(AudioClip, LoadsAsAResourceAndABrokenFileGivesNone) {
    TypeRegistry registry;
    MemoryContentFiles files;
    Resources resources(files, registry);
    AddAudioLoaders(resources);
    // Files are added with their extension but asked for without it, and the clip's name is the
    // last part of the path.
    files.Add("SoundsData/Click.wav", MakeWav(0.1f));
    files.Add("SoundsData/Broken.wav", "RIFF");

    auto *click = resources.Load<AudioClip>("SoundsData/Click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->Name(), "Click");
    EXPECT_NEAR(click->Length(), 0.1f, 1e-4f);
    EXPECT_EQ(resources.Load<AudioClip>("SoundsData/Click"), click) << "one instance per path";

    LogCapture log;
    EXPECT_EQ(resources.Load<AudioClip>("SoundsData/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("Broken")) << "the line names the file";
}

} // namespace
