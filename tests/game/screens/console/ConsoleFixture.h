#pragma once
// The shipped developer console placed on a canvas, with recording stand-ins
// for the services its panels call.

#include "game/screens/offers/OffersFixture.h"

#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataLoadController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/screens/console/UiDebugConsoleView.h"

#include "engine/scene/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace console_test {

// The saved games handed over as the running one.
class RecordingLoad final : public game::IGameDataLoadController {
public:
    std::vector<std::shared_ptr<game::GameDataVo>> cloudSaves;

    void LoadLocalData(std::function<void(bool)>) override {}
    const game::LoadedData &CurrentGameData() const override { return _loaded; }
    void Reset() override {}
    int GetCurrentLevelVoVersion() const override { return 4; }
    void SetCloudSave(std::shared_ptr<game::GameDataVo> gameDataVo) override {
        cloudSaves.push_back(std::move(gameDataVo));
    }
    bool IsWriteBlocked() const override { return false; }

private:
    game::LoadedData _loaded{nullptr, false};
};

// The level loads asked for, and the scenes the build lists.
class RecordingScenes final : public game::ISceneController {
public:
    bool isTravelLevel = false;
    int gameLevelLoads = 0;
    int restarts = 0;
    std::vector<std::string> levelsLoaded;
    std::vector<std::string> scenesInBuild{"game", "game_level", "island_1", "island_2"};

    bool IsApplyRemoteData() const override { return false; }
    void SetIsApplyRemoteData(bool) override {}
    bool IsFirstGameInit() const override { return false; }
    void SetIsFirstGameInit(bool) override {}
    int LastLevelIndex() const override { return 0; }
    void Restart() override { ++restarts; }
    void LoadTravelLevel(int) override {}
    int CurrentLevelIndex() const override { return 0; }
    int CurrentLevelIndexForAnalytics() const override { return 1; }
    std::string GetLastLevelName() const override { return "game_level"; }
    bool IsTravelLevel() const override { return isTravelLevel; }
    std::vector<std::string> GetAllGameScenesInBuild() const override { return scenesInBuild; }
    void LoadLevel(const std::string &level) override { levelsLoaded.push_back(level); }
    void LoadGameLevel() override { ++gameLevelLoads; }
    void SetCurrentLevelIndex(int) override {}
    std::vector<std::string> GetSceneOrder() const override { return scenesInBuild; }
    void CheckShowVexoltUI() override {}
};

class ConsoleFixture : public screens_test::HudFixture {
public:
    ConsoleFixture() {
        console = PlaceView<game::UiDebugConsoleView>("Ui/Views/UiDebugConsoleView", &canvas->GetTransform());
    }

    // The console's panel of type T.
    template <class T> T *Panel() const {
        return console != nullptr ? console->GameObject().GetComponentInChildren<T>(true) : nullptr;
    }

    game::UiDebugConsoleView *console = nullptr;
    screens_test::RecordingModal modal;
    RecordingScenes levels;
};

} // namespace console_test
