#pragma once
// The one table of the 46 component kinds of the context "Game", in index
// order. Every per-component family (records, lookup, entity accessors,
// matchers) is expanded from it, so a row is written once.
//
// Each row is one of four shapes, by the number of fields of its record:
//   F1(index, Name, property, Record, T1, field1)
//   F2(index, Name, property, Record, T1, field1, T2, field2)
//   F5(index, Name, property, Record, T1, field1, ..., T5, field5)
//   FLAG(index, Name, property, Record)
// Field types are those of GameComponents.h: `ComponentRef<X>` (a weak
// reference to the scene component X, passed as X*), `ComponentPtr<X>`,
// `ComponentList<X>` and plain scalars.

#define CASTLE_GAME_COMPONENTS(F1, F2, F5, FLAG)                                                                       \
    F1(0, Ballista, ballista, BallistaComponent, ComponentRef<OcBallista>, Data)                                       \
    F2(1, BuildingAttack, buildingAttack, BuildingAttackComponent, ComponentRef<OcBuildingAttack>, Data, float,        \
       AttackTimer)                                                                                                    \
    F1(2, BuildingCharacterLevel, buildingCharacterLevel, BuildingCharacterLevelComponent,                             \
       ComponentRef<OcBuildingCharacterLevel>, Data)                                                                   \
    F1(3, BuildingCharacterUpgrade, buildingCharacterUpgrade, BuildingCharacterUpgradeComponent,                       \
       ComponentRef<OcCharacterUpgrade>, Data)                                                                         \
    F1(4, BuildingCollectionZone, buildingCollectionZone, BuildingCollectionZoneComponent,                             \
       ComponentRef<OcCollectionZone>, Data)                                                                           \
    F1(5, BuildingSquadRepair, buildingSquadRepair, BuildingSquadRepair, ComponentRef<OcSquadRepair>, Data)            \
    F1(6, BuildingTarget, buildingTarget, BuildingTargetComponent, ComponentRef<OcBuildingTarget>, Data)               \
    F1(7, BuildingView, buildingView, BuildingViewComponent, ComponentRef<game::BuildingView>, BuildingView)           \
    F1(8, BuildingWeaponSelector, buildingWeaponSelector, BuildingWeaponSelectorComponent,                             \
       ComponentRef<OcWeaponSelector>, Data)                                                                           \
    F1(9, BuildTrigger, buildTrigger, BuildTriggerComponent, ComponentRef<OcBuildTrigger>, Data)                       \
    F1(10, Castle, castle, CastleComponent, ComponentRef<OcCastle>, Data)                                              \
    F1(11, CastleExpandMain, castleExpandMain, CastleExpandMainComponent, ComponentRef<OcCastleExpandMain>, Data)      \
    F1(12, CastleMainLevel, castleMainLevel, CastleMainLevelComponent, ComponentRef<OcCastleMainLevel>, Data)          \
    F2(13, ForgeZone, forgeZone, ForgeZoneComponent, ComponentRef<OcForgeZone>, Data, bool, CanProduce)                \
    F1(14, InteractiveObjectExtendProcess, interactiveObjectExtendProcess, InteractiveObjectExtendProcessComponent,    \
       ComponentRef<InteractiveObjectExtendProcess>, Data)                                                             \
    F1(15, OpenIsland, openIsland, OpenIslandComponent, ComponentRef<OcOpenIsland>, Data)                              \
    F1(16, ProduceZone, produceZone, ProduceZoneComponent, ComponentRef<OcProduce>, Data)                              \
    F5(17, ProductionAdvancedCharacter, productionAdvancedCharacter, ProductionAdvancedCharacterComponent,             \
       ComponentRef<OcProductionAdvancedCharacter>, Data, int32_t, QueueProduction, bool, CanProduce, bool,            \
       IsInProduceProcess, float, ProductionTimer)                                                                     \
    F5(18, ProductionCharacter, productionCharacter, ProductionCharacterComponent,                                     \
       ComponentRef<OcProductionCharacter>, Data, int32_t, QueueProduction, bool, CanProduce, bool,                    \
       IsInProduceProcess, float, ProductionTimer)                                                                     \
    F2(19, ProductionCurrency, productionCurrency, ProductionCurrencyComponent, ComponentRef<OcProductionCurrency>,    \
       Data, float, AccumulatedTime)                                                                                   \
    F1(20, ProductionResourcesBot, productionResourcesBot, ProductionResourcesBotComponent,                            \
       ComponentRef<OcProductionResourcesBot>, Data)                                                                   \
    F1(21, ProductionResourcesTransportBot, productionResourcesTransportBot, ProductionResourcesTransportBotComponent, \
       ComponentRef<OcProductionTransporterBot>, Data)                                                                 \
    F1(22, ProductionSellerBot, productionSellerBot, ProductionSellerBotComponent,                                     \
       ComponentRef<OcProductionSellerBot>, Data)                                                                      \
    F1(23, ProductionTraderBot, productionTraderBot, ProductionTraderBotComponent,                                     \
       ComponentRef<OcProductionTraderBot>, Data)                                                                      \
    F1(24, ResourceConverter, resourceConverter, ResourceConverterComponent, ComponentRef<OcResourceConverter>, Data)  \
    F1(25, ResourceExchanger, resourceExchanger, ResourceExchangerComponent, ComponentRef<OcResourceExchanger>, Data)  \
    F1(26, ResourcesDispose, resourcesDispose, ResourcesDisposeComponent, ComponentRef<OcResourcesDispose>, Data)      \
    F1(27, SetBotAllowedResourcesFromBuildingLevel, setBotAllowedResourcesFromBuildingLevel,                           \
       SetBotAllowedResourcesFromBuildingLevelComponent, ComponentRef<OcSetBotAllowedResourcesFromBuildingLevel>,      \
       Data)                                                                                                           \
    F1(28, SetBotDamageFromBuildingLevel, setBotDamageFromBuildingLevel, SetBotDamageFromBuildingLevelComponent,       \
       ComponentRef<OcSetBotDamageFromBuildingLevel>, Data)                                                            \
    F1(29, SetBotPurchaseMultFromBuildingLevel, setBotPurchaseMultFromBuildingLevel,                                   \
       SetBotPurchaseMultFromBuildingLevelComponent, ComponentRef<OcSetBotPurchaseMultFromBuildingLevel>, Data)        \
    F1(30, TownHall, townHall, TownHallComponent, ComponentRef<OcTownHall>, Data)                                      \
    F1(31, TradeTent, tradeTent, TradeTentComponent, ComponentRef<OcTradeTent>, Data)                                  \
    F1(32, UnitUpgrade, unitUpgrade, UnitUpgradeComponent, ComponentRef<OcUnitUpgrade>, Data)                          \
    F1(33, UnlockByCastleLevelUp, unlockByCastleLevelUp, UnlockByCastleLevelUpComponent,                               \
       ComponentRef<OcUnlockByCastleLevelUp>, Data)                                                                    \
    F1(34, UpgradeByCastleLevelUp, upgradeByCastleLevelUp, UpgradeByCastleLevelUpComponent,                            \
       ComponentRef<OcUpgradeByCastleLevelUp>, Data)                                                                   \
    F1(35, UpgradeTrigger, upgradeTrigger, UpgradeTriggerComponent, ComponentRef<OcUpgradeTrigger>, Data)              \
    F1(36, WeaponTarget, weaponTarget, WeaponTargetComponent, ComponentRef<OcWeaponTarget>, Data)                      \
    F1(37, CharacterResourceHarvest, characterResourceHarvest, CharacterResourceHarvestComponent,                      \
       ComponentRef<CcResourceHarvest>, Data)                                                                          \
    F1(38, CharacterResourceTransporter, characterResourceTransporter, CharacterResourceTransporterComponent,          \
       ComponentRef<CcResourceTransporter>, Data)                                                                      \
    F1(39, CharacterSeller, characterSeller, CharacterSellerComponent, ComponentRef<CcSeller>, Data)                   \
    F1(40, CharacterTrader, characterTrader, CharacterTraderComponent, ComponentRef<CcTrader>, Data)                   \
    F1(41, CharacterView, characterView, CharacterViewComponent, ComponentRef<game::CharacterView>, CharacterView)     \
    F1(42, CharacterWeaponSelect, characterWeaponSelect, CharacterWeaponSelectComponent,                               \
       ComponentRef<CcWeaponSelector>, Data)                                                                           \
    FLAG(43, Destroyed, destroyed, DestroyedComponent)                                                                 \
    F1(44, EntityView, entityView, EntityViewComponent, ComponentPtr<IEntityView>, Value)                              \
    F1(45, BotCanvasParent, botCanvasParent, BotCanvasParent, ComponentList<UiViewCanvasParent>, UiViewCanvasParents)
