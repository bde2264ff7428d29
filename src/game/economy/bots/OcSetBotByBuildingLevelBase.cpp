/*
 * Keeps a building's bots in step with the level of a target building. Init finds the bot creator
 * and the target, subscribes, loads the derived class's data and adds its record. From then on two
 * paths lead to Apply: a newly announced bot gets the target's current level, and a level-up of
 * the target goes to every living bot. Construct has to run before Init, since the bus is read
 * there.
 */
#include "game/economy/bots/OcSetBotByBuildingLevelBase.h"

#include "game/buildings/components/BuildingView.h"
#include "game/characters/CharacterView.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/signals/LevelSignals.h"
#include "game/economy/bots/IBotCreator.h"

#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/signals/SignalBus.h"

namespace game {

// Only the addresses are kept, so both services must outlive this component.
void OcSetBotByBuildingLevelBase::Construct(engine::SignalBus &signalBus, GameConfig &gameConfig) {
    _signalBus = &signalBus;
    _gameConfig = &gameConfig;
}

void OcSetBotByBuildingLevelBase::Inject(engine::Scope &container) {
    container.Inject(*this);
}

void OcSetBotByBuildingLevelBase::AddBot(CharacterView &bot) {
    Apply(bot, TargetLevel());
}

void OcSetBotByBuildingLevelBase::BuildingLevelUp(BuildingView &building, bool isRestore) {
    (void)isRestore;
    if (_botCreator == nullptr)
        return;
    // The loop walks the creator's own vector, so an Apply must not add bots to it. Destroyed bots
    // read as null and are skipped.
    for (const engine::ObjectRef<CharacterView> &ref : _botCreator->GetBots()) {
        if (CharacterView *bot = ref.Get())
            Apply(*bot, building.Level());
    }
}

BuildingView *OcSetBotByBuildingLevelBase::TargetBuildingView() const {
    return targetBuildingView.Get();
}

// A target that is gone counts as level 0, so Apply has to cope with that value.
int32_t OcSetBotByBuildingLevelBase::TargetLevel() const {
    const BuildingView *target = targetBuildingView.Get();
    return target != nullptr ? target->Level() : 0;
}

void OcSetBotByBuildingLevelBase::Init() {
    if (!CheckBase())
        return;
    const game::BuildingData *data = targetBuildingView->BuildingData();
    if (data == nullptr || !LoadBuildingData(data->Id())) {
        engine::Log::Error("",
                           std::string(ClassName()) + " " + ObjectName() + " error: not found data for this building");
        // CheckBase has already subscribed by now, so without data the subscriptions must go, or
        // Apply would run with nothing loaded.
        Disposable.Clear();
        return;
    }
    AddRecord();
}

// Subscribes only after both lookups succeed, so a false return leaves no subscription behind.
bool OcSetBotByBuildingLevelBase::CheckBase() {
    _botCreator = GetComponent<IBotCreator>();
    if (_botCreator == nullptr) {
        engine::Log::Error(ClassName(), ObjectName() + " error: the bot creator is missing");
        return false;
    }
    // A target set in the content wins; the building's own view is the fallback.
    if (targetBuildingView.Get() == nullptr)
        targetBuildingView = GetComponent<BuildingView>();
    if (targetBuildingView.Get() == nullptr) {
        engine::Log::Error(ClassName(), ObjectName() + " error: the target building view is not set");
        _botCreator = nullptr;
        return false;
    }
    _botCreator->OnAddBot()
        .Subscribe([this](CharacterView *bot) {
            if (bot != nullptr)
                AddBot(*bot);
        })
        .AddTo(Disposable);
    // Without a bus new bots are still tuned on arrival, but level-ups are not followed.
    if (_signalBus != nullptr) {
        // The stream carries the level-ups of other buildings too. The null test in the filter is
        // what lets the handler dereference Building.
        _signalBus->GetStream<SignalBuildingLevelUp>()
            .Where([this](const SignalBuildingLevelUp &signal) {
                return signal.Building != nullptr && signal.Building == targetBuildingView.Get() &&
                       signal.Building->Level() > 0;
            })
            .Subscribe(
                [this](const SignalBuildingLevelUp &signal) { BuildingLevelUp(*signal.Building, signal.IsRestore); })
            .AddTo(Disposable);
    }
    return true;
}

} // namespace game
