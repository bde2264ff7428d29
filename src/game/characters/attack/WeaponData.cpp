/*
 * Registers the fields of a weapon definition with the type registry, which also makes the copy of
 * the definition that each weapon model carries.
 */
#include "game/characters/attack/WeaponData.h"

#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Sprite.h"

namespace game {

void WeaponData::RegisterType(engine::TypeRegistry &registry) {
    // The strings, not the member names, are what the registry knows the fields by, so renaming a
    // member should leave its string as it is.
    registry.Type<WeaponData>("WeaponData")
        .Field("icon", &WeaponData::icon)
        .Field("weaponView", &WeaponData::weaponView)
        .Field("caption", &WeaponData::caption)
        .Field("_attackSettings", &WeaponData::_attackSettings)
        .Field("AnimationTrigger", &WeaponData::AnimationTrigger)
        .Field("Speed", &WeaponData::Speed)
        .Field("AnimationClipName", &WeaponData::AnimationClipName)
        .Field("TriggerShow", &WeaponData::TriggerShow)
        .Field("TriggerHide", &WeaponData::TriggerHide)
        .Field("DurationWindupAttackPercents", &WeaponData::DurationWindupAttackPercents)
        .Field("DurationPostAttackPercent", &WeaponData::DurationPostAttackPercent);
}

} // namespace game
