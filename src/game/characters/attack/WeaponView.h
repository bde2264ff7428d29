#pragma once
// The model of a weapon in a holder's hand, with the holder's own copy of
// the weapon's definition.

#include "game/characters/attack/WeaponData.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

#include <memory>

namespace engine {
class TypeRegistry;
} // namespace engine

namespace game {

class WeaponView : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::Animator *Animator() const { return animator.Get(); }
    // The holder's copy; none before SetData.
    game::WeaponData *WeaponData() const { return _weaponData.get(); }
    void SetData(std::unique_ptr<game::WeaponData> data) { _weaponData = std::move(data); }

    engine::ObjectRef<engine::Animator> animator;

private:
    std::unique_ptr<game::WeaponData> _weaponData;
};

} // namespace game
