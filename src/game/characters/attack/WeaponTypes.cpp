/*
 * Gives the EWeaponType values their names and registers the weapon, selector, bullet and attack
 * settings types with the engine's type registry. RegisterWeaponTypes is the entry point: it
 * registers the enum first, then hands over to the types that register themselves, and spells out
 * the fields of the selectors here. Both the enum registration and outside callers take their
 * names from WeaponTypeName, so the spelling lives in one place.
 */
#include "game/characters/attack/WeaponTypes.h"

#include "game/characters/CharacterView.h"
#include "game/characters/attack/BulletArrow.h"
#include "game/characters/attack/BulletBallista.h"
#include "game/characters/attack/CcWeaponSelector.h"
#include "game/characters/attack/MeleeAttackSettings.h"
#include "game/characters/attack/OcWeaponSelector.h"
#include "game/characters/attack/RangeAttackSettings.h"
#include "game/characters/attack/WeaponData.h"
#include "game/characters/attack/WeaponView.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/ObjectComponents.h"

#include "engine/anim/Animator.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void WeaponView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<WeaponView>("WeaponView").Field("animator", &WeaponView::animator);
}

// A value outside the enum leaves the switch and comes back as "Default", so the result is a valid
// string for any input.
const char *WeaponTypeName(EWeaponType type) {
    switch (type) {
    case EWeaponType::Default:
        return "Default";
    case EWeaponType::Sword:
        return "Sword";
    case EWeaponType::Axe:
        return "Axe";
    case EWeaponType::Pickaxe:
        return "Pickaxe";
    case EWeaponType::Scissors:
        return "Scissors";
    case EWeaponType::FishingRod:
        return "FishingRod";
    }
    return "Default";
}

void RegisterWeaponTypes(engine::TypeRegistry &registry) {
    // A new enum value needs a case in WeaponTypeName as well as a pair here; without the case it
    // would be registered under the name "Default".
    registry.Enum<EWeaponType>("EWeaponType", {{WeaponTypeName(EWeaponType::Default), EWeaponType::Default},
                                               {WeaponTypeName(EWeaponType::Sword), EWeaponType::Sword},
                                               {WeaponTypeName(EWeaponType::Axe), EWeaponType::Axe},
                                               {WeaponTypeName(EWeaponType::Pickaxe), EWeaponType::Pickaxe},
                                               {WeaponTypeName(EWeaponType::Scissors), EWeaponType::Scissors},
                                               {WeaponTypeName(EWeaponType::FishingRod), EWeaponType::FishingRod}});
    MeleeAttackSettings::RegisterType(registry);
    RangeAttackSettings::RegisterType(registry);
    WeaponData::RegisterType(registry);
    // The row type behind the weaponSelectorData field that both selectors register below.
    WeaponSelectorBase::RegisterRowType(registry);
    WeaponView::RegisterType(registry);
    registry.Type<CcWeaponSelector>("CcWeaponSelector")
        .Field("weaponSelectorData", &CcWeaponSelector::weaponSelectorData)
        .Field("autohideAfterAttack", &CcWeaponSelector::autohideAfterAttack)
        .Field("durationAutohideAfterAttack", &CcWeaponSelector::durationAutohideAfterAttack);
    registry.Type<OcWeaponSelector>("OcWeaponSelector")
        .Field("weaponSelectorData", &OcWeaponSelector::weaponSelectorData);
    registry.Type<OcWeaponTarget>("OcWeaponTarget").Field("weaponType", &OcWeaponTarget::weaponType);
    // The two bullets are registered by name with no fields here.
    registry.Type<BulletArrow>("BulletArrow");
    registry.Type<BulletBallista>("BulletBallista");
}

} // namespace game
