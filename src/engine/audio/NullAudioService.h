#pragma once
// The audio service without a sound device: it records every call and
// reports a voice as playing for its clip's length of unscaled time (a
// looping voice until stopped; pauses hold the clock).

#include "engine/audio/IAudioService.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Time;

class NullAudioService final : public IAudioService {
public:
    enum class CallKind { Play, Stop, SetVolume, Pause, Resume };
    struct Call {
        CallKind kind;
        std::string clip; // the clip's name, for Play
        float volume = 0.0f;
        bool loop = false;
        AudioVoice voice;
    };

    explicit NullAudioService(const Time &time) : _time(time) {}

    AudioVoice Play(const AudioClip &clip, float volume, bool loop) override;
    void Stop(AudioVoice voice) override;
    void SetVolume(AudioVoice voice, float volume) override;
    bool IsPlaying(AudioVoice voice) const override;
    void SetPaused(bool paused) override;
    bool IsPaused() const override { return _isPaused; }

    // What was asked, in order.
    const std::vector<Call> &Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }
    // Voices playing now.
    int PlayingCount() const;
    // The voice's volume, or -1 when it is not playing.
    float VolumeOf(AudioVoice voice) const;

private:
    struct Voice {
        double start; // on the paused-adjusted clock
        double length;
        bool loop;
        float volume;
    };

    // Unscaled time less the time spent paused.
    double PlayClock() const;
    void Prune();

    const Time &_time;
    std::vector<Call> _calls;
    std::unordered_map<uint32_t, Voice> _voices;
    uint32_t _nextId = 1;
    bool _isPaused = false;
    double _pausedAt = 0.0;
    double _pausedTotal = 0.0;
};

} // namespace engine
