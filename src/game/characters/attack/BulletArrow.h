#pragma once
// An arrow: flies along its forward axis, turning toward a moving target
// every frame when it always hits, and hits within the target's attack
// distance offset plus one. A target gone destroys it without a hit.

#include "game/characters/attack/BulletFly.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace game {

class BulletArrow : public BulletFly {
public:
    static constexpr float DistanceOffset = 1.0f;

    void Init(const RangeAttackSettingsDto &data) override;
    bool HasDestroy() const { return _hasDestroy; }

protected:
    void OnCreate() override;
    void OnUpdate(float dt) override;

private:
    engine::Transform *_transform = nullptr;
    RangeAttackSettingsDto _data;
    bool _hasDestroy = false;
    // Whether the target still exists; its interface is read only while it does.
    engine::ObjectRef<engine::SceneObject> _targetGo;
};

} // namespace game
