#pragma once
// Level loading and what kind of level is active, as the rest of the game
// sees it. Slots in their fixed order.

#include <string>
#include <vector>

namespace game {

class ISceneController {
public:
    virtual ~ISceneController() = default;

    // The remote-config overlay already ran in this application run.
    virtual bool IsApplyRemoteData() const = 0;
    virtual void SetIsApplyRemoteData(bool value) = 0;
    // From the boot until the battle flow clears it at the first level start.
    virtual bool IsFirstGameInit() const = 0;
    virtual void SetIsFirstGameInit(bool value) = 0;
    // Scene-order index of the last travel level chosen.
    virtual int LastLevelIndex() const = 0;
    // Loads the main level.
    virtual void Restart() = 0;
    // Loads the travel level of that scene-order index.
    virtual void LoadTravelLevel(int prevLevel) = 0;
    virtual int CurrentLevelIndex() const = 0;
    // CurrentLevelIndex + 1.
    virtual int CurrentLevelIndexForAnalytics() const = 0;
    // The name of the active scene.
    virtual std::string GetLastLevelName() const = 0;
    // The active level is a travel level (an island).
    virtual bool IsTravelLevel() const = 0;
    // Every build scene but "game", in build order.
    virtual std::vector<std::string> GetAllGameScenesInBuild() const = 0;
    // Loads that build scene in single mode.
    virtual void LoadLevel(const std::string &level) = 0;
    // Loads "game_level" in single mode.
    virtual void LoadGameLevel() = 0;
    virtual void SetCurrentLevelIndex(int value) = 0;
    // The islands table's scene order.
    virtual std::vector<std::string> GetSceneOrder() const = 0;
    // Shows the SDK overlay again if the last load hid it.
    virtual void CheckShowVexoltUI() = 0;
};

} // namespace game
