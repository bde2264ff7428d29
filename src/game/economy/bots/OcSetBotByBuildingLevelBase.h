#pragma once
// Base of the building components that tune the bots of their building from
// a configuration table as a target building levels up: it finds the bot
// creator beside it and the building whose level counts, and calls the
// variant for every new bot and for every level-up of the target.

#include "game/core/ecs/ObjectComponent.h"

#include "engine/scene/ObjectRef.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class SignalBus;
class TypeRegistry;
} // namespace engine

namespace game {

class BuildingView;
class CharacterView;
class GameConfig;
class IBotCreator;

class OcSetBotByBuildingLevelBase : public ObjectComponent {
public:
    void Construct(engine::SignalBus &signalBus, GameConfig &gameConfig);
    void Inject(engine::Scope &container) override;

    // The value of the target's current level, onto one bot.
    virtual void AddBot(CharacterView &bot);
    // The value of the new level, onto every bot that still exists.
    virtual void BuildingLevelUp(BuildingView &building, bool isRestore);

    BuildingView *TargetBuildingView() const;

    engine::ObjectRef<BuildingView> targetBuildingView; // empty: the building on the same object

protected:
    // Runs the base check, then the variant's table lookup.
    void Init() override;
    // Reads the variant's rows for the target; false (logged by the base) when the table has none.
    virtual bool LoadBuildingData(const std::string &buildingId) = 0;
    // Adds the variant's record.
    virtual void AddRecord() = 0;
    // Applies the value of `level` to one bot.
    virtual void Apply(CharacterView &bot, int32_t level) = 0;
    // The class name the log lines begin with.
    virtual const char *ClassName() const = 0;

    GameConfig *Config() const { return _gameConfig; }
    int32_t TargetLevel() const;

private:
    bool CheckBase();

    engine::SignalBus *_signalBus = nullptr;
    GameConfig *_gameConfig = nullptr;
    IBotCreator *_botCreator = nullptr;
};

} // namespace game
