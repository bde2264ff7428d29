#pragma once
// The definition of one weapon: its model, how its holder attacks with it,
// and the holder's animation names. Its id is the asset's name, which for a
// weapon a character wields is the name of an EWeaponType value.

#include "game/characters/attack/IAttackSettings.h"

#include "engine/scene/Asset.h"
#include "engine/scene/Owned.h"

#include <string>

namespace engine {
class Sprite;
class Template;
class TypeRegistry;
} // namespace engine

namespace game {

class WeaponData : public engine::Asset {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    const std::string &Id() const { return Name(); }
    IAttackSettings *AttackSettings() const { return _attackSettings.Get(); }

    const engine::Sprite *icon = nullptr;
    const engine::Template *weaponView = nullptr; // the model; none gets an empty model
    std::string caption;
    engine::Owned<IAttackSettings> _attackSettings;
    std::string AnimationTrigger; // the holder's attack trigger with this weapon
    float Speed = 1.0f;
    std::string AnimationClipName; // (part of) the attack clip's name
    std::string TriggerShow = "weaponShow";
    std::string TriggerHide = "weaponHide";
    float DurationWindupAttackPercents = 30.0f;
    float DurationPostAttackPercent = 30.0f;
};

} // namespace game
