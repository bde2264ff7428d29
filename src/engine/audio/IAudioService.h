#pragma once
// The speakers: plays clips on voices, one per Play, mixed together. The
// platform implements it over the sound device; `NullAudioService` stands
// in without one. Voices are handles: a finished or stopped voice simply
// reads as not playing.

#include <cstdint>

namespace engine {

class AudioClip;

struct AudioVoice {
    uint32_t id = 0; // 0 is no voice

    explicit operator bool() const { return id != 0; }
    bool operator==(const AudioVoice &) const = default;
};

class IAudioService {
public:
    virtual ~IAudioService() = default;

    // Starts `clip` from its beginning at `volume` (0..1), repeating with
    // `loop`; no voice when it cannot play (logged once per clip).
    virtual AudioVoice Play(const AudioClip &clip, float volume, bool loop) = 0;
    virtual void Stop(AudioVoice voice) = 0;
    virtual void SetVolume(AudioVoice voice, float volume) = 0;
    // True until the voice ends or is stopped; paused voices still count.
    virtual bool IsPlaying(AudioVoice voice) const = 0;

    // Pauses every voice, and those started while paused, until resumed.
    virtual void SetPaused(bool paused) = 0;
    virtual bool IsPaused() const = 0;
};

} // namespace engine
