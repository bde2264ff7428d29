#include "game/core/ecs/ObjectComponents.h"

#include "game/core/ecs/GameEntity.h"

namespace game {

#define CASTLE_DEFINE_OWNER(Class, Base, Component)                                                                    \
    void Class::Init() {                                                                                               \
        Entity()->Add##Component(this);                                                                                \
    }
CASTLE_SIMPLE_OWNERS(CASTLE_DEFINE_OWNER)
#undef CASTLE_DEFINE_OWNER

void CcTrader::Init() {
    Entity()->AddCharacterTrader(this);
}
void OcBallista::Init() {
    Entity()->AddBallista(this);
}
void OcUnlockByCastleLevelUp::Init() {
    Entity()->AddUnlockByCastleLevelUp(this);
}
void OcBuildingAttack::Init() {
    Entity()->AddBuildingAttack(this, 0.0f);
}
void OcBuildingTarget::Init() {
    Entity()->AddBuildingTarget(this);
}
void OcForgeZone::Init() {
    Entity()->AddForgeZone(this, true);
}
void OcOpenIsland::Init() {
    Entity()->AddOpenIsland(this);
}
void OcProductionAdvancedCharacter::Init() {
    Entity()->AddProductionAdvancedCharacter(this, 0, false, false, 0.0f);
}
void OcProductionCharacter::Init() {
    Entity()->AddProductionCharacter(this, 0, false, false, productionInterval);
}
void OcProductionCurrency::Init() {
    Entity()->AddProductionCurrency(this, 0.0f);
}
void OcWeaponTarget::Init() {
    Entity()->AddWeaponTarget(this);
}
void InteractiveObjectExtendProcess::Init() {
    Entity()->AddInteractiveObjectExtendProcess(this);
}

void CcResourceHarvest::Init() {
    Entity()->AddCharacterResourceHarvest(this);
    Entity()->AddBotCanvasParent(uiViewCanvasParents);
}

void CcResourceTransporter::Init() {
    Entity()->AddCharacterResourceTransporter(this);
    Entity()->AddBotCanvasParent(uiViewCanvasParents);
}

} // namespace game
