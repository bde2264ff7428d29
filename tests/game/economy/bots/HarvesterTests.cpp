// The harvester bot: its target search, its two markers, the walk to and
// unloading at its building's pile (or converter), and the markers facing
// the camera.

#include "BotFixture.h"

#include "game/battle/formations/StockFormation.h"
#include "game/buildings/zones/StockZone.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/config/currencies/LootData.h"
#include "game/core/providers/ICameraProvider.h"
#include "game/economy/bots/CharacterResourceHarvestBotExecuteSystem.h"
#include "game/economy/bots/OcProductionResourcesBot.h"
#include "game/economy/production/IProductionCurrencyAddedReactiveSystem.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/economy/production/OcResourceConverter.h"
#include "game/screens/common/UiWorldCanvasViews.h"

#include "engine/camera/Camera.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <glm/geometric.hpp>

namespace bot_test {
namespace {

// A resource whose collectable state and currency a test sets directly. Its health is always above
// zero, so only canCollect decides whether it counts as felled.
class Collectable final : public game::CollectedResource {
public:
    void Set(bool canCollect, game::CurrencyAmountPtr currency) {
        _canCollect = canCollect;
        _currentHealth = 10.0f;
        collectedCurrency = std::move(currency);
    }
};

// Counts the drops and takes nothing from the stack, so a bot still carries all its items after
// unloading into the converter.
class RecordingConverterDrop final : public game::IProductionCurrencyAddedReactiveSystem {
public:
    int drops = 0;
    void DropFromStack(game::OcResourceConverter &, game::CharacterView &) override { ++drops; }
};

// Hands out the camera it was given. The position conversions return default vectors, so it suits
// only code that needs the camera itself.
class FixedCamera final : public game::ICameraProvider {
public:
    engine::Camera *camera = nullptr;
    engine::Camera *MainCamera() const override { return camera; }
    void SetMainCamera(engine::Camera *value) override { camera = value; }
    glm::vec2 GetScreenPosition(const glm::vec3 &) const override { return {}; }
    glm::vec3 GetWorldPosition(const glm::vec2 &) const override { return {}; }
    glm::vec3 GetWorldPosition3dFxCamera(const glm::vec2 &) override { return {}; }
};

// One keep with a pile, one bot and the recorders for its unloading. The usual order is Building,
// then Resource, InjectKeep, Bot and SetData on the harvest part. The pointers below refer to
// whatever was built last, so a test that builds twice works on the newer set.
class Harvester : public BotFixture {
protected:
    Harvester() {
        // Bound in the constructor so that it is in place before a test injects anything.
        scope.Bind<game::IProductionCurrencyAddedReactiveSystem>().FromInstance(&converterDrops);
        loot.sizeInStack = 0.3f;
        loot.lootFlyToResourceData.durationDrop = 0.25f;
    }

    // A harvester with its two markers on a world canvas; `setFields` false leaves them to be found.
    character_test::TestCharacterView &Bot(glm::vec3 position, bool setFields = true) {
        UnitOptions options;
        options.graph = "Behaviours/TestHarvester";
        // Leaves room for the five items that the unloading tests carry.
        data.maxStack = 8;
        character_test::TestCharacterView &view = MakeUnit("Harvester", options);
        engine::SceneObject &object = view.engine::Component::GameObject();
        object.GetTransform().SetPosition(position);
        engine::SceneObject &stackRoot = scenes->CreateObject("StackRoot");
        stackRoot.GetTransform().SetParent(&object.GetTransform(), false);
        view.stackRoot = &stackRoot.GetTransform();
        engine::SceneObject &canvas = scenes->CreateObject("MarkerCanvas");
        // The canvas hangs under the bot and both markers under the canvas. The search for unset
        // markers goes through the bot's children, and a marker finds its canvas among its
        // parents.
        canvas.GetTransform().SetParent(&object.GetTransform(), false);
        canvasComponent = &canvas.AddComponent<engine::Canvas>();
        engine::SceneObject &stock = scenes->CreateObject("StockError");
        stock.GetTransform().SetParent(&canvas.GetTransform(), false);
        stockMarker = &stock.AddComponent<game::UiStockErrorView>();
        stockMarker->icon = &stock.AddComponent<engine::Image>();
        engine::SceneObject &storage = scenes->CreateObject("StorageError");
        storage.GetTransform().SetParent(&canvas.GetTransform(), false);
        storageMarker = &storage.AddComponent<game::UiStorageErrorView>();
        harvest = &object.AddComponent<game::CcResourceHarvest>();
        // Set before injection, because the harvest part looks at these fields while the bot is
        // being set up and logs each one that is empty.
        if (setFields) {
            harvest->uiStockErrorView = stockMarker;
            harvest->uiStorageErrorView = storageMarker;
        }
        Inject(view);
        factory.Create(view, nullptr, characters);
        return view;
    }
    // A bot at the origin, harvesting for a keep whose pile is 4 away.
    character_test::TestCharacterView &WalkerAtTheKeep() {
        Building(10, 10);
        InjectKeep();
        character_test::TestCharacterView &bot = Bot({0.0f, 0.0f, 0.0f});
        harvest->SetData(*building, zone);
        return bot;
    }
    // The distance is set before Begin. The host comes back begun but not yet updated, so the
    // test's first Update is the one that sends the bot walking.
    task_test::TaskHost BeginWalkToPile(character_test::TestCharacterView &bot) {
        task_test::TaskHost host = Host("BotHarvestMoveToStockZone", bot);
        host.Set<float>("Distance", 1.0f);
        host.Begin();
        return host;
    }
    // The harvest building with its pile of `slots` slots and limit `limit` at level 1.
    void Building(int slots, int limit) {
        // The qualified name is needed because this method hides the base class's Building.
        game::BuildingView &view = BotFixture::Building("Keep", 1);
        engine::SceneObject &object = view.engine::Component::GameObject();
        engine::SceneObject &pileObject = scenes->CreateObject("Pile");
        // The distances in the walking tests are measured from this point, 4 along x from the
        // origin.
        pileObject.GetTransform().SetPosition({4.0f, 0.0f, 0.0f});
        trigger = &pileObject.AddComponent<game::TriggerZone>();
        pile = &pileObject.AddComponent<game::StockZone>();
        formation = &pileObject.AddComponent<game::StockFormation>();
        // The slots are children of the pile and have to exist before Stock calls Init on the
        // formation. Their number is separate from the limit: with 10 slots and a limit of 8, a
        // pile can be stocked with 9.
        for (int i = 0; i < slots; ++i)
            scenes->CreateObject("Slot").GetTransform().SetParent(&pileObject.GetTransform(), false);
        pile->stockFormation = formation;
        zone = &object.AddComponent<game::OcCollectionZone>();
        zone->collectTriggerZone = trigger;
        zone->stockZone = pile;
        zone->collectionZoneLevelData.push_back({limit});
        root = &scenes->CreateObject("Grove").GetTransform();
        building = &object.AddComponent<game::OcProductionResourcesBot>();
        building->collectionZone = zone;
        // Resources are hung under this root, which is how the building's harvester comes to find
        // them.
        building->interactiveObjectRoots.emplace_back(root);
        keepObject = &object;
        keepView = &view;
    }
    // Kept apart from Building so that a test can plant resources under the root before the keep
    // is injected.
    void InjectKeep() { BotFixture::Inject(*keepView); }
    // Needs the root that Building makes. Any currency name other than "Wood" gives gold.
    Collectable &Resource(glm::vec3 position, const std::string &currency, bool canCollect = true) {
        engine::SceneObject &object = scenes->CreateObject("Tree");
        object.GetTransform().SetParent(root, false);
        object.GetTransform().SetPosition(position);
        auto &resource = object.AddComponent<Collectable>();
        resource.Set(canCollect, std::make_shared<game::CurrencyAmount>(currency == "Wood" ? wood : gold, 5));
        return resource;
    }
    // An item worth 1 wood. Only the bus and the pools are real, the other services are null, so
    // it suits stacking and landing but not code that reaches for the rest.
    game::LootAnimation &Item() {
        engine::SceneObject &object = scenes->CreateObject("Wood item");
        auto &item = object.AddComponent<game::LootAnimation>();
        item.Construct(bus, nullptr, pools.get(), nullptr, nullptr, nullptr, nullptr);
        item.SetData(&loot, nullptr);
        item.SetCurrencyAmount(std::make_shared<game::CurrencyAmount>(wood, 1));
        return item;
    }
    // The owner and the stacking flag are set first, then a place is reserved, and only then is
    // the item stacked.
    void Carry(game::CharacterView &view, int count) {
        for (int i = 0; i < count; ++i) {
            game::LootAnimation &item = Item();
            item.SetOwnerCharacterView(&view);
            item.SetShouldStack(true);
            view.ReserveStackPlace(item);
            view.StackLootAnimation(item);
        }
    }
    // Puts items straight into the formation, past the zone's limit, which allows the case of 9 in
    // a pile of 8. The count must not exceed the number of slots, as the free slot is used without
    // a check.
    void Stock(int count) {
        formation->Init();
        for (int i = 0; i < count; ++i)
            formation->Add(Item(), *formation->GetFreeItem());
    }

    RecordingConverterDrop converterDrops;
    game::LootData loot;
    engine::Canvas *canvasComponent = nullptr;
    game::UiStockErrorView *stockMarker = nullptr;
    game::UiStorageErrorView *storageMarker = nullptr;
    game::CcResourceHarvest *harvest = nullptr;
    game::TriggerZone *trigger = nullptr;
    game::StockZone *pile = nullptr;
    game::StockFormation *formation = nullptr;
    game::OcCollectionZone *zone = nullptr;
    game::OcProductionResourcesBot *building = nullptr;
    engine::Transform *root = nullptr;
    engine::SceneObject *keepObject = nullptr;
    game::BuildingView *keepView = nullptr;
};

TEST_F(Harvester, PicksTheNearestAllowedCollectableEveryThirtyFrames) {
    Building(10, 10);
    // Despite its name this is the nearest one that can be collected, 1 away against 3 for the two
    // wood ones. The felled tree at 0.5 is nearer still and must be skipped.
    Collectable &farGold = Resource({1.0f, 0.0f, 0.0f}, "Gold");
    Collectable &felled = Resource({0.5f, 0.0f, 0.0f}, "Wood", false);
    Collectable &first = Resource({0.0f, 0.0f, 3.0f}, "Wood");
    Collectable &tie = Resource({0.0f, 0.0f, -3.0f}, "Wood");
    (void)felled;
    (void)tie;
    InjectKeep();
    character_test::TestCharacterView &bot = Bot({0.0f, 0.0f, 0.0f});
    harvest->SetData(*building, zone);
    task_test::TaskHost host = Host("BotSetMiningTarget", bot);
    auto allowed = std::make_shared<std::vector<std::string>>();
    struct Case {
        const char *name;
        std::vector<std::string> allowed;
        game::CollectedResource *expected;
    };
    const Case cases[] = {{"an empty list allows all", {}, &farGold},
                          {"a listed currency; ties keep the earlier", {"Wood"}, &first}};
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        *allowed = row.allowed;
        harvest->SetAllowedResources(allowed);
        // Makes a new search due. The target is then cleared, so a result left by the previous
        // case cannot pass for a fresh one.
        Frames(30);
        host.SetEmpty("ResourceObject");
        host.Begin();
        host.Update(kFrame);
        EXPECT_EQ(host.Get<game::CollectedResource *>("ResourceObject"), row.expected);
    }
    // From here the nearest resource would win any search, while the target still held is the
    // first wood one, 3 away. The change in target therefore shows exactly when the search runs.
    farGold.Set(true, std::make_shared<game::CurrencyAmount>(wood, 5));
    // Empties the very list the harvester was given, so the new rule applies without another
    // SetAllowedResources.
    allowed->clear();
    Frames(29);
    host.Update(kFrame);
    EXPECT_EQ(host.Get<game::CollectedResource *>("ResourceObject"), &first) << "29 frames on: no search yet";
    Frames(1);
    host.Update(kFrame);
    EXPECT_EQ(host.Get<game::CollectedResource *>("ResourceObject"), &farGold) << "the 30th frame searches";
}

TEST_F(Harvester, TheStockMarkerShowsWithoutATargetWithTheFirstCollectablesIcon) {
    Building(10, 10);
    Collectable &tree = Resource({2.0f, 0.0f, 0.0f}, "Wood");
    InjectKeep();
    character_test::TestCharacterView &bot = Bot({0.0f, 0.0f, 0.0f});
    harvest->SetData(*building, zone);
    ASSERT_FALSE(stockMarker->IsShow()) << "markers start hidden";
    task_test::TaskHost host = Host("BotHarvestCheckShowUiStockErrorView", bot);
    // With no target the marker appears and takes the icon of the wood tree, the only collectable
    // under the root. Setting a target hides it again. The task succeeds both times, so it never
    // holds up the tree it runs in.
    host.SetEmpty("ResourceObject");
    host.Begin();
    EXPECT_EQ(host.Update(kFrame), engine::Status::Success);
    EXPECT_TRUE(stockMarker->IsShow());
    EXPECT_EQ(stockMarker->icon->sprite, wood->Icon());
    host.Set<game::CollectedResource *>("ResourceObject", &tree);
    // The task is begun again so that the second check starts fresh with the new target.
    host.Begin();
    EXPECT_EQ(host.Update(kFrame), engine::Status::Success);
    EXPECT_FALSE(stockMarker->IsShow());
}

TEST_F(Harvester, WalksToThePileAndArrivesWithinTheDistanceAndALittle) {
    character_test::TestCharacterView &bot = WalkerAtTheKeep();
    task_test::TaskHost host = BeginWalkToPile(bot);
    EXPECT_EQ(host.Update(kFrame), engine::Status::Running);
    EXPECT_EQ(bot.destinationsSent, 1);
    // 4 - 2.95 = 1.05, just over the distance of 1.0, so arrival allows a small margin. The height
    // of 5 must not count: with it the bot would be about 5.1 away and still walking.
    bot.GetTransform().SetPosition({2.95f, 5.0f, 0.0f}); // 1.05 away in the ground plane
    EXPECT_EQ(host.Update(kFrame), engine::Status::Success);
}

TEST_F(Harvester, TheWalkToThePileFollowsTheBotsViewWhenItChanges) {
    character_test::TestCharacterView &bot = WalkerAtTheKeep();
    engine::SceneObject &object = bot.engine::Component::GameObject();
    task_test::TaskHost host = BeginWalkToPile(bot);
    ASSERT_EQ(host.Update(kFrame), engine::Status::Running);
    ASSERT_EQ(bot.destinationsSent, 1);

    // The bot reference is not used past this point. The task has to notice that the view is gone
    // and fail instead of steering through a pointer it kept.
    object.RemoveComponent(bot);
    EXPECT_EQ(host.Update(kFrame), engine::Status::Failure) << "no view left to walk";
    auto &replacement = object.AddComponent<character_test::TestCharacterView>();
    // Beginning again on the same object must pick up the new view, although the host was made
    // with the old one.
    host.Begin();
    EXPECT_EQ(host.Update(kFrame), engine::Status::Running);
    EXPECT_EQ(replacement.destinationsSent, 1) << "the new view is the one sent walking";
}

// The number of flights is the smaller of the five items carried and the room left under the limit
// of 8: 5 with an empty pile, 2 with 6 stocked, none with 8. With 9 the room is negative and must
// also count as none.
TEST_F(Harvester, UnloadsWhatThePileHasRoomForAndShowsTheStorageMarkerWhenFull) {
    struct Case {
        const char *name;
        int stocked;
        int expectedFlights;
        bool expectedMarker;
    };
    for (const Case &row : {Case{"room for every item", 0, 5, false}, Case{"6 of 8 stocked", 6, 2, false},
                            Case{"8 of 8 stocked", 8, 0, true}, Case{"over the maximum", 9, 0, true}}) {
        SCOPED_TRACE(row.name);
        // Each case builds a new keep and bot, and the fixture's pointers move on to them.
        Building(10, 8);
        InjectKeep();
        character_test::TestCharacterView &bot = Bot({4.0f, 0.0f, 0.0f});
        harvest->SetData(*building, zone);
        Carry(bot, 5);
        Stock(row.stocked);
        // The currency recorder outlives a case, so its counts are cleared before the task starts.
        currency.sequences = 0;
        currency.started.clear();
        task_test::TaskHost host = Host("BotDropLootInStockZone", bot);
        host.Begin();
        host.Update(kFrame);
        EXPECT_EQ(static_cast<int>(currency.started.size()), row.expectedFlights);
        EXPECT_EQ(storageMarker->IsShow(), row.expectedMarker);
        // The flight's timeline ends long before its items land in the pile.
        engine::TweenRunner::Main().Update(1.0f, 1.0f);
        // A second update while the items are in the air must not launch them again, so the
        // sequence count stays at 1.
        host.Update(kFrame);
        EXPECT_EQ(currency.sequences, row.expectedFlights > 0 ? 1 : 0) << "a flight still in the air is waited for";
        // Checked before landing: the slots are taken at launch, so with 6 stocked and 2 in flight
        // the pile already counts 8.
        EXPECT_EQ(static_cast<int>(formation->lootAnimations.size()), row.stocked + row.expectedFlights)
            << "each carried item takes one slot";
        currency.LandAll();
        // Items leave the bot only as they are sent: 0, 3, 5 and 5 remain in the four cases.
        EXPECT_EQ(static_cast<int>(bot.Stack().size()), 5 - row.expectedFlights);
    }
}

TEST_F(Harvester, WaitsWhileThePileFliesToTheLeaderAndUnloadsIntoAConverterInstead) {
    Building(10, 8);
    InjectKeep();
    character_test::TestCharacterView &bot = Bot({4.0f, 0.0f, 0.0f});
    harvest->SetData(*building, zone);
    Carry(bot, 5);
    // A pile at its limit would normally bring up the storage marker. That it stays hidden below
    // is due to the running sequence alone.
    Stock(8);
    // The tween runner is not advanced in this test, so the sequence stays unfinished until it is
    // reset.
    trigger->DropInPlayerSequence = engine::TweenRunner::Main().NewSequence().AppendInterval(1.0f);
    task_test::TaskHost host = Host("BotDropLootInStockZone", bot);
    host.Begin();
    host.Update(kFrame);
    EXPECT_FALSE(storageMarker->IsShow()) << "no marker change while the leader takes the pile";
    EXPECT_EQ(currency.sequences, 0);

    harvest->shouldDropInConverter = true;
    // The converter is added after the keep was injected, so it has to be given the entity by
    // hand.
    keepObject->AddComponent<game::OcResourceConverter>().SetEntity(*keepView->Entity());
    trigger->DropInPlayerSequence.reset();
    // The task goes on without a new Begin, which shows that it was still waiting and had not
    // ended.
    host.Update(kFrame);
    EXPECT_EQ(converterDrops.drops, 1);
    EXPECT_EQ(currency.sequences, 0) << "the converter path never fills the pile";
    // The recorder took nothing, so the five items are still on the bot.
    EXPECT_EQ(bot.Stack().size(), 5u);
}

TEST_F(Harvester, MissingMarkersAreLoggedAndFoundAmongTheChildrenAndShownOnesFaceTheCamera) {
    Building(10, 10);
    InjectKeep();
    // Must come before the bot is made, since the messages are logged while Bot injects and
    // creates it.
    engine::LogCapture log;
    Bot({0.0f, 0.0f, 0.0f}, false);
    EXPECT_TRUE(log.Contains("CcResourceHarvest Init error UiStockErrorView not set : Harvester"));
    EXPECT_TRUE(log.Contains("CcResourceHarvest Init error UiStorageErrorView not set : Harvester"));
    EXPECT_EQ(harvest->UiStockErrorView(), stockMarker);
    EXPECT_EQ(harvest->UiStorageErrorView(), storageMarker);
    EXPECT_EQ(stockMarker->Canvas(), canvasComponent);

    engine::SceneObject &cameraObject = scenes->CreateObject("Main Camera");
    // The tilt gives the camera a forward of about (0, -0.83, 0.56), well apart from the canvas's
    // untouched (0, 0, 1), so the two checks below cannot both pass by chance.
    cameraObject.GetTransform().SetRotation(glm::angleAxis(glm::radians(56.0f), glm::vec3(1, 0, 0)));
    FixedCamera cameras;
    cameras.camera = &cameraObject.AddComponent<engine::Camera>();
    game::CharacterResourceHarvestBotExecuteSystem system(context, cameras);
    system.Execute();
    EXPECT_LT(glm::distance(canvasComponent->GetTransform().Forward(), glm::vec3(0, 0, 1)), 1e-4f)
        << "hidden markers are left";
    // One visible marker is enough to turn the canvas both share. The canvas takes over the
    // camera's direction and does not aim at its position.
    stockMarker->Show(true);
    system.Execute();
    EXPECT_LT(glm::distance(canvasComponent->GetTransform().Forward(), cameraObject.GetTransform().Forward()), 1e-4f);
}

} // namespace
} // namespace bot_test
