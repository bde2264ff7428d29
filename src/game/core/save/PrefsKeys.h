#pragma once
// Text constants: scene names and preference keys.

#include <string_view>

namespace game {

struct PrefsKeys {
    static constexpr std::string_view GameLogicScenePrefix = "game";
    static constexpr std::string_view IslandLogicScenePrefix = "island";
    static constexpr std::string_view MainLevelScene = "game_level";
    static constexpr std::string_view GameData = "GameData"; // reserved, nothing reads or writes it
    static constexpr std::string_view HapticOn = "HapticOn";
    static constexpr std::string_view MusicOn = "MusicOn";
    static constexpr std::string_view SoundOn = "SoundOn";
    static constexpr std::string_view MusicVolume = "MusicVolume";
    static constexpr std::string_view SoundVolume = "SoundVolume";
};

} // namespace game
