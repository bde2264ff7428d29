#pragma once
// Every structural, army and combat building component, for the code that
// reads their records (the entity world, the providers, the services).

#include "game/buildings/components/BallistaTargetIndicator.h"
#include "game/buildings/components/OcBallista.h"
#include "game/buildings/components/OcBuildingAttack.h"
#include "game/buildings/components/OcBuildingCharacterLevel.h"
#include "game/buildings/components/OcBuildingTarget.h"
#include "game/buildings/components/OcCastle.h"
#include "game/buildings/components/OcCastleExpandMain.h"
#include "game/buildings/components/OcCastleMainLevel.h"
#include "game/buildings/components/OcCharacterUpgrade.h"
#include "game/buildings/components/OcForgeZone.h"
#include "game/buildings/components/OcOpenIsland.h"
#include "game/buildings/components/OcProduce.h"
#include "game/buildings/components/OcProductionAdvancedCharacter.h"
#include "game/buildings/components/OcProductionCharacter.h"
#include "game/buildings/components/OcSquadRepair.h"
#include "game/buildings/components/OcTownHall.h"
#include "game/buildings/components/OcUnitUpgrade.h"
#include "game/buildings/components/OcUnlockByCastleLevelUp.h"
#include "game/buildings/components/OcUpgradeByCastleLevelUp.h"
