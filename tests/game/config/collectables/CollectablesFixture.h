/*
 * Builds collectables out of scene objects and lets a test drive them by hand. Place assembles an
 * object, Inject hands it its services, and Frame or Seconds moves the clock, the scheduler and
 * the scenes together. What the collectable does shows up in three places: signals become journal
 * lines, the fakes keep lists of the requests they got, and the looks remember their level and
 * triggers. Currency flights do not land by themselves; the test calls their stored callbacks. The
 * destructor takes things down in a fixed order, while the services they use still exist.
 */
#pragma once
// A small level for the collectables' tests: a real scene manager and signal
// bus, the level scope's scheduler on a hand-ticked game clock, the real
// buildings provider over an entity world, and recording fakes of the looks,
// the currency service, the navigation mesh and the character registry.

#include "game/core/providers/ProvidersFixture.h"

#include "game/buildings/components/InteractiveObjectVariable.h"
#include "game/buildings/components/LevelView.h"
#include "game/characters/ICharactersController.h"
#include "game/config/collectables/InteractiveObject.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/core/level/INavMeshController.h"
#include "game/core/level/PoolController.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"

#include "engine/di/Scope.h"
#include "engine/files/MemoryContentFiles.h"
#include "engine/kernel/Time.h"
#include "engine/nav/NavModifiers.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/Random.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/signals/SignalBus.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace collectables_test {

using Journal = std::vector<std::string>;

// A look whose levels and triggers are recorded.
class FakeLevelView final : public game::LevelView {
public:
    int32_t levelsCount = 3;
    // Stays at -1 until SetLevel is called, so a test can tell an untouched look from one set to
    // level 0.
    int32_t level = -1;
    std::vector<std::string> triggers;

    int32_t LevelsCount() const override { return levelsCount; }
    void SetLevel(int32_t value) override { level = value; }
    int32_t Level() const override { return level; }
    void SetAnimationTrigger(const std::string &name) override { triggers.push_back(name); }
};

// A variant whose look is its own scene object.
class FakeVariable final : public game::InteractiveObjectVariable {
public:
    // Needs levelView to be set, as it is dereferenced without a check; IsActive below answers
    // false instead when there is none.
    void Activate() override { levelView->GameObject().SetActive(true); }
    void Deactivate() override { levelView->GameObject().SetActive(false); }
    // Asks about the whole hierarchy, so a variant also counts as inactive when a parent object is
    // switched off.
    bool IsActive() const override { return levelView && levelView->GameObject().ActiveInHierarchy(); }
};

// An object whose variant roll reads `r`.
class ScriptedObject final : public game::InteractiveObject {
public:
    int r = 0;

protected:
    // Takes the place of the random roll, so the choice of variant is the same on each run.
    int RandomPercent() const override { return r; }
};

// Records mesh build requests and builds nothing. The immediate update counts as a failure, so a
// test notices when a collectable takes that route.
class FakeNavMesh final : public game::INavMeshController {
public:
    std::vector<bool> builds; // the skip-a-frame flag of each request

    void BuildNavMesh(std::function<void()> complete, bool shouldSkipFrame) override {
        // The callback is not called here, so code that waited for it would hang; the check makes
        // such a change visible.
        EXPECT_FALSE(complete) << "a collectable asks for no completion";
        builds.push_back(shouldSkipFrame);
    }
    void UpdateNavMeshNow(bool, std::function<void()>) override { ADD_FAILURE() << "unexpected mesh update"; }
};

class FakeCharacters final : public game::ICharactersController {
public:
    // Null until a test points it at something. It is the one thing known about the leader here,
    // as PlayerMain answers null.
    engine::Transform *leaderTransform = nullptr;

    game::CharacterView *PlayerMain() const override { return nullptr; }
    engine::Transform *PlayerMainTransform() const override { return leaderTransform; }
    void ReapplyMainPlayerNavmeshPosition() override {}
    void SpawnCharacterFromSaveData(game::CharacterView &) override {}
};

// The currency service: records every credit and loot request. Flights to
// the leader are kept so a test can land them.
class FakeCurrency final : public game::ICurrencyController {
public:
    // One PlayerMainAddCurrency request. To land it, a test calls the iteration and complete
    // callbacks itself, with the unit counts it wants to try.
    struct Flight {
        game::CurrencyAmountPtr amount;
        glm::vec3 position{0.0f};
        engine::Transform *target = nullptr;
        std::function<void()> complete;
        std::function<void(int32_t)> iteration;
    };
    // One record for three kinds of drop. Fields that a kind does not use keep their defaults:
    // only "stack" has a character, only "piles" a maxInDrop.
    struct Drop {
        std::string kind; // "stack", "ground", "piles"
        game::CurrencyAmountPtr amount;
        bool shouldStack = false;
        int32_t maxInDrop = 0;
        game::CharacterView *character = nullptr;
    };

    std::vector<Flight> flights;
    std::vector<Drop> drops;
    // Kept apart from flights and drops, so a test can see whether the units were credited or are
    // still on their way.
    std::vector<int32_t> credits; // units of every AddCurrency
    // What DropOnTheGround returns; null unless a test supplies an item.
    game::LootAnimation *groundItem = nullptr;

    // Every unit that a hit sequence made move, in request order.
    std::vector<int32_t> Payouts() const {
        std::vector<int32_t> units;
        // Flights come first and drops after them, each list in its own order: a drop of 5
        // followed by a flight of 3 reads as 3, 5. Direct credits are not included.
        for (const Flight &flight : flights)
            units.push_back(flight.amount->Amount());
        for (const Drop &drop : drops)
            units.push_back(drop.amount->Amount());
        return units;
    }

    // The four streams are default-constructed and not wired to anything here, so changes of
    // currency are not announced through them.
    engine::Observable<std::string> OnCurrencyInit() const override { return {}; }
    engine::Observable<std::string> OnCurrencyChange() const override { return {}; }
    engine::Observable<game::CurrencyAmountPtr> OnCurrencySpend() const override { return {}; }
    engine::Observable<game::CurrencyAmountPtr> OnCurrencyAdd() const override { return {}; }
    const game::CurrencyBalanceTable &Currencies() const override { return _balances; }
    void AddCurrency(const game::CurrencyAmountPtr &amount, bool playSound, bool skipConverted,
                     bool skipSendAnalytics) override {
        // Playing the sound must be on, and skipping the conversion or the analytics must be off;
        // any other mix fails the test, but the units are still recorded below.
        EXPECT_TRUE(playSound && !skipConverted && !skipSendAnalytics) << "a collect credits as a pick-up";
        credits.push_back(amount->Amount());
    }
    void SpendCurrency(const game::CurrencyAmountPtr &, bool) override {}
    void SpendCurrencies(const std::vector<game::CurrencyAmountPtr> &, bool) override {}
    void SetCurrency(const game::CurrencyAmountPtr &) override {}
    const game::CurrencyData *GetCurrencyDataById(const std::string &id) const override {
        auto found = byId.find(id);
        // Null for an id that the test did not put into byId, which starts out empty.
        return found != byId.end() ? found->second : nullptr;
    }
    std::map<std::string, const game::CurrencyData *> byId; // the definitions answered by id
    const game::CurrencyData *GetBallistaXpCurrencyData() const override { return nullptr; }
    const game::CurrencyData *GetTicketCurrencyData() const override { return nullptr; }
    int32_t GetTicketCurrencyAmount() const override { return 0; }
    // Reports failure and leaves the output amount as the caller passed it.
    bool TryParseCurrency(const std::string &, int32_t, game::CurrencyAmountPtr &) const override { return false; }
    const game::CurrencyDataTable &CurrencyData() const override { return _definitions; }
    // All forms of the question answer no, and GetAmount answers 0, so the player seems to own
    // nothing, whatever was credited before.
    bool HasCurrency(const game::CurrencyAmount &) const override { return false; }
    bool HasCurrency(const std::string &) const override { return false; }
    bool HasCurrency(const std::vector<game::CurrencyAmountPtr> &) const override { return false; }
    bool HasTickets() const override { return false; }
    int32_t GetAmount(const game::CurrencyData &) const override { return 0; }
    int32_t GetAmount(const std::string &) const override { return 0; }
    // From here on, a method that only returns an empty sequence records nothing, so a test would
    // not notice a call to it.
    engine::Sequence SpendGradualResources(game::UiCurrencyView &, const game::CurrencyAmountPtr &, const glm::vec3 &,
                                           engine::Transform *,
                                           std::function<void(game::UiCurrencyView &, game::LootAnimation &)>,
                                           std::function<void(game::UiCurrencyView &)>) override {
        return {};
    }
    engine::Sequence SpendToResourcePanel(const game::CurrencyAmountPtr &, engine::Transform *) override { return {}; }
    engine::Sequence SpendGradualToResourcePanel(const game::CurrencyAmountPtr &, engine::Transform *,
                                                 std::function<void(game::LootAnimation &)>) override {
        return {};
    }
    engine::Sequence PlayerMainAddCurrency(const game::CurrencyAmountPtr &amount, const glm::vec3 &position,
                                           engine::Transform *target, std::function<void()> complete,
                                           std::function<void(int32_t)> iteration) override {
        // The callbacks are moved into the record and not called, so the units stay in flight
        // until the test acts. The empty sequence returned does not drive them either.
        flights.push_back({amount, position, target, std::move(complete), std::move(iteration)});
        return {};
    }
    engine::Sequence DropCurrencyByLootList(const game::LootPieces &, engine::Transform *, bool,
                                            std::function<void(game::LootAnimation &)>) override {
        return {};
    }
    engine::Sequence
    DropCurrencyByLootListInCurrencyView(game::UiCurrencyView &, const game::LootPieces &, engine::Transform *, bool,
                                         std::function<void(game::UiCurrencyView &, game::LootAnimation &)>,
                                         std::function<void(game::UiCurrencyView &)>) override {
        return {};
    }
    engine::Sequence DropCurrencyLoot(game::LootAnimation &, engine::Transform *, bool,
                                      std::function<void(game::LootAnimation &)>) override {
        return {};
    }
    engine::Sequence AddToDropZone(game::TriggerZone &, game::StockZone *, engine::Transform *, engine::Transform *,
                                   const game::CurrencyAmountPtr &, std::function<void()>,
                                   std::function<void(game::LootAnimation &)>, int32_t, int32_t) override {
        return {};
    }
    engine::Sequence GetSetCurrencyLootListByZone(game::TriggerZone &, const game::LootPieces &, engine::Transform *,
                                                  bool, std::function<void()>,
                                                  std::function<void(game::LootAnimation &)>,
                                                  std::function<void(game::LootAnimation &)>, bool) override {
        return {};
    }
    game::LootAnimation *DropOnTheGround(const game::CurrencyAmountPtr &amount, const glm::vec3 &,
                                         bool shouldStack) override {
        // The 0 stands in the place of maxInDrop, which this request does not have.
        drops.push_back({"ground", amount, shouldStack, 0, nullptr});
        return groundItem;
    }
    void DropInCharacterStack(const game::CurrencyAmountPtr &amount, const glm::vec3 &,
                              game::CharacterView &character) override {
        // Keeps the address of the character, so a test can compare it with the one it expected;
        // the character must outlive the record.
        drops.push_back({"stack", amount, false, 0, &character});
    }
    void DropLootInGround(const game::CurrencyAmountPtr &amount, const glm::vec3 &, bool shouldStack,
                          int32_t maxInDrop) override {
        // Carries both the stacking flag and the limit, so a test can check how the amount was to
        // be split into piles.
        drops.push_back({"piles", amount, shouldStack, maxInDrop, nullptr});
    }
    bool HasUpgradePrice(game::GameEntity &, const std::vector<game::CurrencyAmountPtr> *&) const override {
        return false;
    }
    // Hands back the very same amount, so conversion changes neither currency nor count.
    game::CurrencyAmountPtr GetConverted(const game::CurrencyAmountPtr &amount) const override { return amount; }
    void ClearDataDropZoneStockData(const std::string &, const game::CurrencyAmount &) override {}
    void SaveAddToDropZoneStockData(const game::StockZone &, const game::CurrencyAmountPtr &) override {}
    void ClearAllDataDropZoneStockData(const std::string &) override {}
    void SpendTicketReward() override {}
    std::string GetCaptionLocalize(const game::CurrencyData &) override { return {}; }

private:
    // Created up front as an empty dictionary, so that Currencies returns a table that can be read
    // and not a null pointer.
    game::CurrencyBalanceTable _balances = std::make_shared<game::OrderedDictionary<std::string, int32_t>>();
    game::CurrencyDataTable _definitions;
};

// What Place needs to know about an object; the defaults give an active one at the origin with
// three levels and no navigation volume.
struct PlaceOptions {
    glm::vec3 position{0.0f};
    int32_t levels = 3;
    bool hasVolume = false;
    bool isActive = true;
    // Adds components before the collectable, which finds them when it is created.
    std::function<void(engine::SceneObject &)> decorate;
};

// The members are declared in order of need: time before the scope, files and registry before the
// resources, these before the scenes, the context before the buildings provider. Moving one above
// what it is built from would hand a reference to an object not yet constructed.
class CollectablesFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.125f; // exact in binary, so timers land on known frames

    CollectablesFixture() {
        // The signals are declared before the taps below subscribe to them.
        game::DeclareAppSignals(bus);
        game::DeclareLevelSignals(bus);
        // The two currencies differ in shouldPlayerStack, so a test can try both ways for a
        // collectable to pay out.
        wood = MakeCurrency("Wood", false);
        berries = MakeCurrency("Berries", true);
        // From here on, signals turn into journal lines in the order they are sent, so a test can
        // compare content and order in one go.
        Tap<game::SignalShowInterstitial>([this](const auto &s) { journal.push_back("interstitial " + s.Place); });
        Tap<game::SignalCollectedResourceDestroyGuid>(
            [this](const auto &s) { journal.push_back("destroyed guid " + s.Guid); });
        Tap<game::SignalSaveGame>([this](const auto &) { journal.push_back("save"); });
        Tap<game::SignalShowResourceIndicator>(
            [this](const auto &s) { journal.push_back("indicator " + std::to_string(s.CurrencyAmount->Amount())); });
        // Sounds are only counted and leave no journal line, so they do not get in the way of
        // journal comparisons.
        Tap<game::SignalPlaySoundFx>([this](const auto &) { ++hitSounds; });
    }
    ~CollectablesFixture() override {
        // The taps go first, as their callbacks write to this fixture; then the scope with its
        // scheduler, then the scene objects. Without the explicit reset, the characters, the pool
        // and the fakes, declared after the scenes, would be destroyed before the objects that
        // were given them.
        taps.Dispose();
        scope.Dispose();
        scenes.reset();
    }

    // A fixed seed before each test gives the same random draws whatever ran before it.
    void SetUp() override { engine::Random::Seed(19); }

    // Subscribes a callback for one signal type. The subscription is held by taps and ends in the
    // destructor.
    template <class Signal, class Callback> void Tap(Callback callback) {
        bus.GetStream<Signal>().Subscribe([callback](const Signal &signal) { callback(signal); }).AddTo(taps);
    }

    // One frame of `kFrame` seconds of game time.
    void Frame() {
        now += kFrame;
        // Takes the absolute time, not the step, so now must keep growing from frame to frame.
        time.BeginFrame(now);
        // The scheduler runs ahead of the scenes in both halves of the frame, so work that comes
        // due in a frame is done before the components update. EndOfFrame closes the frame after
        // all late updates.
        scope.GetScheduler().RunUpdate();
        scenes->Update(time.DeltaTime());
        scope.GetScheduler().RunLateUpdate();
        scenes->LateUpdate(time.DeltaTime());
        scenes->EndOfFrame();
    }
    void Seconds(double seconds) {
        // Rounds to the nearest whole frame: 1.0 gives 8 frames, while 0.3 is 2.4 frames and runs
        // 2, which is 0.25 s.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
            Frame();
    }

    game::CurrencyData *MakeCurrency(const std::string &id, bool shouldPlayerStack) {
        // The fixture owns the definition, and the vector holds it by pointer, so the address
        // returned stays valid when more currencies are added.
        auto &currency = *_currencies.emplace_back(std::make_unique<game::CurrencyData>());
        currency.SetIdentity("Game/Currency/" + id, id);
        std::vector<std::string> errors;
        // Goes through the JSON reader to set the flag; for true the text is {"type":
        // "CurrencyData", "fields": {"shouldPlayerStack": true}}.
        currency.ReadJson(std::string(R"({"type": "CurrencyData", "fields": {"shouldPlayerStack": )") +
                              (shouldPlayerStack ? "true" : "false") + "}}",
                          id + ".json", errors);
        EXPECT_TRUE(errors.empty());
        return &currency;
    }

    // A collectable with its guid and a main look, not yet injected.
    struct Parts {
        ScriptedObject *object = nullptr;
        FakeLevelView *look = nullptr;
        // Stays null unless PlaceOptions asks for a volume.
        engine::NavModifierVolume *volume = nullptr;
    };
    // Builds the root with its guid, then the look and the volume as child objects, then the extra
    // components, and the collectable last, so that its neighbours exist when it is created. The
    // caller still has to call Inject.
    Parts Place(const std::string &name, const PlaceOptions &options = PlaceOptions()) {
        engine::SceneObject &root = scenes->CreateObject(name);
        root.GetTransform().SetPosition(options.position);
        // Comes before the components are added, so with isActive false the collectable is created
        // on an object already switched off.
        root.SetActive(options.isActive);
        // The guid follows from the name: destroying "Tree" is journalled as "destroyed guid
        // guid-Tree".
        root.AddComponent<game::MapGuid>().SetGuid("guid-" + name);
        engine::SceneObject &lookObject = scenes->CreateObject(name + " look");
        lookObject.GetTransform().SetParent(&root.GetTransform(), false);
        Parts parts;
        parts.look = &lookObject.AddComponent<FakeLevelView>();
        parts.look->levelsCount = options.levels;
        if (options.hasVolume) {
            engine::SceneObject &volumeObject = scenes->CreateObject(name + " volume");
            volumeObject.GetTransform().SetParent(&root.GetTransform(), false);
            parts.volume = &volumeObject.AddComponent<engine::NavModifierVolume>();
        }
        if (options.decorate)
            options.decorate(root);
        // The look and the currency are set on the fields after creation, so they are ready for
        // Construct but not yet while the component is being added.
        parts.object = &root.AddComponent<ScriptedObject>();
        parts.object->levelView = parts.look;
        // Ten wood unless the test replaces it between Place and Inject; payouts are expected to
        // add up from this amount.
        parts.object->collectedCurrency = std::make_shared<game::CurrencyAmount>(wood, 10);
        return parts;
    }
    // A separate step, so that a test can change the fields of the object first. The currency,
    // character and mesh services are the fakes; the bus, the pool, the buildings and the scope
    // are real.
    void Inject(game::InteractiveObject &object) {
        object.Construct(bus, currency, characters, pool, navMesh, buildings, scope);
    }
    // The short way for tests that need no special parts: default options apart from the position,
    // and already injected.
    ScriptedObject &Injected(const std::string &name, glm::vec3 position = glm::vec3(0.0f)) {
        PlaceOptions options;
        options.position = position;
        Parts parts = Place(name, options);
        Inject(*parts.object);
        return *parts.object;
    }

    // Characters: a leader and harvester bots, with entities.
    providers_test::TestCharacter &Leader() {
        auto &leader = Character("leader");
        // Set after Character has created the entity. This does not fill leaderTransform in the
        // fake registry, so a test that needs the leader as a flight target sets that itself.
        leader.view->standIn.isMainPlayer = true;
        return leader;
    }
    providers_test::TestCharacter &Character(const std::string &name, bool isHarvester = false) {
        auto &character = *_characters.emplace_back(std::make_unique<providers_test::TestCharacter>(name));
        if (isHarvester)
            character.Add<game::CcResourceHarvest>();
        character.view->CreateEntity(context, scope);
        return character;
    }
    // A building of the definition `id` at `level`, in the entity world.
    game::BuildingData &Building(const std::string &id, int32_t level) {
        auto &definition = *_definitions.emplace_back(std::make_unique<game::BuildingData>());
        // The identity follows the pattern folder, slash, id, as for the currencies above, and is
        // set before the building view refers to the definition.
        definition.SetIdentity("Game/Buildings/" + id, id);
        auto &building = *_buildings.emplace_back(std::make_unique<providers_test::TestBuilding>(id));
        building.view->buildingData = &definition;
        building.view->level = level;
        building.view->CreateEntity(context, scope);
        // Returns the definition, not the building, so a test can go on to adjust the data. Each
        // call makes a new definition and a new building, even for an id used before.
        return definition;
    }

    Journal journal;
    // Counts every SignalPlaySoundFx on the bus, whichever sound it asks for.
    int hitSounds = 0;
    engine::Time time;
    double now = 0.0;
    engine::Scope scope{"Level", time};
    engine::TypeRegistry registry;
    engine::MemoryContentFiles files;
    engine::Resources resources{files, registry};
    // Held by pointer so that the destructor can end the scenes ahead of the other members.
    std::unique_ptr<engine::SceneManager> scenes = std::make_unique<engine::SceneManager>(resources);
    engine::SignalBus bus;
    engine::CompositeDisposable taps;
    game::GameContext context;
    game::BuildingsProvider buildings{context};
    FakeCurrency currency;
    FakeCharacters characters;
    FakeNavMesh navMesh;
    game::PoolController pool;
    // Filled in the constructor and owned by the private list below, as is berries.
    game::CurrencyData *wood = nullptr;
    game::CurrencyData *berries = nullptr;

private:
    // These lists own what the helpers create. They hold pointers, so references handed to a test
    // survive later additions, and everything lives until the fixture is destroyed.
    std::vector<std::unique_ptr<game::CurrencyData>> _currencies;
    std::vector<std::unique_ptr<game::BuildingData>> _definitions;
    std::vector<std::unique_ptr<providers_test::TestBuilding>> _buildings;
    std::vector<std::unique_ptr<providers_test::TestCharacter>> _characters;
};

} // namespace collectables_test
