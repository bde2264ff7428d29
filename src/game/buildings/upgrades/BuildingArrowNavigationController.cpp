/*
 * Keeps a guidance marker on one chosen building. Building, zone and level events all end in
 * UpdateArrow, which does nothing until StartGuidance has set _isLevelStart, nor while a tutorial
 * step is active. A pass adds new candidates to _targetIndicators, lets Choose pick one record,
 * removes the record that held the marker before, then creates the new marker at once or leaves it
 * to WaitForZone. The list, _priority and the pending waits share the same BuildingArrow records,
 * so a change made through one is seen by the others. Opening the map only hides the marker and
 * leaves the choice alone.
 */
#include "game/buildings/upgrades/BuildingArrowNavigationController.h"

#include "game/buildings/IBuildingsController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/IUpgradeTriggerZoneInitializeSystem.h"
#include "game/buildings/zones/OcBuildTrigger.h"
#include "game/buildings/zones/OcUpgradeTrigger.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/signals/LevelSignals.h"
#include "game/guidance/missions/ITargetIndicatorsController.h"
#include "game/guidance/missions/TargetIndicatorUnlockView.h"
#include "game/guidance/tutorial/TutorialSceneController.h"
#include "game/screens/IUiBattleActivateMapViewPresenter.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/signals/SignalBus.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace game {

namespace {

BuildingView *ViewOf(const GameEntity *entity) {
    return entity != nullptr && entity->hasBuildingView() ? entity->buildingView().BuildingView.Get() : nullptr;
}

engine::SceneObject *ObjectOf(const BuildingView *view) {
    return view != nullptr && view->HasGameObject() ? &view->engine::Component::GameObject() : nullptr;
}

// A missing zone counts as hidden, and so does an active zone under an inactive parent.
bool IsShown(const TriggerZone *zone) {
    return zone != nullptr && zone->GameObject().ActiveInHierarchy();
}

// A missing entity, component, trigger or zone all come out as null, so callers need a single
// test. The component has to be checked before it is read.
TriggerZone *UpgradeZoneOf(const GameEntity *entity) {
    if (entity == nullptr || !entity->hasUpgradeTrigger())
        return nullptr;
    const OcUpgradeTrigger *trigger = entity->upgradeTrigger().Data.Get();
    return trigger != nullptr ? trigger->UpgradeTriggerZone() : nullptr;
}

TriggerZone *BuildZoneOf(const GameEntity *entity) {
    if (entity == nullptr || !entity->hasBuildTrigger())
        return nullptr;
    const OcBuildTrigger *trigger = entity->buildTrigger().Data.Get();
    return trigger != nullptr ? trigger->BuildTriggerZone() : nullptr;
}

// A candidate stands in the active scene, belongs to the player's side, is unlocked, is still at
// level 0 and does not activate by itself at the start. A building at level 1 therefore no longer
// qualifies. The object test comes first because a non-null object also proves that the view
// exists.
bool IsCandidate(const GameEntity *entity) {
    const BuildingView *view = ViewOf(entity);
    const engine::SceneObject *object = ObjectOf(view);
    return object != nullptr && object->ActiveInHierarchy() && !view->IsEnemy() && !view->IsLocked() &&
           view->Level() == 0 && !view->ActivateOnStart();
}

} // namespace

BuildingArrowNavigationController::BuildingArrowNavigationController(
    engine::SignalBus &signalBus, GameConfig &gameConfig, IBuildingsController &buildingsController,
    ISceneController &sceneController, IUiBattleActivateMapViewPresenter *mapPresenter,
    IBuildingsProvider &buildingsProvider, ITargetIndicatorsController &targetIndicatorsController,
    IUpgradeTriggerZoneInitializeSystem &upgradeTriggerZoneInitializeSystem, engine::SceneManager *scenes)
    : _signalBus(signalBus), _gameConfig(gameConfig), _buildingsController(buildingsController),
      _sceneController(sceneController), _mapPresenter(mapPresenter), _buildingsProvider(buildingsProvider),
      _targetIndicatorsController(targetIndicatorsController),
      _upgradeTriggerZoneInitializeSystem(upgradeTriggerZoneInitializeSystem), _scenes(scenes) {}

// When one of these conditions holds nothing is subscribed, so _isLevelStart stays false and no
// arrow ever appears.
void BuildingArrowNavigationController::Initialize() {
    if (_sceneController.IsTravelLevel() || _gameConfig.MissionsEnabled() || !_gameConfig.UiHintArrowEnable())
        return;
    _tutorialSceneController = _scenes != nullptr ? _scenes->FindObjectOfType<TutorialSceneController>(true) : nullptr;
    _disposable.Add(_buildingsController.OnBuildingUnlock().Subscribe([this] { UpdateArrow(); }));
    _disposable.Add(_upgradeTriggerZoneInitializeSystem.CheckShowTriggerZone().Subscribe([this] { UpdateArrow(); }));
    _disposable.Add(_buildingsController.OnBuildingBuild().Subscribe([this](BuildingView *view) {
        GameEntity *entity = view != nullptr ? view->Entity() : nullptr;
        // The record has to go before the update: CollectCandidates only adds records, so the
        // finished building would otherwise stay in the list and could be chosen again.
        RemoveOf(entity);
        UpdateArrow();
    }));
    if (_mapPresenter != nullptr) {
        _disposable.Add(_mapPresenter->OnShow().Subscribe([this] { ShowActive(false); }));
        _disposable.Add(_mapPresenter->OnHide().Subscribe([this] { ShowActive(true); }));
    }
    // Guidance begins from exactly one source: the tutorial's completed setup where the level has
    // a tutorial, else the signal that the level is prepared.
    if (TutorialSceneController *tutorial = _tutorialSceneController.Get())
        _disposable.Add(tutorial->OnInitComplete().Subscribe([this] { StartGuidance(); }));
    else
        _disposable.Add(_signalBus.GetStream<SignalLevelPrepareComplete>().Subscribe([this] { StartGuidance(); }));
}

void BuildingArrowNavigationController::Dispose() {
    // Zone waits were added to this same collection, so they end here together with the event
    // subscriptions.
    _disposable.Dispose();
}

// Events that came before this point were ignored by UpdateArrow; the pass made here catches up
// with the buildings they concerned.
void BuildingArrowNavigationController::StartGuidance() {
    _isLevelStart = true;
    UpdateArrow();
}

// Moves the marker when the choice changes. For example, if A holds the marker and B is now
// nearest, A's record is removed with its marker, and B is flagged and given one. If A is still a
// candidate, the next pass lists it again with a fresh record, so it can get a new marker later.
void BuildingArrowNavigationController::UpdateArrow() {
    if (!_isLevelStart)
        return;
    if (TutorialSceneController *tutorial = _tutorialSceneController.Get();
        tutorial != nullptr && tutorial->HasActiveStep())
        return;
    CollectCandidates();
    // Looked up before Choose runs, because Choose may itself remove the town hall's record. The
    // local shared pointer keeps that record alive, and a second Remove on it finds nothing and
    // returns.
    std::shared_ptr<BuildingArrow> active;
    for (const auto &arrow : _targetIndicators) {
        if (arrow->HasIndicator && arrow->Indicator.Get() != nullptr) {
            active = arrow;
            break;
        }
    }
    std::shared_ptr<BuildingArrow> chosen = Choose();
    // Set even when nothing was chosen, since pending zone waits compare themselves with _priority
    // before they create a marker.
    _priority = chosen;
    if (chosen == nullptr)
        return;
    if (active != nullptr && active->Entity != chosen->Entity)
        Remove(active);
    // The flag means asked for, not present: a record still waiting for its zone also stops here,
    // which prevents a second subscription.
    if (chosen->HasIndicator)
        return;
    chosen->HasIndicator = true;
    TriggerZone *waitZone = nullptr;
    engine::Transform *target = TargetOf(*chosen->Entity, waitZone);
    if (target == nullptr)
        return;
    // A hidden build zone delays the marker until the zone shows; other targets get it
    // immediately.
    if (waitZone != nullptr)
        WaitForZone(*waitZone, chosen, *target);
    else
        chosen->Indicator = _targetIndicatorsController.CreateIndicatorCommon(*target);
}

void BuildingArrowNavigationController::CollectCandidates() {
    _unlockBuildings.clear();
    for (GameEntity *entity : _buildingsProvider.GetBuildTriggerEntities()) {
        if (IsCandidate(entity))
            _unlockBuildings.push_back(entity);
    }
    // Existing records are kept, so repeated passes neither duplicate a building nor lose its
    // marker and flag. New ones go to the end, which keeps the list in the order first seen.
    for (GameEntity *entity : _unlockBuildings) {
        if (ArrowOf(entity) == nullptr)
            _targetIndicators.push_back(std::make_shared<BuildingArrow>(BuildingArrow{entity, nullptr, false}));
    }
}

std::shared_ptr<BuildingArrow> BuildingArrowNavigationController::ArrowOf(const GameEntity *entity) const {
    for (const auto &arrow : _targetIndicators) {
        if (arrow->Entity == entity)
            return arrow;
    }
    return nullptr;
}

// The town hall wins outright while its upgrade zone is shown, whatever the distances. It usually
// enters the list here, because a built town hall fails the level 0 test for candidates.
std::shared_ptr<BuildingArrow> BuildingArrowNavigationController::Choose() {
    GameEntity *townHall = _buildingsProvider.GetTownHallEntity();
    if (townHall != nullptr && IsShown(UpgradeZoneOf(townHall))) {
        std::shared_ptr<BuildingArrow> arrow = ArrowOf(townHall);
        if (arrow == nullptr) {
            arrow = std::make_shared<BuildingArrow>(BuildingArrow{townHall, nullptr, false});
            _targetIndicators.push_back(arrow);
        }
        return arrow;
    }
    // The upgrade zone is hidden now, so a marker left on the town hall is taken away before the
    // others are compared. A record without a live marker stays in the list and takes part in the
    // comparison.
    if (std::shared_ptr<BuildingArrow> arrow = ArrowOf(townHall); arrow != nullptr && arrow->Indicator.Get() != nullptr)
        Remove(arrow);
    const engine::SceneObject *castle = ObjectOf(_buildingsProvider.GetCastleExpandMain());
    // Without a castle there is no centre to measure from, so the record listed longest is taken,
    // or null from an empty list.
    if (castle == nullptr)
        return _targetIndicators.empty() ? nullptr : _targetIndicators.front();
    const glm::vec3 center = castle->GetTransform().Position();
    std::shared_ptr<BuildingArrow> best;
    float bestDistance = 0.0f;
    for (const auto &arrow : _targetIndicators) {
        const engine::SceneObject *object = ObjectOf(ViewOf(arrow->Entity));
        if (object == nullptr)
            continue;
        const float distance = glm::distance(object->GetTransform().Position(), center);
        // The strict comparison leaves a tie with the earlier record: distances of 12, 7 and 7
        // choose the second. Records whose view or object is gone were skipped above, so the
        // result can be null even when the list is not empty.
        if (best == nullptr || distance < bestDistance) {
            best = arrow;
            bestDistance = distance;
        }
    }
    return best;
}

// Destroys the marker, if it still exists, along with the record. Callers that hold the shared
// pointer keep a valid record that is no longer listed. A record already removed is ignored.
void BuildingArrowNavigationController::Remove(const std::shared_ptr<BuildingArrow> &arrow) {
    auto found = std::find(_targetIndicators.begin(), _targetIndicators.end(), arrow);
    if (found == _targetIndicators.end())
        return;
    if (TargetIndicatorUnlockView *marker = arrow->Indicator.Get())
        engine::Destroy(marker->GameObject());
    _targetIndicators.erase(found);
}

void BuildingArrowNavigationController::RemoveOf(const GameEntity *entity) {
    if (std::shared_ptr<BuildingArrow> arrow = ArrowOf(entity))
        Remove(arrow);
}

// Returns the place to mark. waitZone is set only when that place is a build zone not yet shown;
// the transform is returned in that case too, for use once the zone appears.
engine::Transform *BuildingArrowNavigationController::TargetOf(GameEntity &entity, TriggerZone *&waitZone) const {
    waitZone = nullptr;
    const BuildingView *view = ViewOf(&entity);
    // From level 1 the town hall is marked at its upgrade zone. At level 0, or without such a
    // zone, it is treated like the other buildings below.
    if (&entity == _buildingsProvider.GetTownHallEntity() && view != nullptr && view->Level() >= 1) {
        if (TriggerZone *zone = UpgradeZoneOf(&entity))
            return &zone->GameObject().GetTransform();
    }
    if (TriggerZone *zone = BuildZoneOf(&entity)) {
        if (!IsShown(zone))
            waitZone = zone;
        return &zone->GameObject().GetTransform();
    }
    engine::SceneObject *object = ObjectOf(view);
    return object != nullptr ? &object->GetTransform() : nullptr;
}

void BuildingArrowNavigationController::WaitForZone(TriggerZone &zone, const std::shared_ptr<BuildingArrow> &arrow,
                                                    engine::Transform &target) {
    // Each wait lasts as long as its zone: a building chosen again keeps its
    // asked-for marker and does not ask twice.
    std::weak_ptr<BuildingArrow> weakArrow = arrow;
    // Weak references let the record and the target disappear during the wait; the callback then
    // finds null and does nothing.
    engine::ObjectRef<engine::Transform> weakTarget(target);
    engine::Subscription wait = zone.OnShow().Subscribe([this, weakArrow, weakTarget](bool shown) {
        std::shared_ptr<BuildingArrow> waiting = weakArrow.lock();
        engine::Transform *at = weakTarget.Get();
        if (!shown || waiting == nullptr || at == nullptr)
            return;
        // The choice may have changed since the wait began, so only the current priority gets a
        // marker. The check for a live marker keeps a zone that hides and shows again from
        // creating another.
        if (_priority == nullptr || _priority->Entity != waiting->Entity || waiting->Indicator.Get() != nullptr)
            return;
        waiting->Indicator = _targetIndicatorsController.CreateIndicatorCommon(*at);
    });
    // The wait ends with the zone or with this controller, whichever goes first.
    wait.AddTo(zone.Lifetime());
    _disposable.Add(wait);
}

// Acts on the first record with a live marker and stops there, relying on UpdateArrow to keep just
// one.
void BuildingArrowNavigationController::ShowActive(bool value) {
    for (const auto &arrow : _targetIndicators) {
        if (TargetIndicatorUnlockView *marker = arrow->Indicator.Get(); marker != nullptr && arrow->HasIndicator) {
            marker->Show(value);
            return;
        }
    }
}

} // namespace game
