/*
 * Drives the sound controller through direct calls and bus signals, then checks the outcome on the
 * audio sources, in the calls recorded by a silent audio service and in the captured log. SetUp
 * prepares types, content, the bus and two scene sources but builds no controller. A test first
 * adds its own files and sets the switches, then calls Start, then plays something. Effects go
 * through a pool of sources made from a template, while music uses one source of its own.
 */
#include "game/core/services/GameSettingsProvider.h"
#include "game/core/services/MusicTrackData.h"
#include "game/core/services/SoundController.h"
#include "game/core/services/SoundFxData.h"
#include "game/core/signals/AppSignals.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioService.h"
#include "engine/audio/TestClips.h"
#include "engine/files/MemoryContentFiles.h"
#include "engine/kernel/Kernel.h"
#include "engine/kernel/Log.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/signals/SignalBus.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::NullAudioService;

// The application scope's sound pieces over in-memory content: a music
// source, an effect-source template and the "SoundsData/SoundFx" folder.
class SoundControllerTest : public ::testing::Test {
protected:
    // Types and loaders are registered before anything is loaded, and the audio service is in
    // place before the first source is created. The theme track is added for every test; effects
    // are left to the tests that need them.
    void SetUp() override {
        engine::AudioSource::RegisterType(types);
        game::SoundFxData::RegisterType(types);
        game::MusicTrackData::RegisterType(types);
        engine::AddAudioLoaders(resources);
        // The default service is static and points into this fixture, so TearDown has to clear it
        // before the fixture is destroyed.
        engine::AudioSource::SetDefaultService(&audio);
        game::DeclareAppSignals(bus);
        files.Add("Sounds/click.wav", audio_test::MakeWav(0.5f));
        files.Add("Sounds/theme.wav", audio_test::MakeWav(1.0f));
        files.Add("SoundsData/Music/MainTheme.json", Track("Sounds/theme", 100));
        scenes.CreateScene("app");
        // The music source and the effect template share this parent, which is also where the
        // pool's sources are expected.
        engine::SceneObject &root = scenes.CreateObject("ProjectContext");
        engine::SceneObject &music = scenes.CreateObject("Music");
        music.GetTransform().SetParent(&root.GetTransform());
        musicSource = &music.AddComponent<engine::AudioSource>();
        engine::SceneObject &effect = scenes.CreateObject("SoundFx");
        effect.GetTransform().SetParent(&root.GetTransform());
        effectTemplate = &effect.AddComponent<engine::AudioSource>();
    }
    // A test that never called Start has no controller. One that exists is disposed while the
    // audio service is still set.
    void TearDown() override {
        if (controller)
            controller->Dispose();
        engine::AudioSource::SetDefaultService(nullptr);
    }

    // The clip goes in as raw JSON, so a caller can pass a quoted path or the word null for an
    // effect without a clip.
    static std::string Fx(const char *clip) {
        return std::string(R"({"type": "SoundFxData", "fields": {"clip": )") + clip + "}}";
    }
    // Unlike Fx, this adds the quotes itself. Track("Sounds/theme", 50) gives the fields "clip":
    // "Sounds/theme" and "volume": 50.
    static std::string Track(const char *clip, int volume) {
        return std::string(R"({"type": "MusicTrackData", "fields": {"clip": ")") + clip +
               "\", \"volume\": " + std::to_string(volume) + "}}";
    }

    // Kept out of SetUp because the controller must find the test's files and switches already in
    // place when it is initialized.
    void Start() {
        controller =
            std::make_unique<game::SoundController>(bus, settings, resources, scenes, musicSource, effectTemplate);
        controller->Initialize();
    }
    // Counts recorded Play calls by the clip's short name, so the file "Sounds/click.wav" is
    // counted as "click". Plays that have since ended or been stopped still count.
    int PlaysOf(const std::string &clip) const {
        return static_cast<int>(std::count_if(audio.Calls().begin(), audio.Calls().end(), [&](const auto &call) {
            return call.kind == NullAudioService::CallKind::Play && call.clip == clip;
        }));
    }
    const game::SoundFxData *LoadFx(const char *path) { return resources.Load<game::SoundFxData>(path); }
    const game::MusicTrackData *Theme() { return resources.Load<game::MusicTrackData>("SoundsData/Music/MainTheme"); }

    // The members below depend on those above them: audio reads this kernel's time, and the
    // controller comes last so that it is destroyed before the bus, the settings and the sources
    // it was given.
    engine::Kernel kernel{std::make_unique<engine::FixedStepTimeSource>(0.02),
                          std::make_unique<engine::ManualUtcClock>()};
    NullAudioService audio{kernel.GetTime()};
    engine::MemoryContentFiles files;
    engine::TypeRegistry types;
    engine::Resources resources{files, types};
    engine::SceneManager scenes{resources};
    engine::SignalBus bus;
    engine::MemoryPreferences prefs;
    game::GameSettingsProvider settings{prefs};
    engine::AudioSource *musicSource = nullptr;
    engine::AudioSource *effectTemplate = nullptr;
    std::unique_ptr<game::SoundController> controller;
};

TEST_F(SoundControllerTest, BuildsFifteenSourcesBesideTheTemplate) {
    Start();
    ASSERT_EQ(controller->Pool().size(), 15u);
    for (const game::SoundFxItem &item : controller->Pool()) {
        ASSERT_NE(item.audioSource.Get(), nullptr);
        EXPECT_NE(item.audioSource.Get(), effectTemplate);
        // The new sources are siblings of the template and not its children.
        EXPECT_EQ(item.transform->Parent(), effectTemplate->GetTransform().Parent());
    }
}

TEST_F(SoundControllerTest, ASixteenthEffectSharesTheFirstSource) {
    files.Add("SoundsData/SoundFx/Coin.json", Fx(R"("Sounds/click")"));
    Start();
    const game::SoundFxData *coin = LoadFx("SoundsData/SoundFx/Coin");
    // Fills the pool, one effect for each source; the loop below would find an idle source if two
    // effects had shared one.
    for (int i = 0; i < 15; ++i)
        controller->PlaySoundFx(coin);
    for (const auto &item : controller->Pool())
        EXPECT_TRUE(item.audioSource->IsPlaying());
    controller->PlaySoundFx(coin);
    // 15 sources carry 16 effects, so the extra one was layered on a busy source without cutting
    // off what it was playing.
    EXPECT_EQ(audio.PlayingCount(), 16) << "the others keep playing";
    EXPECT_FALSE(effectTemplate->IsPlaying()) << "the template never plays";
    // Stopping the first source ends two effects only if the 16th went there.
    controller->Pool().front().audioSource->Stop();
    // 16 less the two effects on the first source leaves 14. It would be 15 if the last effect had
    // gone to another source.
    EXPECT_EQ(audio.PlayingCount(), 14);
}

TEST_F(SoundControllerTest, SignalledEffectsAndClicksPlayWhileSoundIsOn) {
    // This is the effect that a button click plays, found by its name and folder; the signal below
    // also plays it directly.
    files.Add("SoundsData/SoundFx/SoundButtonClick_1.json", Fx(R"("Sounds/click")"));
    files.Add("SoundsData/SoundFx/NoClip.json", Fx("null"));
    Start();
    // Opened after Start, so only lines logged by the signals count.
    engine::LogCapture capture;
    bus.Fire(game::SignalPlaySoundFx{LoadFx("SoundsData/SoundFx/SoundButtonClick_1")});
    bus.Fire(game::SignalPlaySoundFx{LoadFx("SoundsData/SoundFx/NoClip")});
    bus.Fire(game::SignalPlaySoundFx{nullptr});
    bus.Fire(game::SignalButtonClick{});
    // One play comes from the effect signal and one from the button click; the effect without a
    // clip and the null effect add none.
    EXPECT_EQ(PlaysOf("click"), 2);
    EXPECT_TRUE(capture.Lines().empty()) << "signals without a clip are dropped silently";
}

TEST_F(SoundControllerTest, WithSoundOffNothingPlaysAndNothingIsLogged) {
    files.Add("SoundsData/SoundFx/SoundButtonClick_1.json", Fx(R"("Sounds/click")"));
    files.Add("SoundsData/SoundFx/NoClip.json", Fx("null"));
    // Switched off before Start, so the controller has the off state from its first moment.
    settings.SetSoundOn(false);
    Start();
    engine::LogCapture capture;
    bus.Fire(game::SignalPlaySoundFx{LoadFx("SoundsData/SoundFx/SoundButtonClick_1")});
    bus.Fire(game::SignalButtonClick{});
    // With sound on, this direct call logs an error about the missing clip. The empty log shows
    // that the switch is checked before the clip.
    controller->PlaySoundFx(LoadFx("SoundsData/SoundFx/NoClip"));
    EXPECT_EQ(PlaysOf("click"), 0);
    EXPECT_TRUE(capture.Lines().empty());
}

// Both files are near misses: one has the right folder and the wrong name, the other the right
// name and the wrong folder. Neither may stand in for the click effect, and the click must not
// fail.
TEST_F(SoundControllerTest, ClicksAreSilentWithoutTheClickEffect) {
    files.Add("SoundsData/SoundFx/SoundButtonClick_2.json", Fx(R"("Sounds/click")"));
    files.Add("SoundsData/Other/SoundButtonClick_1.json", Fx(R"("Sounds/click")"));
    Start();
    bus.Fire(game::SignalButtonClick{});
    EXPECT_EQ(PlaysOf("click"), 0);
}

TEST_F(SoundControllerTest, MusicOffSetsTheTrackSilentlyAndSwitchingOnPlaysFromTheStart) {
    settings.SetMusicOn(false);
    Start();
    controller->PlayMusicTrack(Theme());
    // The track is put on the source even while music is off, because the bool overload used below
    // has no track argument and plays whatever clip is there.
    EXPECT_EQ(musicSource->Clip(), Theme()->clip);
    EXPECT_TRUE(musicSource->Loop());
    EXPECT_FALSE(musicSource->IsPlaying());
    EXPECT_EQ(PlaysOf("theme"), 0);

    // The bool overload starts the music although this test never turns the setting back on.
    controller->PlayMusicTrack(true);
    EXPECT_TRUE(musicSource->IsPlaying());
    EXPECT_EQ(PlaysOf("theme"), 1);
    controller->PlayMusicTrack(false);
    EXPECT_FALSE(musicSource->IsPlaying());
    controller->PlayMusicTrack(true);
    // Switching on again makes a second Play call instead of resuming the stopped one.
    EXPECT_EQ(PlaysOf("theme"), 2) << "a new play starts from the beginning";
}

TEST_F(SoundControllerTest, SwitchingOnWithoutATrackDoesNothing) {
    Start();
    controller->PlayMusicTrack(true);
    EXPECT_FALSE(musicSource->IsPlaying());
    // Not even a stop or a volume change may reach the service while the source has no clip.
    EXPECT_TRUE(audio.Calls().empty());
}

TEST_F(SoundControllerTest, TrackVolumeIsAPercentOfTheMusicSource) {
    // 50 becomes 50 / 100 = 0.5, and 0 must be taken as a real volume, not as a missing one that
    // falls back to full.
    files.Add("SoundsData/Music/Half.json", Track("Sounds/theme", 50));
    files.Add("SoundsData/Music/Mute.json", Track("Sounds/theme", 0));
    Start();
    controller->PlayMusicTrack(resources.Load<game::MusicTrackData>("SoundsData/Music/Half"));
    EXPECT_FLOAT_EQ(musicSource->Volume(), 0.5f);
    // Stops the test here if nothing was recorded, since back() on an empty list is undefined.
    ASSERT_FALSE(audio.Calls().empty());
    EXPECT_FLOAT_EQ(audio.Calls().back().volume, 0.5f);
    controller->PlayMusicTrack(resources.Load<game::MusicTrackData>("SoundsData/Music/Mute"));
    EXPECT_FLOAT_EQ(musicSource->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(audio.Calls().back().volume, 0.0f);
}

// Pins the wording and the level of each message, since an effect without a clip is an error while
// both music cases are only warnings.
TEST_F(SoundControllerTest, ItsThreeTextsAreExact) {
    files.Add("SoundsData/SoundFx/NoClip.json", Fx("null"));
    files.Add("SoundsData/Music/Empty.json", R"({"type": "MusicTrackData", "fields": {}})");
    Start();
    // Starts a valid track first, so the failing calls in the rows have playing music they could
    // disturb.
    controller->PlayMusicTrack(Theme());
    struct Row {
        std::function<void()> call;
        engine::LogLevel level;
        std::string text;
    };
    // The calls are stored as lambdas and run in the loop below, which gives each of them a log
    // capture of its own.
    const std::vector<Row> rows = {
        {[&] { controller->PlaySoundFx(LoadFx("SoundsData/SoundFx/NoClip")); }, engine::LogLevel::Error,
         "SoundController error : PlaySoundFx not set clip for data NoClip"},
        {[&] { controller->PlayMusicTrack(static_cast<const game::MusicTrackData *>(nullptr)); },
         engine::LogLevel::Warning, "SoundController error : MusicTrackData not set in GameConfig"},
        {[&] { controller->PlayMusicTrack(resources.Load<game::MusicTrackData>("SoundsData/Music/Empty")); },
         engine::LogLevel::Warning, "SoundController error : PlayMusicTrack not set clip for data Empty"},
    };
    for (const Row &row : rows) {
        // A fresh capture for each row, so the count of one covers that call alone and also rules
        // out a second message.
        engine::LogCapture capture;
        row.call();
        ASSERT_EQ(capture.Lines().size(), 1u) << row.text;
        EXPECT_EQ(capture.Lines()[0].text, row.text);
        EXPECT_EQ(capture.Lines()[0].level, row.level);
    }
    EXPECT_TRUE(musicSource->IsPlaying()) << "a failed track change leaves the music as it was";
    EXPECT_EQ(musicSource->Clip(), Theme()->clip);
}

} // namespace
