#pragma once
// The table assets, upgrade tables and character definitions, for the code
// that still reaches them through this header.

#include "game/buildings/upgrades/UpgradeBuildingData.h"
#include "game/characters/CharacterData.h"
#include "game/config/tables/BallistaData.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/BuildingsJson.h"
#include "game/config/tables/BuildingsTableData.h"
#include "game/config/tables/CharactersData.h"
#include "game/config/tables/ConvertersData.h"
#include "game/config/tables/HousesData.h"
#include "game/config/tables/IslandsData.h"
#include "game/config/tables/KeepsData.h"
#include "game/config/tables/MapData.h"
#include "game/config/tables/MarketsData.h"
#include "game/config/tables/MissionsData.h"
#include "game/config/tables/RwChestsData.h"
#include "game/config/tables/RwUiOfferData.h"
