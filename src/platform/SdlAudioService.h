#pragma once
// The audio service over SDL_mixer: each voice is a mixer channel, clips are
// decoded once and kept for the run. Channels grow when every one is busy,
// so many sources layering one-shots never starve.

#include "engine/audio/IAudioService.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct Mix_Chunk;

namespace platform {

class SdlAudioService final : public engine::IAudioService {
public:
    // Opens the sound device; on failure returns null and says why in
    // `error` (the caller then uses the null service).
    static std::unique_ptr<SdlAudioService> Open(std::string &error);
    ~SdlAudioService() override;
    SdlAudioService(const SdlAudioService &) = delete;
    SdlAudioService &operator=(const SdlAudioService &) = delete;

    engine::AudioVoice Play(const engine::AudioClip &clip, float volume, bool loop) override;
    void Stop(engine::AudioVoice voice) override;
    void SetVolume(engine::AudioVoice voice, float volume) override;
    bool IsPlaying(engine::AudioVoice voice) const override;
    void SetPaused(bool paused) override;
    bool IsPaused() const override { return _isPaused; }

    int ChannelCount() const { return static_cast<int>(_owners.size()); }

private:
    SdlAudioService() = default;
    Mix_Chunk *ChunkFor(const engine::AudioClip &clip);
    // The channel playing the voice, or -1.
    int ChannelOf(engine::AudioVoice voice) const;
    int FreeChannel();

    std::unordered_map<const engine::AudioClip *, Mix_Chunk *> _chunks;
    std::unordered_set<const engine::AudioClip *> _undecodable; // logged once each
    std::vector<uint32_t> _owners;                              // per channel: the voice id that last started there
    uint32_t _nextId = 1;
    bool _isPaused = false;
};

} // namespace platform
