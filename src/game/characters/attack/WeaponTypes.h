#pragma once
// Registers the weapon and bullet types as content types ("WeaponData",
// "WeaponSelectorData", "WeaponView", "CcWeaponSelector", "OcWeaponSelector",
// "OcWeaponTarget", "BulletArrow", "BulletBallista") and the EWeaponType names.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterWeaponTypes(engine::TypeRegistry &registry);

} // namespace game
