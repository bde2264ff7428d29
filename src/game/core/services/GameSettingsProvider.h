#pragma once
// The player's settings, kept only in the key/value preferences: a switch is
// stored as 1 or 0 and reads on exactly when it holds 1, or when it is absent;
// a volume is a float that reads 1 when absent. Every set is saved at once.

#include "game/core/services/IGameSettingsProvider.h"

#include <string_view>

namespace engine {
class IPreferences;
}

namespace game {

class GameSettingsProvider final : public IGameSettingsProvider {
public:
    explicit GameSettingsProvider(engine::IPreferences &preferences);

    bool HapticOn() const override;
    void SetHapticOn(bool value) override;
    bool MusicOn() const override;
    void SetMusicOn(bool value) override;
    bool SoundOn() const override;
    void SetSoundOn(bool value) override;

    float MusicVolume() const;
    void SetMusicVolume(float value);
    float SoundVolume() const;
    void SetSoundVolume(float value);

private:
    bool GetSwitch(std::string_view key) const;
    void SetSwitch(std::string_view key, bool value);
    float GetVolume(std::string_view key) const;
    void SetVolume(std::string_view key, float value);

    engine::IPreferences &_preferences;
};

} // namespace game
