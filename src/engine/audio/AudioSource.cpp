/*
 * Drives an audio service on behalf of a scene object and remembers the voices it was given. The
 * clip has a single voice that Play replaces, while one-shots collect in a list with their volume
 * scales. Both starting methods pass CanPlay first, which is why they use the service without a
 * null check; the others test for null themselves. Finished one-shots are dropped when the next
 * one starts or the volume changes.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/kernel/Log.h"
#include "engine/scene/TypeRegistry.h"

#include <algorithm>

namespace engine {
namespace {

constexpr const char *kOwner = "AudioSource";
// Not owned: it must stay alive for as long as sources may use it.
IAudioService *gDefaultService = nullptr;

} // namespace

void AudioSource::SetDefaultService(IAudioService *service) {
    gDefaultService = service;
}

float AudioSource::Volume() const {
    // Clamped on reading as well, since content fills the field directly without going through
    // SetVolume.
    return std::clamp(_volume, 0.0f, 1.0f);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    IAudioService *service = Service();
    if (service == nullptr)
        return;
    if (service->IsPlaying(_voice))
        service->SetVolume(_voice, _volume);
    PruneOneShots();
    for (const OneShot &shot : _oneShots)
        service->SetVolume(shot.voice, _volume * shot.scale);
}

void AudioSource::Play() {
    if (!CanPlay("Play"))
        return;
    if (_clip == nullptr) {
        Log::ErrorF(kOwner, "Play on \"{0}\": no clip set", Name());
        return;
    }
    IAudioService *service = Service();
    // Without this the old voice would play on with no handle left to stop it. One-shots are not
    // touched.
    if (_voice)
        service->Stop(_voice);
    _voice = service->Play(*_clip, Volume(), _loop);
}

void AudioSource::PlayOneShot(const AudioClip &clip, float volumeScale) {
    if (!CanPlay("PlayOneShot"))
        return;
    PruneOneShots();
    volumeScale = std::max(volumeScale, 0.0f);
    // The sum is capped but the raw scale is kept: volume 0.5 with scale 3 starts at 1, and a
    // later SetVolume(0.2) gives 0.6.
    AudioVoice voice = Service()->Play(clip, std::min(Volume() * volumeScale, 1.0f), false);
    if (voice)
        _oneShots.push_back({voice, volumeScale});
}

void AudioSource::Stop() {
    IAudioService *service = Service();
    if (service == nullptr)
        return;
    if (_voice)
        service->Stop(_voice);
    // With the voice reset and the list cleared, a second Stop sends nothing to the service, so
    // OnDisable and OnDestroy can both call it.
    _voice = {};
    for (const OneShot &shot : _oneShots)
        service->Stop(shot.voice);
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    IAudioService *service = Service();
    if (service == nullptr)
        return false;
    if (service->IsPlaying(_voice))
        return true;
    return std::any_of(_oneShots.begin(), _oneShots.end(),
                       [service](const OneShot &shot) { return service->IsPlaying(shot.voice); });
}

void AudioSource::RegisterType(TypeRegistry &registry) {
    registry.Type<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::_clip)
        .Field("loop", &AudioSource::_loop)
        .Field("volume", &AudioSource::_volume);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

IAudioService *AudioSource::Service() const {
    return _service != nullptr ? _service : gDefaultService;
}

bool AudioSource::CanPlay(const char *call) const {
    if (!IsActiveAndEnabled()) {
        Log::WarningF(kOwner, "{0} on \"{1}\": the source is disabled or inactive", call, Name());
        return false;
    }
    if (Service() == nullptr) {
        // Static, so the error is logged once for the whole process, not once per source.
        static bool isReported = false;
        if (!isReported)
            Log::Error(kOwner, "no audio service is set: sources stay silent");
        isReported = true;
        return false;
    }
    return true;
}

void AudioSource::PruneOneShots() {
    IAudioService *service = Service();
    // With no service left to ask, the whole list is dropped.
    std::erase_if(_oneShots,
                  [service](const OneShot &shot) { return service == nullptr || !service->IsPlaying(shot.voice); });
}

} // namespace engine
