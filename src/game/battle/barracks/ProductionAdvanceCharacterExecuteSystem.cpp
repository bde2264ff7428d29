/*
 * Drives the production of advanced barracks frame by frame. Execute walks the live barracks
 * entities; for each one ProduceProcess asks CheckCanProduce, advances the timer and calls Produce
 * when the timer is done. The timer, the queue and the in-process flag live in the entity's
 * component record, which GetProgress reads for display. Check holds the conditions and
 * CheckCanProduce stores their outcome, so the stored state is refreshed each frame and again
 * after a soldier is made. Initialize must have run, or the level never counts as prepared and
 * Check keeps refusing.
 */
#include "game/battle/barracks/ProductionAdvanceCharacterExecuteSystem.h"

#include "game/battle/barracks/BarracksRules.h"
#include "game/battle/formations/SquadFormation.h"
#include "game/buildings/components/BarracksLookups.h"
#include "game/buildings/components/OcProductionAdvancedCharacter.h"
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

constexpr const char *kOwner = "ProductionAdvanceCharacterExecuteSystem";

OcProductionAdvancedCharacter *BarracksOf(const GameEntity &entity) {
    return entity.hasProductionAdvancedCharacter() ? entity.productionAdvancedCharacter().Data.Get() : nullptr;
}

} // namespace

ProductionAdvanceCharacterExecuteSystem::ProductionAdvanceCharacterExecuteSystem(
    GameContext &context, engine::SignalBus &signalBus, ICharactersController &charactersController,
    ICurrencyController &currency, PoolController &pools, const engine::Time &time)
    : _group(LiveGroups::Of(context, GameMatcher::BuildingView(), GameMatcher::ProductionAdvancedCharacter())),
      _signalBus(signalBus), _charactersController(charactersController), _currency(currency), _pools(pools),
      _time(time) {}

void ProductionAdvanceCharacterExecuteSystem::Initialize() {
    // Until this signal arrives Check returns false, so no barracks starts its timer while the
    // level is still being prepared.
    _disposable.Add(_signalBus.GetStream<SignalLevelPrepareComplete>().Subscribe([this] { _isLevelPrepared = true; }));
}

void ProductionAdvanceCharacterExecuteSystem::Dispose() {
    _disposable.Dispose();
}

void ProductionAdvanceCharacterExecuteSystem::Execute() {
    // The loop runs over a separate list instead of the group, because making a soldier may change
    // entities during the walk.
    LiveGroups::Fill(_group, _entities);
    for (GameEntity *entity : _entities)
        ProduceProcess(*entity);
}

// Answers from the current state and does not write to the production record; CheckCanProduce is
// the variant that stores the result.
bool ProductionAdvanceCharacterExecuteSystem::Check(GameEntity &entity) {
    const OcProductionAdvancedCharacter *barracks = BarracksOf(entity);
    if (!_isLevelPrepared || barracks == nullptr || BuildingLevelOf(&entity) == 0)
        return false;
    const engine::Template *soldier = barracks->Character();
    // The local pointer shares its name with the namespace. In front of :: the language ignores
    // variables, so barracks:: still means the namespace.
    const CharacterData *data = barracks::TemplateData(soldier);
    if (data == nullptr)
        return false; // a row without a unit template makes nobody
    const bool isEnemy = barracks::IsEnemyTemplate(soldier);
    // Production pauses while the side this soldier would join is in battle.
    if (barracks::IsSideInBattle(_charactersController, isEnemy))
        return false;
    // Manual mode counts the same soldiers; its queue is tested by CheckCanProduce.
    return barracks::CanAddSoldier(kOwner, data, isEnemy, CountSoldiers(data->Id()), barracks->GetMaxUnits(),
                                   _currency);
}

// Reads the flag and timer that ProduceProcess keeps, so the value is as fresh as the last
// Execute.
float ProductionAdvanceCharacterExecuteSystem::GetProgress(GameEntity &entity) {
    const OcProductionAdvancedCharacter *barracks = BarracksOf(entity);
    if (barracks == nullptr)
        return 0.0f;
    const auto &record = entity.productionAdvancedCharacter();
    return barracks::Progress(record.IsInProduceProcess, record.ProductionTimer, barracks->ProductionInterval());
}

bool ProductionAdvanceCharacterExecuteSystem::ReadyForProduction(GameEntity &entity) {
    return BuildingLevelOf(&entity) > 0;
}

// Spawns directly, past Check, the timer and the queue, so the production record does not change.
// The entity argument is not used.
void ProductionAdvanceCharacterExecuteSystem::ProduceFromTransferData(GameEntity &, const std::string &characterId,
                                                                      SquadFormationBase &squadFormation) {
    CharactersTargets *slot = squadFormation.GetFreeIndicator();
    engine::Transform *place = slot != nullptr ? slot->Transform.Get() : nullptr;
    if (place == nullptr)
        return;
    _charactersController.SpawnCharacterInSquadFormation(characterId, place->Position(), false,
                                                         dynamic_cast<SquadFormation *>(&squadFormation), true);
}

// Combines Check with the auto or manual mode and stores the outcome in the record. A missing
// barracks gives false and stores nothing.
bool ProductionAdvanceCharacterExecuteSystem::CheckCanProduce(GameEntity &entity) {
    OcProductionAdvancedCharacter *barracks = BarracksOf(entity);
    if (barracks == nullptr)
        return false;
    return barracks::StoreCanProduce(entity.productionAdvancedCharacter(), Check(entity), barracks->AutoProduction(),
                                     barracks->CanvasProgressBar());
}

void ProductionAdvanceCharacterExecuteSystem::ProduceProcess(GameEntity &entity) {
    auto &record = entity.productionAdvancedCharacter();
    if (!CheckCanProduce(entity)) {
        // Only the flag is dropped; the timer value is left as it was.
        record.IsInProduceProcess = false;
        return;
    }
    // Dereferenced without a test because CheckCanProduce returns true only when the barracks
    // exists.
    OcProductionAdvancedCharacter &barracks = *BarracksOf(entity);
    record.IsInProduceProcess = true;
    if (!barracks::RunTimer(record.ProductionTimer, barracks.ProductionInterval(), _time.DeltaTime(),
                            barracks.CanvasProgressBar()))
        return;
    // The check is repeated after the soldier is made, so it sees the new state. With an interval
    // of 5 the timer is set to 5 if another soldier may follow, and to 0 if not.
    Produce(entity);
    // After a pause the next soldier comes at once.
    record.ProductionTimer = CheckCanProduce(entity) ? barracks.ProductionInterval() : 0.0f;
}

void ProductionAdvanceCharacterExecuteSystem::Produce(GameEntity &entity) {
    OcProductionAdvancedCharacter &barracks = *BarracksOf(entity);
    const CharacterData *data = barracks::TemplateData(barracks.Character());
    if (data == nullptr)
        return;
    // A barracks without its own spawn point uses its own transform instead.
    const engine::Transform &spawnPoint =
        barracks.SpawnPoint() != nullptr ? *barracks.SpawnPoint() : barracks.GetTransform();
    // The cast yields null when the current layout is not a SquadFormation, and that null is
    // handed on.
    barracks::MakeSoldier(_charactersController, _pools, _signalBus,
                          {data, &spawnPoint, dynamic_cast<SquadFormation *>(barracks.GetSquadFormation()),
                           barracks.VfxSpawnCharacter()});
    // Lowered before CheckCanProduce, so the stored result takes the shorter queue into account.
    --entity.productionAdvancedCharacter().QueueProduction;
    CheckCanProduce(entity);
    // Comes last, when the queue and the stored result are already up to date.
    barracks.Produce();
}

// Counts by character id over all player units, not by barracks or layout. If two barracks make
// the same soldier and have 2 and 1 of them alive, each sees 3. Null references and units without
// data count as 0.
int32_t ProductionAdvanceCharacterExecuteSystem::CountSoldiers(const std::string &id) const {
    int32_t count = 0;
    for (const auto &ref : _charactersController.Players()) {
        const CharacterView *unit = ref.Get();
        count += unit != nullptr && unit->CharacterData() != nullptr && unit->CharacterData()->Id() == id ? 1 : 0;
    }
    return count;
}

} // namespace game
