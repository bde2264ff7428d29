/*
 * Shows the waiting castle levels one at a time and applies each to its buildings when the screen
 * is closed. A signal hands over a shared list of levels, and Open shows the first with its items.
 * Close then gathers the buildings concerned and either changes them at once or queues camera
 * visits that do it on arrival. When that is done, CompleteLevel takes the level off the list and
 * opens the next, or clears the saved list and asks for a save. The list is shared with the sender
 * of the signal, so removals show there too.
 */
#include "game/screens/upgrades/UiLevelUpViewPresenter.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcUnlockByCastleLevelUp.h"
#include "game/buildings/components/OcUpgradeByCastleLevelUp.h"
#include "game/buildings/upgrades/ICameraHighlightController.h"
#include "game/buildings/zones/IBuildTriggerZoneAddedReactiveSystem.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/LevelsConfig.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/providers/IUpgradeProvider.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/ISceneController.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace game {
namespace {

// Gives null both when the entity has no building view component and when the component's
// reference is empty, so callers need a single check.
BuildingView *ViewOf(GameEntity &entity) {
    return entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
}

GameEntity *EntityOf(BuildingView &building) {
    return building.Entity();
}

} // namespace

UiLevelUpViewPresenter::UiLevelUpViewPresenter(GameConfig &gameConfig, ISceneController &sceneController,
                                               IBuildingsProvider &buildingsProvider,
                                               IGameDataController &gameDataController,
                                               IUpgradeProvider &upgradeProvider,
                                               IBuildTriggerZoneAddedReactiveSystem &buildTriggerSystem,
                                               ICameraHighlightController &cameraHighlightController)
    : _gameConfig(gameConfig), _sceneController(sceneController), _buildingsProvider(buildingsProvider),
      _gameDataController(gameDataController), _upgradeProvider(upgradeProvider),
      _buildTriggerSystem(buildTriggerSystem), _cameraHighlightController(cameraHighlightController) {}

void UiLevelUpViewPresenter::Initialize() {
    UiPresenter::Initialize();
    UiLevelUpView *view = View();
    if (view == nullptr)
        return;
    // Hidden before the travel check, so that a travel level, which gets no subscriptions below,
    // does not leave the screen visible.
    view->GameObject().SetActive(false);
    if (_sceneController.IsTravelLevel())
        return;
    Disposables.Add(_signalBus->GetStream<SignalUpgradeCastleLevelUpRaw>().Subscribe(
        [this](const SignalUpgradeCastleLevelUpRaw &signal) { Open(signal.Level); }));
    if (engine::Button *close = view->buttonClose.Get())
        Disposables.Add(close->OnClick().Subscribe([this] { Close(); }));
}

void UiLevelUpViewPresenter::Open(const std::shared_ptr<std::vector<int32_t>> &levels) {
    UiLevelUpView *view = View();
    if (view == nullptr || levels == nullptr || levels->empty())
        return;
    // The pointer is shared, so CompleteLevel later erases from the caller's own list.
    _levels = levels;
    view->Show(true);
    view->GameObject().GetTransform().SetAsLastSibling();
    const int32_t level = levels->front();
    if (engine::Text *text = view->textLevel.Get())
        text->SetText(std::to_string(level));
    // Several waiting levels show the first one's items, as the caption and the close do.
    FillItems(level, true);
}

void UiLevelUpViewPresenter::FillItems(int32_t level, bool localise) {
    CollectionLevelUpUnlockedGenericUpgradeItem *items = View()->collectionLevelUpUnlockedGenericUpgradeItem.Get();
    LevelsConfig *table = _gameConfig.GetLevelsConfigData();
    if (items == nullptr)
        return;
    // Cleared before the table is checked, so a missing table gives an empty screen and not the
    // items of the level shown before.
    items->Clear();
    if (table == nullptr)
        return;
    const std::vector<LevelsConfigScheme> &rows = table->GetDataByLevel(level);
    if (!localise)
        engine::Log::InfoF(kLogOwner, "UiLevelUpView level = {0}; levelData count = {1}", level, rows.size());
    for (const LevelsConfigScheme &row : rows) {
        UiLevelUpUnlockedGenericUpgradeItem *item = items->AddItem();
        if (item == nullptr)
            continue;
        if (engine::Image *icon = item->icon.Get())
            icon->sprite = _gameConfig.GetIcon(row.Icon);
        // With `localise` false the raw key is shown, which lets ShowLevelTest reveal the key
        // behind each caption.
        if (engine::Text *caption = item->textCaption.Get())
            caption->SetText(localise ? _localization->Get(row.CaptionLoc, {}) : row.CaptionLoc);
    }
}

void UiLevelUpViewPresenter::ShowLevelTest(int32_t level) {
    if (View() != nullptr)
        FillItems(level, false);
}

void UiLevelUpViewPresenter::Close() {
    // Hiding comes first and does not depend on the list, so the screen closes even when no level
    // is waiting.
    Hide();
    if (_levels == nullptr || _levels->empty())
        return;
    // Copied by value because the completion may run after the camera visits, when the front of
    // the list could be another level.
    const int32_t level = _levels->front();
    UpgradeBuildings(level, [this, level] { CompleteLevel(level); });
}

// With levels 3 and 4 waiting, completing 3 erases it and reopens the screen for 4. Completing 4
// empties the list, so the saved list is cleared and the save signal is fired.
void UiLevelUpViewPresenter::CompleteLevel(int32_t level) {
    if (_levels != nullptr) {
        // Searched by value, not taken from the front, and just one match is erased: a list
        // holding 3 twice shows level 3 twice.
        auto found = std::find(_levels->begin(), _levels->end(), level);
        if (found != _levels->end())
            _levels->erase(found);
        if (!_levels->empty()) {
            Open(_levels);
            // Returning here keeps the save for the end, after the last waiting level has been
            // applied.
            return;
        }
    }
    if (std::shared_ptr<GameDataVo> data = _gameDataController.CurrentGameData();
        data != nullptr && data->LevelUpRaw != nullptr)
        data->LevelUpRaw->clear();
    _signalBus->Fire(SignalSaveGame{});
}

// The result refers to a member that the next call clears and refills, so a caller that needs it
// for longer must copy it.
const std::vector<BuildingView *> &UiLevelUpViewPresenter::GetShowBuildings(int32_t level) {
    _unlockBuildings.clear();
    _upgradeBuildings.clear();
    _showBuildings.clear();
    for (GameEntity *entity : _buildingsProvider.GetUnlockByCastleLevelUp()) {
        BuildingView *building = entity != nullptr ? ViewOf(*entity) : nullptr;
        const OcUnlockByCastleLevelUp *unlock = building != nullptr && entity->hasUnlockByCastleLevelUp()
                                                    ? entity->unlockByCastleLevelUp().Data.Get()
                                                    : nullptr;
        // Any required level up to the current one counts: a building that needs level 2 and is
        // still locked is also picked at level 3.
        if (unlock != nullptr && building->IsLocked() && unlock->RequiredLevel() <= level)
            _unlockBuildings.push_back(building);
    }
    for (GameEntity *entity : _buildingsProvider.GetUpgradeByCastleLevelUp()) {
        BuildingView *building = entity != nullptr ? ViewOf(*entity) : nullptr;
        const OcUpgradeByCastleLevelUp *upgrade = building != nullptr && entity->hasUpgradeByCastleLevelUp()
                                                      ? entity->upgradeByCastleLevelUp().Data.Get()
                                                      : nullptr;
        bool hasNextLevel = false;
        // Here the required level must match exactly, unless the building upgrades at each level.
        // CanUpgrade is asked last, only for buildings that pass; its out value is not used.
        if (upgrade != nullptr && (upgrade->RequiredLevel() == level || upgrade->ShouldUpgradeEachLevel()) &&
            _upgradeProvider.CanUpgrade(*entity, hasNextLevel))
            _upgradeBuildings.push_back(building);
    }
    _showBuildings = _unlockBuildings;
    _showBuildings.insert(_showBuildings.end(), _upgradeBuildings.begin(), _upgradeBuildings.end());
    return _showBuildings;
}

void UiLevelUpViewPresenter::UpgradeBuildings(int32_t level, std::function<void()> complete) {
    // One completion per close: every queued visit may run it, the first one does.
    auto once = std::make_shared<std::function<void()>>(std::move(complete));
    auto completeOnce = [once] {
        if (*once == nullptr)
            return;
        // The function is moved out and the shared slot emptied before the call, so a visit that
        // completes later, or a nested call made while it runs, finds nothing left to run.
        std::function<void()> run = std::move(*once);
        *once = nullptr;
        run();
    };
    bool hasQueued = false;
    // The lambda captures locals by reference and is used only inside this method; what goes into
    // the queue is the moved action and a copy of completeOnce.
    auto queue = [&](BuildingView &building, ICameraHighlightController::ArrivalAction action) {
        hasQueued = true;
        _cameraHighlightController.AddInQueue(building, std::move(action), completeOnce);
    };
    // Copied because the method returns a member vector, which another query made during the loop
    // would refill under the iteration.
    const std::vector<BuildingView *> buildings = GetShowBuildings(level);
    for (BuildingView *building : buildings) {
        GameEntity *entity = EntityOf(*building);
        if (entity == nullptr)
            continue;
        if (entity->hasUpgradeByCastleLevelUp()) {
            bool hasNextLevel = false;
            if (building->Level() == 0 && entity->hasBuildTrigger()) {
                // The action runs later, on arrival, so it holds an entity reference and checks it
                // again instead of keeping a raw pointer.
                engine::EntityRef<GameEntity> target(entity);
                queue(*building, [this, target](BuildingView &) {
                    if (GameEntity *built = target.Get())
                        _buildTriggerSystem.Build(*built, false);
                });
                // A building still at level 0 is handled by the build alone; the upgrade and
                // unlock steps below are skipped for it.
                continue;
            }
            // Asked again here because the list also holds buildings picked only for unlocking.
            // One with a build trigger is upgraded when the camera arrives, one without is
            // upgraded at once and queues no visit.
            if (_upgradeProvider.CanUpgrade(*entity, hasNextLevel)) {
                if (entity->hasBuildTrigger())
                    queue(*building, [](BuildingView &view) { view.Upgrade(0); });
                else
                    building->Upgrade(0);
            }
        }
        if (entity->hasUnlockByCastleLevelUp() && building->IsLocked())
            queue(*building, [](BuildingView &view) { view.Unlock(false); });
    }
    // With no visit queued nothing else would call the completion, and the level would stay on the
    // waiting list.
    if (!hasQueued)
        completeOnce();
}

} // namespace game
