#pragma once
// Registers the weapon and bullet types as content types ("WeaponData",
// "WeaponSelectorData", "WeaponView", "CcWeaponSelector", "OcWeaponSelector",
// "OcWeaponTarget", "BulletArrow", "BulletBallista"), the two kinds of attack
// settings ("MeleeAttackSettings", "RangeAttackSettings") and the EWeaponType names.

namespace engine {
class TypeRegistry;
}

namespace game {

enum class EWeaponType;

// The value's name, which is also the id of the weapon asset for it.
const char *WeaponTypeName(EWeaponType type);

void RegisterWeaponTypes(engine::TypeRegistry &registry);

} // namespace game
