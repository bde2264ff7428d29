/*
 * Surrounds a loot piece with the objects it works with and lets a test step it frame by frame. A
 * test defines its currencies, calls Make() to build the pools and the controller over them,
 * obtains pieces from the factory or the pools, and advances with Frame() or Seconds(). The
 * factory reads the fixture's switches and pool pointer while it creates a piece, so these must be
 * set beforehand. Effects end up in plain members to compare: credits, sounds and indicators in
 * the fixture, stack places in the leader, restarts in the castle helper.
 */
#pragma once
// A small level for loot pieces and the currency flights: a real scene
// manager with a baked navigation floor (10 × 10 around the origin, top at
// y = 0.1), the level's pools over a factory that builds pieces by hand, the
// currency service, and fakes of the leader, the battle state, the camera
// provider and the top-bar views. Everything runs on a hand-ticked clock:
// Frame(dt) advances the main tween runner, the scheduler and the scene.

#include "CurrencyFixture.h"

#include "game/battle/IBattleController.h"
#include "game/battle/formations/StockFormation.h"
#include "game/buildings/zones/StockZone.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/NullCharactersController.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/config/currencies/LootData.h"
#include "game/core/ecs/IViewObject.h"
#include "game/core/providers/ICameraProvider.h"
#include "game/core/scenes/GameSceneConfig.h"
#include "game/core/scenes/StillSceneController.h"
#include "game/core/signals/LevelSignals.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/hud/UiCastleProgressView.h"
#include "game/screens/hud/UiPlayerResourcesView.h"

#include "engine/anim/Animator.h"
#include "engine/behaviour/Blackboard.h"
#include "engine/files/MemoryContentFiles.h"
#include "engine/kernel/Scheduler.h"
#include "engine/kernel/Time.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavUpdateRunner.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Random.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/TweenRunner.h"

#include <memory>
#include <string>
#include <vector>

namespace loot_test {

// The least a character view needs underneath it. Destroy() does nothing and Exists() stays true,
// so this object does not report the leader as gone.
class FakeViewObject final : public game::IViewObject {
public:
    std::string name = "Leader";
    const std::string &Name() const override { return name; }
    bool Exists() const override { return true; }
    void Destroy() override {}
    std::vector<game::ObjectComponent *> ObjectComponents() const override { return {}; }
    std::optional<std::string> MapGuid() const override { return std::nullopt; }
};

// The leader: a stack of `maxStack` places, stacked one unit apart above the stack root.
class FakeLeader final : public game::CharacterView {
public:
    // The speed key is declared here because SetSpeed() writes to it under the same name and type.
    // `standIn` receives the address of a member, so a leader has to stay where it was built and
    // must not be copied or moved.
    FakeLeader() : game::CharacterView(std::make_unique<FakeViewObject>()) {
        blackboard.Declare("CurrentNormalizedSpeed", "float", engine::KeyOf<float>(), engine::ToValue(0.0f));
        standIn.blackboard = &blackboard;
    }

    void SetSpeed(float speed) { blackboard.Set<float>("CurrentNormalizedSpeed", speed); }

    // Pieces still in flight count as well, so two of them cannot be promised the same last place.
    // With `maxStack` 1 and one reservation the answer is already false.
    bool CanStack() const override { return static_cast<int>(stacked.size() + reserved.size()) < maxStack; }
    glm::vec3 GetStackPosition(float height) const override {
        // The next place lies `height` times the pieces counted so far above the root: with 0.5
        // and two pieces that is 1.0. Reservations count, so the result depends on whether it is
        // asked for before or after ReserveStackPlace(). `stackRoot` must be set.
        return stackRoot->Position() +
               glm::vec3(0.0f, height * static_cast<float>(stacked.size() + reserved.size()), 0.0f);
    }
    void ReserveStackPlace(game::LootAnimation &item) override { reserved.emplace_back(item); }
    void StackLootAnimation(game::LootAnimation &item) override {
        // Turns the piece's reservation into a stacked entry, which leaves the total used by
        // CanStack() unchanged. Without a reservation nothing is erased and the piece is simply
        // added.
        std::erase_if(reserved, [&](const engine::ObjectRef<game::LootAnimation> &r) { return r.Get() == &item; });
        stacked.emplace_back(item);
    }
    glm::vec3 GetIndicatorSpawnPoint() const override { return {7.0f, 8.0f, 9.0f}; }

    int maxStack = 10;
    std::vector<engine::ObjectRef<game::LootAnimation>> reserved;
    std::vector<engine::ObjectRef<game::LootAnimation>> stacked;
    engine::Blackboard blackboard{"Leader"};
};

class FakeCharacters final : public game::NullCharactersController {
public:
    // Both pointers are null until PlaceLeader() fills them, so a level starts without a leader.
    game::CharacterView *leader = nullptr;
    engine::Transform *leaderTransform = nullptr;

    game::CharacterView *PlayerMain() const override { return leader; }
    engine::Transform *PlayerMainTransform() const override { return leaderTransform; }
    void ReapplyMainPlayerNavmeshPosition() override {}
    void SpawnCharacterFromSaveData(game::CharacterView &) override {}
};

class FakeBattle final : public game::IBattleController {
public:
    // One switch for two answers: it reports the battle as complete and also as won during travel.
    bool won = false;
    bool IsLevelPrepareComplete() const override { return true; }
    bool IsBattleComplete() const override { return won; }
    engine::Observable<engine::Unit> OnTravelLose() const override { return {}; }
    bool IsBattleWinInTravel() const override { return won; }
    void SaveCompleteLevelStarsCount() override {}
};

// The effects camera maps a screen point (x, y) to the world point (x, y, 100).
class FakeCameraProvider final : public game::ICameraProvider {
public:
    engine::Camera *MainCamera() const override { return nullptr; }
    void SetMainCamera(engine::Camera *) override {}
    glm::vec2 GetScreenPosition(const glm::vec3 &world) const override { return {world.x, world.y}; }
    glm::vec3 GetWorldPosition(const glm::vec2 &screen) const override { return {screen.x, screen.y, 0.0f}; }
    // The depth is a fixed mark that tells this camera from GetWorldPosition(), which uses 0. A
    // view point at (300, 400, 0) becomes the screen point (300, 400) and then the world point
    // (300, 400, 100).
    glm::vec3 GetWorldPosition3dFxCamera(const glm::vec2 &screen) override { return {screen.x, screen.y, 100.0f}; }
};

class CountingUiHelper final : public game::UiHelper {
public:
    // Counts the restarts instead of switching anything, so a test can tell that a punch was
    // triggered and how often.
    int restarts = 0;
    void DeactivateAndActivate() override { ++restarts; }
};

// Slots over anchors; the first slot without a piece is free.
class FakeStockFormation final : public game::StockFormation {
public:
    std::vector<std::unique_ptr<game::StockData>> slots;

    // Searches in slot order and returns null when all slots are taken or there are none.
    game::StockData *GetFreeItem() override {
        for (auto &slot : slots) {
            if (!slot->LootAnimation)
                return slot.get();
        }
        return nullptr;
    }
    // Marks the slot as taken, which is what GetFreeItem() looks at. SetPositionInStock() merely
    // moves the piece under the slot's indicator and leaves the slot as it was.
    void Add(game::LootAnimation &piece, game::StockData &slot) override { slot.LootAnimation = &piece; }
    void SetPositionInStock(game::LootAnimation &piece, game::StockData &slot) override {
        piece.GetTransform().SetParent(slot.Indicator.Get(), false);
    }
};

using FakeSceneController = scene_test::StillSceneController;

// Declared ahead because the factory refers to the fixture while the fixture contains the factory.
// Create() is therefore defined after both classes are complete.
class LootFixture;

// Builds pieces as the loot-item template would: item, `view`, and a model
// with a mesh (and, when asked, an animator) under it.
class HandLootFactory final : public game::ILootAnimationFactory {
public:
    explicit HandLootFactory(LootFixture &fixture) : _fixture(fixture) {}
    game::LootAnimation *Create(const game::CurrencyData &currency) override;
    // Runs on through all creations and numbers the objects, so each piece has a name of its own,
    // such as "Wood loot 2".
    int made = 0;
    // Optional hook, called last in Create() when the piece is fully wired; it may stay empty.
    std::function<void(game::LootAnimation &)> onMade;

private:
    LootFixture &_fixture;
};

class LootFixture {
public:
    // Step of the hand-driven clock in seconds. The tests also use it as their unit of tolerance,
    // since events are noticed at whole frames.
    static constexpr float kFrame = 0.01f;

    LootFixture() {
        // A fixed seed makes the random arcs, spins and delays repeat from run to run.
        engine::Random::Seed(7);
        game::DeclareAppSignals(bus);
        game::DeclareLevelSignals(bus);
        // Layers outlive a single fixture, so the layer is defined just once per process and found
        // by name afterwards.
        if (engine::Layers::NameToLayer(game::LootAnimation::kLayerFx) < 0) {
            engine::Layers::Define(20, game::LootAnimation::kLayerFx);
        }
        config.SetResources(&resources);
        auto runner = std::make_unique<engine::ManualNavUpdateRunner>();
        nav = std::make_unique<engine::NavSystem>(*scenes, std::move(runner));
        engine::SceneObject &floor = scenes->CreateObject("Floor");
        engine::SceneObject &ground = scenes->CreateObject("Ground");
        ground.GetTransform().SetParent(&floor.GetTransform());
        // The box is centred on the origin and 0.2 thick, which puts its top at 0.1. It must hang
        // under the floor before Bake(), which works on the geometry present at that moment.
        ground.AddComponent<engine::BoxCollider>().size = {10, 0.2f, 10};
        floor.AddComponent<engine::NavSurface>().Bake();
        engine::SceneObject &poolRoot = scenes->CreateObject("PoolRoot");
        sceneConfig = &poolRoot.AddComponent<game::GameSceneConfig>();
        sceneConfig->poolRoot = &poolRoot.GetTransform();
        leaderObject = &scenes->CreateObject("LeaderBody");
        stackRoot = &scenes->CreateObject("StackRoot");
        // As a child of the leader's body, the stack root follows PlaceLeader() and stays 1.5
        // above it.
        stackRoot->GetTransform().SetParent(&leaderObject->GetTransform(), false);
        stackRoot->GetTransform().SetLocalPosition({0.0f, 1.5f, 0.0f});
        leader.stackRoot = &stackRoot->GetTransform();
        resourcesPoint = &scenes->CreateObject("ResourcesPoint");
        resourcesPoint->GetTransform().SetPosition({100.0f, 200.0f, 0.0f});
        resourcesView.CollectPoint = &resourcesPoint->GetTransform();
        castlePoint = &scenes->CreateObject("CastlePoint");
        castlePoint->GetTransform().SetPosition({300.0f, 400.0f, 0.0f});
        castleView.CollectPoint = &castlePoint->GetTransform();
        castlePunch = &scenes->CreateObject("CastlePunch");
        castleView.punchScaleTransform = &castlePunch->GetTransform();
        castleView.punchScaleUiHelper = &castleHelper;
        // Curves that are zero throughout take the height out of the motion, so the positions
        // checked by the tests follow from the end points alone.
        lootData.lootDropData.dropCurve = engine::KeyedCurve::Constant(0.0f);
        lootData.lootDropOnSpendData.dropCurve = engine::KeyedCurve::Constant(0.0f);
        lootData.lootDropOnGroundData.lootDropData.dropCurve = engine::KeyedCurve::Constant(0.0f);
        lootData.lootFlyToResourceData.dropCurve = engine::KeyedCurve::Constant(0.0f);
    }

    virtual ~LootFixture() {
        // The order follows the dependencies. The subscriptions go first, so the shutdown is not
        // recorded; the controller goes before the pool it refers to, and the pool before the
        // scene its pieces live in. Both may be null when a test has not called Make().
        taps.Dispose();
        if (controller)
            controller->Dispose();
        controller.reset();
        if (pool)
            pool->Dispose();
        pool.reset();
        scenes.reset();
        // Tweens left by the test die with their objects on the next update.
        engine::TweenRunner::Main().Update(0.0f, 0.0f);
    }

    // A currency whose pieces use `lootData`; `fields` are the asset's fields.
    game::CurrencyData &Define(const std::string &id, const std::string &fields = "{}") {
        // Each definition has its own allocation, so the returned reference stays valid while the
        // list grows.
        auto &currency = *definitions.emplace_back(std::make_unique<game::CurrencyData>());
        currency.SetIdentity(std::string(game::GameConfig::FolderCurrency) + "/" + id, id);
        std::vector<std::string> errors;
        // Wraps the fields in the asset's envelope: {"isXp": true} becomes {"type":
        // "CurrencyData", "fields": {"isXp": true}}.
        currency.ReadJson(R"({"type": "CurrencyData", "fields": )" + fields + "}", id + ".json", errors);
        // Set after reading, so each currency shares the fixture's settings and a test can change
        // the motion through `lootData`.
        currency.SetLootData(&lootData);
        // This is where the config looks for currencies, so Define() has to come before Make().
        resources.folders[game::GameConfig::FolderCurrency].push_back(&currency);
        return currency;
    }

    // Pools, then the currency service over a new profile.
    game::CurrencyController &Make() {
        pool =
            std::make_unique<game::PoolController>(*sceneConfig, config, sceneController, factory, *scenes, scheduler);
        // Runs after `pool` has been assigned, because a piece created during it takes its pool
        // from that member.
        pool->Initialize();
        controller = std::make_unique<game::CurrencyController>(bus, timeProvider, *pool, factory, applicationState,
                                                                localization, config);
        gameData = std::make_shared<game::GameDataVo>();
        // The profile is loaded before the subscriptions below, so `credits` holds nothing from
        // the loading itself.
        controller->SetLoadedData(gameData, false);
        controller->OnCurrencyAdd()
            .Subscribe([this](const game::CurrencyAmountPtr &a) {
                // Credits are kept as text such as "Wood 3", so amounts and their order can be
                // compared in one go.
                credits.push_back(a->Id() + " " + std::to_string(a->Amount()));
            })
            .AddTo(taps);
        bus.GetStream<game::SignalPlaySoundFx>().Subscribe([this] { ++sounds; }).AddTo(taps);
        bus.GetStream<game::SignalShowResourceIndicator>()
            .Subscribe([this](const game::SignalShowResourceIndicator &s) { indicators.push_back(s.WorldPosition); })
            .AddTo(taps);
        return *controller;
    }

    // A free-standing piece of `currency` from the factory.
    game::LootAnimation &Piece(const game::CurrencyData &currency, const glm::vec3 &at = {0.0f, 2.0f, 0.0f}) {
        // The piece does not come from a pool, so ending it destroys it. Hold it through an
        // ObjectRef when it may end during the test.
        game::LootAnimation &piece = *factory.Create(currency);
        piece.GetTransform().SetPosition(at);
        return piece;
    }

    game::CurrencyAmountPtr Amount(const game::CurrencyData &currency, int32_t units) {
        return std::make_shared<game::CurrencyAmount>(&currency, units);
    }

    // Puts the leader in the level at `at`.
    void PlaceLeader(const glm::vec3 &at) {
        // The leader stays in the level from this call on; further calls just move the body.
        leaderObject->GetTransform().SetPosition(at);
        characters.leader = &leader;
        characters.leaderTransform = &leaderObject->GetTransform();
    }

    void Frame(float dt = kFrame) {
        // One frame in fixed order: the clock, scheduled updates, the controller, the scene, the
        // tweens, then the late updates and the end of the frame. Tweens run after the scene's
        // update, so one started there already advances in the same frame, and late updates see
        // the moved positions. The controller is skipped until Make() has built it.
        now += dt;
        time.BeginFrame(now);
        scheduler.RunUpdate();
        if (controller)
            controller->Tick();
        scenes->Update(time.DeltaTime());
        engine::TweenRunner::Main().Update(time.DeltaTime(), time.UnscaledDeltaTime());
        scheduler.RunLateUpdate();
        scenes->LateUpdate(time.DeltaTime());
        scenes->EndOfFrame();
    }
    void Seconds(float seconds, float dt = kFrame) {
        // Rounds to the nearest whole frame. 0.51 / 0.01 may come out just under 51, and plain
        // truncation would then lose a frame.
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i)
            Frame(dt);
    }

    // The id must be a currency known to the controller, because the result of the lookup is
    // dereferenced directly. Needs Make() first.
    int32_t Balance(const std::string &id) const { return *controller->Currencies()->Find(id); }
    size_t PendingCredits() const { return gameData->CurrenciesAddTransaction->Count(); }

    // Members are built in the order they are declared, and several take references to earlier
    // ones: the scheduler to the clock, the resources to files and registry, the scene manager to
    // the resources, and the physics to the scene.
    engine::Time time;
    double now = 0.0;
    engine::Scheduler scheduler{time, "Level"};
    engine::TypeRegistry registry;
    engine::MemoryContentFiles files;
    engine::Resources resourcesCache{files, registry};
    std::unique_ptr<engine::SceneManager> scenes = std::make_unique<engine::SceneManager>(resourcesCache);
    engine::PhysicsSystem physics{*scenes};
    std::unique_ptr<engine::NavSystem> nav;
    engine::SignalBus bus;
    game::testing::FakeConfigResources resources;
    game::GameConfig config;
    currency_test::FakeTimeProvider timeProvider;
    currency_test::FakeApplicationState applicationState;
    currency_test::FakeLocalization localization;
    FakeSceneController sceneController;
    FakeCharacters characters;
    FakeBattle battle;
    FakeCameraProvider cameraProvider;
    game::UiPlayerResourcesView resourcesView;
    game::UiCastleProgressView castleView;
    CountingUiHelper castleHelper;
    // Read while a piece is being created: changing this or `withAnimator` has no effect on pieces
    // that already exist.
    bool withCastleView = true;
    bool withAnimator = true;
    game::LootData lootData;
    // Receives the fixture while it is still under construction, which works because the
    // constructor just stores the reference.
    HandLootFactory factory{*this};
    game::GameSceneConfig *sceneConfig = nullptr;
    std::unique_ptr<game::PoolController> pool;
    std::unique_ptr<game::CurrencyController> controller;
    std::shared_ptr<game::GameDataVo> gameData;
    std::vector<std::unique_ptr<game::CurrencyData>> definitions;
    // One leader for the whole test; it exists from the start but is not found through
    // `characters` until PlaceLeader() is called.
    FakeLeader leader;
    engine::SceneObject *leaderObject = nullptr;
    engine::SceneObject *stackRoot = nullptr;
    engine::SceneObject *resourcesPoint = nullptr;
    engine::SceneObject *castlePoint = nullptr;
    engine::SceneObject *castlePunch = nullptr;
    std::vector<std::string> credits;
    std::vector<glm::vec3> indicators;
    int sounds = 0;
    engine::CompositeDisposable taps;
};

inline game::LootAnimation *HandLootFactory::Create(const game::CurrencyData &currency) {
    // Builds the chain item, view, model and part, each the child of the one before. The piece
    // component sits on the item, the mesh and the optional animator on the model.
    engine::SceneObject &item = _fixture.scenes->CreateObject(currency.Id() + " loot " + std::to_string(++made));
    engine::SceneObject &view = _fixture.scenes->CreateObject("view");
    view.GetTransform().SetParent(&item.GetTransform(), false);
    engine::SceneObject &model = _fixture.scenes->CreateObject("model");
    model.GetTransform().SetParent(&view.GetTransform(), false);
    model.AddComponent<engine::MeshRenderer>();
    if (_fixture.withAnimator)
        model.AddComponent<engine::Animator>();
    // A child below the mesh, so that changes meant for the whole model, such as its layer, have
    // something deeper to reach.
    engine::SceneObject &part = _fixture.scenes->CreateObject("part");
    part.GetTransform().SetParent(&model.GetTransform(), false);
    auto &piece = item.AddComponent<game::LootAnimation>();
    piece.view = &view.GetTransform();
    // The pool is null for a piece made before Make(), and the castle view is null when the switch
    // is off.
    piece.Construct(_fixture.bus, &_fixture.characters, _fixture.pool.get(), &_fixture.cameraProvider,
                    &_fixture.resourcesView, _fixture.withCastleView ? &_fixture.castleView : nullptr,
                    &_fixture.battle);
    // The settings come from the currency and the model is the one built above, so the piece is
    // complete before the hook sees it.
    piece.SetData(currency.GetLootData(), &model);
    if (onMade)
        onMade(piece);
    return &piece;
}

} // namespace loot_test
