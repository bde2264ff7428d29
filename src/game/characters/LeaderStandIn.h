#pragma once
// Temporary stand-in for the leader's character until the characters
// subsystem lands: the leader's view on his scene object, walked every frame
// by the joystick over the navigation mesh, hitting the nearest collectable
// in reach at a fixed rate of game time. Remove it with the real leader.

#include "game/characters/CharacterView.h"
#include "game/core/scenes/ISceneSide.h"
#include "game/core/scenes/SceneObjectInjected.h"

#include <memory>

namespace engine {
class TypeRegistry;
}

namespace game {

class ICollectedResourceController;
class IInputProvider;

class LeaderStandIn : public SceneObjectInjected, public ISceneSide<CharacterView> {
public:
    static constexpr float kMaxDistance = 0.5f;   // how far a step may leave the walkable area
    static constexpr float kMaxMagnitude = 0.02f; // smaller steps are not taken

    static void RegisterType(engine::TypeRegistry &registry);

    LeaderStandIn();
    ~LeaderStandIn() override;

    void Construct(IInputProvider *inputProvider, ICollectedResourceController *collectedResourceController);

    CharacterView *SceneSideOf() const override { return _character.get(); }

    float speedMove = 6.0f;       // units per second
    float speedRotate = 10.0f;    // turn rate factor
    float collectDistance = 2.5f; // reach of a hit
    float damage = 20.0f;         // per hit
    float attackInterval = 0.5f;  // game seconds between hits

protected:
    void OnUpdate(float dt) override;

private:
    void Walk(float dt);
    void Mine(float dt);

    std::unique_ptr<CharacterView> _character;
    IInputProvider *_inputProvider = nullptr;
    ICollectedResourceController *_collectedResourceController = nullptr;
    float _attackTimer = 0.0f;
};

} // namespace game
