/*
 * Checks when the squad attack, soldier training and level completion steps finish, by feeding
 * them registry events, zone activations and battle signals. Tests fill the registry's enemy and
 * player lists, activate a step and then report deaths or creations by hand, because editing a
 * list reports nothing by itself. A list has to be changed before its event goes out if the step
 * is to count correctly from inside its handler. Marker removal is checked a frame after
 * completion. The level completion tests add a tutorial controller with several running steps and
 * a trigger zone that a tagged leader walks through.
 */
#include "game/guidance/tutorial/TsBattleSteps.h"

#include "TutorialFixture.h"

#include "game/battle/formations/Squad.h"
#include "game/battle/formations/SquadFormation.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcProductionAdvancedCharacter.h"
#include "game/buildings/zones/StartBattleTriggerZone.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/characters/CharacterData.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/NullCharactersController.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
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
    // The entries refer to units that the fixture owns, so taking one out of a list does not
    // destroy the unit.
    CharacterList enemies;
    CharacterList players;
    engine::Subject<game::CharacterView *> deaths;
    engine::Subject<game::CharacterView *> created;

    const CharacterList &Enemies() const override { return enemies; }
    const CharacterList &Players() const override { return players; }
    engine::Observable<game::CharacterView *> OnDeathCharacter() const override { return deaths.AsObservable(); }
    engine::Observable<game::CharacterView *> OnCreateCharacter() const override { return created.AsObservable(); }
    // Empty references are skipped. Enemies made without a squad hold a null squad, so a null
    // argument would match exactly those. With three raiders in a camp and one guard elsewhere,
    // asking for the camp's squad gives three.
    CharacterList GetCharactersEnemyInSquad(const game::Squad *squad) const override {
        CharacterList members;
        for (const auto &enemy : enemies)
            if (enemy.Get() != nullptr && enemy->GetSquad() == squad)
                members.push_back(enemy);
        return members;
    }
    // The unit is matched by address and taken off both sides before the event, so a step that
    // counts the squad in its handler no longer finds it. The unit object lives on in the fixture,
    // which keeps the reported pointer valid.
    void Kill(game::CharacterView &unit) {
        for (CharacterList *side : {&enemies, &players})
            std::erase_if(*side, [&](const auto &ref) { return ref.Get() == &unit; });
        deaths.OnNext(&unit);
    }
};

class TsBattleKindsTest : public TutorialKindsTest {
protected:
    // Registers the unit on its side without reporting a creation, so to a step it is someone
    // already present. Units are held through unique_ptr, so the returned reference stays good
    // while the vector grows.
    game::CharacterView &Unit(const std::string &name, bool isEnemy, game::Squad *squad = nullptr) {
        auto object = std::make_unique<level_test::FakeViewObject>();
        object->name = name;
        auto &unit = *_units.emplace_back(std::make_unique<game::CharacterView>(std::move(object)));
        unit.standIn.isEnemy = isEnemy;
        unit.SetSquad(squad);
        (isEnemy ? registry.enemies : registry.players).emplace_back(&unit);
        return unit;
    }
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
    // This enemy has no squad and outlives all three raiders. After the last kill the squad is at
    // zero while one enemy remains, so the completion must come from the squad count.
    Unit("Guard elsewhere", true);
    auto &step = Kind<game::TsAttackSquad>("Attack");
    step.Construct(markers, registry);
    // The squad may be set after Construct, as long as that happens before activation.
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
    // Clearing the list reports nothing, so the step learns of it only with the next death.
    registry.enemies.clear(); // the squad's member went another way
    // The reported unit is not in the target squad, yet its death is enough to make the step look
    // at the lists again, and they are empty by now.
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
    // No death is reported in this test, so the empty squad has to be noticed by the activation
    // itself. A missing squad is treated differently: it logs and keeps the step waiting.
    Run(empty);
    Run(none);
    EXPECT_TRUE(empty.IsComplete());
    EXPECT_EQ(LiveMarkers(), 0u);
    EXPECT_TRUE(none.IsActive());
    EXPECT_TRUE(log.Contains("problem in AttackSquad targetSquad is null"));
}

TEST_F(TsBattleKindsTest, SquadPlayerActivateWithoutABuiltKeepLogsAndCompletes) {
    engine::LogCapture log;
    // This provider has no barracks to offer. The step then has no place for its marker, and it
    // completes with an error instead of waiting for soldiers.
    game::NullBuildingsProvider buildings;
    auto &step = Kind<game::TsSquadPlayerActivate>("Train");
    step.Construct(markers, registry, buildings);
    Run(step);
    EXPECT_TRUE(step.IsComplete());
    EXPECT_TRUE(log.Contains("TsSquadPlayerActivate error not found produce zone"));
    // The count pins the failure to a single error line, so a second one from the same path would
    // fail the test.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

// A player side of the leader and soldiers, one advanced barracks whose
// squad formation the marker stands at, and the level's start zones.
class TsSquadPlayerActivateTest : public TsBattleKindsTest {
protected:
    // The leader is registered through Unit and so carries no character data. He is on the player
    // side in each of these tests and must stay out of the soldier count.
    TsSquadPlayerActivateTest() {
        swordsman.SetIdentity("Game/Characters/Swordsman", "Swordsman");
        archer.SetIdentity("Game/Characters/Archer", "Archer");
        Unit("Leader", false);
        engine::SceneObject &keep = scenes->CreateObject("Keep");
        auto &view = keep.AddComponent<game::BuildingView>();
        view.level = 1;
        auto &barracks = keep.AddComponent<game::OcProductionAdvancedCharacter>();
        game::ProductionAdvanceCharacterData row;
        engine::SceneObject &formation = scenes->CreateObject("Keep formation");
        formation.GetTransform().SetParent(&keep.GetTransform(), false);
        // The formation pointer has to be in the row before push_back, which stores a copy.
        // Setting it afterwards would leave the barracks' own row without a formation to mark.
        row.SquadFormation = &formation.AddComponent<game::SquadFormation>();
        barracks.productionAdvanceCharacterData.push_back(row);
        game::GameEntity *entity = context.CreateEntity();
        entity->AddBuildingView(&view);
        barracks.SetEntity(*entity);
        keeps.advanced.push_back(entity);
    }
    // Adds a soldier quietly: the unit is listed but no creation is reported. Use it for soldiers
    // who are there before the step runs, and Create for those who arrive while it waits.
    game::CharacterView &Soldier(const std::string &name, game::CharacterData &data, bool isEnemy = false) {
        game::CharacterView &unit = Unit(name, isEnemy);
        unit.characterData = &data;
        return unit;
    }
    // A unit joins a side, as the registry reports it.
    void Create(game::CharacterData &data, bool isEnemy = false) {
        // Soldier puts the unit in its list before OnNext reports it. Enemies go through the same
        // event, so the step has to tell the sides apart by itself. The running number keeps the
        // names distinct within a test.
        registry.created.OnNext(&Soldier(data.Id() + " " + std::to_string(++_made), data, isEnemy));
    }
    // The step's fields are filled in after Construct and take effect when it is activated, so
    // callers must be done with them before Run. The wanted type is the swordsman throughout.
    game::TsSquadPlayerActivate &Make(int32_t wanted, bool anyType, bool shouldCheck) {
        auto &step = Kind<game::TsSquadPlayerActivate>("Train");
        step.Construct(markers, registry, keeps);
        step.targetCharacter = &swordsman;
        step.countTargetCharacters = wanted;
        step.canUseOtherCharacterType = anyType;
        step.shouldCheckOnActivate = shouldCheck;
        return step;
    }
    // These zones get no presenter and are activated directly. The tests never hand them to the
    // step either.
    game::StartBattleTriggerZone &Zone(const std::string &name, bool isTravel) {
        auto &zone = scenes->CreateObject(name).AddComponent<game::StartBattleTriggerZone>();
        zone.isZoneTravel = isTravel;
        return zone;
    }

    class Keeps final : public game::NullBuildingsProvider {
    public:
        EntityList advanced;
        const EntityList &GetProductionsAdvanceCharacter() override { return advanced; }
    };

    game::CharacterData swordsman;
    game::CharacterData archer;
    game::GameContext context;
    Keeps keeps;

private:
    int _made = 0;
};

// One row of the counting test, where the step wants 4 soldiers. The row's name is also the test's
// name, so it may hold only letters, digits and underscores.
struct SquadCase {
    const char *name;
    bool anyType;
    bool shouldCheck;
    int presentSwordsmen;
    int presentArchers;
    bool completesAtOnce;
    const char *created; // then created in turn: 's' swordsman, 'a' archer, 'e' enemy swordsman
    // Counts positions in the string, including units that do not qualify. With 2 swordsmen
    // present and "aesas", the swordsmen at positions 3 and 5 bring the count to 4, so the value
    // is 5.
    int completesAfter;  // how many of them complete it; 0 for never
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of its raw bytes. It must stay in the same namespace as SquadCase for that.
void PrintTo(const SquadCase &row, std::ostream *out) {
    *out << row.name;
}

class TsSquadPlayerCountTest : public TsSquadPlayerActivateTest, public ::testing::WithParamInterface<SquadCase> {};

TEST_P(TsSquadPlayerCountTest, CountsFromThePresentSoldiers) {
    const SquadCase &row = GetParam();
    // The present soldiers are registered before the step runs, so its count at activation already
    // includes them.
    for (int i = 0; i < row.presentSwordsmen; ++i)
        Soldier("Present swordsman " + std::to_string(i), swordsman);
    for (int i = 0; i < row.presentArchers; ++i)
        Soldier("Present archer " + std::to_string(i), archer);
    auto &step = Make(4, row.anyType, row.shouldCheck);
    Run(step);
    EXPECT_EQ(step.IsComplete(), row.completesAtOnce);
    EXPECT_EQ(markers.IsLive("Keep formation"), !row.completesAtOnce) << "made, and gone with the completion";
    const std::string created = row.created;
    for (size_t i = 0; i < created.size(); ++i) {
        // Checked before each unit, so a completion that comes too early fails here and names the
        // unit it came before.
        EXPECT_FALSE(step.IsComplete()) << "before unit " << i + 1;
        Create(created[i] == 'a' ? archer : swordsman, created[i] == 'e');
        // The position is counted from 1, so a row with 0 never stops the loop and all its units
        // are created.
        if (static_cast<int>(i) + 1 == row.completesAfter)
            break;
    }
    EXPECT_EQ(step.IsComplete(), row.completesAfter > 0 || row.completesAtOnce);
}

// In the row without the check, four swordsmen are present but the step still waits. An archer
// does not move it, and the next swordsman makes it count and finish, hence 2. In the any-type row
// the leader is left out, so it starts at 1 + 1 = 2, skips the enemy and reaches 4 with the second
// archer, the third unit. The row with only archers and enemies stays at 2 through all six units.
INSTANTIATE_TEST_SUITE_P(
    Soldiers, TsSquadPlayerCountTest,
    ::testing::Values(SquadCase{"TwoOfFourCompleteOnTheSecondNewOne", false, true, 2, 1, false, "aesas", 5},
                      SquadCase{"OtherTypesAndEnemiesNeverCount", false, true, 2, 0, false, "aeaeaa", 0},
                      SquadCase{"FourPresentCompleteAtOnce", false, true, 4, 0, true, "", 0},
                      SquadCase{"WithoutTheCheckFourPresentWaitForANewOne", false, false, 4, 0, false, "as", 2},
                      SquadCase{"AnyTypeCountsEverySoldierButTheLeader", true, true, 1, 1, false, "eaa", 3}),
    [](const auto &info) { return std::string(info.param.name); });

// A second way to finish the training step: starting the battle ends it even though the wanted
// number, 4 swordsmen, was never reached.
TEST_F(TsSquadPlayerActivateTest, ABattleStartAtTheBattleZoneWithOneSoldierCompletes) {
    game::StartBattleTriggerZone &travel = Zone("Harbour", true);
    game::StartBattleTriggerZone &battle = Zone("Field", false);
    auto &step = Make(4, false, true);
    Run(step);
    battle.Activate();
    EXPECT_FALSE(step.IsComplete()) << "the leader alone";
    // Soldier reports no creation and an archer is not the wanted type, so the completion further
    // down can only come from the battle start.
    Soldier("Archer", archer);
    travel.Activate();
    EXPECT_FALSE(step.IsComplete()) << "a trip is not the battle";
    battle.Activate();
    EXPECT_TRUE(step.IsComplete()) << "one soldier of any type is enough";
    Frame();
    EXPECT_EQ(LiveMarkers(), 0u);
}

// The level-complete step under a controller with other running steps.
class TsCompleteLevelTest : public TsBattleKindsTest {
protected:
    TsCompleteLevelTest() {
        Settings(R"({"missionsEnabled": false})");
        sceneController.isTravelLevel = true;
        tutorial = &scenes->CreateObject("Tutorial").AddComponent<game::TutorialSceneController>();
        engine::SceneObject &zoneObject = scenes->CreateObject("Castle capture");
        // The object is switched off while its parts are added, so the zone first becomes active
        // with its collider and settings in place.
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
        // Well outside the zone, whose box is 4 wide and so reaches 2 from its centre. Without
        // this distance the leader would start the test inside.
        leaderObject->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
        leaderObject->AddComponent<engine::SphereCollider>().radius = 0.25f;
        first = &Step("Walk", "guid-Walk", &tutorial->GameObject());
        second = &Step("Look", "guid-Look", &tutorial->GameObject());
        finish = &Step<game::TsCompleteLevel>("Finish", "guid-Finish", &tutorial->GameObject());
        finish->completeTriggerZone = zone;
        // The finish step waits for no other step, so it is already running when the battle signal
        // comes.
        finish->hasRequiredSteps = false;
        later = &Step("Later", "guid-Later", &tutorial->GameObject());
        // The later step depends on the first. That makes it the one to start when the first
        // completes, which the won battle has to prevent.
        later->_requiredSteps.emplace_back(first);
        BindTutorialServices();
        scope.Bind<game::ITargetIndicatorsController>().FromInstance(&markers);
        // The bindings and this injector are in place before Build, and Build comes before Inject,
        // because the controller's steps take their services from the finished scope.
        engine::Injectors::Shared().Register<game::TsCompleteLevel>();
        scope.Build();
        scope.Inject(*tutorial);
        // Fired once injection is done. The tests then find the first two steps active without
        // having activated them.
        bus.Fire(game::SignalLevelPrepareComplete{});
        Watch(*finish);
    }

    // The leader walks into the zone and out again.
    void Visit() {
        // The leader stops once inside the box and once far outside. Walking out matters as much
        // as walking in: if he stayed, a second Visit would begin inside and bring no new entry.
        // Each stop runs three physics steps with a frame after each.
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
    // The lost battle goes first, on the same running steps, to show that the signal's flag is
    // read and not just its arrival.
    bus.Fire(game::SignalBattleComplete{false});
    EXPECT_TRUE(first->IsActive()) << "a lost battle ends nothing";
    bus.Fire(game::SignalBattleComplete{true});
    EXPECT_TRUE(first->IsComplete());
    EXPECT_TRUE(second->IsComplete());
    // The win ends the other steps but not this one. It only marks the zone and goes on waiting
    // for the leader to enter it.
    EXPECT_FALSE(finish->IsComplete());
    // Its required step has just completed, so under ordinary rules it would be due to start now.
    EXPECT_FALSE(later->IsActive()) << "nothing starts after the end";
    ASSERT_EQ(markers.made.size(), 1u);
    EXPECT_EQ(markers.made[0]->GameObject().Name(), "marker at Castle capture");
}

TEST_F(TsCompleteLevelTest, EveryActivationOfTheZoneCompletesTheStepAgain) {
    bus.Fire(game::SignalBattleComplete{true});
    // Drops what the won battle wrote, so the counts below cover the two visits alone.
    journal.clear();
    Visit();
    Visit();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "complete Finish"), 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "feedback"), 2);
    // The first two entries come from the won battle. The finish step completes twice but is saved
    // once, so repeated visits do not lengthen the saved list.
    EXPECT_EQ(*Level().TutorialStepsCompleted, (std::vector<std::string>{"guid-Walk", "guid-Look", "guid-Finish"}));
    EXPECT_EQ(markers.made.size(), 1u);
    EXPECT_NE(markers.made[0].Get(), nullptr) << "the won battle's marker stays";
}

} // namespace
} // namespace tutorial_test
