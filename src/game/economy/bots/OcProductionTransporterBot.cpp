/*
 * Holds the template, the zones, tents and converters, and the bots of a transporter building, and
 * registers the component with its entity on Init.
 */
#include "game/economy/bots/OcProductionTransporterBot.h"

#include "game/characters/CharacterView.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/economy/production/OcResourceConverter.h"

#include "engine/kernel/Log.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void OcProductionTransporterBot::RegisterType(engine::TypeRegistry &registry) {
    using C = OcProductionTransporterBot;
    registry.Type<C>("OcProductionTransporterBot")
        .Field("character", &C::character)
        .Field("collectionZones", &C::collectionZones)
        .Field("tradeTents", &C::tradeTents)
        .Field("resourceConverter", &C::resourceConverter)
        .Field("spawnPoint", &C::spawnPoint);
}

void OcProductionTransporterBot::Init() {
    // The record is added even when the template is missing, so whoever reads the record must
    // expect a null Character field.
    Entity()->AddProductionResourcesTransportBot(this);
    if (character == nullptr)
        engine::Log::Error("OcProductionTransporterBot", "Init error character not set " + ObjectName());
}

// Stores without publishing: the class offers no OnAddBot, so a setter that looks for an
// IBotCreator does not find one here.
void OcProductionTransporterBot::AddBot(CharacterView &bot) {
    _bots.Add(engine::ObjectRef<CharacterView>(&bot));
}

} // namespace game
