// The character-upgrade building's zone: shown only while the building
// stands with its canvas hidden, its visits published as the panel's
// streams, its level-ups kept in the saved game, and a missing zone logged.

#include "game/buildings/components/BuildingComponentsFixture.h"

#include "game/buildings/upgrades/BuildingCharacterUpgradeAddedReactiveSystem.h"
#include "game/buildings/upgrades/TownHallAddedReactiveSystem.h"
#include "game/buildings/upgrades/UnitUpgradeAddedReactiveSystem.h"
#include "game/core/save/GameDataVo.h"

#include <gtest/gtest.h>

#include <string>

namespace components_test {
namespace {

// The building's name follows this text in the log. Tests count with the name to pin down one
// building, or with the prefix alone to count them all.
constexpr const char *kNoZone = "[BuildingCharacterUpgradeAddedReactiveSystem] error not set ActivateTriggerZone for ";

class CharacterUpgradeZone : public BuildingComponentsFixture {
protected:
    // The system is activated before its two streams are tapped. What they publish goes into the
    // journal as "open" or "close" plus the building's name.
    CharacterUpgradeZone() {
        engine::Collider::RegisterTypes(registry);
        system.Activate();
        system.OnActivateZone().Subscribe([this](game::GameEntity *e) { Seen("open", e); }).AddTo(taps);
        system.OnDeactivateZone().Subscribe([this](game::GameEntity *e) { Seen("close", e); }).AddTo(taps);
    }
    ~CharacterUpgradeZone() override { system.Deactivate(); }

    // A character-upgrade building at `level` with a zone 10 units east of the origin.
    Building Workshop(int32_t level, bool hasZone = true) {
        // With hasZone false the component is still added but its zone stays unset, and so does
        // the fixture's zone pointer. IsCanvasShown() must not be called then.
        return Made(
            "Workshop",
            [&](engine::SceneObject &o) {
                auto &upgrade = o.AddComponent<game::OcCharacterUpgrade>();
                if (!hasZone)
                    return;
                zone = &Zone(o, "Workshop zone");
                zone->GameObject().GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
                upgrade.activateTriggerZone = zone;
            },
            level);
    }
    // Accepts a null entity or one without a view and writes "none", so an unexpected event shows
    // up as a failed comparison instead of a crash.
    void Seen(const std::string &what, game::GameEntity *entity) {
        const game::BuildingView *view = entity != nullptr ? entity->buildingView().BuildingView.Get() : nullptr;
        journal.push_back(what + " " + (view != nullptr ? view->Name() : "none"));
    }
    // Reads the canvas's own flag, so a zone that is switched off cannot pass for a hidden canvas.
    bool IsCanvasShown() const { return zone->CanvasTriggerZone()->GameObject().ActiveSelf(); }

    level_test::FakeGameData gameData;
    // Declared after gameData because it is constructed with it, and members are built in order of
    // declaration.
    game::BuildingCharacterUpgradeAddedReactiveSystem system{context, gameData};
    game::TriggerZone *zone = nullptr;
};

TEST_F(CharacterUpgradeZone, IsOffBeforeTheBuildingStandsAndOnWithItsCanvasHiddenOnceBuilt) {
    Building building = Workshop(0);
    system.Execute();
    EXPECT_FALSE(zone->GameObject().ActiveSelf());

    building.view->LevelUp(1);
    EXPECT_TRUE(zone->GameObject().ActiveInHierarchy());
    EXPECT_FALSE(IsCanvasShown());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << building_view_test::Joined(log);
}

TEST_F(CharacterUpgradeZone, StandingInTheZoneOpensThePanelAndLeavingClosesIt) {
    Workshop(1);
    system.Execute();
    engine::SceneObject &leader = Leader({0.0f, 0.0f, 0.0f});
    // Lets the leader be seen outside the zone first, 10 units away, so the first "open" comes
    // from walking in. The second entry shows that leaving makes the zone ready to open again.
    Step();

    leader.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    Step(2);
    leader.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    Step(2);
    leader.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    Step(2);
    EXPECT_EQ(journal, (level_test::Journal{"open Workshop", "close Workshop", "open Workshop"}));
}

TEST_F(CharacterUpgradeZone, ALevelUpIsKeptInTheSavedGame) {
    Building building = Workshop(2);
    system.Execute();

    building.view->LevelUp(3);
    EXPECT_EQ(gameData.gameData->LastCharacterUpgradeLevel, 3);
}

TEST_F(CharacterUpgradeZone, WithoutAZoneSaysSoTwiceWhenAddedAndOncePerLevelChange) {
    Building building = Workshop(0, false);
    system.Execute();
    EXPECT_EQ(Errors(std::string(kNoZone) + "Workshop"), 2) << building_view_test::Joined(log);

    // Each of the two changes adds one error to the earlier two: 2 + 1 + 1 = 4. Only LevelUp()
    // reaches the saved game, so the kept level stays 1 although SetLevel() moves the building to
    // 2.
    building.view->LevelUp(1);
    building.view->SetLevel(2);
    EXPECT_EQ(Errors(kNoZone), 4) << building_view_test::Joined(log);
    EXPECT_EQ(gameData.gameData->LastCharacterUpgradeLevel, 1) << "the building works otherwise";
}

TEST_F(CharacterUpgradeZone, ABuildingAlreadyDestroyedIsNotWired) {
    Building building = Workshop(0);
    // Marked before the system first runs. At level 0 a wired building would have its zone
    // switched off, as in the first test, so a zone that is still on shows that the system passed
    // this one over.
    EntityOf(building).isDestroyed(true);
    system.Execute();
    EXPECT_TRUE(zone->GameObject().ActiveSelf()) << "no show check ran";
}

// The unit-upgrade and town-hall systems belong to no level, but keep their rules.
TEST_F(BuildingComponentsFixture, UnitUpgradeShowsItsZoneByLevelAndTheTownHallWiresNothing) {
    // These systems are locals, not fixture members, so the test registers the collider types
    // itself and deactivates both systems at the end.
    engine::Collider::RegisterTypes(registry);
    level_test::FakeGameData gameData;
    game::UnitUpgradeAddedReactiveSystem units{context, gameData};
    game::TownHallAddedReactiveSystem townHall{context, gameData};
    units.Activate();
    townHall.Activate();
    game::TriggerZone *unitZone = nullptr;
    game::TriggerZone *hallZone = nullptr;
    Building armoury = Made("Armoury", [&](engine::SceneObject &o) {
        unitZone = &Zone(o, "Armoury zone");
        o.AddComponent<game::OcUnitUpgrade>().activateTriggerZone = unitZone;
    });
    Made("Town hall", [&](engine::SceneObject &o) {
        hallZone = &Zone(o, "Hall zone");
        o.AddComponent<game::OcTownHall>().activateTriggerZone = hallZone;
    });
    units.Execute();
    townHall.Execute();

    // The armoury starts unbuilt, so its zone goes off and comes back at level 1. Unlike the
    // character-upgrade system, this one does not hide the canvas.
    EXPECT_FALSE(unitZone->GameObject().ActiveSelf());
    EXPECT_TRUE(unitZone->CanvasTriggerZone()->GameObject().ActiveSelf()) << "its canvas is left alone";
    EXPECT_TRUE(hallZone->GameObject().ActiveSelf()) << "the town hall's reaction is empty";
    armoury.view->LevelUp(1);
    EXPECT_TRUE(unitZone->GameObject().ActiveSelf());
    EXPECT_EQ(gameData.gameData->LastTownHallLevel, 0);
    units.Deactivate();
    townHall.Deactivate();
}

} // namespace
} // namespace components_test
