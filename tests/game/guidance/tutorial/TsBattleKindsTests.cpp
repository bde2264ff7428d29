#include "game/guidance/tutorial/TsBattleSteps.h"

#include "TutorialFixture.h"

#include "game/battle/formations/Squad.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/characters/CharacterData.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/NullCharactersController.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/providers/NullBuildingsProvider.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/guidance/missions/ITargetIndicatorsController.h"
#include "game/guidance/missions/TargetIndicatorView.h"
#include "game/ui_framework/ILocalizationProvider.h"

#include "engine/di/Injectors.h"
#include "engine/kernel/Log.h"
#include "engine/physics/Collider.h"

#include <gtest/gtest.h>

#include <memory>

namespace tutorial_test {
namespace {

// The registry's two sides; a death leaves the lists before it is reported.
class Registry final : public game::NullCharactersController {
public:
    CharacterList enemies;
    CharacterList players;
    engine::Subject<game::CharacterView *> deaths;
    engine::Subject<game::CharacterView *> created;

    const CharacterList &Enemies() const override { return enemies; }
    const CharacterList &Players() const override { return players; }
    engine::Observable<game::CharacterView *> OnDeathCharacter() const override { return deaths.AsObservable(); }
    engine::Observable<game::CharacterView *> OnCreateCharacter() const override { return created.AsObservable(); }
    CharacterList GetCharactersEnemyInSquad(const game::Squad *squad) const override {
        CharacterList members;
        for (const auto &enemy : enemies)
            if (enemy.Get() != nullptr && enemy->GetSquad() == squad)
                members.push_back(enemy);
        return members;
    }
    void Kill(game::CharacterView &unit) {
        for (CharacterList *side : {&enemies, &players})
            std::erase_if(*side, [&](const auto &ref) { return ref.Get() == &unit; });
        deaths.OnNext(&unit);
    }
};

class TsBattleKindsTest : public TutorialFixture, public ::testing::Test {
protected:
    template <class T> T &Kind(const std::string &name) {
        T &step = Step<T>(name, "guid-" + name);
        Screens(step);
        Watch(step);
        return step;
    }
    void Run(game::TutorialStep &step) {
        step.Activate();
        Frame();
    }
    game::CharacterView &Unit(const std::string &name, bool isEnemy, game::Squad *squad = nullptr) {
        auto object = std::make_unique<level_test::FakeViewObject>();
        object->name = name;
        auto &unit = *_units.emplace_back(std::make_unique<game::CharacterView>(std::move(object)));
        unit.standIn.isEnemy = isEnemy;
        unit.SetSquad(squad);
        (isEnemy ? registry.enemies : registry.players).emplace_back(&unit);
        return unit;
    }
    size_t LiveMarkers() const {
        size_t live = 0;
        for (const auto &marker : markers.made)
            live += marker.Get() != nullptr ? 1 : 0;
        return live;
    }

    Markers markers{*scenes};
    Registry registry;

private:
    std::vector<std::unique_ptr<game::CharacterView>> _units;
};

TEST_F(TsBattleKindsTest, AttackSquadCompletesOnTheLastDeathOfItsSquad) {
    engine::SceneObject &camp = scenes->CreateObject("Camp");
    game::Squad &squad = camp.AddComponent<game::Squad>();
    std::vector<game::CharacterView *> members;
    for (const char *name : {"Raider 1", "Raider 2", "Raider 3"})
        members.push_back(&Unit(name, true, &squad));
    Unit("Guard elsewhere", true);
    auto &step = Kind<game::TsAttackSquad>("Attack");
    step.Construct(markers, registry);
    step.targetSquad = &squad;
    Run(step);
    EXPECT_EQ(LiveMarkers(), 1u);
    registry.Kill(*members[0]);
    registry.Kill(*members[1]);
    EXPECT_FALSE(step.IsComplete());
    registry.Kill(*members[2]);
    EXPECT_TRUE(step.IsComplete());
    Frame();
    EXPECT_EQ(LiveMarkers(), 0u);
}

TEST_F(TsBattleKindsTest, AttackSquadCompletesWhenNoEnemyIsLeftAnywhere) {
    engine::SceneObject &camp = scenes->CreateObject("Camp");
    game::Squad &squad = camp.AddComponent<game::Squad>();
    Unit("Raider", true, &squad);
    game::CharacterView &other = Unit("Other", true);
    auto &step = Kind<game::TsAttackSquad>("Attack");
    step.Construct(markers, registry);
    step.targetSquad = &squad;
    Run(step);
    registry.enemies.clear(); // the squad's member went another way
    registry.deaths.OnNext(&other);
    EXPECT_TRUE(step.IsComplete());
}

TEST_F(TsBattleKindsTest, AttackSquadAtAnEmptySquadCompletesAtOnceAndWithoutOneWaits) {
    engine::LogCapture log;
    engine::SceneObject &camp = scenes->CreateObject("Camp");
    game::Squad &squad = camp.AddComponent<game::Squad>();
    auto &empty = Kind<game::TsAttackSquad>("Empty");
    empty.Construct(markers, registry);
    empty.targetSquad = &squad;
    auto &none = Kind<game::TsAttackSquad>("None");
    none.Construct(markers, registry);
    Run(empty);
    Run(none);
    EXPECT_TRUE(empty.IsComplete());
    EXPECT_EQ(LiveMarkers(), 0u);
    EXPECT_TRUE(none.IsActive());
    EXPECT_TRUE(log.Contains("problem in AttackSquad targetSquad is null"));
}

TEST_F(TsBattleKindsTest, SquadPlayerActivateWithoutABuiltKeepLogsAndCompletes) {
    engine::LogCapture log;
    game::NullBuildingsProvider buildings;
    auto &step = Kind<game::TsSquadPlayerActivate>("Train");
    step.Construct(markers, registry, buildings);
    Run(step);
    EXPECT_TRUE(step.IsComplete());
    EXPECT_TRUE(log.Contains("TsSquadPlayerActivate error not found produce zone"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

// The level-complete step under a controller with other running steps.
class TsCompleteLevelTest : public TsBattleKindsTest {
protected:
    TsCompleteLevelTest() {
        Settings(R"({"missionsEnabled": false})");
        sceneController.isTravelLevel = true;
        tutorial = &scenes->CreateObject("Tutorial").AddComponent<game::TutorialSceneController>();
        engine::SceneObject &zoneObject = scenes->CreateObject("Castle capture");
        zoneObject.SetActive(false);
        zone = &zoneObject.AddComponent<game::TriggerZone>();
        zone->stopToActivate = false;
        auto &box = zoneObject.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {4.0f, 2.0f, 4.0f};
        zone->boxCollider = &box;
        zoneObject.SetActive(true);
        leaderObject = &scenes->CreateObject("Leader");
        leaderObject->SetTag(game::TriggerZone::kDefaultActivateTag);
        leaderObject->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
        leaderObject->AddComponent<engine::SphereCollider>().radius = 0.25f;
        first = &Step("Walk", "guid-Walk", &tutorial->GameObject());
        second = &Step("Look", "guid-Look", &tutorial->GameObject());
        finish = &Step<game::TsCompleteLevel>("Finish", "guid-Finish", &tutorial->GameObject());
        finish->completeTriggerZone = zone;
        finish->hasRequiredSteps = false;
        later = &Step("Later", "guid-Later", &tutorial->GameObject());
        later->_requiredSteps.emplace_back(first);
        scope.Bind<engine::SignalBus>().FromInstance(&bus);
        scope.Bind<game::IGameDataController>().FromInstance(&gameData);
        scope.Bind<game::GameConfig>().FromInstance(&config);
        scope.Bind<game::ISceneController>().FromInstance(&sceneController);
        scope.Bind<game::UiHintsViewPresenter>().FromInstance(&hints);
        scope.Bind<game::IUiBattleActivateMapViewPresenter>().FromInstance(&map);
        scope.Bind<game::ILocalizationProvider>().FromInstance(&texts);
        scope.Bind<game::ITargetIndicatorsController>().FromInstance(&markers);
        engine::Injectors::Shared().Register<game::TsCompleteLevel>();
        scope.Build();
        scope.Inject(*tutorial);
        bus.Fire(game::SignalLevelPrepareComplete{});
        Watch(*finish);
    }

    // The leader walks into the zone and out again.
    void Visit() {
        for (glm::vec3 at : {glm::vec3(0.5f, 0.0f, 0.5f), glm::vec3(10.0f, 0.0f, 0.0f)}) {
            leaderObject->GetTransform().SetPosition(at);
            for (int i = 0; i < 3; ++i) {
                physics.FixedStep();
                Frame();
            }
        }
    }

    game::TutorialSceneController *tutorial = nullptr;
    engine::SceneObject *leaderObject = nullptr;
    game::TriggerZone *zone = nullptr;
    game::TutorialStep *first = nullptr;
    game::TutorialStep *second = nullptr;
    game::TsCompleteLevel *finish = nullptr;
    game::TutorialStep *later = nullptr;
};

TEST_F(TsCompleteLevelTest, AWonBattleEndsTheOtherStepsAndMarksTheZone) {
    ASSERT_TRUE(first->IsActive());
    ASSERT_TRUE(second->IsActive());
    bus.Fire(game::SignalBattleComplete{false});
    EXPECT_TRUE(first->IsActive()) << "a lost battle ends nothing";
    bus.Fire(game::SignalBattleComplete{true});
    EXPECT_TRUE(first->IsComplete());
    EXPECT_TRUE(second->IsComplete());
    EXPECT_FALSE(finish->IsComplete());
    EXPECT_FALSE(later->IsActive()) << "nothing starts after the end";
    ASSERT_EQ(markers.made.size(), 1u);
    EXPECT_EQ(markers.made[0]->GameObject().Name(), "marker at Castle capture");
}

TEST_F(TsCompleteLevelTest, EveryActivationOfTheZoneCompletesTheStepAgain) {
    bus.Fire(game::SignalBattleComplete{true});
    journal.clear();
    Visit();
    Visit();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "complete Finish"), 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "feedback"), 2);
    EXPECT_EQ(*Level().TutorialStepsCompleted, (std::vector<std::string>{"guid-Walk", "guid-Look", "guid-Finish"}));
    EXPECT_EQ(markers.made.size(), 1u);
    EXPECT_NE(markers.made[0].Get(), nullptr) << "the won battle's marker stays";
}

} // namespace
} // namespace tutorial_test
