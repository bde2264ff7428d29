#pragma once
// One chest of a reward chest spot: its caption, icon and reward, and the
// way the reward reaches the leader (flying to him, or dropped on the ground).

#include "game/config/collectables/CollectedResource.h"

#include <glm/vec3.hpp>

#include <functional>
#include <string>

namespace engine {
class Sprite;
class TypeRegistry;
} // namespace engine

namespace game {

class ICharactersController;
class ICurrencyController;

class RwChestPlacementItemData : public CollectedResource {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    void Construct(ICurrencyController &currencyController, ICharactersController &charactersController);

    // Gives `currency` from beside the chest; `complete` runs once it is credited
    // (on arrival at the leader) or dropped.
    void CreateLoot(const CurrencyAmountPtr &currency, std::function<void()> complete);

    const std::string &Caption() const { return caption; }
    const engine::Sprite *Icon() const { return icon; }

    std::string caption; // text key
    const engine::Sprite *icon = nullptr;
    glm::vec3 lootSpawnOffset{0.0f, 1.0f, 0.0f};

private:
    void BindReward();
    glm::vec3 LootPosition() const;

    ICurrencyController *_currencyController = nullptr;
    ICharactersController *_charactersController = nullptr;
};

} // namespace game
