// The structural, army and combat building components on small buildings:
// the record each adds, the barracks' lookups at and past their ends, the
// immediate fill, formations, health, the aim marker, islands and castles.

#include "BuildingComponentsFixture.h"

#include "game/battle/formations/Squad.h"
#include "game/battle/formations/SquadFormation.h"
#include "game/buildings/components/InteractiveObjectVariable.h"
#include "game/buildings/zones/CompleteLevelTriggerZone.h"
#include "game/characters/attack/IAttackSettings.h"
#include "game/ui_framework/ILocalizationSetter.h"

#include "engine/di/Injectors.h"

#include "engine/scene/Template.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace components_test {
namespace {

using game::GameEntity;

// What a row expects of the record: its Data and its extra fields as text.
struct RecordRow {
    // Also used as the parameter's name in the test instance, so it has to be unique within the
    // table and made of characters gtest accepts in a test name, which rules out spaces and
    // dashes.
    std::string name;
    // Runs while the building's object is still off, so a row can fill fields before the component
    // starts. The returned reference is what the test later compares with the record's Data.
    std::function<game::ObjectComponent &(engine::SceneObject &)> add;
    // The record's Data and extras, or nothing when the entity has none.
    std::function<std::optional<std::pair<const void *, std::string>>(const GameEntity &)> read;
    // Compared character for character with the text from `read`, so it follows fmt's output: a
    // bool is "true" or "false", and a float of zero is "0". It is empty for a record that has
    // only Data.
    std::string extras;
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of RecordRow.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const RecordRow &row, std::ostream *os) {
    *os << row.name;
}

// The lambda spells out its return type because a deduced one would drop the reference and try to
// return the component by value. It also gives rows of different component types one common
// signature.
template <class T> std::function<game::ObjectComponent &(engine::SceneObject &)> Add() {
    return [](engine::SceneObject &object) -> game::ObjectComponent & { return object.AddComponent<T>(); };
}
// A reader of a record with no extra fields.
#define CASTLE_PLAIN(Name, prop)                                                                                       \
    [](const GameEntity &e) -> std::optional<std::pair<const void *, std::string>> {                                   \
        if (!e.has##Name())                                                                                            \
            return std::nullopt;                                                                                       \
        return std::make_pair(static_cast<const void *>(e.prop().Data.Get()), std::string());                          \
    }

// Shared by both barracks readers so that their rows use the same order: queue, can produce, in
// process, timer. A queue of 0, two false flags and a timer of 4.5 become "0 false false 4.5".
std::string Production(int32_t queue, bool canProduce, bool inProcess, float timer) {
    return fmt::format("{} {} {} {}", queue, canProduce, inProcess, timer);
}

// A component that starts without any fields uses Add and, if its record holds only Data, the
// macro. One that needs a field before it starts, or whose record has more to check, gets its own
// lambda. Adding a row is enough to cover another component, as the test body knows none of the
// types.
const std::vector<RecordRow> kRecords = {
    {"OcCastle", Add<game::OcCastle>(), CASTLE_PLAIN(Castle, castle), ""},
    {"OcCastleMainLevel", Add<game::OcCastleMainLevel>(), CASTLE_PLAIN(CastleMainLevel, castleMainLevel), ""},
    {"OcCastleExpandMain", Add<game::OcCastleExpandMain>(), CASTLE_PLAIN(CastleExpandMain, castleExpandMain), ""},
    {"OcOpenIsland", Add<game::OcOpenIsland>(), CASTLE_PLAIN(OpenIsland, openIsland), ""},
    {"OcTownHall", Add<game::OcTownHall>(), CASTLE_PLAIN(TownHall, townHall), ""},
    {"OcUnitUpgrade", Add<game::OcUnitUpgrade>(), CASTLE_PLAIN(UnitUpgrade, unitUpgrade), ""},
    {"OcCharacterUpgrade", Add<game::OcCharacterUpgrade>(),
     CASTLE_PLAIN(BuildingCharacterUpgrade, buildingCharacterUpgrade), ""},
    {"OcUnlockByCastleLevelUp", Add<game::OcUnlockByCastleLevelUp>(),
     CASTLE_PLAIN(UnlockByCastleLevelUp, unlockByCastleLevelUp), ""},
    {"OcUpgradeByCastleLevelUp", Add<game::OcUpgradeByCastleLevelUp>(),
     CASTLE_PLAIN(UpgradeByCastleLevelUp, upgradeByCastleLevelUp), ""},
    {"OcBuildingCharacterLevel", Add<game::OcBuildingCharacterLevel>(),
     CASTLE_PLAIN(BuildingCharacterLevel, buildingCharacterLevel), ""},
    {"OcProduce", Add<game::OcProduce>(), CASTLE_PLAIN(ProduceZone, produceZone), ""},
    {"OcBallista", Add<game::OcBallista>(), CASTLE_PLAIN(Ballista, ballista), ""},
    {"OcBuildingTarget", Add<game::OcBuildingTarget>(), CASTLE_PLAIN(BuildingTarget, buildingTarget), ""},
    {"OcSquadRepair",
     [](engine::SceneObject &object) -> game::ObjectComponent & {
         auto &repair = object.AddComponent<game::OcSquadRepair>();
         // Needed for this row to pass: without a squad the component adds no record at all, as
         // the squad repair test below shows.
         repair.squad = &object.AddComponent<game::Squad>();
         return repair;
     },
     CASTLE_PLAIN(BuildingSquadRepair, buildingSquadRepair), ""},
    {"OcProductionCharacter",
     [](engine::SceneObject &object) -> game::ObjectComponent & {
         auto &barracks = object.AddComponent<game::OcProductionCharacter>();
         // An unusual value on purpose of the check: the record's timer must start at the
         // interval, so 4.5 here has to come back as the last number of the expected text.
         barracks.productionInterval = 4.5f;
         // Setting the zone here spares the barracks its lookup under the parent, which would find
         // nothing for this building and log an error.
         barracks.produceZone = &object.AddComponent<game::OcProduce>();
         return barracks;
     },
     [](const GameEntity &e) -> std::optional<std::pair<const void *, std::string>> {
         // Asked before the record is read, so that a missing record becomes an empty optional and
         // the test fails with the row's name.
         if (!e.hasProductionCharacter())
             return std::nullopt;
         const auto &r = e.productionCharacter();
         return std::make_pair(static_cast<const void *>(r.Data.Get()),
                               Production(r.QueueProduction, r.CanProduce, r.IsInProduceProcess, r.ProductionTimer));
     },
     "0 false false 4.5"},
    {"OcProductionAdvancedCharacter", Add<game::OcProductionAdvancedCharacter>(),
     [](const GameEntity &e) -> std::optional<std::pair<const void *, std::string>> {
         // This row fills in no fields, so its expected text describes an advanced barracks
         // without data rows at level 0: an empty queue, both flags false and a timer of 0.
         if (!e.hasProductionAdvancedCharacter())
             return std::nullopt;
         const auto &r = e.productionAdvancedCharacter();
         return std::make_pair(static_cast<const void *>(r.Data.Get()),
                               Production(r.QueueProduction, r.CanProduce, r.IsInProduceProcess, r.ProductionTimer));
     },
     "0 false false 0"},
    {"OcForgeZone", Add<game::OcForgeZone>(),
     [](const GameEntity &e) -> std::optional<std::pair<const void *, std::string>> {
         // The forge zone's flag is expected to start as true, the opposite of the CanProduce flag
         // in the two barracks records above.
         if (!e.hasForgeZone())
             return std::nullopt;
         return std::make_pair(static_cast<const void *>(e.forgeZone().Data.Get()),
                               fmt::format("{}", e.forgeZone().CanProduce));
     },
     "true"},
    {"OcBuildingAttack", Add<game::OcBuildingAttack>(),
     [](const GameEntity &e) -> std::optional<std::pair<const void *, std::string>> {
         if (!e.hasBuildingAttack())
             return std::nullopt;
         return std::make_pair(static_cast<const void *>(e.buildingAttack().Data.Get()),
                               fmt::format("{}", e.buildingAttack().AttackTimer));
     },
     "0"},
};
#undef CASTLE_PLAIN

// The parameter interface comes in as a second base because the building fixture already derives
// from gtest's Test. Using TestWithParam instead would bring in a second copy of that base.
class ComponentRecords : public BuildingComponentsFixture, public ::testing::WithParamInterface<RecordRow> {};

TEST_P(ComponentRecords, InitAddsItsRecordWithItselfAsDataAndItsExtraFields) {
    const RecordRow &row = GetParam();
    game::ObjectComponent *component = nullptr;
    // Made calls the lambda before it switches the object on and returns afterwards, so
    // `component` is set by the time the record is read, and the component has started and been
    // injected.
    Building building = Made("Building", [&](engine::SceneObject &object) { component = &row.add(object); });

    const auto record = row.read(EntityOf(building));
    // Stops the test here, since the next two lines dereference the optional.
    ASSERT_TRUE(record.has_value()) << row.name << " added no record";
    // Compares plain addresses. A component with several bases passes only while its
    // ObjectComponent part sits at the same address as the type that Data points to, so changing
    // the order of the bases can break this line.
    EXPECT_EQ(record->first, static_cast<const void *>(component));
    EXPECT_EQ(record->second, row.extras);
}

INSTANTIATE_TEST_SUITE_P(Table, ComponentRecords, ::testing::ValuesIn(kRecords),
                         [](const auto &info) { return info.param.name; });

// A missing squad costs this component its record, so code that looks for the record will not meet
// a repair hut without a squad. The error ends with the object's name, which tells content authors
// where to look.
TEST_F(BuildingComponentsFixture, SquadRepairWithoutSquadAddsNoRecordAndSaysSo) {
    Building building = Made("Repair hut", [](engine::SceneObject &o) { o.AddComponent<game::OcSquadRepair>(); });

    EXPECT_FALSE(EntityOf(building).hasBuildingSquadRepair());
    EXPECT_TRUE(log.Contains("[OcSquadRepair] error : Squad not set Repair hut")) << building_view_test::Joined(log);
}

// Unlike the repair hut, a tower without settings still gets its record. Code that reads the
// record therefore has to expect a tower whose attack settings are absent.
TEST_F(BuildingComponentsFixture, TowerWithoutAttackSettingsKeepsItsRecordAndSaysSo) {
    Building building = Made("Tower", [](engine::SceneObject &o) { o.AddComponent<game::OcBuildingAttack>(); });

    EXPECT_TRUE(EntityOf(building).hasBuildingAttack());
    EXPECT_TRUE(log.Contains("[OcBuildingAttack] error Tower not set AttackSettings"))
        << building_view_test::Joined(log);
}

TEST_F(BuildingComponentsFixture, BarracksWithoutFormationZoneFindsOneUnderItsParentOrSaysSo) {
    engine::SceneObject &camp = scenes->CreateObject("Camp");
    // The zone is a sibling of the barracks, not its child: both hang under Camp. Finding it means
    // going up to the parent first and then searching down.
    auto &zone = Part(camp, "Formation").AddComponent<game::OcProduce>();
    game::OcProductionCharacter *found = nullptr;
    Made("Barracks", [&](engine::SceneObject &o) {
        // The parent is set while the barracks is still off, so the hierarchy is complete before
        // the component starts and looks for its zone.
        o.GetTransform().SetParent(&camp.GetTransform(), false);
        found = &o.AddComponent<game::OcProductionCharacter>();
    });
    game::OcProductionCharacter *lost = nullptr;
    Building alone =
        Made("Lone barracks", [&](engine::SceneObject &o) { lost = &o.AddComponent<game::OcProductionCharacter>(); });

    EXPECT_EQ(found->ProduceZone(), &zone);
    EXPECT_EQ(lost->ProduceZone(), nullptr);
    EXPECT_TRUE(EntityOf(alone).hasProductionCharacter()) << "the record is added either way";
    EXPECT_EQ(Errors("[OcProductionCharacter] produceZone not set and not find in scene, gameObject = Lone barracks"),
              1);
    // The match is a substring, but the message about "Lone barracks" does not count here, because
    // there "gameObject = " is followed by "Lone". Only a message about the barracks in the camp
    // would.
    EXPECT_EQ(Errors("gameObject = Barracks"), 0);
}

// --- Barracks lookups ---

struct BarracksRow {
    std::string name;
    // Read with the building's level counted from one: at level 2 the list {2, 4, 6} gives its
    // second entry, 4, and the next level gives 6.
    std::vector<int32_t> maxUnits;
    int templates;
    int32_t level;
    // Picks the template and, unlike the building level, counts from zero: 1 means the second
    // template. At building level 0 it has no effect, so the first row sets it to 2 and still
    // expects template 0.
    int32_t upgradeUnitsLevel;
    int32_t expectedMaxUnits;
    int32_t expectedNext;
    int expectedTemplate; // index, -1 for none
    // The message after the component's tag. Empty means more than "not this error": the test then
    // requires that no error of any kind was logged.
    std::string expectedError;
};
// The overload for this row type, with the same purpose as the one for RecordRow.
void PrintTo(const BarracksRow &row, std::ostream *os) {
    *os << row.name;
}

// The rows walk both lists past their ends. Level 5 on {2, 4, 6} is held to the last entry, so
// current and next are both 6; unit level 7 with three templates is held to index 2. Level 0 is a
// case of its own: current and next are both 0, although the first entry is 2.
const std::vector<BarracksRow> kBarracks = {
    {"LevelZeroHasNoUnitsAndItsFirstTemplate", {2, 4, 6}, 3, 0, 2, 0, 0, 0, ""},
    {"LevelTwoReadsTheSecondEntry", {2, 4, 6}, 3, 2, 0, 4, 6, 0, ""},
    {"NextAtTheLastLevelEqualsTheCurrent", {2, 4, 6}, 3, 3, 1, 6, 6, 1, ""},
    {"AboveTheCountReadsTheLastEntry", {2, 4, 6}, 3, 5, 0, 6, 6, 0, ""},
    {"UnitLevelAboveTheTemplatesUsesTheLast", {2, 4, 6}, 3, 1, 7, 2, 4, 2, ""},
    {"EmptyUnitListGivesZeroUnits", {}, 3, 2, 0, 0, 0, 0, "error not set maxUnits for Barracks"},
    {"EmptyTemplateListGivesNone", {2, 4}, 0, 1, 0, 2, 4, -1, "error not set characters for Barracks"},
};

class BarracksLookups : public BuildingComponentsFixture, public ::testing::WithParamInterface<BarracksRow> {};

TEST_P(BarracksLookups, UnitsAndTemplateFollowTheLevelsClampedToTheLists) {
    const BarracksRow &row = GetParam();
    // Owns the templates for the length of the test, while the barracks is given plain pointers.
    // Holding them through unique_ptr keeps their addresses fixed when the vector grows inside the
    // loop.
    std::vector<std::unique_ptr<engine::Template>> templates;
    game::OcProductionCharacter *barracks = nullptr;
    Made(
        "Barracks",
        [&](engine::SceneObject &o) {
            barracks = &o.AddComponent<game::OcProductionCharacter>();
            // Without a zone the barracks would log an error of its own, and the rows that expect
            // an empty error log would fail.
            barracks->produceZone = &o.AddComponent<game::OcProduce>();
            barracks->maxUnits = row.maxUnits;
            barracks->upgradeUnitsLevel = row.upgradeUnitsLevel;
            for (int i = 0; i < row.templates; ++i) {
                templates.push_back(std::make_unique<engine::Template>(
                    std::make_unique<engine::SceneObject>("Unit " + std::to_string(i))));
                barracks->characters.push_back(templates.back().get());
            }
        },
        row.level);

    // This call and the next both read the unit list, so the row with an empty list hits the
    // problem twice and still has to produce a single error line.
    EXPECT_EQ(barracks->GetMaxUnits(), row.expectedMaxUnits);
    EXPECT_EQ(barracks->GetMaxUnitsNext(), row.expectedNext);
    // The -1 of the table has to be turned into a null pointer before indexing; with an empty
    // template list there is no element to point at.
    const engine::Template *expected = row.expectedTemplate < 0 ? nullptr : templates[row.expectedTemplate].get();
    EXPECT_EQ(barracks->Character(), expected);
    if (row.expectedError.empty())
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << building_view_test::Joined(log);
    else
        EXPECT_EQ(Errors("[OcProductionCharacter] " + row.expectedError), 1)
            << "logged once, however often the barracks is asked\n"
            << building_view_test::Joined(log);
}

INSTANTIATE_TEST_SUITE_P(Table, BarracksLookups, ::testing::ValuesIn(kBarracks),
                         [](const auto &info) { return info.param.name; });

TEST_F(BuildingComponentsFixture, ProgressBarIsTheFieldOrTheFirstUnderTheBarracksFoundOnce) {
    game::CanvasProgressBar *bar = nullptr;
    game::OcProductionCharacter *barracks = nullptr;
    Made("Barracks", [&](engine::SceneObject &o) {
        barracks = &o.AddComponent<game::OcProductionCharacter>();
        barracks->produceZone = &o.AddComponent<game::OcProduce>();
        // The bar's object is switched off and the barracks' own field stays empty, so the lookup
        // has to include inactive children to find it.
        bar = &Part(o, "Bar", false).AddComponent<game::CanvasProgressBar>();
    });

    // Must come before the check of the field: asking for the bar is what guarantees that the
    // lookup has run, and the field then has to hold its result.
    EXPECT_EQ(barracks->CanvasProgressBar(), bar);
    EXPECT_EQ(barracks->canvasProgressBar.Get(), bar) << "kept for later calls";
}

// --- Advanced barracks ---

class AdvancedBarracks : public BuildingComponentsFixture {
protected:
    // Rows of squad sizes 4 and 6, each with a formation of its own.
    Building MakeAdvanced(int32_t level) {
        return Made(
            "Advanced barracks",
            [&](engine::SceneObject &o) {
                advanced = &o.AddComponent<game::OcProductionAdvancedCharacter>();
                advanced->productionInterval = 3.0f;
                // Row 0 gets 4 units and 2 stars, row 1 gets 6 units and 3 stars. No value repeats
                // between the rows, so a test can tell from any one of them which row was used.
                for (int32_t size : {4, 6}) {
                    formations.push_back(
                        &Part(o, "Formation " + std::to_string(size)).AddComponent<game::SquadFormation>());
                    game::ProductionAdvanceCharacterData row;
                    row.MaxUnits = size;
                    row.SquadFormation = formations.back();
                    row.StarsCount = size / 2;
                    advanced->productionAdvanceCharacterData.push_back(row);
                }
            },
            level);
    }
    // Set by MakeAdvanced and null before that. The component belongs to the building's object, so
    // this pointer and those in `formations` own nothing.
    game::OcProductionAdvancedCharacter *advanced = nullptr;
    // In the order of the data rows, so index 0 is the formation of the 4-unit row and index 1
    // that of the 6-unit row.
    std::vector<game::SquadFormation *> formations;
};

TEST_F(AdvancedBarracks, OnceBuiltFillsItsSquadAtIntervalZeroThenTrainsAtItsOwn) {
    Building building = MakeAdvanced(0);
    // The building starts at level 0 and reaches level 1 here, which selects the first row. Its 4
    // units set the length of the immediate fill that is checked below.
    building.view->LevelUp(1);
    building.view->Build();

    ASSERT_TRUE(advanced->HasProduceNow());
    EXPECT_EQ(advanced->ProductionInterval(), 0.0f);
    EXPECT_EQ(EntityOf(building).productionAdvancedCharacter().ProductionTimer, 0.0f);
    // Three of the four units: the interval has to stay at 0 until the squad is full, so the fill
    // may not end early.
    for (int unit = 1; unit <= 3; ++unit) {
        advanced->Produce();
        EXPECT_EQ(advanced->ProductionInterval(), 0.0f) << "after unit " << unit;
    }
    // The fourth unit completes the row's squad of 4. That ends the fill, sets the count back to 0
    // and brings back the interval of 3 seconds set in MakeAdvanced.
    advanced->Produce();
    EXPECT_FALSE(advanced->HasProduceNow());
    EXPECT_EQ(advanced->ProductionCount(), 0);
    EXPECT_EQ(advanced->ProductionInterval(), 3.0f);
    advanced->Produce();
    EXPECT_EQ(advanced->ProductionCount(), 0) << "only an immediate fill counts";
}

TEST_F(AdvancedBarracks, AboveItsRowsReportsTheLastRowAndAtLevelZeroNone) {
    // Level 5 with two rows is held to the last one, which accounts for the 6 units, the second
    // formation and the 6 / 2 = 3 stars expected below.
    Building building = MakeAdvanced(5);
    EXPECT_EQ(advanced->GetMaxUnits(), 6);
    EXPECT_EQ(advanced->GetSquadFormation(), formations[1]);
    EXPECT_EQ(advanced->StarsCount(), 3);
    // Has to stand before the change to level 0, because the log keeps its lines for the whole
    // test and the calls after that change add an error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << building_view_test::Joined(log);

    building.view->SetLevel(0);
    // At level 0 there is no row, so the getters fall back to null or 0. Three calls ask for the
    // missing row here, and the log may hold just one line for them.
    EXPECT_EQ(advanced->GetCurrentProductionAdvancedCharacterData(), nullptr);
    EXPECT_EQ(advanced->GetMaxUnits(), 0);
    EXPECT_EQ(advanced->Character(), nullptr);
    EXPECT_EQ(Errors("[OcProductionAdvancedCharacter] error no data row for level 0 of Advanced barracks"), 1)
        << "once per level, however often asked";
}

TEST_F(AdvancedBarracks, FormationsAreFoundByRowAndRowsByFormation) {
    MakeAdvanced(1);
    // A formation that belongs to none of the rows, to show that the search by address reports -1
    // rather than some default row.
    game::SquadFormation stranger;

    EXPECT_EQ(advanced->GetSquadFormationByIndex(1), formations[1]);
    // With two rows, 2 is the first index past the end. Together with -1 below it shows that both
    // ends are checked, so the -1 of a failed search can be passed back in and gives null.
    EXPECT_EQ(advanced->GetSquadFormationByIndex(2), nullptr);
    EXPECT_EQ(advanced->GetSquadFormationByIndex(-1), nullptr);
    EXPECT_EQ(advanced->GetSquadFormationIndex(formations[1]), 1);
    EXPECT_EQ(advanced->GetSquadFormationIndex(&stranger), -1);
}

// --- Formation zone ---

TEST_F(BuildingComponentsFixture, FormationZoneGivesTheFirstActiveFormationOrNone) {
    game::OcProduce *zone = nullptr;
    std::vector<engine::SceneObject *> children;
    Made("Barracks", [&](engine::SceneObject &o) {
        zone = &o.AddComponent<game::OcProduce>();
        engine::SceneObject &root = Part(o, "Formations");
        zone->squadFormationRoot = &root.GetTransform();
        for (const char *name : {"Line", "Wedge", "Square"}) {
            // The formations start switched off, so the first question to the zone has children to
            // look through but no active one.
            children.push_back(&Part(root, name, false));
            children.back()->AddComponent<game::SquadFormation>();
        }
    });

    EXPECT_EQ(zone->GetSquadFormation(), nullptr) << "no child is active";
    // The third child is switched on before the second. If the order of activation decided, Square
    // would win; the expected Wedge shows that the order of the children does.
    children[2]->SetActive(true);
    children[1]->SetActive(true);
    EXPECT_EQ(zone->GetSquadFormation(), children[1]->GetComponent<game::SquadFormation>());
    // Switches off the barracks above the formations. Wedge keeps its own active flag, so a check
    // of that flag alone would still return it.
    zone->GetTransform().GameObject().SetActive(false);
    EXPECT_EQ(zone->GetSquadFormation(), nullptr) << "active in the hierarchy, not just itself";
}

// --- Health and the aim marker ---

TEST_F(BuildingComponentsFixture, BuildingTargetStartsAtFullHealthAndShowsItsShareAfterAHit) {
    game::OcBuildingTarget *target = nullptr;
    Building building = Made("Wall", [&](engine::SceneObject &o) {
        o.GetTransform().SetPosition({2.0f, 0.0f, 3.0f});
        target = &o.AddComponent<game::OcBuildingTarget>();
        // Set before the component starts, since the current health is taken from it at that
        // point.
        target->maxHealth = 50.0f;
    });
    // The battle target system's part: the hit lowers the health.
    target->OnApplyDamage()
        .Subscribe(
            [target](const game::DamageData &hit) { target->SetCurrentHealth(target->CurrentHealth() - hit.Damage); })
        .AddTo(taps);

    EXPECT_EQ(target->CurrentHealth(), 50.0f);
    EXPECT_EQ(target->GetHealthSlider(), 1.0f);
    target->ApplyDamage(game::DamageData{20.0f, nullptr});
    // ApplyDamage leaves the arithmetic to its subscriber, here the lambda above: 50 - 20 = 30,
    // and 30 / 50 = 0.6. Without a subscriber that lowers the health the share would stay at 1.
    EXPECT_FLOAT_EQ(target->GetHealthSlider(), 0.6f);
    EXPECT_EQ(&target->TargetGo(), building.object);
    // The aim point lies one unit above the object's position, so y goes from 0 to 1 while x and z
    // stay.
    EXPECT_EQ(target->GetTargetPoint(), glm::vec3(2.0f, 1.0f, 3.0f));
    EXPECT_EQ(target->AttackDistanceOffset(), 2.0f);
}

TEST_F(BuildingComponentsFixture, BuildingTargetWithoutHealthShowsAnEmptyBarAndSaysSo) {
    game::OcBuildingTarget *target = nullptr;
    Made("Ruin", [&](engine::SceneObject &o) {
        target = &o.AddComponent<game::OcBuildingTarget>();
        target->maxHealth = 0.0f;
    });

    // Dividing by a maximum of 0 would give NaN, which compares unequal to everything and would
    // fail here. The getter is asked twice because the error may be logged just once.
    EXPECT_EQ(target->GetHealthSlider(), 0.0f);
    EXPECT_EQ(target->GetHealthSlider(), 0.0f);
    EXPECT_EQ(Errors("[OcBuildingTarget] error maxHealth 0 is not above 0 for Ruin"), 1)
        << building_view_test::Joined(log);
}

TEST_F(BuildingComponentsFixture, AimMarkerIgnoresDamageAndAimsAtItself) {
    engine::SceneObject &object = scenes->CreateObject("Marker");
    object.GetTransform().SetPosition({1.0f, 0.5f, -2.0f});
    auto &marker = object.AddComponent<game::BallistaTargetIndicator>();

    // A hit far above any health used in these tests. The marker has to stay active, since it is
    // something to aim at and not something to destroy.
    marker.ApplyDamage(game::DamageData{1000.0f, nullptr});
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_EQ(&marker.TargetGo(), &object);
    // The exact position, without the lift of one unit that a building target adds to its aim
    // point.
    EXPECT_EQ(marker.GetTargetPoint(), glm::vec3(1.0f, 0.5f, -2.0f));
    EXPECT_EQ(marker.AttackDistanceOffset(), 0.0f);
    EXPECT_FALSE(marker.IsTowerCharacter());
}

// --- Ballista ---

TEST_F(BuildingComponentsFixture, BallistaHidesItsAimPartsAndBuildsItsBoxesAtCreation) {
    game::OcBallista *ballista = nullptr;
    std::vector<engine::SceneObject *> parts;
    Made("Ballista", [&](engine::SceneObject &o) {
        ballista = &o.AddComponent<game::OcBallista>();
        // Part switches these objects on, so finding them off afterwards proves that the ballista
        // hid them.
        parts = {&Part(o, "Camera"), &Part(o, "Marker"), &Part(o, "Level view")};
        ballista->camera = &parts[0]->AddComponent<engine::VirtualCamera>();
        ballista->targetIndicator = &parts[1]->AddComponent<game::BallistaTargetIndicator>();
        ballista->uiBallistaLevelView = &parts[2]->AddComponent<game::UiBallistaLevelView>();
        engine::SceneObject &zone = Part(o, "Zone");
        zone.GetTransform().SetPosition({4.0f, 0.0f, 1.0f});
        zone.GetTransform().SetLocalScale({6.0f, 1.0f, 2.0f});
        // The zone's transform describes a box: its position becomes the centre and its scale the
        // full size, not the half extents, as the two bounds checks below show.
        ballista->targetIndicatorMoveZones.emplace_back(&zone.GetTransform());
    });

    for (engine::SceneObject *part : parts)
        EXPECT_FALSE(part->ActiveSelf()) << part->Name();
    ASSERT_EQ(ballista->TargetBounds().size(), 1u);
    EXPECT_EQ(ballista->TargetBounds()[0].center, glm::vec3(4.0f, 0.0f, 1.0f));
    EXPECT_EQ(ballista->TargetBounds()[0].size, glm::vec3(6.0f, 1.0f, 2.0f));
}

TEST_F(BuildingComponentsFixture, BallistaCameraGainAndCooldownComeBack) {
    game::OcBallista *ballista = nullptr;
    Building building =
        Made("Ballista", [&](engine::SceneObject &o) { ballista = &o.AddComponent<game::OcBallista>(); });
    auto &aim = Part(*building.object, "Aim").AddComponent<engine::VirtualCamera>();
    // Set before SetCamera, which has to remember the gain the camera has at that moment. The 3.0
    // written afterwards stands for a change made during aiming, and ResetCamera must undo it to
    // 0.25.
    aim.SetNoiseFrequencyGain(0.25f);

    ballista->SetCamera(&aim);
    aim.SetNoiseFrequencyGain(3.0f);
    ballista->ResetCamera();
    EXPECT_EQ(aim.NoiseFrequencyGain(), 0.25f);

    const game::DateTime used = game::DateTime::FromParts(2026, 5, 1, 12, 0, 0, game::DateTimeKind::Utc);
    ballista->SetLastUsedTime(used);
    EXPECT_EQ(ballista->LastUsedTime(), used);
    ballista->ResetCooldown();
    // A reset puts the time back to a default DateTime, so that value is what a ballista with no
    // running cooldown reports.
    EXPECT_EQ(ballista->LastUsedTime(), game::DateTime());
}

// --- Injection and creation-time links ---

// Attack settings that count their injections.
class CountingAttackSettings final : public game::IAttackSettings {
public:
    int injections = 0;
    // Backed by a real subject so that a tower can subscribe. Nothing in this class sends to it,
    // so no bullet hit arrives.
    engine::Observable<engine::Unit> OnBulletHit() const override { return _hits.AsObservable(); }
    bool ShouldIgnoreRaycastToTarget() const override { return false; }
    float StartAttackRandomDelay() const override { return 0.0f; }
    bool ShouldAttackTowerCharactersFirst() const override { return false; }
    bool ShouldUseSplashDamage() const override { return false; }
    bool ShouldSkipAnimationAttackEvent() const override { return false; }
    float SplashRange() const override { return 0.0f; }
    float SplashAngle() const override { return 0.0f; }
    void Attack(game::IAttacking &, game::ITargetDamage &, float, std::function<void(const game::HitData &)>,
                game::WeaponView *) override {}
    void RedefineSplashRange(float) override {}
    // The one method with an effect; the others return neutral values or do nothing, so a test
    // sees nothing but the number of injections.
    void Inject(engine::Scope &) override { ++injections; }

private:
    engine::Subject<engine::Unit> _hits;
};

TEST_F(BuildingComponentsFixture, TowerInjectsItsAttackSettingsWithTheBuilding) {
    auto owned = std::make_unique<CountingAttackSettings>();
    // Taken before the ownership moves into the tower's component, because `owned` is null after
    // that. The pointer stays good as long as the component keeps the settings.
    CountingAttackSettings *settings = owned.get();
    Building tower = Made("Tower", [&](engine::SceneObject &o) {
        o.AddComponent<game::OcBuildingAttack>().attackSetting.Reset(std::move(owned));
    });

    // Exactly one: Made injects the building once, and a second pass over the same settings would
    // show up as 2.
    EXPECT_EQ(settings->injections, 1);
    EXPECT_EQ(Errors("not set AttackSettings"), 0);
    EXPECT_EQ(EntityOf(tower).buildingAttack().Data->AttackSetting(), settings);
}

TEST_F(BuildingComponentsFixture, BuildingTargetBecomesTheTowerOfItsGuardsWhenCreated) {
    game::CharacterView guard{std::make_unique<level_test::FakeViewObject>()};
    // Not put into the tower's list, so it serves as the control: it must still have no tower at
    // the end.
    game::CharacterView gone{std::make_unique<level_test::FakeViewObject>()};
    game::OcBuildingTarget *target = nullptr;
    Made("Watchtower", [&](engine::SceneObject &o) {
        target = &o.AddComponent<game::OcBuildingTarget>();
        target->charactersTower.emplace_back(&guard);
        target->charactersTower.emplace_back(); // an empty slot is skipped
    });

    EXPECT_EQ(guard.OcBuildingTarget(), target);
    EXPECT_EQ(gone.OcBuildingTarget(), nullptr);
}

TEST_F(BuildingComponentsFixture, ContentReportNamesABarracksWithoutUnitsOrTemplatesAndATargetWithoutHealth) {
    // Three faults and some valid fields: an empty maxUnits, a `characters` field that is left
    // out, and a maxHealth of 0. The island and the priority flag are there to show that good
    // content adds nothing to the report.
    files.Add("scenes/barracks.json", R"({"objects": [{"name": "Barracks", "components": [
        {"type": "OcProductionCharacter", "fields": {"productionInterval": 2, "maxUnits": []}},
        {"type": "OcBuildingTarget", "fields": {"maxHealth": 0, "isHeightPriorityTarget": true}},
        {"type": "OcOpenIsland", "fields": {"SortOrder": 3, "showGameObjects": ["Barracks"]}}]}]})");
    // The scene has to load in spite of the faults, since these are reported and do not stop
    // loading.
    ASSERT_NE(resourcesCache.LoadSceneFile("scenes/barracks.json"), nullptr);

    const std::string report = resourcesCache.Report().ToString();
    EXPECT_NE(report.find("OcProductionCharacter needs a value for \"maxUnits\""), std::string::npos) << report;
    EXPECT_NE(report.find("OcProductionCharacter needs a value for \"characters\""), std::string::npos) << report;
    EXPECT_NE(report.find("OcBuildingTarget needs a value above 0 for \"maxHealth\", got 0"), std::string::npos)
        << report;
    // The exact count also shows that the barracks' missing produceZone is not reported, in line
    // with the lookup that can fill it at run time.
    EXPECT_EQ(resourcesCache.Report().Count(), 3u) << report;
}

// A formation part that counts its injections.
class InjectedPart final : public engine::Component {
public:
    int injections = 0;
    // Called by the injector once this type is registered. The parameter is what gets resolved
    // from the scope; the part has no use for it beyond that.
    void Construct(game::GameContext &) { ++injections; }
};

TEST_F(BuildingComponentsFixture, FormationZoneInjectsEveryFormationUnderItsRootWithTheBuilding) {
    // Must come before Made, which does the injecting. The registry is shared, so the registration
    // is not tied to this test's building.
    engine::Injectors::Shared().Register<InjectedPart>();
    std::vector<InjectedPart *> parts;
    Made("Barracks", [&](engine::SceneObject &o) {
        auto &zone = o.AddComponent<game::OcProduce>();
        engine::SceneObject &root = Part(o, "Formations");
        zone.squadFormationRoot = &root.GetTransform();
        // Three places to tell apart: directly on an inactive formation, one level deeper inside a
        // formation, and beside the root. The last must stay at 0, which shows that injecting the
        // building does not by itself reach every child.
        parts.push_back(&Part(root, "Line", false).AddComponent<InjectedPart>());
        parts.push_back(&Part(Part(root, "Wedge"), "Flag").AddComponent<InjectedPart>());
        parts.push_back(&Part(o, "Not a formation").AddComponent<InjectedPart>());
    });

    EXPECT_EQ(parts[0]->injections, 1) << "an inactive formation too";
    EXPECT_EQ(parts[1]->injections, 1) << "the whole formation";
    EXPECT_EQ(parts[2]->injections, 0) << "only under the root";
}

class RecordingLocalizationSetter final : public game::ILocalizationSetter {
public:
    // Filled by InitLocalizable alone. A view handed to InitLocalizableProject instead would leave
    // this empty and fail the test, so the list also checks which of the two was called.
    std::vector<game::UiView *> scene;
    void InitLocalizableProject(game::UiView *) override {}
    void InitLocalizable(game::UiView *view) override { scene.push_back(view); }
    void Remove(game::UiView *) override {}
    void Clear() override {}
};

TEST_F(BuildingComponentsFixture, BallistaHandsItsLevelViewToTheLevelsTexts) {
    game::OcBallista *ballista = nullptr;
    game::UiBallistaLevelView *view = nullptr;
    Made("Ballista", [&](engine::SceneObject &o) {
        ballista = &o.AddComponent<game::OcBallista>();
        view = &Part(o, "Level view").AddComponent<game::UiBallistaLevelView>();
        ballista->uiBallistaLevelView = view;
    });
    RecordingLocalizationSetter texts;

    // Called by hand so that the recorder takes the place of the setter; whatever Made injected
    // earlier did not reach `texts`. The list below must then hold the view exactly once.
    ballista->Construct(scope, &texts);
    EXPECT_EQ(texts.scene, (std::vector<game::UiView *>{view}));
}

// --- Variant look of a collectable ---

TEST_F(BuildingComponentsFixture, VariantLookStartsHiddenAndSwitchesWithItsObject) {
    engine::SceneObject &bush = scenes->CreateObject("Bush");
    // Switched off so that levelView can be set before the variant starts. The look itself is on,
    // so that being hidden afterwards is the variant's doing.
    bush.SetActive(false);
    engine::SceneObject &look = Part(bush, "Berries");
    auto &variant = bush.AddComponent<game::InteractiveObjectVariable>();
    variant.levelView = &look.AddComponent<game::LevelView>();
    bush.SetActive(true);

    EXPECT_FALSE(variant.IsActive()) << "hidden at creation";
    variant.Activate();
    EXPECT_TRUE(variant.IsActive());
    bush.SetActive(false);
    EXPECT_FALSE(variant.IsActive()) << "active in the hierarchy, not just itself";
    // The parent is on again before Deactivate, and the look's own flag is still set from
    // Activate, so the ActiveSelf check below can turn false only through Deactivate.
    bush.SetActive(true);
    variant.Deactivate();
    EXPECT_FALSE(look.ActiveSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << building_view_test::Joined(log);
}

TEST_F(BuildingComponentsFixture, VariantLookWithoutItsLookSaysSoAndSwitchesNothing) {
    engine::SceneObject &bush = scenes->CreateObject("Bush");
    // The object is already on, so the component starts without its look. Starting, Activate and
    // IsActive can all run into the missing field, and the log must still end up with one line.
    auto &variant = bush.AddComponent<game::InteractiveObjectVariable>();

    variant.Activate();
    EXPECT_FALSE(variant.IsActive());
    const std::vector<engine::LogLine> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u) << building_view_test::Joined(log);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    // The prefix of this message differs from the name of the class, so a search of the log has to
    // use the text as it stands here.
    EXPECT_EQ(lines[0].text, "OcVariableLevelView error not set levelView for Bush");
}

// --- Islands and castles ---

TEST_F(BuildingComponentsFixture, IslandShowsAndHidesItsListsAndItsCloudBothWays) {
    game::OcOpenIsland *island = nullptr;
    engine::SceneObject *shown = nullptr;
    engine::SceneObject *hidden = nullptr;
    engine::SceneObject *cloud = nullptr;
    Made("Island", [&](engine::SceneObject &o) {
        island = &o.AddComponent<game::OcOpenIsland>();
        // Each object starts in the state opposite to what activation should give: the camp off,
        // the fog wall and the clouds on. Activate(true) therefore has to change all three, and
        // Activate(false) has to bring them back.
        shown = &Part(o, "Camp", false);
        hidden = &Part(o, "Fog wall");
        cloud = &Part(o, "Clouds");
        island->showGameObjects.emplace_back(shown);
        island->hideGameObjects.emplace_back(hidden);
        island->CloudIslandRoot = cloud;
    });

    island->Activate(true);
    EXPECT_TRUE(island->IsActivate);
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_FALSE(cloud->ActiveSelf());

    island->Activate(false);
    EXPECT_FALSE(island->IsActivate);
    EXPECT_FALSE(shown->ActiveSelf());
    EXPECT_TRUE(hidden->ActiveSelf());
    EXPECT_TRUE(cloud->ActiveSelf()) << "the cloud shows again";
}

TEST_F(BuildingComponentsFixture, CastleTakesTheCaptureZoneOnItsObjectOrHasNone) {
    game::OcCastle *bare = nullptr;
    Made("Keep", [&](engine::SceneObject &o) { bare = &o.AddComponent<game::OcCastle>(); });
    game::OcCastle *captured = nullptr;
    game::CompleteLevelTriggerZone *zone = nullptr;
    Made("Fort", [&](engine::SceneObject &o) {
        captured = &o.AddComponent<game::OcCastle>();
        // Added after the castle but while the object is still off. The castle can therefore find
        // it only by looking when it starts or later, not at the moment it is added.
        zone = &o.AddComponent<game::CompleteLevelTriggerZone>();
    });

    EXPECT_EQ(bare->CompleteLevelTriggerZone(), nullptr);
    EXPECT_EQ(captured->CompleteLevelTriggerZone(), zone);
}

TEST_F(BuildingComponentsFixture, MainCastleSwitchesItsVictoryEffectOff) {
    engine::SceneObject *fx = nullptr;
    Made("Castle", [&](engine::SceneObject &o) {
        fx = &Part(o, "Fireworks");
        // Assigned before the castle starts, because the switch-off happens without any further
        // call from the test. Part left the effect on, so the check would fail if the castle did
        // nothing.
        o.AddComponent<game::OcCastleMainLevel>().victoryFx = fx;
    });

    EXPECT_FALSE(fx->ActiveSelf());
}

} // namespace
} // namespace components_test
