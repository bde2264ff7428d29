/*
 * Plays clips by pairing each started sound with a mixer channel and a fresh voice id. Play
 * decodes the clip or reuses its chunk, takes an idle channel and writes the new id into _owners
 * at that channel's index. Stop, SetVolume and IsPlaying search _owners for the id, so a handle
 * whose sound has ended or whose channel was reused matches nothing.
 */
#include "platform/SdlAudioService.h"

#include "engine/audio/AudioClip.h"
#include "engine/kernel/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr const char *kOwner = "SdlAudioService";
// 16 sources with a few layered one-shots each fit without growing.
constexpr int kInitialChannels = 64;
constexpr int kMaxChannels = 1024;

// Turns a 0 to 1 volume into SDL_mixer's 0 to 128 scale, rounded to the nearest step: 0.3 gives
// 38.4, so 38, and anything above 1 gives 128.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

std::unique_ptr<SdlAudioService> SdlAudioService::Open(std::string &error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio init failed: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("no sound device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL_mixer marks a paused channel with the tick count, so a pause in
    // SDL's first millisecond (tick 0) would not hold.
    while (SDL_GetTicks() == 0)
        SDL_Delay(1);
    std::unique_ptr<SdlAudioService> service(new SdlAudioService());
    // The table takes its size from the count the mixer reports, so index and channel number
    // agree; 0 marks an unowned channel, as ids start at 1.
    service->_owners.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
    return service;
}

SdlAudioService::~SdlAudioService() {
    // Playback has to end before the chunks are freed, since a playing channel reads from its
    // chunk.
    Mix_HaltChannel(-1);
    for (auto &[clip, chunk] : _chunks)
        Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

engine::AudioVoice SdlAudioService::Play(const engine::AudioClip &clip, float volume, bool loop) {
    Mix_Chunk *chunk = ChunkFor(clip);
    if (chunk == nullptr)
        return {};
    int channel = FreeChannel();
    if (channel < 0) {
        engine::Log::ErrorF(kOwner, "no free mixer channel for \"{0}\"", clip.Name());
        return {};
    }
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        engine::Log::ErrorF(kOwner, "cannot play \"{0}\": {1}", clip.Name(), Mix_GetError());
        return {};
    }
    // A sound started during a pause is held at once and begins when SetPaused(false) resumes the
    // channels.
    if (_isPaused)
        Mix_Pause(channel);
    engine::AudioVoice voice{_nextId++};
    _owners[static_cast<size_t>(channel)] = voice.id;
    return voice;
}

void SdlAudioService::Stop(engine::AudioVoice voice) {
    int channel = ChannelOf(voice);
    if (channel < 0)
        return;
    Mix_HaltChannel(channel);
    _owners[static_cast<size_t>(channel)] = 0;
}

void SdlAudioService::SetVolume(engine::AudioVoice voice, float volume) {
    int channel = ChannelOf(voice);
    if (channel >= 0)
        Mix_Volume(channel, MixVolume(volume));
}

bool SdlAudioService::IsPlaying(engine::AudioVoice voice) const {
    return ChannelOf(voice) >= 0;
}

void SdlAudioService::SetPaused(bool paused) {
    if (paused == _isPaused)
        return;
    _isPaused = paused;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

Mix_Chunk *SdlAudioService::ChunkFor(const engine::AudioClip &clip) {
    auto found = _chunks.find(&clip);
    if (found != _chunks.end())
        return found->second;
    if (_undecodable.contains(&clip))
        return nullptr;
    const std::string &bytes = clip.Bytes();
    SDL_RWops *stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the stream to SDL_mixer, which closes it on success and on failure alike.
    Mix_Chunk *chunk = stream != nullptr ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (chunk == nullptr) {
        engine::Log::ErrorF(kOwner, "cannot decode \"{0}\": {1}", clip.Path().empty() ? clip.Name() : clip.Path(),
                            Mix_GetError());
        _undecodable.insert(&clip);
        return nullptr;
    }
    _chunks.emplace(&clip, chunk);
    return chunk;
}

// A sound that ends by itself leaves its id in _owners, so a match counts only while the channel
// still plays. Paused channels count as playing.
int SdlAudioService::ChannelOf(engine::AudioVoice voice) const {
    if (!voice)
        return -1;
    for (size_t channel = 0; channel < _owners.size(); ++channel) {
        if (_owners[channel] == voice.id)
            return Mix_Playing(static_cast<int>(channel)) ? static_cast<int>(channel) : -1;
    }
    return -1;
}

// Reuses the lowest idle channel, else doubles the pool: 64, 128 and so on up to 1024. The old
// count is the index of the first new channel, so growing from 64 returns 64.
int SdlAudioService::FreeChannel() {
    for (size_t channel = 0; channel < _owners.size(); ++channel) {
        if (!Mix_Playing(static_cast<int>(channel)))
            return static_cast<int>(channel);
    }
    const int count = static_cast<int>(_owners.size());
    if (count >= kMaxChannels)
        return -1;
    const int grown = Mix_AllocateChannels(std::min(count * 2, kMaxChannels));
    _owners.resize(static_cast<size_t>(grown), 0);
    return grown > count ? count : -1;
}

} // namespace platform
