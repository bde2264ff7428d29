#pragma once
// The castle level-up screen of the main level: announces each waiting
// player level with what it brings, and on close unlocks, builds or upgrades
// the level's buildings through the camera-highlight queue, then shows the
// next waiting level or empties the saved list.

#include "game/screens/upgrades/UiLevelUpView.h"
#include "game/ui_framework/UiPresenter.h"

#include <functional>
#include <memory>
#include <vector>

namespace game {

class BuildingView;
class GameConfig;
class ICameraHighlightController;
class IBuildTriggerZoneAddedReactiveSystem;
class IBuildingsProvider;
class IGameDataController;
class ISceneController;
class IUpgradeProvider;

class UiLevelUpViewPresenter final : public UiPresenter<UiLevelUpView> {
public:
    static constexpr const char *kLogOwner = "UiLevelUpView";

    UiLevelUpViewPresenter(GameConfig &gameConfig, ISceneController &sceneController,
                           IBuildingsProvider &buildingsProvider, IGameDataController &gameDataController,
                           IUpgradeProvider &upgradeProvider, IBuildTriggerZoneAddedReactiveSystem &buildTriggerSystem,
                           ICameraHighlightController &cameraHighlightController);

    void Initialize() override;

    // Shows the first waiting level with its items; `levels` is kept, not copied.
    void Open(const std::shared_ptr<std::vector<int32_t>> &levels);
    // Hides the screen and applies its level; the next one follows once.
    void Close();

    // The buildings level `level` unlocks, then those it upgrades (duplicates kept).
    const std::vector<BuildingView *> &GetShowBuildings(int32_t level);
    // Applies level `level` to its buildings; `complete` runs once, at the
    // end of the camera run when one was queued, else right away.
    void UpgradeBuildings(int32_t level, std::function<void()> complete);
    // A developer hook: the level's items with their caption keys as they are.
    void ShowLevelTest(int32_t level);

private:
    void FillItems(int32_t level, bool localise);
    void CompleteLevel(int32_t level);

    GameConfig &_gameConfig;
    ISceneController &_sceneController;
    IBuildingsProvider &_buildingsProvider;
    IGameDataController &_gameDataController;
    IUpgradeProvider &_upgradeProvider;
    IBuildTriggerZoneAddedReactiveSystem &_buildTriggerSystem;
    ICameraHighlightController &_cameraHighlightController;

    std::shared_ptr<std::vector<int32_t>> _levels;
    std::vector<BuildingView *> _unlockBuildings;
    std::vector<BuildingView *> _upgradeBuildings;
    std::vector<BuildingView *> _showBuildings;
};

} // namespace game
