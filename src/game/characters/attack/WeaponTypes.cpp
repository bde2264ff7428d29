#include "game/characters/attack/WeaponTypes.h"

#include "game/characters/CharacterView.h"
#include "game/characters/attack/BulletArrow.h"
#include "game/characters/attack/BulletBallista.h"
#include "game/characters/attack/CcWeaponSelector.h"
#include "game/characters/attack/OcWeaponSelector.h"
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

void RegisterWeaponTypes(engine::TypeRegistry &registry) {
    registry.Enum<EWeaponType>("EWeaponType", {{"Default", EWeaponType::Default},
                                               {"Sword", EWeaponType::Sword},
                                               {"Axe", EWeaponType::Axe},
                                               {"Pickaxe", EWeaponType::Pickaxe},
                                               {"Scissors", EWeaponType::Scissors},
                                               {"FishingRod", EWeaponType::FishingRod}});
    WeaponData::RegisterType(registry);
    WeaponSelectorBase::RegisterRowType(registry);
    WeaponView::RegisterType(registry);
    registry.Type<CcWeaponSelector>("CcWeaponSelector")
        .Field("weaponSelectorData", &CcWeaponSelector::weaponSelectorData)
        .Field("autohideAfterAttack", &CcWeaponSelector::autohideAfterAttack)
        .Field("durationAutohideAfterAttack", &CcWeaponSelector::durationAutohideAfterAttack);
    registry.Type<OcWeaponSelector>("OcWeaponSelector")
        .Field("weaponSelectorData", &OcWeaponSelector::weaponSelectorData);
    registry.Type<OcWeaponTarget>("OcWeaponTarget").Field("weaponType", &OcWeaponTarget::weaponType);
    registry.Type<BulletArrow>("BulletArrow");
    registry.Type<BulletBallista>("BulletBallista");
}

} // namespace game
