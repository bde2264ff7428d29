#pragma once
// The player's or the enemy's main castle: its fall ends the battle with its
// own sound and effect instead of a plain destruction.

#include "game/core/ecs/ObjectComponent.h"

#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneObject.h"

namespace game {

class SoundFxData;

class OcCastleMainLevel : public ObjectComponent {
public:
    const SoundFxData *SoundVictory() const { return soundVictory; }
    engine::SceneObject *VictoryFx() const { return victoryFx.Get(); }

    const SoundFxData *soundVictory = nullptr;
    engine::ObjectRef<engine::SceneObject> victoryFx; // hidden until the castle falls

protected:
    void Init() override;
};

} // namespace game
