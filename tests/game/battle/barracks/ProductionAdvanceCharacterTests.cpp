// The advanced barracks: its level's squad filled at once when built or
// raised, the old squad's end on a level-up, replacements one interval
// apart, the army carried to a travel level, and the level-prepared gate.

#include "BarracksFixture.h"

#include "game/battle/barracks/ProductionAdvanceCharacterAddedReactiveSystem.h"
#include "game/battle/barracks/ProductionAdvanceCharacterExecuteSystem.h"
#include "game/buildings/components/OcProductionAdvancedCharacter.h"
#include "game/buildings/zones/CanvasTriggerZone.h"
#include "game/buildings/zones/OcBuildTrigger.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/core/signals/LevelSignals.h"

#include <gtest/gtest.h>

namespace barracks_test {
namespace {

// Runs the advanced barracks' prepare and production systems on a small scene and checks who
// spawns, in which frame and in which slot. The usual path is to make a keep, call
// prepare.Execute() to set up its layouts and lock, fire the level-prepared signal, then raise or
// build the view and step frames of the production system. The row in use is the one at level
// minus one. Both systems share the fixture's context and spawning object, and the spawns counter
// and players list there carry the results from one step to the next.
constexpr const char *kInjectError = "[ProductionAdvanceCharacterAddedReactiveSystem] InjectSquadFormations error : "
                                     "not set SquadFormation for Keep";
constexpr const char *kHideError = "[ProductionAdvanceCharacterAddedReactiveSystem] HideSquadFormations error : "
                                   "not set SquadFormation for Keep";

class AdvancedBarracks : public BarracksFixture {
protected:
    AdvancedBarracks() {
        // Both systems are switched on before a keep exists, so the entities and signals a test
        // makes later reach them.
        prepare.Activate();
        production.Initialize();
        // Enough Gold that price does not limit a squad; the test that checks payment sets its own
        // balance.
        wallet.balance["Gold"] = 1000;
    }
    // Disposed in this body, while the bus and the other base members that production refers to
    // are still alive.
    ~AdvancedBarracks() override { production.Dispose(); }

    // One level's squad. slots is how many places the layout is built with and may exceed
    // maxUnits, which is how a test tells the two limits apart.
    struct Row {
        game::CharacterData *soldier = nullptr;
        int32_t maxUnits = 0;
        int slots = 0; // no layout at 0
    };
    // Pointers into the scene objects made by MakeKeep, so a test can look at each part without
    // searching for it.
    struct Made {
        Building building;
        game::OcProductionAdvancedCharacter *barracks = nullptr;
        std::vector<game::SquadFormation *> layouts; // by row
        engine::SceneObject *lock = nullptr;
        engine::SceneObject *overlay = nullptr;
        game::TriggerZone *buildZone = nullptr;
    };
    // Adds the components inside the MakeBuilding callback. Row i serves level i + 1, so a keep at
    // level 2 uses rows[1]. Every row needs a soldier, since the pointer is dereferenced without a
    // check.
    Made MakeKeep(const std::string &name, int32_t level, const std::vector<Row> &rows) {
        Made made;
        made.building = MakeBuilding(name, level, [&](engine::SceneObject &object) {
            engine::SceneObject &zoneObject = scenes->CreateObject(name + " build zone");
            zoneObject.GetTransform().SetParent(&object.GetTransform(), false);
            // The build zone is active just for an unbuilt keep, matching the level the test
            // starts from.
            zoneObject.SetActive(level == 0);
            made.buildZone = &zoneObject.AddComponent<game::TriggerZone>();
            object.AddComponent<game::OcBuildTrigger>().buildTriggerZone = made.buildZone;

            made.lock = &scenes->CreateObject(name + " lock");
            made.lock->GetTransform().SetParent(&object.GetTransform(), false);
            auto &canvas = made.lock->AddComponent<game::CanvasTriggerZone>();
            made.overlay = &scenes->CreateObject(name + " lock overlay");
            made.overlay->GetTransform().SetParent(&made.lock->GetTransform(), false);
            // The overlay is a child of the lock, so the two can be switched apart: a built keep
            // is expected to keep the lock object active while the overlay goes off.
            canvas.lockGameObject = made.overlay;

            auto &barracks = object.AddComponent<game::OcProductionAdvancedCharacter>();
            for (size_t i = 0; i < rows.size(); ++i) {
                game::ProductionAdvanceCharacterData row;
                row.MaxUnits = rows[i].maxUnits;
                row.Character = &SoldierTemplate(*rows[i].soldier);
                game::SquadFormation *layout =
                    rows[i].slots > 0 ? &LayoutUnder(object, name + " layout " + std::to_string(i), rows[i].slots)
                                      : nullptr;
                row.SquadFormation = layout;
                // A null layout is stored too, which keeps layouts[i] in step with rows[i].
                made.layouts.push_back(layout);
                barracks.productionAdvanceCharacterData.push_back(row);
            }
            barracks.lockFormationGameObject = made.lock;
            barracks.productionInterval = 3.0f;
            made.barracks = &barracks;
        });
        return made;
    }
    // The prepare system is not in this list, so a test must call prepare.Execute() itself after
    // making its keeps.
    std::vector<engine::IExecuteSystem *> Production() { return {&production}; }
    void LevelPrepared() { bus.Fire(game::SignalLevelPrepareComplete{}); }
    // Frames run until `count` soldiers came or `limit` frames passed; the frames it took.
    int FramesUntil(int count, int limit = 200) {
        // A frame runs before the count is looked at, so the smallest answer is 1, even if the
        // count was reached before the call. The -1 for a timeout cannot equal an expected frame
        // number.
        for (int i = 1; i <= limit; ++i) {
            Run(Production());
            if (spawning.spawns >= count)
                return i;
        }
        return -1;
    }
    // Units whose graph has run their death, taken out of their side as the registry does.
    std::vector<std::string> TakeDead() {
        std::vector<std::string> dead;
        // The loop walks its own CharacterList built from players, because Remove changes the side
        // while the loop runs. The name is stored before Remove, so the unit is not read
        // afterwards.
        for (const auto &ref : game::ICharactersController::CharacterList(spawning.players)) {
            game::CharacterView *unit = ref.Get();
            if (unit != nullptr && unit->IsDeath()) {
                dead.push_back(unit->Name());
                spawning.Remove(*unit);
            }
        }
        return dead;
    }

    // Members are built in this order, after the base class, which must already have created
    // battle and pools because they are dereferenced here.
    game::ProductionAdvanceCharacterAddedReactiveSystem prepare{context, *battle, spawning};
    game::ProductionAdvanceCharacterExecuteSystem production{context, bus, spawning, wallet, *pools, time};
};

TEST_F(AdvancedBarracks, OnceBuiltItsSquadComesOneSoldierPerFrameUpToTheRowsMaximum) {
    game::CharacterData &swordsman = Definition("Swordsman", 10);
    wallet.balance["Gold"] = 100;
    // Maximum and slots differ on purpose: 3 of 4 places for level 1, so the later count of 3
    // indicators can come from MaxUnits alone.
    Made keep = MakeKeep("Keep", 0, {{&swordsman, 3, 4}, {&swordsman, 5, 6}});
    prepare.Execute();
    LevelPrepared();
    EXPECT_TRUE(keep.lock->ActiveSelf());
    EXPECT_TRUE(keep.overlay->ActiveSelf());
    EXPECT_FALSE(keep.layouts[0]->GameObject().ActiveSelf());

    // The zone goes off first, then the level rises, then Build runs. No second prepare.Execute()
    // is needed: the view's calls alone switch the layout on and the overlay off.
    keep.buildZone->GameObject().SetActive(false);
    keep.building.view->LevelUp(1);
    keep.building.view->Build();
    EXPECT_TRUE(keep.lock->ActiveSelf());
    EXPECT_FALSE(keep.overlay->ActiveSelf());
    EXPECT_TRUE(keep.layouts[0]->GameObject().ActiveSelf());
    EXPECT_EQ(keep.layouts[0]->CharactersIndicators().size(), 3u);

    // One soldier a frame, with no interval between them. Three at 10 Gold take the balance from
    // 100 to 70.
    EXPECT_EQ(FramesUntil(3), 3);
    EXPECT_EQ(wallet.balance["Gold"], 70);
    EXPECT_EQ(SquadNames(*keep.layouts[0]), (std::vector<std::string>{"Swordsman 0", "Swordsman 1", "Swordsman 2"}));
    // Six seconds are two full intervals, enough to show that a full squad makes no fourth
    // soldier. The interval still reads 3.0, so the fast filling leaves no trace in it.
    RunSeconds(Production(), 6.0);
    EXPECT_EQ(spawning.spawns, 3);
    EXPECT_FLOAT_EQ(keep.barracks->ProductionInterval(), 3.0f);
    EXPECT_FALSE(keep.building.entity->productionAdvancedCharacter().IsInProduceProcess);
}

TEST_F(AdvancedBarracks, ALevelUpKillsThePreviousLayoutsSquadAndFillsTheNewOneAtOnce) {
    game::CharacterData &swordsman = Definition("Swordsman", 1);
    game::CharacterData &archer = Definition("Archer", 1);
    game::CharacterData &knight = Definition("Knight", 1);
    Made keep = MakeKeep("Keep", 2, {{&swordsman, 2, 2}, {&archer, 2, 2}, {&knight, 3, 3}});
    prepare.Execute();
    LevelPrepared();
    Standing(archer, *keep.layouts[1]);
    Standing(archer, *keep.layouts[1]);
    // Stands in the layout of level 1, not the one being left, so it must survive the level-up.
    TestCharacterView &elsewhere = Standing(swordsman, *keep.layouts[0]);

    keep.building.view->LevelUp(3);
    EXPECT_FALSE(keep.layouts[1]->GameObject().ActiveSelf());
    EXPECT_TRUE(keep.layouts[2]->GameObject().ActiveSelf());
    // The three soldiers placed by Standing already count as spawns, so 6 means three knights, one
    // a frame. The number in a name is that running count, hence Knight 3 to Knight 5.
    EXPECT_EQ(FramesUntil(6), 3);
    EXPECT_EQ(TakeDead(), (std::vector<std::string>{"Archer 0", "Archer 1"}));
    EXPECT_FALSE(elsewhere.IsDeath());
    EXPECT_EQ(SquadNames(*keep.layouts[2]), (std::vector<std::string>{"Knight 3", "Knight 4", "Knight 5"}));
}

TEST_F(AdvancedBarracks, LostSoldiersComeBackTheFirstNextFrameTheSecondOneIntervalLater) {
    game::CharacterData &swordsman = Definition("Swordsman", 1);
    Made keep = MakeKeep("Keep", 1, {{&swordsman, 4, 4}});
    prepare.Execute();
    LevelPrepared();
    keep.building.view->Build();
    EXPECT_EQ(FramesUntil(4), 4);
    // Lets two intervals pass with a full squad, so no wait is left over when the losses come.
    RunSeconds(Production(), 6.0);
    ASSERT_EQ(spawning.spawns, 4);

    // Removing the front twice takes two different soldiers, as the second call finds a new front.
    spawning.Remove(*spawning.players[0].Get());
    spawning.Remove(*spawning.players[0].Get());
    EXPECT_EQ(FramesUntil(5), 1);
    // The 24 frames are counted from the first replacement and make up the 3.0 second interval,
    // which puts a frame at 0.125 seconds.
    EXPECT_EQ(FramesUntil(6), 24);
    RunSeconds(Production(), 6.0);
    EXPECT_EQ(spawning.spawns, 6);
}

TEST_F(AdvancedBarracks, ATransferredArmyTakesOneFreeSlotEachFreeOfChargeAndTheExtraIsDropped) {
    game::CharacterData &swordsman = Definition("Swordsman", 10);
    Made keep = MakeKeep("Keep", 1, {{&swordsman, 5, 8}});
    prepare.Execute();
    game::SquadFormation &layout = *keep.layouts[0];
    // Sizes the layout by hand, since the level is not prepared in this test. Of its 8 places 5
    // are opened, so the sixth transfer finds none free.
    layout.SetMaxCountIndicators(5);
    for (int i = 0; i < 6; ++i)
        production.ProduceFromTransferData(*keep.building.entity, "Swordsman", layout);
    EXPECT_EQ(spawning.spawns, 5);
    // The journal line has no "spend" in it and payments stays empty: a carried soldier is not
    // bought again.
    EXPECT_EQ(Spawns(), Journal(5, "spawn Swordsman save"));
    EXPECT_TRUE(payments.empty());
    std::vector<float> xs;
    for (const auto &ref : spawning.players)
        xs.push_back(ref.Get()->engine::Component::GetTransform().Position().x);
    // Five different positions one unit apart show that no two soldiers were given the same slot.
    EXPECT_EQ(xs, (std::vector<float>{0.0f, 1.0f, 2.0f, 3.0f, 4.0f}));
}

TEST_F(AdvancedBarracks, NothingIsMadeBeforeTheLevelIsPrepared) {
    game::CharacterData &swordsman = Definition("Swordsman", 1);
    Made keep = MakeKeep("Keep", 1, {{&swordsman, 4, 4}});
    prepare.Execute();
    keep.building.view->Build();
    RunSeconds(Production(), 5.0);
    EXPECT_FALSE(production.Check(*keep.building.entity));
    EXPECT_EQ(spawning.spawns, 0);
    // The timer has not been started at all, so waiting for the level does not use up part of an
    // interval.
    EXPECT_FLOAT_EQ(keep.building.entity->productionAdvancedCharacter().ProductionTimer, 0.0f);
    EXPECT_FALSE(keep.building.entity->productionAdvancedCharacter().IsInProduceProcess);

    LevelPrepared();
    EXPECT_TRUE(production.Check(*keep.building.entity));
}

TEST_F(AdvancedBarracks, TwoBarracksOfOneSoldierKindCountEachOthersSoldiers) {
    game::CharacterData &swordsman = Definition("Swordsman", 1);
    Made first = MakeKeep("Keep", 1, {{&swordsman, 3, 3}});
    Made second = MakeKeep("Tower", 1, {{&swordsman, 3, 3}});
    prepare.Execute();
    LevelPrepared();
    for (int i = 0; i < 3; ++i)
        Standing(swordsman, *first.layouts[0]);
    // The second barracks' own layout is empty, yet its maximum of 3 is met by the first one's
    // swordsmen: the limit goes by soldier kind, not by seat.
    EXPECT_FALSE(production.Check(*second.building.entity));
    RunSeconds(Production(), 6.0);
    EXPECT_EQ(spawning.spawns, 3);
}

TEST_F(AdvancedBarracks, ARowWithoutALayoutLogsBothErrors) {
    game::CharacterData &swordsman = Definition("Swordsman", 1);
    // The missing layout is in row 1 while level 1 uses row 0, so a row is reported even when it
    // is not in use. The name must be Keep, because the expected texts end with it.
    MakeKeep("Keep", 1, {{&swordsman, 3, 3}, {&swordsman, 4, 0}});
    prepare.Execute();
    EXPECT_EQ(Errors(kInjectError), 1);
    EXPECT_EQ(Errors(kHideError), 1);
}

} // namespace
} // namespace barracks_test
