#pragma once
// Plays the music on one source and effects on a pool of 15 copies of an
// effect-source template, following the player's music and sound switches.
// Effects come by SignalPlaySoundFx, and every button click plays
// "SoundButtonClick_1" when that effect exists under "SoundsData/SoundFx".

#include "game/core/services/ISoundController.h"

#include "engine/di/Hooks.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/ObjectRef.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Resources;
class SceneManager;
class SignalBus;
class Transform;
} // namespace engine

namespace game {

class IGameSettingsProvider;

// One pooled effect source.
struct SoundFxItem {
    engine::ObjectRef<engine::AudioSource> audioSource;
    engine::ObjectRef<engine::Transform> transform;
};

class SoundController final : public ISoundController, public engine::IInitializable, public engine::IDisposable {
public:
    static constexpr int InitPoolCount = 15;
    static constexpr const char *SoundFxFolder = "SoundsData/SoundFx";
    static constexpr const char *ButtonClickFx = "SoundButtonClick_1";

    SoundController(engine::SignalBus &signalBus, IGameSettingsProvider &settings, engine::Resources &resources,
                    engine::SceneManager &scenes, engine::ObjectRef<engine::AudioSource> musicAudioSource,
                    engine::ObjectRef<engine::AudioSource> soundAudioSource);

    void PlaySoundFx(const SoundFxData *data) override;
    void PlayMusicTrack(const MusicTrackData *data) override;
    void PlayMusicTrack(bool value) override;

    void Initialize() override;
    void Dispose() override;

    const std::vector<SoundFxItem> &Pool() const { return _pool; }

private:
    void LoadSoundFx();
    void BuildPool();
    engine::AudioSource *FreeSource() const;

    engine::SignalBus &_signalBus;
    IGameSettingsProvider &_settings;
    engine::Resources &_resources;
    engine::SceneManager &_scenes;
    engine::ObjectRef<engine::AudioSource> _musicAudioSource;
    engine::ObjectRef<engine::AudioSource> _soundAudioSource;
    std::map<std::string, const SoundFxData *> _soundFx;
    std::vector<SoundFxItem> _pool;
    engine::CompositeDisposable _disposables;
};

} // namespace game
