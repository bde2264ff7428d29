/*
 * Drives an AudioSource against a NullAudioService, which records the calls it gets and reports
 * how many voices play and how loud. The fixture loads a 0.2 s and a 1 s clip, hands the service
 * to the source through Construct, and moves the shared Time with Advance. The tests then compare
 * the source's own answers with what the service recorded. Sources made from a template, or added
 * without Construct, show how the default service and the lack of one are handled.
 */
#include "engine/audio/AudioSource.h"

#include "TestClips.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/NullAudioService.h"
#include "engine/files/MemoryContentFiles.h"
#include "engine/kernel/Log.h"
#include "engine/kernel/Time.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace audio_test;
using Kind = NullAudioService::CallKind;

namespace {

// A live source over the null service, with a clock the test moves.
class AudioSourceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAudioTypes(registry);
        AddAudioLoaders(resources);
        files.Add("Sounds/Short.wav", MakeWav(0.2f));
        files.Add("Sounds/Long.wav", MakeWav(1.0f));
        shortClip = resources.Load<AudioClip>("Sounds/Short");
        longClip = resources.Load<AudioClip>("Sounds/Long");
        ASSERT_NE(shortClip, nullptr);
        ASSERT_NE(longClip, nullptr);
        // Starts the clock at zero to match `now`, so the first Advance is measured from there.
        time.BeginFrame(0.0);
        source = &scenes->CreateObject("Speaker").AddComponent<AudioSource>();
        source->Construct(service);
    }
    // Destroying a source stops its sounds, which needs the service. Left to the members' reverse
    // destruction order, the service would be gone before the scene.
    void TearDown() override { scenes.reset(); }

    // Moves unscaled time on in frames no longer than the kernel allows.
    void Advance(double seconds) {
        // Advance(0.95) makes frames of 0.25, 0.25, 0.25 and 0.2. A remainder of a nanosecond or
        // less is dropped instead of becoming a frame of its own.
        while (seconds > 1e-9) {
            const double step = std::min(seconds, 0.25);
            now += step;
            seconds -= step;
            time.BeginFrame(now);
        }
    }

    size_t CountCalls(Kind kind) const {
        size_t n = 0;
        for (const auto &call : service.Calls())
            n += call.kind == kind ? 1 : 0;
        return n;
    }

    // Order matters here: resources refer to the files and the registry, the scenes to the
    // resources, and the service to the time, so each is declared after what it uses.
    TypeRegistry registry;
    MemoryContentFiles files;
    Resources resources{files, registry};
    std::unique_ptr<SceneManager> scenes = std::make_unique<SceneManager>(resources);
    Time time;
    double now = 0.0;
    NullAudioService service{time};
    AudioClip *shortClip = nullptr;
    AudioClip *longClip = nullptr;
    AudioSource *source = nullptr;
};

TEST_F(AudioSourceFixture, ClipPlaysForItsLengthInUnscaledTime) {
    time.SetTimeScale(0.0f); // a paused game still hears its sounds end
    source->SetClip(shortClip);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Advance(0.15);
    EXPECT_TRUE(source->IsPlaying());
    Advance(0.25);
    EXPECT_FALSE(source->IsPlaying()) << "a 0.2 s clip has stopped 0.4 s later";
}

TEST_F(AudioSourceFixture, LoopPlaysUntilStopped) {
    source->SetClip(shortClip);
    source->SetLoop(true);
    source->Play();
    // Fifteen times the length of the 0.2 s clip.
    Advance(3.0);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceFixture, GlobalPauseHoldsTheClock) {
    source->SetClip(shortClip);
    source->Play();
    // The clip has played 0.1 s when the pause begins, and the paused second does not count. Then
    // 0.05 brings it to 0.15, still short of 0.2, and another 0.1 takes it past the end.
    Advance(0.1);
    service.SetPaused(true);
    Advance(1.0);
    EXPECT_TRUE(source->IsPlaying()) << "paused voices still count as playing";
    service.SetPaused(false);
    Advance(0.05);
    EXPECT_TRUE(source->IsPlaying());
    Advance(0.1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceFixture, OneShotsLayerAndStopEndsThemAll) {
    source->PlayOneShot(*longClip);
    Advance(0.1);
    source->PlayOneShot(*longClip);
    EXPECT_EQ(service.PlayingCount(), 2) << "the second one-shot does not cut the first";
    EXPECT_EQ(CountCalls(Kind::Stop), 0u);
    // The clock is now at 1.05: the first one-shot ended at 1.0, and the second, started at 0.1,
    // lasts until 1.1.
    Advance(0.95);
    EXPECT_TRUE(source->IsPlaying()) << "the later one-shot still plays";
    EXPECT_EQ(service.PlayingCount(), 1);

    // Together with the one-shot still running, this one and the clip's own play make three
    // voices, and a single Stop has to end them all.
    source->PlayOneShot(*longClip);
    source->SetClip(longClip);
    source->Play();
    EXPECT_EQ(service.PlayingCount(), 3);
    source->Stop();
    EXPECT_EQ(service.PlayingCount(), 0);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceFixture, PlayRestartsFromTheBeginning) {
    source->SetClip(shortClip);
    source->Play();
    // The first play would end at 0.2. At 0.3 on the clock the second has run only 0.15, so the
    // source still plays only if the restart counts from zero.
    Advance(0.15);
    source->Play();
    EXPECT_EQ(service.PlayingCount(), 1) << "the earlier play was ended";
    Advance(0.15);
    EXPECT_TRUE(source->IsPlaying()) << "the clock started over";
    EXPECT_EQ(CountCalls(Kind::Play), 2u);
}

TEST_F(AudioSourceFixture, VolumeIsClampedAndReachesWhatPlays) {
    source->SetClip(longClip);
    source->SetVolume(0.5f);
    source->Play();
    source->PlayOneShot(*longClip, 0.5f);
    // Index 0 is the clip and index 1 the one-shot, which relies on SetClip and SetVolume making
    // no service call while nothing plays.
    const AudioVoice clipVoice = service.Calls()[0].voice;
    const AudioVoice shotVoice = service.Calls()[1].voice;
    EXPECT_FLOAT_EQ(service.VolumeOf(clipVoice), 0.5f);
    // A one-shot's loudness is its own scale times the source volume: 0.5 * 0.5 = 0.25. Once the
    // volume is clamped from 3 to 1, the same voice follows to 0.5.
    EXPECT_FLOAT_EQ(service.VolumeOf(shotVoice), 0.25f);

    source->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(service.VolumeOf(clipVoice), 1.0f);
    EXPECT_FLOAT_EQ(service.VolumeOf(shotVoice), 0.5f);
    source->SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(service.VolumeOf(clipVoice), 0.0f);
}

TEST_F(AudioSourceFixture, DisabledOrInactiveSourcesStaySilent) {
    source->SetClip(longClip);
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying()) << "disabling stops what plays";

    // Drops the calls from the first play and its stop, so the empty check below sees only what
    // happens from here on.
    service.ClearCalls();
    LogCapture log;
    source->Play();
    source->PlayOneShot(*longClip);
    // Enabling the source again must not bring back the earlier play. The three warnings come from
    // Play and PlayOneShot while disabled and from Play on the inactive object.
    source->SetEnabled(true);
    source->GameObject().SetActive(false);
    source->Play();
    EXPECT_TRUE(service.Calls().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
    EXPECT_TRUE(log.Contains("Speaker"));
}

TEST_F(AudioSourceFixture, PlayWithoutAClipLogsOneLineNamingTheSource) {
    LogCapture log;
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(service.Calls().empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("Speaker"), std::string::npos) << log.Lines()[0].text;
}

TEST_F(AudioSourceFixture, DestroyingTheObjectStopsItsSounds) {
    source->SetClip(longClip);
    // A looping clip does not end by itself, so a count of zero can only come from the
    // destruction.
    source->SetLoop(true);
    source->Play();
    scenes->DestroyImmediate(source->GameObject());
    EXPECT_EQ(service.PlayingCount(), 0);
}

TEST_F(AudioSourceFixture, TemplateCopiesKeepTheirSettingsAndUseTheDefaultService) {
    files.Add("Prefabs/FxSource.json", R"({"root": {"components": [
        {"type": "AudioSource", "fields": {"clip": "Sounds/Short", "loop": true, "volume": 0.25}}]}})");
    auto *prefab = resources.Load<Template>("Prefabs/FxSource");
    ASSERT_NE(prefab, nullptr);
    ASSERT_TRUE(resources.Report().IsEmpty()) << resources.Report().ToString();
    EXPECT_FALSE(prefab->Root().GetComponent<AudioSource>()->IsActiveAndEnabled()) << "a template never plays";

    // The copy gets no Construct call, so the default is its only way to a service.
    AudioSource::SetDefaultService(&service);
    SceneObject *copy = scenes->Instantiate(*prefab);
    ASSERT_NE(copy, nullptr);
    auto *copied = copy->GetComponent<AudioSource>();
    // Comparing pointers works because Resources keeps one clip per path, so the template's
    // "Sounds/Short" is the clip the fixture loaded.
    EXPECT_EQ(copied->Clip(), shortClip);
    EXPECT_TRUE(copied->Loop());
    EXPECT_FLOAT_EQ(copied->Volume(), 0.25f);
    copied->Play();
    // The default is shared by all sources and outlives this test. It is cleared before the checks
    // below, so a failed assertion there cannot leave it pointing at the fixture's service.
    AudioSource::SetDefaultService(nullptr);
    ASSERT_EQ(service.Calls().size(), 1u);
    EXPECT_EQ(service.Calls()[0].clip, "Short");
    EXPECT_TRUE(service.Calls()[0].loop);
    EXPECT_FLOAT_EQ(service.Calls()[0].volume, 0.25f);
}

TEST_F(AudioSourceFixture, WithNoServiceAtAllNothingCrashes) {
    SceneObject &bare = scenes->CreateObject("Bare");
    // No Construct call and no default service, so each operation below has to cope without one.
    auto &lonely = bare.AddComponent<AudioSource>();
    lonely.SetClip(shortClip);
    lonely.Play();
    lonely.PlayOneShot(*shortClip);
    lonely.SetVolume(0.5f);
    EXPECT_FALSE(lonely.IsPlaying());
    lonely.Stop();
}

} // namespace
