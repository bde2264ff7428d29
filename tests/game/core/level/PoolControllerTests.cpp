/*
 * Checks how PoolController lends out loot pieces and effect copies and what it keeps when they
 * come back. Each test sets up currencies and pool items first and then calls Start, because the
 * pools are filled during initialization. After that it spawns, releases or lets time pass. Two
 * traces show where an object came from: lootFactory.made grows only when a loot piece is newly
 * made, and the children of the pool root are the effect copies that have been returned or not yet
 * lent.
 */
#include "LevelFixture.h"

#include "game/config/tables/PoolItem.h"
#include "game/core/level/PoolController.h"
#include "game/core/scenes/GameSceneConfig.h"

#include "engine/kernel/Log.h"
#include "engine/scene/Template.h"

#include <gtest/gtest.h>

namespace level_test {
namespace {

class RecordingLootFactory final : public game::ILootAnimationFactory {
public:
    RecordingLootFactory(engine::SceneManager &scenes, Journal &journal) : _scenes(scenes), _journal(journal) {}
    int made = 0;

    game::LootAnimation *Create(const game::CurrencyData &currency) override {
        // The counter runs across currencies, so a piece's number is its place among all pieces
        // made, not among those of its own currency.
        engine::SceneObject &object = _scenes.CreateObject(currency.Id() + " piece " + std::to_string(++made));
        _journal.push_back("made " + object.Name());
        return &object.AddComponent<game::LootAnimation>();
    }

private:
    engine::SceneManager &_scenes;
    Journal &_journal;
};

class PoolFixture : public LevelFixture, public ::testing::Test {
protected:
    PoolFixture() {
        engine::SceneObject &configObject = scenes->CreateObject("GameSceneConfig");
        gameSceneConfig = &configObject.AddComponent<game::GameSceneConfig>();
        // The root is an object of its own, so its children are exactly what the controller puts
        // there and can be counted.
        gameSceneConfig->poolRoot = &scenes->CreateObject("PoolRoot").GetTransform();
    }

    engine::Template &EffectTemplate(const std::string &name) {
        // Each template sits behind its own pointer, so references returned earlier stay valid
        // when the vector grows.
        return *templates.emplace_back(std::make_unique<engine::Template>(std::make_unique<engine::SceneObject>(name)));
    }
    void PoolItems(std::vector<game::PoolItem> items) {
        // The config receives pointers into this vector, so the items must be in their final place
        // before the addresses are taken.
        poolItems = std::move(items);
        std::vector<const game::PoolItem *> listed;
        for (const auto &item : poolItems)
            listed.push_back(&item);
        config.SetPoolItems(listed);
    }
    // Call this after currencies, pool items and isTravelLevel are set; the pools and their first
    // pieces are made here from those values.
    game::PoolController &Start() {
        pools = std::make_unique<game::PoolController>(*gameSceneConfig, config, sceneController, lootFactory, *scenes,
                                                       scheduler);
        pools->Initialize();
        return *pools;
    }
    engine::Transform &PoolRoot() { return *gameSceneConfig->poolRoot.Get(); }
    // Returns a snapshot, so a test can go on using the list after a spawn or return has moved the
    // objects to another parent.
    std::vector<engine::SceneObject *> Children(engine::Transform &parent) {
        std::vector<engine::SceneObject *> children;
        for (int i = 0; i < parent.ChildCount(); ++i)
            children.push_back(&parent.GetChild(i).GameObject());
        return children;
    }
    static int CountActive(const std::vector<engine::SceneObject *> &objects) {
        int active = 0;
        for (auto *object : objects)
            active += object->ActiveSelf() ? 1 : 0;
        return active;
    }

    game::GameSceneConfig *gameSceneConfig = nullptr;
    RecordingLootFactory lootFactory{*scenes, journal};
    std::vector<std::unique_ptr<engine::Template>> templates;
    std::vector<game::PoolItem> poolItems;
    // Declared last and therefore destroyed first, while the factory, templates and items it was
    // given still exist.
    std::unique_ptr<game::PoolController> pools;
};

TEST_F(PoolFixture, OnATravelLevelLootIsNeverPooled) {
    // The numbers are the pool count and the pieces made in advance. On a main level two pieces
    // would be waiting after Start; here they must have no effect.
    game::CurrencyData &wood = Currency("Wood", 3, 2);
    sceneController.isTravelLevel = true;
    engine::LogCapture log;
    game::PoolController &controller = Start();
    EXPECT_FALSE(log.Contains("add pool for"));
    EXPECT_EQ(lootFactory.made, 0);

    game::LootAnimation *first = controller.SpawnLootAnimation(wood);
    game::LootAnimation *second = controller.SpawnLootAnimation(wood);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(lootFactory.made, 2) << "each piece is new";
    // The reference can still be asked after the object is destroyed, which the plain pointer
    // cannot.
    engine::ObjectRef<game::LootAnimation> released(first);
    controller.ReleaseLootAnimation(*first);
    Frame();
    EXPECT_TRUE(released.IsNone()) << "an unpooled piece is destroyed on release";
}

TEST_F(PoolFixture, MainLevelPoolsLootPerCurrencyFilledInAdvance) {
    // Each currency covers one case. Wood has count 2 and three pieces made in advance, so filling
    // may go beyond the count. Stone's count of 0 means no pool, whatever its second number says.
    // Gold has a pool that starts empty.
    game::CurrencyData &wood = Currency("Wood", 2, 3);
    Currency("Stone", 0, 5);
    Currency("Gold", 1, 0);
    engine::LogCapture log;
    game::PoolController &controller = Start();
    std::vector<std::string> added;
    for (const auto &line : log.Lines()) {
        if (line.text.find("add pool") != std::string::npos)
            added.push_back(line.text);
    }
    EXPECT_EQ(added, (std::vector<std::string>{"[PoolController] add pool for Wood pool count 2",
                                               "[PoolController] add pool for Gold pool count 1"}));
    EXPECT_EQ(lootFactory.made, 3) << "Wood's three pieces made at start; none for Stone or Gold";

    game::LootAnimation *piece = controller.SpawnLootAnimation(wood);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(lootFactory.made, 3) << "taken from the pool";
    EXPECT_EQ(piece->PoolCurrencyDataId(), "Wood");
    EXPECT_TRUE(piece->GameObject().ActiveSelf());

    // The piece gets a foreign parent and a changed scale, as if in use, so that the checks after
    // the release can show both being reset.
    engine::SceneObject &holder = scenes->CreateObject("flight");
    piece->GetTransform().SetParent(&holder.GetTransform());
    piece->GetTransform().SetLocalScale(glm::vec3(0.3f));
    controller.ReleaseLootAnimation(*piece);
    EXPECT_FALSE(piece->GameObject().ActiveSelf());
    // A resting loot piece has no parent, unlike effect copies, which rest under the pool root.
    EXPECT_EQ(piece->GetTransform().Parent(), nullptr);
    EXPECT_EQ(piece->GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(PoolFixture, LootPoolKeepsAtMostTwicePoolCountResting) {
    game::CurrencyData &gold = Currency("Gold", 1, 0);
    game::PoolController &controller = Start();
    std::vector<game::LootAnimation *> out;
    for (int i = 0; i < 3; ++i)
        out.push_back(controller.SpawnLootAnimation(gold));
    for (auto *piece : out)
        controller.ReleaseLootAnimation(*piece);
    // Gold's count of 1 lets two pieces rest. Three were made and released, so one was let go; the
    // three takes below reuse two and make one, which brings the factory from 3 to 4.
    const int madeBefore = lootFactory.made;
    for (int i = 0; i < 3; ++i)
        controller.SpawnLootAnimation(gold);
    EXPECT_EQ(lootFactory.made, madeBefore + 1) << "two rested, the third had to be made";
}

TEST_F(PoolFixture, EffectPoolHoldsCountCopiesAndLetsTheExtraOneGo) {
    engine::Template &sparks = EffectTemplate("Sparks");
    PoolItems({{&sparks, 5}});
    game::PoolController &controller = Start();
    EXPECT_TRUE(controller.HasItemInPool(&sparks));
    // Taken before the first spawn, so these are the copies made by Start.
    std::vector<engine::SceneObject *> resting = Children(PoolRoot());
    ASSERT_EQ(resting.size(), 5u);
    EXPECT_EQ(CountActive(resting), 0) << "pre-made copies rest deactivated under the pool root";

    engine::SceneObject &stage = scenes->CreateObject("stage");
    std::vector<engine::SceneObject *> taken;
    for (int i = 0; i < 6; ++i)
        taken.push_back(controller.SpawnGameObject(&sparks, &stage.GetTransform(), 1.0f));
    EXPECT_EQ(Children(stage.GetTransform()).size(), 6u);
    EXPECT_EQ(CountActive(taken), 6);
    EXPECT_TRUE(Children(PoolRoot()).empty()) << "the sixth take made a new copy";

    // All six copies were lent for 1 second, so this wait brings every one of them back.
    Seconds(1.0);
    std::vector<engine::SceneObject *> back = Children(PoolRoot());
    EXPECT_EQ(back.size(), 6u) << "every return puts the object under the pool root";
    EXPECT_EQ(CountActive(back), 0);

    for (int i = 0; i < 6; ++i)
        controller.SpawnGameObject(&sparks, &stage.GetTransform(), 1.0f);
    // Six objects lay under the root and five of them were lent again, which leaves the one the
    // pool did not keep. The sixth take made a new copy, so the stage holds six.
    EXPECT_EQ(Children(PoolRoot()).size(), 1u) << "five rested in the pool; the sixth was not kept";
    EXPECT_EQ(Children(stage.GetTransform()).size(), 6u);
}

TEST_F(PoolFixture, FinishedReturnsAreNotKeptAsALevelGoesOn) {
    engine::Template &sparks = EffectTemplate("Sparks");
    PoolItems({{&sparks, 2}});
    game::PoolController &controller = Start();
    engine::SceneObject &stage = scenes->CreateObject("stage");
    // Each copy is lent for 0.1 seconds and the round lasts 0.2, so it is back before the next
    // take and the pool of two never runs dry.
    for (int round = 0; round < 50; ++round) {
        controller.SpawnGameObject(&sparks, &stage.GetTransform(), 0.1f);
        Seconds(0.2);
    }
    controller.SpawnGameObject(&sparks, &stage.GetTransform(), 1.0f);
    // Only the last lending is still open. If finished returns stayed in the list, this would
    // count 51.
    EXPECT_EQ(controller.PendingReturnCount(), 1u);
    // Of the pool's two copies one is lent and the other rests.
    EXPECT_EQ(Children(PoolRoot()).size(), 1u) << "the earlier copies came back to the pool";
}

TEST_F(PoolFixture, UnpooledEffectIsDestroyedAfterItsLifetime) {
    engine::Template &smoke = EffectTemplate("Smoke");
    game::PoolController &controller = Start();
    engine::SceneObject &stage = scenes->CreateObject("stage");
    // Held as a reference because the object is destroyed during the test. No pool items were set,
    // so Smoke has no pool to return to.
    engine::ObjectRef<engine::SceneObject> copy = controller.SpawnGameObject(&smoke, &stage.GetTransform(), 0.5f);
    ASSERT_FALSE(copy.IsNone());
    EXPECT_EQ(copy->GetTransform().Parent(), &stage.GetTransform());
    // The lifetime of 0.5 seconds lies beyond three frames but within five.
    Frames(3);
    EXPECT_FALSE(copy.IsNone()) << "alive before its lifetime";
    Frames(2);
    EXPECT_TRUE(copy.IsNone());
    // A null template gives null back instead of a copy.
    EXPECT_EQ(controller.SpawnGameObject(nullptr, &stage.GetTransform(), 1.0f), nullptr);
}

TEST_F(PoolFixture, AnEarlyReleaseReturnsAPooledCopyOnceAndDestroysAPlainOne) {
    engine::Template &sparks = EffectTemplate("Sparks");
    engine::Template &smoke = EffectTemplate("Smoke");
    PoolItems({{&sparks, 1}});
    game::PoolController &controller = Start();
    engine::SceneObject &stage = scenes->CreateObject("stage");
    engine::SceneObject *first = controller.SpawnGameObject(&sparks, &stage.GetTransform(), 5.0f);
    ASSERT_NE(first, nullptr);
    Seconds(1.0);
    controller.ReleaseGameObject(*first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->GetTransform().Parent(), &PoolRoot()) << "back in the pool at once";
    // Releasing the same copy twice must neither destroy it nor put it in the pool a second time.
    controller.ReleaseGameObject(*first);
    EXPECT_FALSE(first->IsDestroyPending()) << "a copy at rest is the pool's and stays";

    // Lent again at about 1 second, the copy is due back at about 6. The wait below ends at about
    // 5.5, after the first lending would have run out but before this one does, so only a leftover
    // return could switch the copy off.
    engine::SceneObject *again = controller.SpawnGameObject(&sparks, &stage.GetTransform(), 5.0f);
    EXPECT_EQ(again, first) << "the pool's one copy is lent again";
    Seconds(4.5); // past the first lending's 5 s
    EXPECT_TRUE(again->ActiveSelf()) << "the first lending's timed return was cancelled";

    engine::ObjectRef<engine::SceneObject> plain = controller.SpawnGameObject(&smoke, &stage.GetTransform(), 5.0f);
    controller.ReleaseGameObject(*plain);
    Frames(1);
    EXPECT_TRUE(plain.IsNone()) << "a copy of no pool is destroyed";
}

TEST_F(PoolFixture, LevelEndCancelsPendingReturnsAndDropsLootPools) {
    engine::Template &sparks = EffectTemplate("Sparks");
    PoolItems({{&sparks, 1}});
    game::CurrencyData &wood = Currency("Wood", 2, 2);
    game::PoolController &controller = Start();
    engine::SceneObject &stage = scenes->CreateObject("stage");
    engine::SceneObject *effect = controller.SpawnGameObject(&sparks, &stage.GetTransform(), 0.5f);

    controller.Dispose();
    // Twice the effect's lifetime, so a return that was still scheduled would have run by now.
    Seconds(1.0);
    EXPECT_EQ(effect->GetTransform().Parent(), &stage.GetTransform()) << "the timed return was cancelled";
    EXPECT_TRUE(effect->ActiveSelf());
    const int made = lootFactory.made;
    // Two Wood pieces were made at start and none was taken. A pool that still existed would hand
    // one out and leave the factory's count unchanged.
    controller.SpawnLootAnimation(wood);
    EXPECT_EQ(lootFactory.made, made + 1) << "the loot pools are gone";
}

TEST_F(PoolFixture, RepeatedPoolItemNameKeepsTheFirstEntry) {
    engine::Template &first = EffectTemplate("Sparks");
    engine::Template &again = EffectTemplate("Sparks");
    // Both templates carry the name Sparks, so the second entry is dropped: the root gets 2
    // copies, not 4 or 6. The entry without a template adds none.
    PoolItems({{&first, 2}, {&again, 4}, {nullptr, 3}});
    engine::LogCapture log;
    Start();
    EXPECT_EQ(Children(PoolRoot()).size(), 2u);
    EXPECT_TRUE(log.Contains("pool item Sparks is listed again"));
}

TEST_F(PoolFixture, CopiesByNameFromAListOrTheFallback) {
    engine::Template &castle = EffectTemplate("Castle");
    engine::Template &tower = EffectTemplate("Tower");
    engine::Template &ruin = EffectTemplate("Ruin");
    game::PoolController &controller = Start();
    engine::SceneObject &parent = scenes->CreateObject("map");
    const std::vector<const engine::Template *> list{&castle, &tower};

    struct Row {
        const char *name;
        const engine::Template *fallback;
        const char *expected; // copy's name, or null
    } rows[] = {{"Tower", nullptr, "Tower(Clone)"}, {"tower", &ruin, "Ruin(Clone)"}, {"Keep", nullptr, nullptr}};
    for (const Row &row : rows) {
        engine::SceneObject *copy =
            controller.GetOrCreateByNameFromArray(row.name, &parent.GetTransform(), list, row.fallback);
        if (row.expected == nullptr) {
            EXPECT_EQ(copy, nullptr) << row.name;
            continue;
        }
        ASSERT_NE(copy, nullptr) << row.name;
        EXPECT_EQ(copy->Name(), row.expected);
        EXPECT_EQ(copy->GetTransform().Parent(), &parent.GetTransform());
    }
}

} // namespace
} // namespace level_test
