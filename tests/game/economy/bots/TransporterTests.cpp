// The transporter bot: its choices of collection zone, converter and tent,
// its marker, and the delivery that discards what the converter refuses.

#include "BotFixture.h"

#include "game/battle/formations/StockFormation.h"
#include "game/buildings/zones/StockZone.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/config/currencies/LootData.h"
#include "game/economy/bots/TransporterTasks.h"
#include "game/economy/production/IProductionCurrencyAddedReactiveSystem.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/economy/production/OcResourceConverter.h"
#include "game/economy/production/ProductionCurrencyLevelData.h"
#include "game/economy/trade/ITradeTentAddedReactiveSystem.h"
#include "game/economy/trade/OcTradeTent.h"
#include "game/screens/common/UiWorldCanvasViews.h"

#include "engine/scene/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace bot_test {
namespace {

// Stands in for the system that moves items into a converter. It counts the calls and leaves the
// stack untouched, so a test can tell a delivery from a discard.
class RecordingConverterDrop final : public game::IProductionCurrencyAddedReactiveSystem {
public:
    int drops = 0;
    void DropFromStack(game::OcResourceConverter &, game::CharacterView &) override { ++drops; }
};

class Transporter : public BotFixture {
protected:
    Transporter() {
        // The binding is made in the constructor, before a test injects its first view.
        scope.Bind<game::IProductionCurrencyAddedReactiveSystem>().FromInstance(&converterDrops);
        // A fixed seed makes the random choice between tent and converter repeat from run to run.
        engine::Random::Seed(5);
    }

    // A building at `at` whose pile holds items of these currencies, oldest first.
    game::OcCollectionZone &Zone(glm::vec3 at, const std::vector<const game::CurrencyData *> &items, int level = 1) {
        game::BuildingView &view = Building("Zone", level);
        engine::SceneObject &object = view.engine::Component::GameObject();
        object.GetTransform().SetPosition(at);
        engine::SceneObject &pileObject = scenes->CreateObject("Pile");
        pileObject.GetTransform().SetParent(&object.GetTransform(), false);
        auto &trigger = pileObject.AddComponent<game::TriggerZone>();
        auto &stock = pileObject.AddComponent<game::StockZone>();
        auto &formation = pileObject.AddComponent<game::StockFormation>();
        // Ten slots are made under the pile before Init, and items are added after it. List at
        // most ten items, because the result of GetFreeItem is dereferenced for each one.
        for (int i = 0; i < 10; ++i)
            scenes->CreateObject("Slot").GetTransform().SetParent(&pileObject.GetTransform(), false);
        stock.stockFormation = &formation;
        auto &zone = object.AddComponent<game::OcCollectionZone>();
        zone.collectTriggerZone = &trigger;
        zone.stockZone = &stock;
        zone.collectionZoneLevelData.push_back({10});
        Inject(view);
        formation.Init();
        // Adding in list order makes the index in lootAnimations the age: index 0 is the oldest
        // item and the last index the newest.
        for (const game::CurrencyData *currency : items)
            formation.Add(Item(*currency), *formation.GetFreeItem());
        return zone;
    }
    // A converter building at `at` taking these inputs at every level.
    game::OcResourceConverter &Converter(glm::vec3 at, const std::vector<const game::CurrencyData *> &inputs,
                                         int level = 1) {
        game::BuildingView &view = Building("Converter", level);
        view.engine::Component::GameObject().GetTransform().SetPosition(at);
        Inject(view);
        auto &converter = view.engine::Component::GameObject().AddComponent<game::OcResourceConverter>();
        game::ProductionCurrencyConvertLevelData row;
        for (const game::CurrencyData *input : inputs)
            row.requiredCurrency.push_back({10, std::make_shared<game::CurrencyAmount>(input, 1)});
        // The three rows are separate copies, so a test may change one level's inputs and leave
        // the others. Level 1 reads index 0. The amounts inside are shared pointers, so changing
        // an amount would show in all three rows.
        converter.convertData = {row, row, row};
        // The component is added after Inject has run on the view, so the entity is handed to it
        // directly. Tent follows the same order.
        converter.SetEntity(*view.Entity());
        return converter;
    }
    game::OcTradeTent &Tent(glm::vec3 at, int level = 1) {
        game::BuildingView &view = Building("Tent", level);
        view.engine::Component::GameObject().GetTransform().SetPosition(at);
        Inject(view);
        auto &tent = view.engine::Component::GameObject().AddComponent<game::OcTradeTent>();
        tent.SetEntity(*view.Entity());
        return tent;
    }
    // Makes a loose item worth one unit, in neither a pile nor a stack until the caller puts it
    // there. Most services are passed as null, so it suits tests that move items through the
    // fakes.
    game::LootAnimation &Item(const game::CurrencyData &currency) {
        engine::SceneObject &object = scenes->CreateObject("Item");
        auto &item = object.AddComponent<game::LootAnimation>();
        item.Construct(bus, nullptr, pools.get(), nullptr, nullptr, nullptr, nullptr);
        item.SetData(&loot, nullptr);
        item.SetCurrencyAmount(std::make_shared<game::CurrencyAmount>(&currency, 1));
        return item;
    }
    // A transporter at the origin with its stock marker on a world canvas.
    character_test::TestCharacterView &Bot(const std::vector<game::OcCollectionZone *> &zones,
                                           const std::vector<game::OcTradeTent *> &tents,
                                           const std::vector<game::OcResourceConverter *> &converters) {
        UnitOptions options;
        // The limit is set before the unit is made. With 8 places, a bot that carries 2 items has
        // 6 free.
        data.maxStack = 8;
        character_test::TestCharacterView &view = MakeUnit("Transporter", options);
        engine::SceneObject &object = view.engine::Component::GameObject();
        engine::SceneObject &canvas = scenes->CreateObject("MarkerCanvas");
        canvas.GetTransform().SetParent(&object.GetTransform(), false);
        canvas.AddComponent<engine::Canvas>();
        engine::SceneObject &stockObject = scenes->CreateObject("StockError");
        stockObject.GetTransform().SetParent(&canvas.GetTransform(), false);
        // The marker and bot fields point to the latest bot made, so a second call in the same
        // test would lose the first one.
        marker = &stockObject.AddComponent<game::UiStockErrorView>();
        marker->icon = &stockObject.AddComponent<engine::Image>();
        engine::SceneObject &storageObject = scenes->CreateObject("StorageError");
        storageObject.GetTransform().SetParent(&canvas.GetTransform(), false);
        bot = &object.AddComponent<game::CcResourceTransporter>();
        bot->uiStockErrorView = marker;
        bot->uiStorageErrorView = &storageObject.AddComponent<game::UiStorageErrorView>();
        Inject(view);
        factory.Create(view, nullptr, characters);
        // The vectors are converted to the list types that the component takes, with their order
        // kept. The order matters, as the earlier zone wins a tie.
        game::CcResourceTransporter::CollectionZones zoneRefs(zones.begin(), zones.end());
        game::CcResourceTransporter::TradeTents tentRefs(tents.begin(), tents.end());
        game::CcResourceTransporter::ResourceConverters converterRefs(converters.begin(), converters.end());
        bot->SetAvailableZones(zoneRefs, tentRefs, converterRefs);
        return view;
    }
    // Puts an item straight onto the stack without a flight. The owner and the stacking flag are
    // set first, then a place is reserved, then the item fills it. Calls made in turn give the
    // stack's order, and the first one decides what BotTransporterDrop does.
    void Carry(game::CharacterView &view, const game::CurrencyData &currency) {
        game::LootAnimation &item = Item(currency);
        item.SetOwnerCharacterView(&view);
        item.SetShouldStack(true);
        view.ReserveStackPlace(item);
        view.StackLootAnimation(item);
    }

    RecordingConverterDrop converterDrops;
    // All items of a test share this one data object, so a change to it would reach each of them.
    game::LootData loot;
    game::UiStockErrorView *marker = nullptr;
    game::CcResourceTransporter *bot = nullptr;
};

struct PairRow {
    const char *name;
    float first, second; // distances of the two zones, in list order
    // 0 stands for zone a and 1 for zone b. The unwanted zone that the test lists before them is
    // not counted.
    int chosen;          // index of the zone chosen
};

// GoogleTest finds this function by argument lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const PairRow &row, std::ostream *out) {
    *out << row.name;
}

class TransporterPair : public Transporter, public ::testing::WithParamInterface<PairRow> {};

TEST_P(TransporterPair, TakesTheNearestZoneWithWantedStockTheEarlierOnTies) {
    const PairRow &row = GetParam();
    // This zone is the nearest, at distance 1, but holds only gold, which no converter here takes.
    // Choosing by distance alone would pick it and fail all three rows.
    game::OcCollectionZone &unwanted = Zone({1.0f, 0.0f, 0.0f}, {gold});
    game::OcCollectionZone &a = Zone({row.first, 0.0f, 0.0f}, {wood, gold});
    // Zone b lies on another axis than a, and on its negative side, so the distance has to be
    // measured across the plane. In the second row a is 9 away and b is 4 away, so b wins although
    // it is listed later.
    game::OcCollectionZone &b = Zone({0.0f, 0.0f, -row.second}, {wood});
    // Level 0 means not built. At distance 2 it is nearer than the mill at 5, so ignoring the
    // level would give the wrong converter.
    game::OcResourceConverter &closed = Converter({0.0f, 0.0f, 2.0f}, {wood}, 0);
    game::OcResourceConverter &mill = Converter({0.0f, 0.0f, 5.0f}, {wood});
    Bot({&unwanted, &a, &b}, {}, {&closed, &mill});
    bot->GetTransform().SetPosition({0.0f, 7.0f, 0.0f}); // the height does not count

    bot->SetActualCollectZoneAndActualResourceConverter(bot->GetTransform().Position());

    EXPECT_EQ(bot->ActualCollectZone(), row.chosen == 0 ? &a : &b);
    EXPECT_EQ(bot->ActualResourceConverter(), &mill) << "the unbuilt converter gives no pair";
}

INSTANTIATE_TEST_SUITE_P(CcResourceTransporter, TransporterPair,
                         ::testing::Values(PairRow{"NearestListedFirst", 4.0f, 9.0f, 0},
                                           PairRow{"NearestListedSecond", 9.0f, 4.0f, 1},
                                           PairRow{"TieKeepsTheEarlier", 4.0f, 4.0f, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Transporter, OnlyUnbuiltConvertersGiveNoPairAndNoMarker) {
    game::OcCollectionZone &zone = Zone({3.0f, 0.0f, 0.0f}, {wood});
    // The zone does hold the wood this converter lists, so the level alone stands in the way of a
    // pair.
    game::OcResourceConverter &closed = Converter({0.0f, 0.0f, 5.0f}, {wood}, 0);
    character_test::TestCharacterView &view = Bot({&zone}, {}, {&closed});
    task_test::TaskHost walk = Host("BotTransporterMoveToCollectZone", view);
    walk.Set("DistanceLimit", 0.5f);

    walk.Begin();
    walk.Update(kFrame);

    EXPECT_EQ(bot->ActualCollectZone(), nullptr);
    EXPECT_EQ(bot->ActualResourceConverter(), nullptr);
    // Unlike the case of a built converter without stock, there is no open input whose icon could
    // be shown, so the marker stays hidden.
    EXPECT_FALSE(marker->IsShow());
}

TEST_F(Transporter, NoWantedStockShowsTheFirstInputsIconUntilAZoneQualifies) {
    game::OcCollectionZone &zone = Zone({3.0f, 0.0f, 0.0f}, {gold});
    // The unbuilt converter is listed first and wants the gold that the zone holds. If it counted,
    // a pair would be found and no marker shown.
    game::OcResourceConverter &closed = Converter({0.0f, 0.0f, 4.0f}, {gold}, 0);
    game::OcResourceConverter &mill = Converter({0.0f, 0.0f, 5.0f}, {wood, gold});
    // Rows 1 and 2 still list gold. A choice that read the wrong level's row would accept the
    // zone's gold and hide the marker.
    mill.convertData[0].requiredCurrency.pop_back(); // level 1 takes wood only
    character_test::TestCharacterView &view = Bot({&zone}, {}, {&closed, &mill});
    task_test::TaskHost walk = Host("BotTransporterMoveToCollectZone", view);
    walk.Set("DistanceLimit", 0.5f);

    walk.Begin();
    walk.Update(kFrame);
    EXPECT_TRUE(marker->IsShow());
    EXPECT_EQ(marker->icon->sprite, wood->Icon());

    // The same task goes on without a new Begin, so the next Update must look for a pair again and
    // clear the marker itself.
    zone.StockZone()->stockFormation->Add(Item(*wood), *zone.StockZone()->stockFormation->GetFreeItem());
    walk.Update(kFrame);
    EXPECT_EQ(bot->ActualCollectZone(), &zone);
    EXPECT_FALSE(marker->IsShow());
}

TEST_F(Transporter, ATentAndAWantingConverterAreEachChosenAboutHalfTheTime) {
    game::OcCollectionZone &zone = Zone({3.0f, 0.0f, 0.0f}, {wood});
    game::OcResourceConverter &mill = Converter({0.0f, 0.0f, 5.0f}, {wood});
    game::OcTradeTent &tent = Tent({0.0f, 0.0f, -5.0f});
    Bot({&zone}, {&tent}, {&mill});
    // The drop choice is made for the stock of a collection zone, so that zone is set before the
    // first call.
    bot->SetActualCollectZone(&zone);

    int tents = 0;
    int converters = 0;
    for (int i = 0; i < 1000; ++i) {
        bot->SetActualDropZone(bot->GetTransform().Position());
        // Both targets are checked after each choice. If the earlier target were left set when the
        // other is chosen, both would count and the sum would pass 1000.
        tents += bot->ActualTradeTent() == &tent ? 1 : 0;
        converters += bot->ActualResourceConverter() == &mill ? 1 : 0;
    }
    EXPECT_EQ(tents + converters, 1000) << "exactly one target per choice";
    // For 1000 even draws the standard deviation is about 16, so a margin of 60 is nearly four
    // deviations wide.
    EXPECT_NEAR(tents, 500, 60);
}

TEST_F(Transporter, WithoutConvertersTheFirstTentIsKeptAfterTheBotMoves) {
    game::OcCollectionZone &zone = Zone({3.0f, 0.0f, 0.0f}, {wood});
    game::OcTradeTent &near = Tent({0.0f, 0.0f, -4.0f});
    game::OcTradeTent &far = Tent({0.0f, 0.0f, 20.0f});
    // The unbuilt tent is the nearest, at distance 1, and the first in the list, yet it must be
    // passed over. Of the open ones, near at 4 beats far at 20 although far is listed earlier.
    game::OcTradeTent &closed = Tent({0.0f, 0.0f, -1.0f}, 0);
    character_test::TestCharacterView &view = Bot({&zone}, {&closed, &far, &near}, {});

    task_test::TaskHost walk = Host("BotTransporterMoveToDropZone", view);
    walk.Set("DistanceLimit", 0.5f);
    walk.Begin();
    walk.Update(kFrame);
    EXPECT_EQ(bot->ActualTradeTent(), &near);

    // The bot now stands 1 from far and 23 from near. A fresh choice would take far, so keeping
    // near shows that an existing tent is not replaced.
    bot->GetTransform().SetPosition({0.0f, 0.0f, 19.0f});
    // A second host runs the task from its start, so the tent must be remembered by the bot and
    // not by the task.
    task_test::TaskHost again = Host("BotTransporterMoveToDropZone", view);
    again.Set("DistanceLimit", 0.5f);
    again.Begin();
    again.Update(kFrame);
    EXPECT_EQ(bot->ActualTradeTent(), &near);
}

TEST_F(Transporter, SixFreePlacesAtAStockOfTenHoldingThreeInputsTakeThoseThreeNewestFirst) {
    // Oldest first: wood at 1, 4 and 7 among gold.
    game::OcCollectionZone &zone =
        Zone({0.0f, 0.0f, 0.0f}, {gold, wood, gold, gold, wood, gold, gold, wood, gold, gold});
    game::OcResourceConverter &mill = Converter({0.0f, 0.0f, 5.0f}, {wood});
    character_test::TestCharacterView &view = Bot({&zone}, {}, {&mill});
    // The two carried gold items use up places although the mill does not take gold: 8 - 2 leaves
    // 6 free.
    Carry(view, *gold);
    Carry(view, *gold);
    bot->SetActualCollectZone(&zone);
    bot->SetActualResourceConverter(&mill);
    game::StockFormation &pile = *zone.StockZone()->stockFormation.Get();
    // The pointers are read before the task runs, because launched items leave the list and shift
    // the indices. The wood at 7 is the newest, then 4, then 1.
    const std::vector<game::LootAnimation *> newestWood = {pile.lootAnimations[7].Get(), pile.lootAnimations[4].Get(),
                                                           pile.lootAnimations[1].Get()};
    task_test::TaskHost collect = Host("BotTransporterCollect", view);

    collect.Begin();
    EXPECT_EQ(collect.Update(kFrame), engine::Status::Running);
    ASSERT_EQ(currency.started.size(), 3u) << "only the converter's inputs, though six places are free";
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(currency.started[i].Get(), newestWood[i]) << "flight " << i;
    // Items leave the pile at launch, not on landing: 10 - 3 is 7 while all three are still in the
    // air.
    EXPECT_EQ(pile.lootAnimations.size(), 7u);
    EXPECT_EQ(collect.Update(kFrame), engine::Status::Running) << "waits for its own flight";
    // The second Update must not launch another run while the first is in flight, so the count
    // stays at 1.
    EXPECT_EQ(currency.sequences, 1);

    // The fake currency system holds the flights until this call, which lets the test look at the
    // state in between. Afterwards the stack holds 2 + 3 = 5 items.
    currency.LandAll();
    EXPECT_EQ(collect.Update(kFrame), engine::Status::Success);
    EXPECT_EQ(view.Stack().size(), 5u);
}

TEST_F(Transporter, APickupWaitsWhileTheLeaderTakesThePileOrItIsEmpty) {
    game::OcCollectionZone &zone = Zone({0.0f, 0.0f, 0.0f}, {wood, wood});
    character_test::TestCharacterView &view = Bot({&zone}, {}, {});
    bot->SetActualCollectZone(&zone);
    game::TriggerZone &trigger = *zone.CollectTriggerZone();
    // A sequence in this field marks the leader's own pickup as running. Setting it by hand gives
    // that state without a leader.
    trigger.DropInPlayerSequence = engine::TweenRunner::Main().NewSequence();
    task_test::TaskHost collect = Host("BotTransporterCollect", view);

    collect.Begin();
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_EQ(collect.Update(kFrame), engine::Status::Running);
    EXPECT_EQ(currency.sequences, 0) << "the leader's run comes first";

    // The leader took it all: an empty pile keeps the bot waiting too.
    trigger.DropInPlayerSequence.reset();
    game::StockFormation &pile = *zone.StockZone()->stockFormation.Get();
    // For each item the slot is freed first and the list entry removed second. The reference is
    // taken beforehand, as back() names another item after the removal.
    while (!pile.lootAnimations.empty()) {
        game::LootAnimation &item = *pile.lootAnimations.back().Get();
        pile.FreeItem(item);
        pile.RemoveLootAnimation(item);
    }
    EXPECT_EQ(collect.Update(kFrame), engine::Status::Running);
    EXPECT_EQ(currency.sequences, 0);

    // The waiting task is neither restarted nor told about the new item; its next Update has to
    // find it.
    pile.Add(Item(*wood), *pile.GetFreeItem());
    EXPECT_EQ(collect.Update(kFrame), engine::Status::Running);
    EXPECT_EQ(currency.started.size(), 1u) << "stock that arrives is fetched";
}

TEST_F(Transporter, AStackWhoseFirstItemTheConverterRefusesIsDiscarded) {
    game::OcCollectionZone &zone = Zone({3.0f, 0.0f, 0.0f}, {});
    game::OcResourceConverter &mill = Converter({0.0f, 0.0f, 5.0f}, {wood});
    character_test::TestCharacterView &view = Bot({&zone}, {}, {&mill});
    bot->SetActualResourceConverter(&mill);
    // Gold goes on first, so it is the item tested against the mill. The wood behind it would be
    // accepted, but it is thrown away with the rest.
    Carry(view, *gold);
    Carry(view, *wood);
    task_test::TaskHost drop = Host("BotTransporterDrop", view);

    drop.Begin();
    const engine::Status status = drop.Update(kFrame);

    EXPECT_EQ(status, engine::Status::Success);
    EXPECT_TRUE(view.IsEmptyStack());
    // The stack was emptied without a call to the converter system, so nothing was delivered.
    EXPECT_EQ(converterDrops.drops, 0);

    // With wood alone on the stack the first item is accepted, and a new host starts the task from
    // the beginning.
    Carry(view, *wood);
    task_test::TaskHost deliver = Host("BotTransporterDrop", view);
    deliver.Begin();
    // The recorder takes nothing from the stack, so the delivery has begun but is not over, and
    // the task reports Running.
    EXPECT_EQ(deliver.Update(kFrame), engine::Status::Running);
    EXPECT_EQ(converterDrops.drops, 1) << "a wanted first item goes into the converter";
}

} // namespace
} // namespace bot_test
