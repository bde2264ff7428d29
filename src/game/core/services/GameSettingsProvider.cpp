/*
 * Gives each setting its own preference key and routes it through one pair of helpers for switches
 * and another for volumes. Nothing is cached here, so a read goes to the preferences and a change
 * needs no notification to be seen by the next read.
 */
#include "game/core/services/GameSettingsProvider.h"

#include "game/core/save/PrefsKeys.h"

#include "engine/prefs/IPreferences.h"

#include <string>

namespace game {

GameSettingsProvider::GameSettingsProvider(engine::IPreferences &preferences) : _preferences(preferences) {}

bool GameSettingsProvider::HapticOn() const {
    return GetSwitch(PrefsKeys::HapticOn);
}
void GameSettingsProvider::SetHapticOn(bool value) {
    SetSwitch(PrefsKeys::HapticOn, value);
}
bool GameSettingsProvider::MusicOn() const {
    return GetSwitch(PrefsKeys::MusicOn);
}
void GameSettingsProvider::SetMusicOn(bool value) {
    SetSwitch(PrefsKeys::MusicOn, value);
}
bool GameSettingsProvider::SoundOn() const {
    return GetSwitch(PrefsKeys::SoundOn);
}
void GameSettingsProvider::SetSoundOn(bool value) {
    SetSwitch(PrefsKeys::SoundOn, value);
}

float GameSettingsProvider::MusicVolume() const {
    return GetVolume(PrefsKeys::MusicVolume);
}
void GameSettingsProvider::SetMusicVolume(float value) {
    SetVolume(PrefsKeys::MusicVolume, value);
}
float GameSettingsProvider::SoundVolume() const {
    return GetVolume(PrefsKeys::SoundVolume);
}
void GameSettingsProvider::SetSoundVolume(float value) {
    SetVolume(PrefsKeys::SoundVolume, value);
}

bool GameSettingsProvider::GetSwitch(std::string_view key) const {
    // The default of 1 makes a fresh install start with the switch on; a stored 0, or any other
    // number such as 2, reads as off.
    return _preferences.GetInt(std::string(key), 1) == 1;
}

void GameSettingsProvider::SetSwitch(std::string_view key, bool value) {
    _preferences.SetInt(std::string(key), value ? 1 : 0);
    _preferences.Save();
}

float GameSettingsProvider::GetVolume(std::string_view key) const {
    return _preferences.GetFloat(std::string(key), 1.0f);
}

void GameSettingsProvider::SetVolume(std::string_view key, float value) {
    // The value is passed on without clamping, so keeping it within a sensible range is up to the
    // caller.
    _preferences.SetFloat(std::string(key), value);
    _preferences.Save();
}

} // namespace game
