#pragma once
// A scene service that loads nothing: the main level, or a travel level when
// told so. Tools and benchmarks use it, and doubles derive from it.

#include "game/core/scenes/ISceneController.h"

namespace game {

class NullSceneController : public ISceneController {
public:
    explicit NullSceneController(bool isTravelLevel = false) : _isTravelLevel(isTravelLevel) {}

    bool IsApplyRemoteData() const override { return false; }
    void SetIsApplyRemoteData(bool) override {}
    bool IsFirstGameInit() const override { return false; }
    void SetIsFirstGameInit(bool) override {}
    int LastLevelIndex() const override { return 0; }
    void Restart() override {}
    void LoadTravelLevel(int) override {}
    int CurrentLevelIndex() const override { return _isTravelLevel ? 1 : 0; }
    int CurrentLevelIndexForAnalytics() const override { return CurrentLevelIndex() + 1; }
    std::string GetLastLevelName() const override { return _isTravelLevel ? "island_01" : "game_level"; }
    bool IsTravelLevel() const override { return _isTravelLevel; }
    std::vector<std::string> GetAllGameScenesInBuild() const override { return {}; }
    void LoadLevel(const std::string &) override {}
    void LoadGameLevel() override {}
    void SetCurrentLevelIndex(int) override {}
    std::vector<std::string> GetSceneOrder() const override { return {}; }
    void CheckShowVexoltUI() override {}

private:
    bool _isTravelLevel;
};

} // namespace game
