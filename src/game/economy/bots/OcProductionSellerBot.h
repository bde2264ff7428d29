#pragma once
// A building that keeps one seller bot per level, each from its level's row,
// serving the building's trade tents.

#include "game/core/ecs/ObjectComponent.h"
#include "game/economy/bots/BotList.h"

#include "engine/scene/ObjectRef.h"

#include <cstdint>
#include <vector>

namespace engine {
class Template;
class Transform;
class TypeRegistry;
} // namespace engine

namespace game {

class CharacterView;
class OcTradeTent;

struct ProductionSellerBotLevelData {
    const engine::Template *character = nullptr;
    engine::ObjectRef<engine::Transform> spawnPoint; // none: the building's own transform
};

class OcProductionSellerBot : public ObjectComponent {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    // A row exists for the level: level - 1 < row count.
    bool HasLevelData(int32_t level) const;
    // Row min(level, n); none at level 0 or without rows.
    const ProductionSellerBotLevelData *GetLevelData(int32_t level) const;

    void AddBot(CharacterView &bot);
    int32_t BotsCount() const { return _bots.Count(); }
    BotList &Bots() { return _bots; }

    // Fields, in content order.
    std::vector<ProductionSellerBotLevelData> levelData; // row 1 first
    std::vector<engine::ObjectRef<OcTradeTent>> tradeTents;

protected:
    void Init() override;

private:
    BotList _bots;
};

} // namespace game
