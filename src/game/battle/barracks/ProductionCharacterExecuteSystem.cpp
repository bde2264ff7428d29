/*
 * Decides each frame which barracks may train a soldier, counts down its timer and spawns the
 * soldier when the time is up. Execute passes each entity to ProduceProcess, which asks
 * CheckCanProduce, which in turn combines Check with the production mode and the queue. Timer,
 * queue and progress flag live in the entity's production record, so GetProgress reads what
 * ProduceProcess wrote. Nothing is produced until Initialize has subscribed and the level start
 * signal has arrived.
 */
#include "game/battle/barracks/ProductionCharacterExecuteSystem.h"

#include "game/battle/barracks/BarracksRules.h"
#include "game/battle/formations/SquadFormation.h"
#include "game/buildings/components/BarracksLookups.h"
#include "game/buildings/components/OcProduce.h"
#include "game/buildings/components/OcProductionCharacter.h"
#include "game/characters/CharacterData.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/core/providers/LiveGroups.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"

#include "engine/kernel/Time.h"
#include "engine/signals/SignalBus.h"

namespace game {
namespace {

constexpr const char *kOwner = "ProductionCharacterExecuteSystem";

OcProductionCharacter *BarracksOf(const GameEntity &entity) {
    return entity.hasProductionCharacter() ? entity.productionCharacter().Data.Get() : nullptr;
}

} // namespace

ProductionCharacterExecuteSystem::ProductionCharacterExecuteSystem(GameContext &context, engine::SignalBus &signalBus,
                                                                   ICharactersController &charactersController,
                                                                   ICurrencyController &currency, PoolController &pools,
                                                                   const engine::Time &time)
    : _group(LiveGroups::Of(context, GameMatcher::BuildingView(), GameMatcher::ProductionCharacter())),
      _signalBus(signalBus), _charactersController(charactersController), _currency(currency), _pools(pools),
      _time(time) {}

// Sets the flag Check waits for. Nothing here clears it, so after the first level start it stays
// set for this system's lifetime.
void ProductionCharacterExecuteSystem::Initialize() {
    _disposable.Add(_signalBus.GetStream<SignalLevelStart>().Subscribe(
        [this](const SignalLevelStart &) { _isLevelStarted = true; }));
}

void ProductionCharacterExecuteSystem::Dispose() {
    _disposable.Dispose();
}

void ProductionCharacterExecuteSystem::Execute() {
    LiveGroups::Fill(_group, _entities);
    for (GameEntity *entity : _entities)
        ProduceProcess(*entity);
}

bool ProductionCharacterExecuteSystem::Check(GameEntity &entity) {
    const OcProductionCharacter *barracks = BarracksOf(entity);
    // Before the level starts the registry lists no side: a soldier made then would not count.
    if (!_isLevelStarted || barracks == nullptr || BuildingLevelOf(&entity) == 0 || barracks->ProduceZone() == nullptr)
        return false;
    const engine::Template *soldier = barracks->Character();
    if (soldier == nullptr)
        return false; // the component has logged the missing list
    // The template decides the side, and a barracks makes no soldiers while its own side is in
    // battle.
    const bool isEnemy = barracks::IsEnemyTemplate(soldier);
    if (barracks::IsSideInBattle(_charactersController, isEnemy))
        return false;
    // Manual mode counts the same soldiers; its queue is tested by CheckCanProduce.
    return barracks::CanAddSoldier(kOwner, barracks::TemplateData(soldier), isEnemy, CountSoldiers(entity),
                                   barracks->GetMaxUnits(), _currency);
}

float ProductionCharacterExecuteSystem::GetProgress(GameEntity &entity) {
    const OcProductionCharacter *barracks = BarracksOf(entity);
    if (barracks == nullptr)
        return 0.0f;
    const auto &record = entity.productionCharacter();
    return barracks::Progress(record.IsInProduceProcess, record.ProductionTimer, barracks->ProductionInterval());
}

bool ProductionCharacterExecuteSystem::ReadyForProduction(GameEntity &entity) {
    return BuildingLevelOf(&entity) > 0;
}

// Returning early on a missing component or zone is what lets ProduceProcess and Produce use both
// without testing them again.
bool ProductionCharacterExecuteSystem::CheckCanProduce(GameEntity &entity) {
    OcProductionCharacter *barracks = BarracksOf(entity);
    if (barracks == nullptr || barracks->ProduceZone() == nullptr)
        return false;
    return barracks::StoreCanProduce(entity.productionCharacter(), Check(entity), barracks->AutoProduction(),
                                     barracks->CanvasProgressBar());
}

void ProductionCharacterExecuteSystem::ProduceProcess(GameEntity &entity) {
    auto &record = entity.productionCharacter();
    if (!CheckCanProduce(entity)) {
        // Only the flag is cleared; ProductionTimer keeps its value, so a barracks stopped with 2
        // seconds left needs just those 2 seconds once it may produce again.
        record.IsInProduceProcess = false;
        return;
    }
    OcProductionCharacter &barracks = *BarracksOf(entity);
    record.IsInProduceProcess = true;
    if (!barracks::RunTimer(record.ProductionTimer, barracks.ProductionInterval(), _time.DeltaTime(),
                            barracks.CanvasProgressBar()))
        return;
    Produce(entity);
    // Refilled only after a run-out, so the next soldier takes a full interval. This also happens
    // when Produce found no character data and made nothing.
    record.ProductionTimer = barracks.ProductionInterval();
}

// Call only after CheckCanProduce has passed: the barracks and its zone are used without a null
// test.
void ProductionCharacterExecuteSystem::Produce(GameEntity &entity) {
    OcProductionCharacter &barracks = *BarracksOf(entity);
    const CharacterData *data = barracks::TemplateData(barracks.Character());
    if (data == nullptr)
        return;
    // Without a spawn point of its own the barracks' transform serves, so the soldier appears at
    // the building.
    const engine::Transform &spawnPoint =
        barracks.SpawnPoint() != nullptr ? *barracks.SpawnPoint() : barracks.GetTransform();
    barracks::MakeSoldier(
        _charactersController, _pools, _signalBus,
        {data, &spawnPoint, barracks.ProduceZone()->GetSquadFormation(), barracks.VfxSpawnCharacter()});
    --entity.productionCharacter().QueueProduction;
    // Runs after the decrement so that the check sees the shortened queue and the new soldier; its
    // result is not needed here.
    CheckCanProduce(entity);
}

// Sums the living units of all templates the barracks lists, so 3 of one kind and 2 of another
// count as 5 against GetMaxUnits. Units are matched by id alone, so those that came from elsewhere
// count too. The entity must have barracks data, which Check has tested.
int32_t ProductionCharacterExecuteSystem::CountSoldiers(GameEntity &entity) const {
    const OcProductionCharacter &barracks = *BarracksOf(entity);
    int32_t count = 0;
    for (const engine::Template *soldier : barracks.Characters()) {
        const CharacterData *data = barracks::TemplateData(soldier);
        if (data == nullptr)
            continue;
        // By definition id: a unit's definition may be its own copy of the template's.
        for (const auto &ref : _charactersController.Players()) {
            const CharacterView *unit = ref.Get();
            count += unit != nullptr && unit->CharacterData() != nullptr && unit->CharacterData()->Id() == data->Id()
                         ? 1
                         : 0;
        }
    }
    return count;
}

} // namespace game
