#pragma once
// Music on one source and effects on a pool of sources.

namespace game {

class MusicTrackData;
class SoundFxData;

class ISoundController {
public:
    virtual ~ISoundController() = default;

    virtual void PlaySoundFx(const SoundFxData *data) = 0;
    // Makes `data` the current track and plays it if music is on.
    virtual void PlayMusicTrack(const MusicTrackData *data) = 0;
    // Turns the current track on or off.
    virtual void PlayMusicTrack(bool value) = 0;
};

} // namespace game
