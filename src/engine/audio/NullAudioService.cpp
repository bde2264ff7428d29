/*
 * Simulates playback with arithmetic on a clock instead of sound. Play stores a voice's start and
 * length, and IsPlaying compares them with PlayClock, which stands still during a pause. Nothing
 * removes a voice when its time is up; it stays in the map until the next Play prunes it or Stop
 * erases it, so queries go through IsPlaying rather than trust the map.
 */
#include "engine/audio/NullAudioService.h"

#include "engine/audio/AudioClip.h"
#include "engine/kernel/Time.h"

#include <algorithm>

namespace engine {

AudioVoice NullAudioService::Play(const AudioClip &clip, float volume, bool loop) {
    Prune();
    AudioVoice voice{_nextId++};
    volume = std::clamp(volume, 0.0f, 1.0f);
    _voices[voice.id] = Voice{PlayClock(), clip.Length(), loop, volume};
    _calls.push_back({CallKind::Play, clip.Name(), volume, loop, voice});
    return voice;
}

void NullAudioService::Stop(AudioVoice voice) {
    _calls.push_back({CallKind::Stop, {}, 0.0f, false, voice});
    _voices.erase(voice.id);
}

void NullAudioService::SetVolume(AudioVoice voice, float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    _calls.push_back({CallKind::SetVolume, {}, volume, false, voice});
    auto found = _voices.find(voice.id);
    if (found != _voices.end())
        found->second.volume = volume;
}

bool NullAudioService::IsPlaying(AudioVoice voice) const {
    auto found = _voices.find(voice.id);
    if (found == _voices.end())
        return false;
    const Voice &v = found->second;
    // The comparison is strict, so a clip of length 0 never reads as playing unless it loops.
    return v.loop || PlayClock() - v.start < v.length;
}

void NullAudioService::SetPaused(bool paused) {
    // A repeated pause would overwrite _pausedAt and lose the time already spent paused.
    if (paused == _isPaused)
        return;
    const double now = _time.UnscaledTime();
    if (paused)
        _pausedAt = now;
    else
        _pausedTotal += now - _pausedAt;
    _isPaused = paused;
    _calls.push_back({paused ? CallKind::Pause : CallKind::Resume, {}, 0.0f, false, {}});
}

int NullAudioService::PlayingCount() const {
    int count = 0;
    for (const auto &[id, voice] : _voices)
        count += IsPlaying(AudioVoice{id}) ? 1 : 0;
    return count;
}

float NullAudioService::VolumeOf(AudioVoice voice) const {
    if (!IsPlaying(voice))
        return -1.0f;
    return _voices.at(voice.id).volume;
}

double NullAudioService::PlayClock() const {
    const double now = _time.UnscaledTime();
    // Paused at 10, the clock reads 10 at time 12 (12 - 0 - 2). Resumed at 14, it reads 11 at time
    // 15 (15 - 4).
    return now - _pausedTotal - (_isPaused ? now - _pausedAt : 0.0);
}

void NullAudioService::Prune() {
    std::erase_if(_voices, [this](const auto &entry) { return !IsPlaying(AudioVoice{entry.first}); });
}

} // namespace engine
