// The units' graphs end to end through the game's composition, on two small
// levels kept with the test: a main level where a scripted joystick walks
// the leader to a collectable of a stacked currency, and an arena (a travel level) where a soldier
// and an enemy fight. Fixed step, seeded random, a copy of the shipped
// content with the two levels in place of the shipped ones.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/buildings/zones/IInputProvider.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/signals/LevelSignals.h"

#include "engine/behaviour/Blackboard.h"
#include "engine/behaviour/GraphOwner.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTypes.h"
#include "engine/scene/Random.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Each test calls LoadGame itself, after SetUp has set contentDir to the overlay, so the content
// is complete before the load starts. The fixture drives one pointer; events and isPressed carry
// its state from one Stick call to the next.
class BehaviourRun : public shipped_test::ShippedLevel {
protected:
    void SetUp() override {
        ShippedLevel::SetUp();
        // Seeded for each test, before its load, so the draws don't depend on which tests ran
        // earlier.
        engine::Random::Seed(35);
        // The random suffix gives each run its own folder. The recursive copy below has no
        // overwrite option, so it would fail on files left in a shared one.
        overlay = fs::temp_directory_path() / ("castle-levels-" + std::to_string(std::random_device{}()));
        fs::copy(CASTLE_CONTENT_DIR, overlay, fs::copy_options::recursive);
        const fs::path levels(CASTLE_E2E_LEVELS);
        // The test levels take the shipped file names, so the game still loads game_level and
        // island_1 by name. The recursive copy has already put files there, and copy_file would
        // throw on them without overwrite_existing.
        fs::copy_file(levels / "main_level.json", overlay / "scenes/game_level.json",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(levels / "island_arena.json", overlay / "scenes/island_1.json",
                      fs::copy_options::overwrite_existing);
        contentDir = overlay.string();
    }
    void TearDown() override {
        // The base ends first, so the folder is not removed under a game that may still read it.
        ShippedLevel::TearDown();
        // With an error code, remove_all doesn't throw: a folder that can't be deleted is left
        // behind and the test result stands.
        std::error_code error;
        fs::remove_all(overlay, error);
    }

    // The running level's scope, once its registry has its leader.
    engine::Scope *LevelWithLeader(bool isTravelLevel) {
        engine::Scope *scope = nullptr;
        // Looks the scope up anew on every poll, because a level change replaces it. A pointer
        // kept from the earlier level must not be used after travelling.
        const bool isUp = RunUntil(
            [&] {
                scope = LevelScopeWith<game::ICharactersController>();
                if (scope == nullptr)
                    return false;
                auto &units = scope->Resolve<game::ICharactersController>();
                // Comparing the kind of level matters right after LoadLevel, when the main level's
                // scope may still be found with its leader in place. The null test of the scene
                // controller has to come before the question about it.
                return units.PlayerMain() != nullptr && units.SceneController() != nullptr &&
                       units.SceneController()->IsTravelLevel() == isTravelLevel;
            },
            900);
        return isUp ? scope : nullptr;
    }

    // The stick held at a direction (screen up is +z on these levels), or let go.
    void Stick(engine::Scope &scope, glm::vec2 direction) {
        auto &joystick = scope.Resolve<engine::Joystick>();
        const auto corners = joystick.background->WorldCorners();
        // Corners 0 and 2 lie diagonally, so their mean is the centre and half their x distance is
        // the radius. With x at 100 and 300, the centre is 200 and the radius 100, and direction
        // (0, 1) puts the pointer 100 above the centre in y.
        const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        const float radius = (corners[2].x - corners[0].x) * 0.5f;
        if (!events)
            events = std::make_unique<engine::UiEventSystem>(*services.scenes);
        if (direction == glm::vec2(0.0f)) {
            events->PointerUp(1, centre);
            isPressed = false;
            return;
        }
        // A held stick is one press: down on the first call, moves after that, and up on a zero
        // direction. Pointer id 1 has to be the same in all three.
        if (!isPressed)
            events->PointerDown(1, centre + direction * radius);
        else
            events->PointerMove(1, centre + direction * radius);
        isPressed = true;
    }

    bool IsOnWalkable(const glm::vec3 &position) {
        // Accepts a walkable point within 0.1 of the position; other area types are masked out and
        // count as a miss.
        const engine::NavHit hit = services.navigation->World().SamplePosition(
            position, 0.1f, engine::NavAreas::MaskOf(engine::NavAreas::kWalkable));
        return hit.found;
    }

    fs::path overlay;
    std::unique_ptr<engine::UiEventSystem> events;
    bool isPressed = false;
};

// Runs in three stages that build on each other: walk to the collectable, strike it with the stick
// released, then gather what it dropped.
TEST_F(BehaviourRun, TheLeaderWalksToACollectableAndStrikesItUntilItYields) {
    LoadGame();
    engine::Scope *scope = LevelWithLeader(false);
    ASSERT_NE(scope, nullptr) << "the main level starts with its leader";
    auto &units = scope->Resolve<game::ICharactersController>();
    game::CharacterView &leader = *units.PlayerMain();
    auto *bush = services.scenes->FindObjectOfType<game::CollectedResource>();
    ASSERT_NE(bush, nullptr);
    // Copied before the collectable is struck, as the later distances are measured from where it
    // stood at the start.
    const glm::vec3 bushAt = bush->GetTransform().Position();
    scope->Resolve<game::IInputProvider>().ShowInput(true);

    Stick(*scope, {0.0f, 1.0f});
    bool stayedOnWalkable = true;
    ASSERT_TRUE(RunUntil(
        [&] {
            // One step off the mesh is remembered for the rest of the walk, even if he returns to
            // it.
            stayedOnWalkable = stayedOnWalkable && IsOnWalkable(leader.GetTransform().Position());
            return glm::distance(leader.GetTransform().Position(), bushAt) < 2.0f;
        },
        240))
        << "the joystick walks him to the collectable";
    EXPECT_TRUE(stayedOnWalkable) << "every step stays on the walkable mesh";
    Stick(*scope, {0.0f, 0.0f});
    // Checked to be above zero below. A collectable that started without health would end the wait
    // at once and prove nothing about striking.
    const float healthBefore = bush->CurrentHealth();
    ASSERT_TRUE(RunUntil([&] { return bush->CurrentHealth() <= 0.0f; }, 1200))
        << "released, he strikes it until it yields";
    EXPECT_GT(healthBefore, 0.0f);

    // The pieces land where it stood.
    RunFrames(120);
    // Kept as object references, so that the lambdas below can test a piece before touching it.
    std::vector<engine::ObjectRef<game::LootAnimation>> pieces;
    for (game::LootAnimation *loot : services.scenes->FindObjectsOfType<game::LootAnimation>(false)) {
        EXPECT_LT(glm::distance(loot->GetTransform().Position(), bushAt), 3.0f) << "a piece lies by the collectable";
        pieces.emplace_back(loot);
    }
    ASSERT_FALSE(pieces.empty()) << "it yields pieces on the ground";

    // Walked over them, he stacks each one.
    int32_t stacked = 0;
    auto stackSubscription = leader.OnStack().Subscribe([&](const game::CurrencyAmountPtr &amount) {
        EXPECT_EQ(amount != nullptr ? amount->Id() : "", "Meat");
        ++stacked;
    });
    // A stacked piece is recognised by its parent: it hangs from the leader's stack root.
    const auto isStacked = [&](const engine::ObjectRef<game::LootAnimation> &piece) {
        return piece && piece->GetTransform().Parent() == leader.stackRoot.Get();
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            // Picks the first piece that still exists and isn't stacked. With piece 0 stacked and
            // 1 and 2 loose, next stays at 1 until that one is stacked too.
            const engine::ObjectRef<game::LootAnimation> *next = nullptr;
            for (const auto &piece : pieces)
                next = next == nullptr && piece && !isStacked(piece) ? &piece : next;
            if (next == nullptr) {
                Stick(*scope, {0.0f, 0.0f});
                return true;
            }
            const glm::vec3 toPiece = (*next)->GetTransform().Position() - leader.GetTransform().Position();
            // Ground x and z become stick x and y. An offset of (3, 0.2, 4) gives (3, 4), length
            // 5, so the stick points to (0.6, 0.8). The 0.3 limit also keeps a zero vector from
            // being normalized.
            const glm::vec2 flat(toPiece.x, toPiece.z);
            // Close by, he keeps walking past it: a piece waits for a moving leader.
            Stick(*scope, glm::length(flat) > 0.3f ? glm::normalize(flat) : glm::vec2(1.0f, 0.0f));
            return false;
        },
        900))
        << "every piece ends in his stack";
    // The extra frames give a late or repeated OnStack time to show in the count.
    RunFrames(30);
    EXPECT_EQ(stacked, static_cast<int32_t>(pieces.size())) << "one OnStack a piece";
    EXPECT_EQ(leader.Stack().size(), pieces.size());
    for (const auto &piece : pieces)
        EXPECT_TRUE(isStacked(piece)) << "each piece is laid on his stack root";
    // The handler writes to a local of this test, so it is dropped before that goes out of scope.
    stackSubscription.Dispose();
    ExpectNoError();
}

TEST_F(BehaviourRun, InTheArenaASoldierAndAnEnemyFightUntilOneFalls) {
    LoadGame();
    engine::Scope *scope = LevelWithLeader(false);
    ASSERT_NE(scope, nullptr);
    scope->Resolve<game::ICharactersController>().SceneController()->LoadLevel("island_1");
    scope = LevelWithLeader(true);
    ASSERT_NE(scope, nullptr) << "the arena loads as a travel level";
    auto &units = scope->Resolve<game::ICharactersController>();
    // An assertion, because front() below needs an enemy, and the outcome checks assume that one
    // death on that side ends the battle.
    ASSERT_EQ(units.Enemies().size(), 1u);
    game::CharacterView *enemy = units.Enemies().front().Get();
    game::CharacterView *soldier = nullptr;
    // The leader is a player as well, so he is passed over and the soldier is what remains.
    for (const auto &ref : units.Players())
        soldier = ref && !ref->IsMainPlayer() ? ref.Get() : soldier;
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(soldier, nullptr);
    EXPECT_NEAR(glm::distance(enemy->GetTransform().Position(), soldier->GetTransform().Position()), 8.0f, 0.1f);

    auto &bus = scope->Resolve<engine::SignalBus>();
    std::vector<game::SignalCharacterDeath> deaths;
    std::vector<game::SignalBattleComplete> outcomes;
    // Both streams are subscribed before either side is activated, so no early death or outcome is
    // missed.
    auto deathSubscription =
        bus.GetStream<game::SignalCharacterDeath>().Subscribe([&](const auto &signal) { deaths.push_back(signal); });
    auto outcomeSubscription =
        bus.GetStream<game::SignalBattleComplete>().Subscribe([&](const auto &signal) { outcomes.push_back(signal); });
    // Loot already lying in the level is counted first, so that only an increase passes as a drop.
    const size_t lootBefore = services.scenes->FindObjectsOfType<game::LootAnimation>(true).size();
    units.ActivatePlayersBattleNonSquadFormation();
    units.ActivateAllEnemies();

    ASSERT_TRUE(RunUntil([&] { return !deaths.empty(); }, 60 * 60)) << "they fight until one dies";
    // The reward's pieces are picked up again soon after they land: the most
    // seen at once tells that they dropped.
    size_t mostLoot = 0;
    for (int frame = 0; frame < 120; ++frame) {
        RunFrames(1);
        // Sampled after every single frame. Counts of 0, 3, 2, 0 give 3, where one look at the end
        // would give 0.
        mostLoot = std::max(mostLoot, services.scenes->FindObjectsOfType<game::LootAnimation>(true).size());
    }
    ASSERT_EQ(deaths.size(), 1u);
    game::CharacterView *fallen = deaths.front().CharacterView;
    // If neither of the two fell, this names the enemy as winner; the expectation below catches
    // that case.
    game::CharacterView *winner = fallen == enemy ? soldier : enemy;
    EXPECT_TRUE(fallen == enemy || fallen == soldier);
    EXPECT_FALSE(winner->IsDeath());
    EXPECT_LT(winner->Health.Value(), winner->MaxHealth()) << "the winner was hurt";
    // Either side may win. An enemy's death ends the battle with a win, while the soldier's death
    // must leave it open.
    if (fallen == enemy) {
        EXPECT_GT(mostLoot, lootBefore) << "its reward drops";
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_TRUE(outcomes.front().IsWin);
    } else {
        EXPECT_TRUE(outcomes.empty()) << "the leader still stands";
    }
    deathSubscription.Dispose();
    outcomeSubscription.Dispose();
    ExpectNoError();
}

} // namespace
} // namespace e2e
