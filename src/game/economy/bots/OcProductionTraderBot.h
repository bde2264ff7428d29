#pragma once
// A building whose market customers visit its trade tents: each level's row
// lists the customers the building keeps at that level, one entry per
// customer position.

#include "game/core/ecs/ObjectComponent.h"
#include "game/economy/bots/BotList.h"
#include "game/economy/bots/IBotCreator.h"

#include "engine/reactive/Subject.h"
#include "engine/scene/ObjectRef.h"

#include <cstdint>
#include <vector>

namespace engine {
class Template;
class Transform;
class TypeRegistry;
} // namespace engine

namespace game {

class OcTradeTent;

struct ProductionTraderBotData {
    const engine::Template *character = nullptr;
    engine::ObjectRef<engine::Transform> spawnPoint; // none: the building's own transform
};

struct ProductionTraderBotLevelData {
    std::vector<ProductionTraderBotData> productionTraderBotData; // entry i: customer number i
};

class OcProductionTraderBot : public ObjectComponent, public IBotCreator {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    // Row min(level, n); none at level 0 or without rows.
    const ProductionTraderBotLevelData *GetProductionTraderBotLevelData(int32_t level) const;

    // IBotCreator
    const std::vector<engine::ObjectRef<CharacterView>> &GetBots() const override { return _bots.Bots(); }
    engine::Observable<CharacterView *> OnAddBot() const override { return _onAddBot.AsObservable(); }
    void AddBot(CharacterView &bot);
    int32_t BotsCount() const { return _bots.Count(); }
    BotList &Bots() { return _bots; }

    // Fields, in content order.
    std::vector<ProductionTraderBotLevelData> productionTraderBotLevelData; // row 1 first
    std::vector<engine::ObjectRef<OcTradeTent>> tradeTents;

protected:
    // Adds the record; logs each empty tent entry.
    void Init() override;

private:
    engine::Subject<CharacterView *> _onAddBot;
    BotList _bots;
};

} // namespace game
