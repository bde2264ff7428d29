/*
 * Pins down the generated-style component table and the behaviour built on it. The first test
 * fixes each component's index, name and type; the next ones check that entity accessors add,
 * replace or raise, that records do not dangle, and that the destroyed flag changes state without
 * needless events. The matcher test covers caching and compound forms, and the last two check
 * which records scene components add when they receive their entity, and with what start values.
 */
#include "WorldFixture.h"

#include "game/core/ecs/GameComponentsLookup.h"

#include <gtest/gtest.h>

#include <typeindex>

using namespace game;
using namespace ecs_test;

TEST(GameComponentsLookup, NamesAndTypesFollowTheComponentTable) {
    struct Row {
        int index;
        const char *name;
        std::type_index type;
    };
    // Each name is the type's name without its Component suffix; rows 5 and 45 have types with no
    // suffix to drop. Inserting a component in the middle shifts the index of every row after it.
    const Row rows[] = {
        {0, "Ballista", typeid(BallistaComponent)},
        {1, "BuildingAttack", typeid(BuildingAttackComponent)},
        {2, "BuildingCharacterLevel", typeid(BuildingCharacterLevelComponent)},
        {3, "BuildingCharacterUpgrade", typeid(BuildingCharacterUpgradeComponent)},
        {4, "BuildingCollectionZone", typeid(BuildingCollectionZoneComponent)},
        {5, "BuildingSquadRepair", typeid(game::BuildingSquadRepair)},
        {6, "BuildingTarget", typeid(BuildingTargetComponent)},
        {7, "BuildingView", typeid(BuildingViewComponent)},
        {8, "BuildingWeaponSelector", typeid(BuildingWeaponSelectorComponent)},
        {9, "BuildTrigger", typeid(BuildTriggerComponent)},
        {10, "Castle", typeid(CastleComponent)},
        {11, "CastleExpandMain", typeid(CastleExpandMainComponent)},
        {12, "CastleMainLevel", typeid(CastleMainLevelComponent)},
        {13, "ForgeZone", typeid(ForgeZoneComponent)},
        {14, "InteractiveObjectExtendProcess", typeid(InteractiveObjectExtendProcessComponent)},
        {15, "OpenIsland", typeid(OpenIslandComponent)},
        {16, "ProduceZone", typeid(ProduceZoneComponent)},
        {17, "ProductionAdvancedCharacter", typeid(ProductionAdvancedCharacterComponent)},
        {18, "ProductionCharacter", typeid(ProductionCharacterComponent)},
        {19, "ProductionCurrency", typeid(ProductionCurrencyComponent)},
        {20, "ProductionResourcesBot", typeid(ProductionResourcesBotComponent)},
        {21, "ProductionResourcesTransportBot", typeid(ProductionResourcesTransportBotComponent)},
        {22, "ProductionSellerBot", typeid(ProductionSellerBotComponent)},
        {23, "ProductionTraderBot", typeid(ProductionTraderBotComponent)},
        {24, "ResourceConverter", typeid(ResourceConverterComponent)},
        {25, "ResourceExchanger", typeid(ResourceExchangerComponent)},
        {26, "ResourcesDispose", typeid(ResourcesDisposeComponent)},
        {27, "SetBotAllowedResourcesFromBuildingLevel", typeid(SetBotAllowedResourcesFromBuildingLevelComponent)},
        {28, "SetBotDamageFromBuildingLevel", typeid(SetBotDamageFromBuildingLevelComponent)},
        {29, "SetBotPurchaseMultFromBuildingLevel", typeid(SetBotPurchaseMultFromBuildingLevelComponent)},
        {30, "TownHall", typeid(TownHallComponent)},
        {31, "TradeTent", typeid(TradeTentComponent)},
        {32, "UnitUpgrade", typeid(UnitUpgradeComponent)},
        {33, "UnlockByCastleLevelUp", typeid(UnlockByCastleLevelUpComponent)},
        {34, "UpgradeByCastleLevelUp", typeid(UpgradeByCastleLevelUpComponent)},
        {35, "UpgradeTrigger", typeid(UpgradeTriggerComponent)},
        {36, "WeaponTarget", typeid(WeaponTargetComponent)},
        {37, "CharacterResourceHarvest", typeid(CharacterResourceHarvestComponent)},
        {38, "CharacterResourceTransporter", typeid(CharacterResourceTransporterComponent)},
        {39, "CharacterSeller", typeid(CharacterSellerComponent)},
        {40, "CharacterTrader", typeid(CharacterTraderComponent)},
        {41, "CharacterView", typeid(CharacterViewComponent)},
        {42, "CharacterWeaponSelect", typeid(CharacterWeaponSelectComponent)},
        {43, "Destroyed", typeid(DestroyedComponent)},
        {44, "EntityView", typeid(EntityViewComponent)},
        {45, "BotCanvasParent", typeid(game::BotCanvasParent)},
    };
    // Indices 0 to 45 make 46 components. These checks are fatal because the loop below indexes
    // both lists by row and would read past the end of a shorter one.
    ASSERT_EQ(GameComponentsLookup::TotalComponents, 46);
    const auto &names = GameComponentsLookup::componentNames();
    const auto &types = GameComponentsLookup::componentTypes();
    ASSERT_EQ(names.size(), std::size(rows));
    ASSERT_EQ(types.size(), std::size(rows));
    for (const Row &row : rows) {
        EXPECT_EQ(names[static_cast<size_t>(row.index)], row.name) << "index " << row.index;
        EXPECT_EQ(types[static_cast<size_t>(row.index)], row.type) << row.name;
    }
    // The loop uses the literal row numbers, so it would not notice a named constant that had
    // drifted from the table. These three samples cover that.
    EXPECT_EQ(GameComponentsLookup::BuildingView, 7);
    EXPECT_EQ(GameComponentsLookup::Destroyed, 43);
    EXPECT_EQ(GameComponentsLookup::BotCanvasParent, 45);

    GameContext context;
    EXPECT_EQ(context.Info().name, "Game");
    EXPECT_EQ(context.TotalComponents(), 46);
    // A new context numbers its entities from 0.
    EXPECT_EQ(context.CreationIndex(), 0);
}

TEST(GameEntity, AccessorsAddReplaceAndRaiseOnMisuse) {
    GameContext context;
    GameEntity *entity = context.CreateEntity();
    OcProductionCurrency producer;
    entity->ReplaceProductionCurrency(&producer, 1.5f); // missing: added
    ASSERT_TRUE(entity->hasProductionCurrency());
    EXPECT_EQ(entity->productionCurrency().Data.Get(), &producer);
    EXPECT_FLOAT_EQ(entity->productionCurrency().AccumulatedTime, 1.5f);

    entity->productionCurrency().AccumulatedTime += 2.0f; // changed in place
    EXPECT_FLOAT_EQ(entity->productionCurrency().AccumulatedTime, 3.5f);

    // Replace accepts a missing record, but Add refuses one that is already there, and reading or
    // removing a missing one raises as well.
    EXPECT_THROW(entity->AddProductionCurrency(&producer, 0.0f), engine::EcsError);
    EXPECT_THROW((void)entity->ballista(), engine::EcsError);
    EXPECT_THROW(entity->RemoveBallista(), engine::EcsError);
    // Once destroyed, an entity refuses new components, even one it never had.
    entity->Destroy();
    EXPECT_THROW(entity->AddTownHall(nullptr), engine::EcsError);
}

TEST(GameEntity, ARecordNeverReachesADestroyedSceneComponent) {
    GameContext context;
    GameEntity *entity = context.CreateEntity();
    auto tower = std::make_unique<OcBuildingAttack>();
    entity->AddBuildingAttack(tower.get(), 0.0f);
    // Frees the component while the entity still holds its record. The record itself remains and
    // can be read; just the reference inside it becomes null.
    tower.reset();
    EXPECT_EQ(entity->buildingAttack().Data.Get(), nullptr);
}

TEST(GameEntity, SettingTheFlagToItsCurrentValueChangesNothing) {
    GameContext context;
    auto &flagged = context.GetGroup(GameMatcher::Destroyed());
    // Watches both directions, so a count of 0 shows that the flag was neither added nor removed.
    // It is created before the entity, so no change can slip by unseen.
    auto collector = context.CreateCollector({GameMatcher::Destroyed().AddedOrRemoved()});
    GameEntity *entity = context.CreateEntity();

    // Clearing a flag that is not set must return early, since removing a missing component
    // raises, as RemoveBallista() does above.
    EXPECT_NO_THROW(entity->isDestroyed(false));
    EXPECT_EQ(collector->Count(), 0u);

    entity->isDestroyed(true);
    EXPECT_TRUE(entity->isDestroyed());
    // Compared by address: the flag needs no record of its own per entity, so the static one can
    // serve.
    EXPECT_EQ(&entity->GetComponent(GameComponentsLookup::Destroyed), &GameEntity::destroyedComponent)
        << "an empty pool gives the shared record";
    // Drops the entity collected when the flag was first set. A count of 0 after the second set
    // then means that no new event was raised.
    collector->ClearCollectedEntities();
    EXPECT_NO_THROW(entity->isDestroyed(true));
    EXPECT_EQ(collector->Count(), 0u);
    EXPECT_EQ(flagged.Count(), 1u);

    // Clearing a set flag does take effect, and the entity leaves the group at once.
    entity->isDestroyed(false);
    EXPECT_FALSE(entity->isDestroyed());
    EXPECT_EQ(flagged.Count(), 0u);
}

TEST(GameEntity, TheFlagTakesAPooledRecordWhenThereIsOne) {
    GameContext context;
    DestroyedComponent pooled;
    // Seeds the pool by hand with a record the test can recognise by its address. The pool must be
    // empty afterwards, which shows that the record was taken out and not merely borrowed.
    context.ComponentPool(GameComponentsLookup::Destroyed).push_back(&pooled);
    GameEntity *entity = context.CreateEntity();
    entity->isDestroyed(true);
    EXPECT_EQ(&entity->GetComponent(GameComponentsLookup::Destroyed), &pooled);
    EXPECT_TRUE(context.ComponentPool(GameComponentsLookup::Destroyed).empty());
}

TEST(GameMatcher, CachesOneMatcherPerComponentAndNamesIt) {
    const engine::Matcher &first = GameMatcher::BuildingView();
    // Comparing addresses proves that the second call returned the same matcher and did not build
    // an equal one.
    EXPECT_EQ(&first, &GameMatcher::BuildingView());
    EXPECT_EQ(first.AllOfIndices(), std::vector<int>{GameComponentsLookup::BuildingView});
    // NoneOf() is applied to the new matcher that AllOf() returns. Were it to alter the cached
    // BuildingView matcher, every later user of that matcher would silently exclude destroyed
    // entities too.
    engine::Matcher live =
        GameMatcher::AllOf({GameMatcher::BuildingView(), GameMatcher::TradeTent()}).NoneOf({GameMatcher::Destroyed()});
    // The text shows component names from the table instead of the indices 7 and 31.
    EXPECT_EQ(live.ToString(), "AllOf(BuildingView, TradeTent).NoneOf(Destroyed)");
    EXPECT_EQ(GameMatcher::BuildingView().NoneOfIndices().size(), 0u) << "compound forms leave the cache alone";
    // AnyOf() also accepts plain indices, unlike the calls above, which combine matchers.
    EXPECT_EQ(GameMatcher::AnyOf({GameComponentsLookup::Castle, GameComponentsLookup::TownHall}).AnyOfIndices().size(),
              2u);
}

TEST(ObjectComponents, InitAddsEachRecordWithItsStartValues) {
    GameContext context;
    GameEntity *e = context.CreateEntity();
    OcBuildingAttack attack;
    OcForgeZone forge;
    OcProductionAdvancedCharacter advanced;
    OcProductionCharacter producer;
    // A value other than zero, so the timer check below can tell a copied interval from a default.
    producer.productionInterval = 4.5f;
    OcProductionCurrency currency;
    currency.productionData.resize(1); // a producer without rows adds no record
    OcTradeTent tent;
    // The list type is spelled out because the pointers have different types and a bare braced
    // list could not be deduced. All six components share one entity, which works because each
    // adds a different record.
    for (ObjectComponent *c :
         std::initializer_list<ObjectComponent *>{&attack, &forge, &advanced, &producer, &currency, &tent}) {
        // Handing over the entity is what triggers Init(), and Init() adds the record. Nothing
        // else in this test adds one.
        c->SetEntity(*e);
        EXPECT_EQ(c->Entity(), e);
    }
    EXPECT_EQ(e->buildingAttack().Data.Get(), &attack);
    EXPECT_EQ(e->buildingAttack().AttackTimer, 0.0f);
    EXPECT_TRUE(e->forgeZone().CanProduce);
    const auto &a = e->productionAdvancedCharacter();
    EXPECT_EQ(a.QueueProduction, 0);
    EXPECT_FALSE(a.CanProduce);
    EXPECT_FALSE(a.IsInProduceProcess);
    // The advanced producer starts its timer at 0, while the plain one below starts at its
    // interval of 4.5.
    EXPECT_EQ(a.ProductionTimer, 0.0f);
    const auto &p = e->productionCharacter();
    EXPECT_EQ(p.QueueProduction, 0);
    EXPECT_FALSE(p.CanProduce);
    EXPECT_FALSE(p.IsInProduceProcess);
    EXPECT_EQ(p.ProductionTimer, 4.5f);
    EXPECT_EQ(e->productionCurrency().AccumulatedTime, 0.0f);
    EXPECT_EQ(e->tradeTent().Data.Get(), &tent);
}

TEST(ObjectComponents, WorkerBotsAlsoRecordTheirCanvases) {
    GameContext context;
    GameEntity *e = context.CreateEntity();
    CcResourceHarvest harvest;
    // Null entries are kept: two go in and the record must hold two, so code that reads the list
    // has to expect nulls.
    harvest.uiViewCanvasParents = {nullptr, nullptr}; // two canvases not yet placed
    // This single call adds two records, the bot's own and the one for its canvases.
    harvest.SetEntity(*e);
    EXPECT_EQ(e->characterResourceHarvest().Data.Get(), &harvest);
    EXPECT_EQ(e->botCanvasParent().UiViewCanvasParents.size(), 2u);
}
