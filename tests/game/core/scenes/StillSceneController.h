/*
 * Answers the scene questions of the code under test from two public fields and turns loading,
 * restarting and most setters into no-ops, so a test steers the level state directly.
 * SetCurrentLevelIndex is the one override that changes a later answer; the other setters drop
 * their argument and their getters stay false.
 */
#pragma once
// A scene controller double that loads nothing: the level index and the
// travel flag are fields the test sets.

#include "game/core/scenes/ISceneController.h"

#include <string>
#include <vector>

namespace scene_test {

class StillSceneController final : public game::ISceneController {
public:
    int currentLevelIndex = 0;
    bool isTravel = false;

    bool IsApplyRemoteData() const override { return false; }
    void SetIsApplyRemoteData(bool) override {}
    bool IsFirstGameInit() const override { return false; }
    void SetIsFirstGameInit(bool) override {}
    int LastLevelIndex() const override { return 0; }
    void Restart() override {}
    void LoadTravelLevel(int) override {}
    int CurrentLevelIndex() const override { return currentLevelIndex; }
    // One above the stored index, so index 0 is reported as 1 and index 4 as 5.
    int CurrentLevelIndexForAnalytics() const override { return currentLevelIndex + 1; }
    std::string GetLastLevelName() const override { return "game_level"; }
    bool IsTravelLevel() const override { return isTravel; }
    std::vector<std::string> GetAllGameScenesInBuild() const override { return {}; }
    void LoadLevel(const std::string &) override {}
    void LoadGameLevel() override {}
    void SetCurrentLevelIndex(int value) override { currentLevelIndex = value; }
    std::vector<std::string> GetSceneOrder() const override { return {}; }
    void CheckShowVexoltUI() override {}
};

} // namespace scene_test
