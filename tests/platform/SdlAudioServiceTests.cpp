/*
 * Runs the audio service on SDL's dummy and disk drivers, so no sound hardware is needed. The
 * driver is chosen by environment variables that must be set before the service opens, so each
 * service lives inside the scope of a ScopedEnv. Playback advances in real time, so the tests
 * start voices, sleep past or short of a clip's length and then ask about the voices. The disk
 * driver writes what was mixed to a file, which is read back after the service is destroyed to
 * tell sound from silence.
 */
#include "platform/SdlAudioService.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/TestClips.h"
#include "engine/files/MemoryContentFiles.h"
#include "engine/kernel/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

using namespace engine;
using platform::SdlAudioService;

namespace {

void Wait(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // Keeps only the name pointer, so the name must outlive the object; the string literals passed
    // in this code do.
    ScopedEnv(const char *name, const std::string &value) : _name(name) {
        if (const char *old = std::getenv(name))
            _old = old;
        // The old value has to be copied first, because setenv may invalidate the pointer getenv
        // returned.
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // A variable that was unset and one that was set to an empty string are different cases:
        // the first is removed again, the second is written back.
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    const char *_name;
    std::optional<std::string> _old;
};

std::unique_ptr<AudioClip> Clip(float seconds, float amplitude = 0.5f) {
    return AudioClip::FromBytes("Sounds/Tone.wav", audio_test::MakeWav(seconds, amplitude));
}

// EXPECT_NE does not leave the function, so a failed open returns null after recording the error.
// Callers have to test the pointer before using it.
std::unique_ptr<SdlAudioService> OpenOrFail() {
    std::string error;
    auto service = SdlAudioService::Open(error);
    EXPECT_NE(service, nullptr) << error;
    return service;
}

class DummyDevice : public ::testing::Test {
protected:
    // As a fixture member this is set before the test body opens a service, and undone only after
    // the body's locals, the service included, are gone.
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(DummyDevice, ShortClipPlaysThenStops) {
    auto service = OpenOrFail();
    ASSERT_NE(service, nullptr);
    auto clip = Clip(0.2f);
    AudioVoice voice = service->Play(*clip, 1.0f, false);
    ASSERT_TRUE(voice);
    EXPECT_TRUE(service->IsPlaying(voice));
    // Twice the clip's 0.2 s, which leaves slack for the device's own pace.
    Wait(0.4);
    EXPECT_FALSE(service->IsPlaying(voice));
}

TEST_F(DummyDevice, PauseHoldsVoicesAndStopEndsThem) {
    auto service = OpenOrFail();
    ASSERT_NE(service, nullptr);
    auto clip = Clip(0.2f);
    AudioVoice early = service->Play(*clip, 1.0f, false);
    // One voice starts before the pause and one during it. The 0.4 s wait would outlast both clips
    // if the pause did not hold them.
    service->SetPaused(true);
    AudioVoice late = service->Play(*clip, 1.0f, false);
    Wait(0.4);
    EXPECT_TRUE(service->IsPlaying(early));
    EXPECT_TRUE(service->IsPlaying(late)) << "a voice started while paused waits too";
    service->SetPaused(false);
    // Stop is checked with no wait in between, so it must take effect at once. The other voice is
    // left to run out by itself after the resume.
    service->Stop(early);
    EXPECT_FALSE(service->IsPlaying(early));
    Wait(0.4);
    EXPECT_FALSE(service->IsPlaying(late));
}

TEST_F(DummyDevice, OneShotsLayerOnOneSourceAndSixteenSourcesNeverStarve) {
    auto service = OpenOrFail();
    ASSERT_NE(service, nullptr);
    // Two seconds, so the early shots are still sounding while the later ones look for a channel.
    auto clip = Clip(2.0f);
    TypeRegistry registry;
    MemoryContentFiles files;
    Resources resources(files, registry);
    SceneManager scenes(resources);

    std::vector<AudioSource *> sources;
    for (int i = 0; i < 16; ++i) {
        auto &source = scenes.CreateObject("Fx" + std::to_string(i)).AddComponent<AudioSource>();
        source.Construct(*service);
        sources.push_back(&source);
    }
    sources[0]->PlayOneShot(*clip);
    sources[0]->PlayOneShot(*clip);
    EXPECT_TRUE(sources[0]->IsPlaying());

    LogCapture log;
    for (AudioSource *source : sources) {
        for (int shot = 0; shot < 6; ++shot)
            source->PlayOneShot(*clip);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "every one-shot found a channel";
    // 16 sources with 6 shots each, plus the 2 first shots on sources[0], make 98 voices that
    // overlap.
    EXPECT_GE(service->ChannelCount(), 16 * 6 + 2);

    sources[0]->Stop();
    EXPECT_FALSE(sources[0]->IsPlaying());
    EXPECT_TRUE(sources[1]->IsPlaying()) << "stopping one source leaves the others";
}

TEST_F(DummyDevice, UndecodableClipIsReportedOnceAndStaysSilent) {
    auto service = OpenOrFail();
    ASSERT_NE(service, nullptr);
    std::string bytes = audio_test::MakeWav(0.2f);
    // A plain WAV header has 12 bytes of RIFF header, then 8 bytes of chunk id and size, which
    // puts the format code at offset 12 + 8 = 20. The clip object is still created; the failure
    // shows only when it is played.
    bytes[20] = 99; // an audio format code no decoder knows
    auto clip = AudioClip::FromBytes("Sounds/Odd.wav", bytes);
    ASSERT_NE(clip, nullptr);
    LogCapture log;
    EXPECT_FALSE(service->Play(*clip, 1.0f, false));
    EXPECT_FALSE(service->Play(*clip, 1.0f, false));
    // Two failed plays give one error line, so a bad clip that is triggered often does not flood
    // the log.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Sounds/Odd"));
}

// Everything the disk device mixed while `play` ran (the file is complete
// once the device closes).
std::string MixedBytes(const std::string &path, const std::function<void(SdlAudioService &)> &play) {
    {
        // Locals are destroyed in reverse order: the service closes first, then the variables are
        // restored, and only after this block is the file read.
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", path);
        auto service = OpenOrFail();
        if (service == nullptr)
            return {};
        play(*service);
        // Shorter than the 0.5 s clip the callers play, so the device closes while the clip should
        // still be sounding.
        Wait(0.3);
    }
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Depends on silence being stored as zero bytes, as it is for signed and float samples. The idle
// run in the test below confirms this before the other runs rely on it.
bool HasSound(const std::string &bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char b) { return b != 0; });
}

TEST(DiskDevice, OutputHoldsSoundOnlyAfterAPlayAboveZeroVolume) {
    // The process id keeps test processes running side by side from writing to the same file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("castle_disk_audio_" + std::to_string(::getpid()) + ".raw"))
            .string();
    auto clip = Clip(0.5f);

    // The baseline with nothing played: the device must write data, and that data must be zeros,
    // or the muted result would prove nothing.
    const std::string idle = MixedBytes(path, [](SdlAudioService &) {});
    ASSERT_FALSE(idle.empty()) << "the disk device wrote nothing";
    EXPECT_FALSE(HasSound(idle));

    const std::string muted = MixedBytes(path, [&](SdlAudioService &s) { s.Play(*clip, 0.0f, false); });
    ASSERT_FALSE(muted.empty());
    EXPECT_FALSE(HasSound(muted)) << "volume 0 mixes silence";

    const std::string loud = MixedBytes(path, [&](SdlAudioService &s) { s.Play(*clip, 0.8f, false); });
    EXPECT_TRUE(HasSound(loud));
    std::filesystem::remove(path);
}

} // namespace
