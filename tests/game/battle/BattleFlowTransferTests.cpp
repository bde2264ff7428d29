// The army carried to an island: the battle flow re-creates each saved
// squad through the real advanced barracks and their layouts, and skips the
// entries a damaged save names wrongly.

#include "BattleFlowDoubles.h"
#include "barracks/BarracksFixture.h"

#include "game/battle/barracks/ProductionAdvanceCharacterAddedReactiveSystem.h"
#include "game/battle/barracks/ProductionAdvanceCharacterExecuteSystem.h"
#include "game/buildings/components/OcProductionAdvancedCharacter.h"

#include <gtest/gtest.h>

#include <ostream>

namespace barracks_test {
namespace {

// The level name in this text has to match the scene name the ArmyTransfer constructor sets, or no
// error line would be found.
constexpr const char *kNotFound = "[BattleController] CheckArmyTransfer error data in level island_1; ";

// Joins two worlds: the barracks fixture's context, bus and clock, on which the real production
// system runs, and `flowSide` with a bus and clock of its own for the battle controller. They meet
// where StartIsland passes `production` to Make and where Barracks registers views in the flow's
// lookup.
class ArmyTransfer : public BarracksFixture {
protected:
    ArmyTransfer() {
        // Activated before a test makes its buildings; StartIsland executes it once they exist.
        prepare.Activate();
        production.Initialize();
        flowSide.scene.isTravel = true;
        flowSide.scene.scene = "island_1";
    }
    ~ArmyTransfer() override { production.Dispose(); }

    // An advanced barracks found by that definition id, one row and layout per slot count.
    std::vector<game::SquadFormation *> Barracks(const std::string &id, const std::vector<int> &slots) {
        // The soldier's id is the building's id plus "Soldier", so entries for "Keep" have to list
        // "KeepSoldier".
        game::CharacterData &soldier = Definition(id + "Soldier", 5);
        std::vector<game::SquadFormation *> layouts;
        Building made = MakeBuilding(id, 1, [&](engine::SceneObject &object) {
            auto &barracks = object.AddComponent<game::OcProductionAdvancedCharacter>();
            // The position in `slots` becomes the squad index a save refers to: {6, 6} gives rows
            // 0 and 1, each with room for six.
            for (size_t i = 0; i < slots.size(); ++i) {
                game::ProductionAdvanceCharacterData row;
                row.MaxUnits = slots[i];
                row.Character = &SoldierTemplate(soldier);
                game::SquadFormation &layout = LayoutUnder(object, id + " layout " + std::to_string(i), slots[i]);
                // Hidden from the start, so an active layout later proves that the transfer showed
                // it.
                layout.GameObject().SetActive(false);
                row.SquadFormation = &layout;
                layouts.push_back(&layout);
                barracks.productionAdvanceCharacterData.push_back(row);
            }
        });
        // Without this the flow could not find the building by its id.
        flowSide.lookup.views[id] = made.view;
        return layouts;
    }
    // Stores the values unchecked, which lets the damaged cases add a wrong id or index in the
    // same way as a good entry.
    void Entry(const std::string &id, int32_t squadIndex, std::vector<std::string> characters) {
        auto entry = std::make_shared<game::ArmyTransferVo>();
        entry->BuildingId = id;
        entry->SquadIndex = squadIndex;
        entry->Characters = std::make_shared<std::vector<std::string>>(std::move(characters));
        flowSide.saves.gameData->ArmyTransfer->push_back(entry);
    }
    // The order matters: the buildings are processed first, then the controller is made over the
    // real production system, and the start signal comes last. Buildings and entries have to be in
    // place before this call.
    void StartIsland() {
        prepare.Execute();
        flowSide.Make(&production);
        flowSide.Start();
    }

    game::ProductionAdvanceCharacterAddedReactiveSystem prepare{context, *battle, spawning};
    game::ProductionAdvanceCharacterExecuteSystem production{context, bus, spawning, wallet, *pools, time};
    // Declared after `production`, so the controller inside it is destroyed before the system it
    // was given.
    battle_flow_test::BattleFlow flowSide;
};

TEST_F(ArmyTransfer, EachEntrySpawnsItsSoldiersIntoALayoutSizedToItsListWithoutPaying) {
    std::vector<game::SquadFormation *> keep = Barracks("Keep", {6, 6});
    std::vector<game::SquadFormation *> tower = Barracks("Tower", {4});
    // With money available, an empty payment list shows that no payment was made, not that one was
    // refused.
    wallet.balance["Gold"] = 1000;
    Entry("Keep", 1, {"KeepSoldier", "KeepSoldier", "KeepSoldier"});
    Entry("Tower", 0, {"TowerSoldier", "TowerSoldier"});
    StartIsland();

    // Follows the order of the entries: three soldiers for Keep, then two for Tower.
    Journal expected(3, "spawn KeepSoldier save");
    expected.insert(expected.end(), 2, "spawn TowerSoldier save");
    EXPECT_EQ(Spawns(), expected);
    EXPECT_TRUE(payments.empty());
    // Three places for the three saved soldiers, although the row allows six.
    EXPECT_EQ(keep[1]->CharactersIndicators().size(), 3u);
    EXPECT_EQ(tower[0]->CharactersIndicators().size(), 2u);
    EXPECT_TRUE(keep[1]->GameObject().ActiveSelf()) << "the saved squad's layout is shown";
    EXPECT_EQ(Errors("CheckArmyTransfer"), 0);
}

TEST_F(ArmyTransfer, AnEmptyListOrTheMainLevelTransfersNothing) {
    Barracks("Keep", {6});
    StartIsland();
    EXPECT_EQ(spawning.spawns, 0);

    // The entry added next is valid, so the travel flag alone accounts for nothing being spawned.
    flowSide.scene.isTravel = false;
    Entry("Keep", 0, {"KeepSoldier"});
    flowSide.Start();
    EXPECT_EQ(spawning.spawns, 0);
    EXPECT_EQ(Errors("CheckArmyTransfer"), 0);
}

struct BadEntry {
    const char *name;
    const char *buildingId;
    int32_t squadIndex;
    const char *logged; // after the level part of the line
};

// GoogleTest finds this overload by argument lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const BadEntry &row, std::ostream *out) {
    *out << row.name;
}

class DamagedTransfer : public ArmyTransfer, public ::testing::WithParamInterface<BadEntry> {};

// The bad entry lists a valid soldier, so just its id or index is wrong. Had it spawned too, the
// count would be 3 instead of the 2 from the good entry after it.
TEST_P(DamagedTransfer, IsLoggedAndSkippedAndTheNextEntryStillComes) {
    const BadEntry &row = GetParam();
    Barracks("Keep", {6, 6});
    // A building the lookup can find but which has no advanced barracks; the last case refers to
    // it.
    flowSide.lookup.views["Farm"] = MakeBuilding("Farm", 1, [](engine::SceneObject &) {}).view;
    Entry(row.buildingId, row.squadIndex, {"KeepSoldier"});
    Entry("Keep", 0, {"KeepSoldier", "KeepSoldier"});
    StartIsland();

    EXPECT_EQ(Errors(std::string(kNotFound) + row.logged), 1);
    EXPECT_EQ(spawning.spawns, 2);
}

// Keep has rows 0 and 1, so -1 and 2 are the nearest indexes outside the range on either side.
INSTANTIATE_TEST_SUITE_P(
    BattleController, DamagedTransfer,
    ::testing::Values(BadEntry{"MissingBuilding", "Mill", 0, "building not found id : Mill"},
                      BadEntry{"NegativeIndex", "Keep", -1, "squad index -1 not found for id : Keep"},
                      BadEntry{"IndexPastTheRows", "Keep", 2, "squad index 2 not found for id : Keep"},
                      BadEntry{"NoAdvancedBarracks", "Farm", 0, "squad index 0 not found for id : Farm"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace barracks_test
