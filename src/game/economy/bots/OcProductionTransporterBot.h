#pragma once
// A building that sends transporter bots from its collection zones to its
// trade tents and converters.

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
class OcCollectionZone;
class OcResourceConverter;
class OcTradeTent;

class OcProductionTransporterBot : public ObjectComponent {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    void AddBot(CharacterView &bot);
    int32_t BotsCount() const { return _bots.Count(); }
    BotList &Bots() { return _bots; }

    // Fields, in content order.
    const engine::Template *character = nullptr;
    std::vector<engine::ObjectRef<OcCollectionZone>> collectionZones;
    std::vector<engine::ObjectRef<OcTradeTent>> tradeTents;
    std::vector<engine::ObjectRef<OcResourceConverter>> resourceConverter;
    engine::ObjectRef<engine::Transform> spawnPoint; // none: the building's own transform

protected:
    // Adds the record, then logs a missing template.
    void Init() override;

private:
    BotList _bots;
};

} // namespace game
