// The shipped character definitions under the real loaders with the
// characters table applied, and a unit injected through the shipped level
// scope (the real installers over content/scenes/game_level.json).

#include "game/buildings/ShippedLevelFixture.h"

#include "game/characters/CharacterData.h"
#include "game/characters/CharacterFactory.h"
#include "game/characters/CharacterView.h"
#include "game/characters/ICharacterFactory.h"
#include "game/config/tables/CharactersData.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/anim/Animator.h"
#include "engine/behaviour/GraphOwner.h"
#include "engine/di/Injectors.h"
#include "engine/scene/SceneObject.h"

#include <set>
#include <string>

namespace shipped_test {
namespace {

// Polls for the level scope by asking for one that can supply the character factory. A null result
// means the level is not up yet, so callers repeat the call inside RunUntil instead of treating
// null as a failure.
class ShippedCharacters : public ShippedLevel {
protected:
    engine::Scope *LevelScope() { return LevelScopeWith<game::ICharacterFactory>(); }
};

TEST_F(ShippedCharacters, TheSixDefinitionsLoadWithTheCharactersTableApplied) {
    LoadGame();
    engine::Scope *scope = nullptr;
    // The predicate stores the scope it finds, so the pointer used below is the very one that
    // ended the wait.
    ASSERT_TRUE(RunUntil([&] { return (scope = LevelScope()) != nullptr; }));
    auto *config = scope->TryResolve<game::GameConfig>();
    ASSERT_NE(config, nullptr);
    std::set<std::string> ids;
    for (const char *id : {"Leader", "Swordsman", "Archer", "EnemySwordsman", "EnemyArcher", "EnemyBoss"}) {
        game::CharacterData *data = config->GetCharacterDataById(id);
        ASSERT_NE(data, nullptr) << id;
        // The set drops duplicates, so a size of six shows that the six lookups gave six different
        // ids, not one definition answering to several names.
        ids.insert(data->Id());
    }
    EXPECT_EQ(ids.size(), 6u);
    game::CharacterData &leader = *config->GetCharacterDataById("Leader");
    ASSERT_NE(config->GetCharactersTableData(), nullptr);
    // The leader reference was taken before this call, so the values below pass only if the table
    // writes into the loaded definition itself and not into a copy.
    config->GetCharactersTableData()->ApplyData();
    EXPECT_FLOAT_EQ(leader.MaxHealth(), 150.0f);
    EXPECT_FLOAT_EQ(leader.SpeedMove(), 6.0f);
    EXPECT_EQ(leader.MaxStack(), 10) << "a field the table leaves comes from the asset";
    game::CharacterData &boss = *config->GetCharacterDataById("EnemyBoss");
    ASSERT_EQ(boss.PriorityTargets().size(), 1u);
    // Compares addresses: the boss must point at the same leader object that the config hands out,
    // not at a second load with equal values.
    EXPECT_EQ(boss.PriorityTargets()[0], &leader) << "definitions refer to each other by path";
    ExpectNoError();
}

TEST_F(ShippedCharacters, AUnitInjectedThroughTheLevelScopeGetsItsServicesAndItsEntity) {
    LoadGame();
    engine::Scope *scope = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (scope = LevelScope()) != nullptr; }));
    EXPECT_NE(dynamic_cast<game::CharacterFactory *>(scope->TryResolve<game::ICharacterFactory>()), nullptr);
    auto *config = scope->TryResolve<game::GameConfig>();
    ASSERT_NE(config, nullptr);

    engine::SceneObject &unit = services.scenes->CreateObject("TestUnit");
    unit.AddComponent<engine::Animator>();
    auto &view = unit.AddComponent<game::CharacterView>();
    // The definition must be set before Inject, because injection also initialises the view and
    // creates its entity, as the checks below show.
    view.characterData = config->GetCharacterDataById("Swordsman");
    // Drops whatever loading logged, so the error count below covers the injection alone.
    log.Clear();
    EXPECT_EQ(engine::Injectors::Shared().Inject<engine::Component>(*scope, view), engine::InjectResult::Injected)
        << "all eleven services resolve in the shipped level scope";
    EXPECT_TRUE(view.HasInit());
    ASSERT_NE(view.Entity(), nullptr);
    EXPECT_TRUE(view.Entity()->hasCharacterView());
    EXPECT_EQ(view.GetCaptionLocalize().empty(), false);
    // Without a graph on this test unit the view names what it lacks, and nothing else.
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("no behaviour graph owner on TestUnit"));
}

} // namespace
} // namespace shipped_test
