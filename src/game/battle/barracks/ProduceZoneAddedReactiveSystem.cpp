/*
 * Keeps a squad zone's triggers, camera and layout in step with its building. Prepare sets a new
 * zone up and subscribes to its activate trigger and the building's level changes. Entering or
 * leaving switches the virtual camera and is passed on through the subjects; a level change runs
 * ShowByLevel and, for a standing building, ShowSquadFormation. That method picks a layout, sizes
 * it with GetMaxUnitsCount and moves the soldiers over. The zone's lastSquadFormation carries the
 * shown layout from one refresh to the next, which is how a change of layout is noticed.
 */
#include "game/battle/barracks/ProduceZoneAddedReactiveSystem.h"

#include "game/battle/formations/SquadFormation.h"
#include "game/buildings/components/BarracksLookups.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcProduce.h"
#include "game/buildings/components/OcProductionCharacter.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/core/providers/ICameraProvider.h"
#include "game/core/providers/LiveGroups.h"

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/kernel/Lifetime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ActiveSwitch.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace game {
namespace {

OcProduce *ZoneOf(const GameEntity &entity) {
    return entity.hasProduceZone() ? entity.produceZone().Data.Get() : nullptr;
}

// How many slots a layout of `maxCount` has: its first children, up to its size.
int32_t ActiveSlots(const SquadFormation &layout, int32_t maxCount) {
    // A size of 8 on a layout with 5 children gives 5 slots, and a negative size gives 0.
    return std::clamp(maxCount, 0, static_cast<int32_t>(layout.GetTransform().ChildCount()));
}

} // namespace

ProduceZoneAddedReactiveSystem::ProduceZoneAddedReactiveSystem(GameContext &context,
                                                               ICharactersController &charactersController,
                                                               ICameraProvider &cameraProvider)
    : ReactiveSystem(context.CreateCollector({GameMatcher::ProduceZone().Added()})), _context(context),
      _charactersController(charactersController), _cameraProvider(cameraProvider) {}

// A building view is not demanded here, since Prepare can also set up a zone without one.
bool ProduceZoneAddedReactiveSystem::Filter(GameEntity &entity) {
    return entity.hasProduceZone() && !entity.isDestroyed();
}

void ProduceZoneAddedReactiveSystem::Execute(std::vector<GameEntity *> &entities) {
    for (GameEntity *entity : entities)
        Prepare(*entity);
}

void ProduceZoneAddedReactiveSystem::Prepare(GameEntity &entity) {
    OcProduce *zone = ZoneOf(entity);
    if (zone == nullptr)
        return;
    // Only the renderer is turned off. The zone's object is switched separately, by level, in
    // ShowByLevel.
    if (TriggerZone *spawn = zone->TriggerZoneSpawn(); spawn != nullptr && spawn->MeshRenderer() != nullptr)
        spawn->MeshRenderer()->SetEnabled(false);
    // Starts the zone with its camera off. This also emits the deactivate event, so a listener
    // hears that before OnInitZone.
    DeactivateZone(entity);
    if (engine::Canvas *canvas = zone->Canvas()) {
        engine::Camera *main = _cameraProvider.MainCamera();
        canvas->worldCamera = main != nullptr ? &main->GameObject() : nullptr;
    }

    BuildingView *view = entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
    // Without a building view the trigger subscriptions hang on the zone's own lifetime, and there
    // are no level changes to follow.
    engine::LifetimeToken lifetime = view != nullptr ? view->Lifetime() : zone->Lifetime();
    engine::EntityRef<GameEntity> ref(&entity);
    if (TriggerZone *activate = zone->TriggerZoneActivate()) {
        activate->OnActivate()
            .Subscribe([this, ref](engine::Collider *) {
                if (GameEntity *found = ref.Get())
                    ActivateZone(*found);
            })
            .AddTo(lifetime);
        activate->OnDeactivate()
            .Subscribe([this, ref](engine::Collider *) {
                GameEntity *found = ref.Get();
                if (found == nullptr)
                    return;
                DeactivateZone(*found);
                // A camera delay still pending when the zone is left is killed, and its handle is
                // cleared so that the zone does not keep a dead one.
                if (OcProduce *owner = ZoneOf(*found); owner != nullptr && owner->CameraDelay) {
                    owner->CameraDelay->Kill();
                    owner->CameraDelay.reset();
                }
            })
            .AddTo(lifetime);
    }
    if (view != nullptr) {
        view->OnLevelChange()
            .Subscribe([this, ref](int32_t) {
                if (GameEntity *found = ref.Get())
                    ShowByLevel(*found);
            })
            .AddTo(lifetime);
    }
    // Runs before the init event, so listeners of OnInitZone find the triggers and the layout
    // already set for the current level.
    ShowByLevel(entity);
    _onInitZone.OnNext(&entity);
}

// The camera is switched before the event goes out, so listeners see the zone in its new state.
// The event is sent even if the zone component yields nothing.
void ProduceZoneAddedReactiveSystem::ActivateZone(GameEntity &entity) {
    if (OcProduce *zone = ZoneOf(entity))
        SetActive(zone->VirtualCamera(), true);
    _onActivateZone.OnNext(&entity);
}

void ProduceZoneAddedReactiveSystem::DeactivateZone(GameEntity &entity) {
    if (OcProduce *zone = ZoneOf(entity))
        SetActive(zone->VirtualCamera(), false);
    _onDeactivateZone.OnNext(&entity);
}

void ProduceZoneAddedReactiveSystem::ShowByLevel(GameEntity &entity) {
    OcProduce *zone = ZoneOf(entity);
    if (zone == nullptr)
        return;
    // Level 0 means not built: both triggers and the layout root are hidden and no layout is
    // chosen.
    const bool isBuilt = BuildingLevelOf(&entity) != 0;
    SetActive(zone->TriggerZoneActivate(), isBuilt);
    SetActive(zone->TriggerZoneSpawn(), isBuilt);
    if (engine::Transform *root = zone->SquadFormationRoot())
        root->GameObject().SetActive(isBuilt);
    // Has to follow the activation of the root, because ShowSquadFormation returns at once while
    // the root is inactive.
    if (isBuilt)
        ShowSquadFormation(entity);
}

// Adds up the barracks that point at this very zone. Two of them with 4 and 6 units give 10, while
// a barracks that feeds another zone adds nothing. A missing zone gives 0.
int32_t ProduceZoneAddedReactiveSystem::GetMaxUnitsCount(GameEntity &zoneEntity) {
    const OcProduce *zone = ZoneOf(zoneEntity);
    int32_t total = 0;
    LiveGroups::Fill(LiveGroups::Of(_context, GameMatcher::BuildingView(), GameMatcher::ProductionCharacter()),
                     _barracks);
    for (GameEntity *entity : _barracks) {
        const OcProductionCharacter *barracks = entity->productionCharacter().Data.Get();
        if (barracks != nullptr && zone != nullptr && barracks->ProduceZone() == zone)
            total += barracks->GetMaxUnits();
    }
    return total;
}

void ProduceZoneAddedReactiveSystem::ShowSquadFormation(GameEntity &zoneEntity) {
    OcProduce *zone = ZoneOf(zoneEntity);
    engine::Transform *root = zone != nullptr ? zone->SquadFormationRoot() : nullptr;
    // The root may be inactive through a parent as well; then nothing changes, and
    // lastSquadFormation keeps its old value for the next refresh.
    if (root == nullptr || !root->GameObject().ActiveInHierarchy() || root->ChildCount() == 0)
        return;
    // Hiding every child first leaves just the chosen one active, whichever was shown before.
    for (int i = 0; i < root->ChildCount(); ++i)
        root->GetChild(i).GameObject().SetActive(false);
    const int32_t level = BuildingLevelOf(&zoneEntity);
    // Level 1 maps to child 0, and levels beyond the last child stay on the last one. With 3
    // children, level 3 gives index 2 and so does level 5; level 0 gives index 0.
    const int index = level <= 0 ? 0 : std::min(level, root->ChildCount()) - 1;
    engine::SceneObject &child = root->GetChild(index).GameObject();
    child.SetActive(true);
    SquadFormation *layout = child.GetComponent<SquadFormation>();
    if (layout == nullptr)
        return;
    // Read before the end of the method overwrites it, since both the resize test and the move
    // need the old layout.
    SquadFormation *previous = zone->lastSquadFormation.Get();
    const int32_t slots = GetMaxUnitsCount(zoneEntity);
    // A level-up refreshes the zone twice (level change, then level-up): the
    // second refresh finds the same layout and size and keeps who holds which slot.
    if (previous != layout ||
        static_cast<int32_t>(layout->CharactersIndicators().size()) != ActiveSlots(*layout, slots))
        layout->SetMaxCountIndicators(slots);
    // Follows the sizing, so the new layout has its slots before soldiers are assigned to them.
    // The first showing has no previous layout and moves nobody.
    if (previous != nullptr && previous != layout)
        MoveSquad(*previous, *layout);
    zone->lastSquadFormation = layout;
}

void ProduceZoneAddedReactiveSystem::MoveSquad(SquadFormation &from, SquadFormation &to) {
    to.Reset();
    const CharacterView *leader = _charactersController.PlayerMain();
    for (const auto &ref : _charactersController.Players()) {
        CharacterView *soldier = ref.Get();
        // Soldiers are matched by the layout they belong to, so squads of other zones stay where
        // they are.
        if (soldier == nullptr || soldier == leader || soldier->GetSquadFormation() != &from)
            continue;
        soldier->SetSquadFormation(&to);
        to.SetIndicator(*soldier);
    }
    // Called once after the loop, when all the moved soldiers belong to the new layout.
    _charactersController.ReAssignPlayerPosition(to);
}

} // namespace game
