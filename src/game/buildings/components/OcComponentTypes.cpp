/*
 * Tells the type registry which building components content can name and which of their members it
 * can fill. One entry point runs three helpers, for structural, army and combat types, which all
 * add to the same registry. A field pairs a text name with a member pointer: a renamed member
 * stops the build until its pointer follows, while a changed text name still compiles but no
 * longer matches content written with the old one. Several members that hold run-time state are
 * left out.
 */
#include "game/buildings/components/OcComponentTypes.h"

#include "game/buildings/components/BuildingComponents.h"
#include "game/buildings/components/InteractiveObjectVariable.h"
#include "game/config/currencies/CurrencyAmountField.h"
#include "game/config/tables/BuildingData.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/services/SoundFxData.h"

#include "engine/scene/TypeRegistry.h"

namespace game {
namespace {

// This is a free function, so a member must be public to be registered here; making one private
// breaks the build.
void RegisterStructuralTypes(engine::TypeRegistry &registry) {
    // No fields: OcCastle looks for its capture zone on its own object in Init.
    registry.Type<OcCastle>("OcCastle");
    registry.Type<OcCastleMainLevel>("OcCastleMainLevel")
        .Field("soundVictory", &OcCastleMainLevel::soundVictory)
        .Field("victoryFx", &OcCastleMainLevel::victoryFx);
    registry.Type<OcCastleExpandMain>("OcCastleExpandMain");
    using I = OcOpenIsland;
    // IsActivate is left out because Activate writes it; content supplies the two object lists
    // that Activate switches in opposite directions.
    registry.Type<I>("OcOpenIsland")
        .Field("castle", &I::castle)
        .Field("SortOrder", &I::SortOrder)
        .Field("OpenIslandCameraTargetPoint", &I::OpenIslandCameraTargetPoint)
        .Field("BallistaTargetPoint", &I::BallistaTargetPoint)
        .Field("BallistaTargetIndicatorMoveZones", &I::BallistaTargetIndicatorMoveZones)
        .Field("CloudIslandRoot", &I::CloudIslandRoot)
        .Field("showGameObjects", &I::showGameObjects)
        .Field("hideGameObjects", &I::hideGameObjects);
    registry.Type<OcTownHall>("OcTownHall")
        .Field("activateTriggerZone", &OcTownHall::activateTriggerZone)
        .Field("showFakeItems", &OcTownHall::showFakeItems)
        .Field("targetItemCount", &OcTownHall::targetItemCount)
        .Field("uiTownHallUpgradeView", &OcTownHall::uiTownHallUpgradeView);
    registry.Type<OcUnitUpgrade>("OcUnitUpgrade")
        .Field("activateTriggerZone", &OcUnitUpgrade::activateTriggerZone)
        .Field("ocProductionCharacters", &OcUnitUpgrade::ocProductionCharacters)
        .Field("uiUnitUpgradeView", &OcUnitUpgrade::uiUnitUpgradeView);
    registry.Type<OcCharacterUpgrade>("OcCharacterUpgrade")
        .Field("activateTriggerZone", &OcCharacterUpgrade::activateTriggerZone)
        .Field("uiCharUpgradeView", &OcCharacterUpgrade::uiCharUpgradeView);
    registry.Type<OcUnlockByCastleLevelUp>("OcUnlockByCastleLevelUp")
        .Field("requiredLevel", &OcUnlockByCastleLevelUp::requiredLevel);
    registry.Type<OcUpgradeByCastleLevelUp>("OcUpgradeByCastleLevelUp")
        .Field("requiredLevel", &OcUpgradeByCastleLevelUp::requiredLevel)
        .Field("shouldUpgradeEachLevel", &OcUpgradeByCastleLevelUp::shouldUpgradeEachLevel);
    registry.Type<OcBuildingCharacterLevel>("OcBuildingCharacterLevel");
}

void RegisterBarracksTypes(engine::TypeRegistry &registry) {
    using P = OcProduce;
    // lastSquadFormation and CameraDelay are left out, as the formation zone's system keeps them.
    registry.Type<P>("OcProduce")
        .Field("squadFormationRoot", &P::squadFormationRoot)
        .Field("squadRadius", &P::squadRadius)
        .Field("triggerZoneSpawn", &P::triggerZoneSpawn)
        .Field("triggerZoneActivate", &P::triggerZoneActivate)
        .Field("virtualCamera", &P::virtualCamera)
        .Field("canvas", &P::canvas);
    using C = OcProductionCharacter;
    // Required qualifies the field just before it, so here maxUnits and characters must be given,
    // while productionInterval and the rest carry no such mark.
    registry.Type<C>("OcProductionCharacter")
        .Field("upgradeUnitsLevel", &C::upgradeUnitsLevel)
        .Field("produceZone", &C::produceZone)
        .Field("canvasProgressBar", &C::canvasProgressBar)
        .Field("maxUnits", &C::maxUnits)
        .Required()
        .Field("productionInterval", &C::productionInterval)
        .Field("autoProduction", &C::autoProduction)
        .Field("characters", &C::characters)
        .Required()
        .Field("spawnPoint", &C::spawnPoint)
        .Field("vfxSpawnCharacter", &C::vfxSpawnCharacter);
    // The row type is registered through a static function of the class, so its fields are listed
    // there and not in the chain below.
    OcProductionAdvancedCharacter::RegisterRowType(registry);
    using A = OcProductionAdvancedCharacter;
    registry.Type<A>("OcProductionAdvancedCharacter")
        .Field("productionAdvanceCharacterData", &A::productionAdvanceCharacterData)
        .Required()
        .Field("lockFormationGameObject", &A::lockFormationGameObject)
        .Field("canvasProgressBar", &A::canvasProgressBar)
        .Field("productionInterval", &A::productionInterval)
        .Field("autoProduction", &A::autoProduction)
        .Field("spawnPoint", &A::spawnPoint)
        .Field("vfxSpawnCharacter", &A::vfxSpawnCharacter);
    using R = OcSquadRepair;
    registry.Type<R>("OcSquadRepair")
        .Field("squad", &R::squad)
        .Field("startDelay", &R::startDelay)
        .Field("productionInterval", &R::productionInterval)
        .Field("spawnPoint", &R::spawnPoint)
        .Field("vfxSpawnCharacter", &R::vfxSpawnCharacter);
    // currencyRequired comes from content, while currencyCurrent is left out because the forge
    // system sets it.
    registry.Type<OcForgeZone>("OcForgeZone")
        .Field("resourceTriggerZone", &OcForgeZone::resourceTriggerZone)
        .Field("workIndicator", &OcForgeZone::workIndicator)
        .Field("textAmount", &OcForgeZone::textAmount)
        .Field("currencyRequired", &OcForgeZone::currencyRequired);
}

void RegisterCombatTypes(engine::TypeRegistry &registry) {
    // Registered by name so that the object OcBallista::targetIndicator points to can carry it.
    registry.Type<BallistaTargetIndicator>("BallistaTargetIndicator");
    using B = OcBallista;
    // CooldownSeconds, BulletCount and Damage are left out, as they come from the configuration
    // and the ballista level. RootRotate is left out too: the ballista system finds it, and
    // content can give findRootRotate instead, a name that starts as "RootRotate".
    registry.Type<B>("OcBallista")
        .Field("weaponSelector", &B::weaponSelector)
        .Field("activateTriggerZone", &B::activateTriggerZone)
        .Field("camera", &B::camera)
        .Field("targetIndicator", &B::targetIndicator)
        .Field("targetIndicatorMoveZones", &B::targetIndicatorMoveZones)
        .Field("speedBallistaRotate", &B::speedBallistaRotate)
        .Field("speedTargetMove", &B::speedTargetMove)
        .Field("activateZoneDuration", &B::activateZoneDuration)
        .Field("attackButtonReActivateDuration", &B::attackButtonReActivateDuration)
        .Field("attackSpeed", &B::attackSpeed)
        .Field("shouldShowDamagePopup", &B::shouldShowDamagePopup)
        .Field("canvasInfo", &B::canvasInfo)
        .Field("uiBallistaLevelView", &B::uiBallistaLevelView)
        .Field("trajectoryLineRenderer", &B::trajectoryLineRenderer)
        .Field("feedbackShot", &B::feedbackShot)
        .Field("feedbackBulletHit", &B::feedbackBulletHit)
        .Field("findRootRotate", &B::findRootRotate)
        .Field("findBombContainer", &B::findBombContainer)
        .Field("findBulletSpawnPoint", &B::findBulletSpawnPoint);
    using T = OcBuildingTarget;
    // Positive qualifies maxHealth, the field before it, because GetHealthSlider divides by it and
    // reports 0 for a value of 0 or less. Current health is not a field here: Init copies it from
    // maxHealth, so a maxHealth of 50 starts the building at 50.
    registry.Type<T>("OcBuildingTarget")
        .Field("isNonDestructable", &T::isNonDestructable)
        .Field("isHeightPriorityTarget", &T::isHeightPriorityTarget)
        .Field("attackDistanceOffset", &T::attackDistanceOffset)
        .Field("damageAnimationTrigger", &T::damageAnimationTrigger)
        .Field("maxHealth", &T::maxHealth)
        .Positive()
        .Field("addCurrencyOnDestroy", &T::addCurrencyOnDestroy)
        .Field("shouldUseStack", &T::shouldUseStack)
        .Field("charactersTower", &T::charactersTower)
        .Field("buildingsDestroyed", &T::buildingsDestroyed)
        .Field("destroyedPrefab", &T::destroyedPrefab)
        .Field("nonDestroyedPrefab", &T::nonDestroyedPrefab)
        .Field("levelUpBuildings", &T::levelUpBuildings);
    // attackSetting carries no Required mark; Init logs an error when it is missing and registers
    // the tower all the same.
    registry.Type<OcBuildingAttack>("OcBuildingAttack")
        .Field("attackSetting", &OcBuildingAttack::attackSetting)
        .Field("attackDistance", &OcBuildingAttack::attackDistance)
        .Field("attackSpeed", &OcBuildingAttack::attackSpeed)
        .Field("damage", &OcBuildingAttack::damage);
    using V = InteractiveObjectVariable;
    registry.Type<V>("InteractiveObjectVariable")
        .Field("levelView", &V::levelView)
        .Field("collectedCurrency", &V::collectedCurrency)
        .Field("requiredBuilding", &V::requiredBuilding)
        .Field("chance", &V::chance);
}

} // namespace

// A new component goes into the helper of its group; a new helper has to be called here, or its
// types stay unregistered.
void RegisterOcComponentTypes(engine::TypeRegistry &registry) {
    RegisterStructuralTypes(registry);
    RegisterBarracksTypes(registry);
    RegisterCombatTypes(registry);
}

} // namespace game
