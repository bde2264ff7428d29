#pragma once
// A reward chest spot: once its building is first levelled up it shows its
// chests in turn, each for a while after a cooldown, and the leader walking
// into its zone is offered the chest's reward by the chest reward popup.
// The spot does nothing while currency offers are off.
//
// Every virtual member is defined here, so that code that only looks spots
// up in a scene needs no link to this module.

#include "game/battle/MapGuidLookup.h"
#include "game/core/save/DateTime.h"
#include "game/core/save/SavedRecords.h"
#include "game/core/scenes/SceneObjectInjected.h"

#include "engine/scene/ObjectRef.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Scope;
class SceneObject;
class TypeRegistry;
} // namespace engine

namespace game {

class BuildingView;
class GameConfig;
class IDataLoadController;
class ITimeProvider;
class IUiChestRewardPresenter;
class RwChestPlacementItemData;
class RwChestsData;
class TriggerZone;

class RwChestPlacement : public SceneObjectInjected {
public:
    static constexpr const char *kOwner = "RwChestPlacement";

    // The spot and its chest type.
    static void RegisterTypes(engine::TypeRegistry &registry);

    void Construct(GameConfig &gameConfig, IUiChestRewardPresenter &uiChestRewardPresenter, ITimeProvider &timeProvider,
                   IDataLoadController &dataLoadController, engine::Scope &container);

    // For the popup: the current chest, its reward, and the popup's close.
    RwChestPlacementItemData *GetRwPlacementItemData() const;
    void Collect();
    void CloseUi() { _disappearAfterTween.Play(); }

    // Save hooks: the guid of its MapGuid (empty, with an error, without one)
    // and its state. Virtual so that the save's tests can stand in for a spot.
    virtual std::string Guid() const { return _mapGuid.Guid(GameObject()); }
    virtual std::shared_ptr<RwChestVo> GetData() const { return std::make_shared<RwChestVo>(FillData()); }
    virtual void SetData(const RwChestVo &data) { ApplyData(data); }

    // Authoring: rebuilds the chest list from the table's rows.
    void ReApplyPlacementData(const RwChestsData &table);

    bool IsActive = false; // a chest is showing
    int32_t CurrentIndex() const { return _currentIndex; }
    TriggerZone *ActivateTriggerZone() const;

    // Set up with the scene.
    std::vector<engine::ObjectRef<engine::SceneObject>> chests; // the chest models a row's Model names
    engine::ObjectRef<RwChestPlacementItemData> itemTemplate;   // copied for each row
    engine::ObjectRef<BuildingView> requiredBuildingToActivate;
    engine::ObjectRef<TriggerZone> activateTriggerZone;
    std::vector<engine::ObjectRef<RwChestPlacementItemData>> placementData; // its chests, in showing order

private:
    bool HasSetUp() const;
    void RequiredBuildingLevelUp();
    void Deactivate(float duration, bool needIncrementIndex);
    void Activate(int32_t index, float duration);
    void ShowChest(int32_t index, bool show);
    void ShowZone(bool show);
    void SetSchemeData(RwChestPlacementItemData &chest, const std::string &model);
    engine::Tween After(float seconds, void (RwChestPlacement::*action)());
    void DisappearEnd();
    void CooldownEnd();
    RwChestVo FillData() const;
    void ApplyData(const RwChestVo &data);
    int32_t LastIndex() const { return static_cast<int32_t>(placementData.size()) - 1; }

    int32_t _currentIndex = 0;
    bool _hasActivate = false;
    DateTime _lastTime;
    std::optional<RwChestVo> _data; // handed over before the building's first level-up
    engine::Tween _cooldownTween;
    engine::Tween _disappearAfterTween;
    MapGuidLookup _mapGuid;

    GameConfig *_gameConfig = nullptr;
    IUiChestRewardPresenter *_uiChestRewardPresenter = nullptr;
    ITimeProvider *_timeProvider = nullptr;
    IDataLoadController *_dataLoadController = nullptr;
    engine::Scope *_container = nullptr;
};

} // namespace game
