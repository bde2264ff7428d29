/*
 * Sets up an advanced barracks when its component appears and keeps its layouts and squad matched
 * to the building level. Prepare injects and hides the layouts, then shows the one for the current
 * level. From then on a level change runs DisplayCheck, a level-up runs ReplaceSquad and an unlock
 * runs ShowBlocked. Injection has to come before DisplayCheck, which calls into the layouts. The
 * handlers dereference the barracks component and rely on it still being there.
 */
#include "game/battle/barracks/ProductionAdvanceCharacterAddedReactiveSystem.h"

#include "game/battle/barracks/BarracksRules.h"
#include "game/battle/formations/SquadFormationBase.h"
#include "game/buildings/components/BarracksLookups.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcProductionAdvancedCharacter.h"
#include "game/buildings/zones/CanvasTriggerZone.h"
#include "game/buildings/zones/OcBuildTrigger.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/GameMatcher.h"

#include "engine/di/Injectors.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"

namespace game {
namespace {

constexpr const char *kOwner = "ProductionAdvanceCharacterAddedReactiveSystem";

OcProductionAdvancedCharacter *BarracksOf(const GameEntity &entity) {
    return entity.hasProductionAdvancedCharacter() ? entity.productionAdvancedCharacter().Data.Get() : nullptr;
}

BuildingView *ViewOf(const GameEntity &entity) {
    return entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
}

// Used in error messages; a missing view gives a blank name, so the error is still logged.
std::string NameOf(const GameEntity &entity) {
    const BuildingView *view = ViewOf(entity);
    return view != nullptr ? view->Name() : std::string();
}

// Looks at the whole hierarchy, so a build zone under an inactive parent counts as hidden. A
// missing trigger or zone also gives false.
bool IsBuildZoneShown(const GameEntity &entity) {
    const OcBuildTrigger *trigger = entity.hasBuildTrigger() ? entity.buildTrigger().Data.Get() : nullptr;
    const TriggerZone *zone = trigger != nullptr ? trigger->BuildTriggerZone() : nullptr;
    return zone != nullptr && zone->GameObject().ActiveInHierarchy();
}

} // namespace

ProductionAdvanceCharacterAddedReactiveSystem::ProductionAdvanceCharacterAddedReactiveSystem(
    GameContext &context, engine::Scope &container, ICharactersController &charactersController)
    : ReactiveSystem(context.CreateCollector({GameMatcher::ProductionAdvancedCharacter().Added()})),
      _container(container), _charactersController(charactersController) {}

// The building view is needed because its streams drive the handlers and its lifetime ends their
// subscriptions.
bool ProductionAdvanceCharacterAddedReactiveSystem::Filter(GameEntity &entity) {
    return entity.hasProductionAdvancedCharacter() && entity.hasBuildingView() && !entity.isDestroyed();
}

void ProductionAdvanceCharacterAddedReactiveSystem::Execute(std::vector<GameEntity *> &entities) {
    for (GameEntity *entity : entities)
        Prepare(*entity);
}

void ProductionAdvanceCharacterAddedReactiveSystem::Prepare(GameEntity &entity) {
    BuildingView *view = ViewOf(entity);
    // Tested before anything is subscribed, since the methods called below use the barracks
    // without a test of their own.
    if (view == nullptr || BarracksOf(entity) == nullptr)
        return;
    // The handlers can fire long after this call, so they resolve the entity again each time and
    // do nothing if it is gone.
    engine::EntityRef<GameEntity> ref(&entity);
    view->OnLevelChange()
        .Subscribe([this, ref](int32_t) {
            if (GameEntity *found = ref.Get())
                DisplayCheck(*found);
        })
        .AddTo(view->Lifetime());
    view->OnLevelUp()
        .Subscribe([this, ref](int32_t level) {
            if (GameEntity *found = ref.Get())
                ReplaceSquad(*found, level);
        })
        .AddTo(view->Lifetime());
    // Gives the layouts their dependencies before DisplayCheck resets and sizes one of them.
    InjectSquadFormations(entity);
    // DisplayCheck returns early for an unbuilt barracks, so without this step its layouts would
    // keep whatever active state the scene gave them.
    HideSquadFormations(entity);
    ShowBlocked(entity);
    view->OnUnlock()
        .Subscribe([this, ref](LevelView *) {
            if (GameEntity *found = ref.Get())
                ShowBlocked(*found);
        })
        .AddTo(view->Lifetime());
    // Covers a barracks that already stands when it is prepared, without waiting for a level
    // change.
    DisplayCheck(entity);
}

// A row without a layout is logged and skipped, and the remaining rows are still injected.
void ProductionAdvanceCharacterAddedReactiveSystem::InjectSquadFormations(GameEntity &entity) {
    for (const ProductionAdvanceCharacterData &row : BarracksOf(entity)->ProductionAdvanceCharacterDataRows()) {
        if (SquadFormationBase *layout = row.SquadFormation.Get())
            engine::Injectors::Shared().Inject<engine::Component>(_container, *layout);
        else
            engine::Log::Error(kOwner, "InjectSquadFormations error : not set SquadFormation for " + NameOf(entity));
    }
}

void ProductionAdvanceCharacterAddedReactiveSystem::HideSquadFormations(GameEntity &entity) {
    for (const ProductionAdvanceCharacterData &row : BarracksOf(entity)->ProductionAdvanceCharacterDataRows()) {
        if (SquadFormationBase *layout = row.SquadFormation.Get())
            layout->GameObject().SetActive(false);
        else
            engine::Log::Error(kOwner, "HideSquadFormations error : not set SquadFormation for " + NameOf(entity));
    }
}

// The lock object is active when the barracks stands or its build zone is visible, and the overlay
// inside it follows the build zone alone. At level 0 with a visible build zone both are on; at
// level 0 with a hidden one both are off; at level 2 with a hidden one only the outer object is
// on.
void ProductionAdvanceCharacterAddedReactiveSystem::ShowBlocked(GameEntity &entity) {
    engine::SceneObject *lock = BarracksOf(entity)->LockFormationGameObject();
    if (lock == nullptr)
        return;
    const bool isBuildZoneShown = IsBuildZoneShown(entity);
    lock->SetActive(BuildingLevelOf(&entity) > 0 || isBuildZoneShown);
    CanvasTriggerZone *canvas = lock->GetComponentInChildren<CanvasTriggerZone>(true);
    if (engine::SceneObject *overlay = canvas != nullptr ? canvas->lockGameObject.Get() : nullptr)
        overlay->SetActive(isBuildZoneShown);
}

void ProductionAdvanceCharacterAddedReactiveSystem::DisplayCheck(GameEntity &entity) {
    ShowBlocked(entity);
    // The lock is already refreshed at this point; an unbuilt barracks has no layout to show.
    if (BuildingLevelOf(&entity) == 0)
        return;
    OcProductionAdvancedCharacter &barracks = *BarracksOf(entity);
    // Hides the layout of the former level along with the rest, so only the current one is active
    // afterwards. Rows without a layout are passed over silently, as Prepare has already logged
    // them.
    for (const ProductionAdvanceCharacterData &row : barracks.ProductionAdvanceCharacterDataRows()) {
        if (SquadFormationBase *layout = row.SquadFormation.Get())
            layout->GameObject().SetActive(false);
    }
    SquadFormationBase *current = barracks.GetSquadFormation();
    if (current == nullptr)
        return;
    current->GameObject().SetActive(true);
    current->Reset();
    current->SetMaxCountIndicators(barracks.GetMaxUnits());
}

void ProductionAdvanceCharacterAddedReactiveSystem::ReplaceSquad(GameEntity &entity, int32_t level) {
    // Level 1 needs nothing: the component starts its immediate fill itself when built.
    if (level == 1)
        return;
    OcProductionAdvancedCharacter &barracks = *BarracksOf(entity);
    // The old squad stands in the layout of the level just left: reaching level 3 looks up the row
    // for level 2.
    const ProductionAdvanceCharacterData *previous = barracks.GetProductionAdvancedCharacterDataForLevel(level - 1);
    const SquadFormationBase *layout = previous != nullptr ? previous->SquadFormation.Get() : nullptr;
    if (layout != nullptr) {
        // The old row's template decides which list is searched, as a barracks may produce enemies
        // or player soldiers.
        const bool isEnemy = barracks::IsEnemyTemplate(previous->Character);
        _dying.clear();
        // The units are collected first and killed in a second loop, because a death may alter the
        // list being walked.
        for (const auto &ref : isEnemy ? _charactersController.Enemies() : _charactersController.Players()) {
            CharacterView *unit = ref.Get();
            if (unit != nullptr && unit->GetSquadFormation() == layout)
                _dying.emplace_back(unit);
        }
        for (const auto &dying : _dying) {
            // Resolved again for each unit, since an earlier death in this loop may have taken it
            // already.
            if (CharacterView *unit = dying.Get())
                unit->DeathSelf();
        }
        _dying.clear();
    }
    // Reached even when the former level had no row or layout. It stays after the deaths, so the
    // new squad is requested once the old one has been dismissed.
    barracks.ProduceNow();
}

} // namespace game
