#pragma once
// Base of the bullets of ranged attacks: started with its flight record, it
// sends the record back on OnHit when it hits.

#include "game/characters/attack/RangeAttackSettingsDto.h"

#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/Component.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

class BulletFly : public engine::Component {
public:
    engine::Observable<RangeAttackSettingsDto> OnHit() const { return _onHit.AsObservable(); }
    virtual void Init(const RangeAttackSettingsDto &data) { (void)data; }

protected:
    // The rotation whose forward axis is `direction` (normalised, not zero).
    static glm::quat LookRotation(const glm::vec3 &direction);

    engine::Subject<RangeAttackSettingsDto> _onHit;
};

} // namespace game
