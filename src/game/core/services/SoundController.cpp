/*
 * Turns play requests, arriving as signals or direct calls, into playback on engine audio sources.
 * Initialize fills the effect table and the pool before it subscribes, so both are ready when the
 * first signal comes. Effects pass through PlaySoundFx, which asks FreeSource for a pooled source,
 * while both PlayMusicTrack overloads drive the one music source. The sound and music switches are
 * read when a clip is about to play, so a changed setting counts from the next request.
 */
#include "game/core/services/SoundController.h"

#include "game/core/services/IGameSettingsProvider.h"
#include "game/core/services/MusicTrackData.h"
#include "game/core/services/SoundFxData.h"
#include "game/core/signals/AppSignals.h"

#include "engine/audio/AudioSource.h"
#include "engine/kernel/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/signals/SignalBus.h"

namespace game {

SoundController::SoundController(engine::SignalBus &signalBus, IGameSettingsProvider &settings,
                                 engine::Resources &resources, engine::SceneManager &scenes,
                                 engine::ObjectRef<engine::AudioSource> musicAudioSource,
                                 engine::ObjectRef<engine::AudioSource> soundAudioSource)
    : _signalBus(signalBus), _settings(settings), _resources(resources), _scenes(scenes),
      _musicAudioSource(musicAudioSource), _soundAudioSource(soundAudioSource) {}

void SoundController::Initialize() {
    LoadSoundFx();
    BuildPool();
    // The handler captures this, so the subscription must not outlive the controller; _disposables
    // holds it until Dispose.
    _disposables.Add(_signalBus.GetStream<SignalPlaySoundFx>().Subscribe([this](const SignalPlaySoundFx &signal) {
        if (signal.SoundFxData == nullptr || !signal.SoundFxData->IsValid())
            return;
        PlaySoundFx(signal.SoundFxData);
    }));
    _disposables.Add(_signalBus.GetStream<SignalButtonClick>().Subscribe([this] {
        auto found = _soundFx.find(ButtonClickFx);
        if (found != _soundFx.end())
            PlaySoundFx(found->second);
    }));
}

void SoundController::Dispose() {
    _disposables.Dispose();
}

// Keys each effect by its asset name. emplace keeps the first entry, so a later asset with the
// same name is ignored.
void SoundController::LoadSoundFx() {
    for (const SoundFxData *data : _resources.LoadAll<SoundFxData>(SoundFxFolder))
        _soundFx.emplace(data->Id(), data);
}

void SoundController::BuildPool() {
    engine::AudioSource *source = _soundAudioSource.Get();
    if (source == nullptr)
        return;
    const engine::SceneObject &original = source->GameObject();
    engine::Transform *parent = original.GetTransform().Parent();
    for (int i = 0; i < InitPoolCount; ++i) {
        engine::SceneObject *copy = _scenes.Instantiate(original, parent);
        // A failed copy is skipped, so the pool can end up smaller than InitPoolCount.
        if (copy == nullptr)
            continue;
        // Lets the copies play even when the template itself is kept inactive.
        copy->SetActive(true);
        _pool.push_back({copy->GetComponent<engine::AudioSource>(), &copy->GetTransform()});
    }
}

// Prefers the first idle source. With sources 0 and 1 playing and 2 idle it returns 2; with all of
// them playing it returns the first live one, so null means that no live source is left.
engine::AudioSource *SoundController::FreeSource() const {
    engine::AudioSource *first = nullptr;
    for (const SoundFxItem &item : _pool) {
        engine::AudioSource *source = item.audioSource.Get();
        if (source == nullptr)
            continue;
        if (!source->IsPlaying())
            return source;
        if (first == nullptr)
            first = source;
    }
    return first;
}

void SoundController::PlaySoundFx(const SoundFxData *data) {
    if (!_settings.SoundOn() || data == nullptr)
        return;
    if (data->clip == nullptr) {
        engine::Log::Error("", "SoundController error : PlaySoundFx not set clip for data " + data->Name());
        return;
    }
    if (engine::AudioSource *source = FreeSource())
        source->PlayOneShot(*data->clip);
}

void SoundController::PlayMusicTrack(const MusicTrackData *data) {
    if (data == nullptr) {
        engine::Log::Warning("", "SoundController error : MusicTrackData not set in GameConfig");
        return;
    }
    if (data->clip == nullptr) {
        engine::Log::Warning("", "SoundController error : PlayMusicTrack not set clip for data " + data->Name());
        return;
    }
    engine::AudioSource *music = _musicAudioSource.Get();
    if (music == nullptr)
        return;
    // The new clip only takes effect at the next Play, so the old track must stop.
    music->Stop();
    // The track is set up even while music is switched off, so a later PlayMusicTrack(true) has a
    // clip to start.
    music->SetClip(data->clip);
    music->SetLoop(data->loop);
    // The asset stores percent, so 75 becomes 0.75.
    music->SetVolume(static_cast<float>(data->volume) / 100.0f);
    if (_settings.MusicOn())
        music->Play();
}

// Acts on the caller's value and does not read the settings.
void SoundController::PlayMusicTrack(bool value) {
    engine::AudioSource *music = _musicAudioSource.Get();
    if (music == nullptr)
        return;
    if (value && music->Clip() != nullptr)
        music->Play();
    else if (!value && music->IsPlaying())
        music->Stop();
}

} // namespace game
