#pragma once
// The zone that sends the player's units outside squads into battle when the
// leader walks out of it.

#include "game/buildings/components/OcProduce.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/core/scenes/SceneObjectInjected.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class ICharactersController;

class AutoStartBattleTriggerZone : public SceneObjectInjected {
public:
    static constexpr const char *kOwner = "AutoStartBattleTriggerZone";

    static void RegisterType(engine::TypeRegistry &registry);

    // Injection: finds a squad zone when none is set, and wires the zone.
    void Construct(ICharactersController &charactersController);

    // The end of battle (entering and stopping), which only reports that it does nothing.
    void ActivateTriggerZone();
    // The start of battle (leaving).
    void DeactivateTriggerZone();

    OcProduce *ProduceZone() const { return produceZone.Get(); }

    engine::ObjectRef<TriggerZone> triggerZone;
    engine::ObjectRef<OcProduce> produceZone; // may be empty

private:
    ICharactersController *_charactersController = nullptr;
};

} // namespace game
