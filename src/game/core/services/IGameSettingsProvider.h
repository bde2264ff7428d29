#pragma once
// The player's switches for haptics, music and sound.

namespace game {

class IGameSettingsProvider {
public:
    virtual ~IGameSettingsProvider() = default;

    virtual bool HapticOn() const = 0;
    virtual void SetHapticOn(bool value) = 0;
    virtual bool MusicOn() const = 0;
    virtual void SetMusicOn(bool value) = 0;
    virtual bool SoundOn() const = 0;
    virtual void SetSoundOn(bool value) = 0;
};

} // namespace game
