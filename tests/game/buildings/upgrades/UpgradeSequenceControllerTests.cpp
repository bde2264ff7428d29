// Stat upgrade sequences: values from one absolute step over the base, the
// raises kept in the saved game, the barracks' unit-upgrade levels, the
// start-up check and the values of damaged saved entries.

#include "game/buildings/zones/SpecialZonesFixture.h"

#include "game/buildings/components/OcProductionCharacter.h"
#include "game/buildings/upgrades/UpgradeSequence.h"
#include "game/buildings/upgrades/UpgradeSequenceController.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/tables/Placeholders.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/signals/AppSignals.h"

#include <map>
#include <stdexcept>

namespace special_zones_test {
namespace {

using game::EUpgradeSequenceApplyType;
using game::EUpgradeSequenceType;

// A character definition with fixed base values.
class Definition final : public game::CharacterData {
public:
    std::map<EUpgradeSequenceType, float> base;
    // A stat missing from `base` counts as 0 instead of failing, so a test that sets no base value
    // computes its steps from 0.
    float GetValue(EUpgradeSequenceType type, std::string &format) const override {
        format = "#";
        auto found = base.find(type);
        return found != base.end() ? found->second : 0.0f;
    }
};

class StatUpgrades : public SpecialZonesFixture {
protected:
    StatUpgrades() {
        wood.SetIdentity("Game/Currency/Wood", "Wood");
        definition.SetIdentity("Game/Characters/Leader", "Leader");
        // Counts requests for a save, which is how the tests see whether a raise was meant to be
        // kept.
        bus.GetStream<game::SignalSaveGame>().Subscribe([this] { ++saves; }).AddTo(taps);
    }
    // Makes a sequence in which each step costs 10 wood and appends it to the definition. The
    // order of calls matters: it decides which of two sequences of one stat is used and in which
    // order the saved entries stand. The definition keeps a bare pointer, which stays valid when
    // the vector grows because the sequence itself is held by a unique_ptr.
    game::UpgradeSequence &Sequence(const std::string &name, EUpgradeSequenceType type, EUpgradeSequenceApplyType apply,
                                    std::vector<float> values) {
        auto &sequence = *sequences.emplace_back(std::make_unique<game::UpgradeSequence>());
        sequence.SetIdentity("Game/UpgradeSequence/" + name, name);
        sequence.type = type;
        sequence.applyType = apply;
        for (float value : values)
            sequence.sequence.push_back({std::make_shared<game::CurrencyAmount>(&wood, 10), value});
        definition.upgradeSequenceList.push_back(&sequence);
        return sequence;
    }
    // The level counts the raises already made: level 0 is the bare base value and level n uses
    // step n - 1. GetApplyValue, which some tests call directly, takes the index of the step
    // instead, so 0 there is the first step.
    float Current(EUpgradeSequenceType type, int32_t level) {
        return upgrades.GetCurrentApplyValue(game::UpgradeSequenceDto{type, level}, definition);
    }
    // The leader's own list, as the character view builds it on a new profile.
    void NewLeaderList() {
        // Has to run after the Sequence calls, since a stat whose sequence is added later gets no
        // entry in the leader's list.
        auto list = game::NewList<std::shared_ptr<game::UpgradeSequenceDto>>();
        upgrades.InitUpgradeSequenceDto(*list, definition.UpgradeSequenceList());
        leader.SetUpgradeData(list);
    }

    game::CurrencyData wood;
    Definition definition;
    std::vector<std::unique_ptr<game::UpgradeSequence>> sequences;
    game::UpgradeSequenceController upgrades{bus, buildings, &resourcesCache, &currency};
    // Shared with the controller through SetLoadedData, so the tests read here what the controller
    // writes.
    std::shared_ptr<game::GameDataVo> gameData = std::make_shared<game::GameDataVo>();
    int saves = 0;
};

// Level 1 gives 8 x 1.5 = 12 and level 2 gives 8 x 2 = 16. Each step is applied to the base alone;
// stacking the steps would give 24.
TEST_F(StatUpgrades, MultiplyStepsAreAbsoluteOnTheBase) {
    definition.base[EUpgradeSequenceType::Damage] = 8.0f;
    Sequence("LeaderDamage", EUpgradeSequenceType::Damage, EUpgradeSequenceApplyType::Multiply, {1.5f, 2.0f});
    EXPECT_FLOAT_EQ(Current(EUpgradeSequenceType::Damage, 0), 8.0f);
    EXPECT_FLOAT_EQ(Current(EUpgradeSequenceType::Damage, 1), 12.0f);
    EXPECT_FLOAT_EQ(Current(EUpgradeSequenceType::Damage, 2), 16.0f) << "not 8 x 1.5 x 2";
}

// Speed becomes 4 whatever its base of 6, and Health becomes 100 - 20 = 80. Index 0 is the first
// step of each sequence.
TEST_F(StatUpgrades, ReplaceIgnoresTheBaseAndANegativeAddLowersIt) {
    definition.base[EUpgradeSequenceType::Speed] = 6.0f;
    definition.base[EUpgradeSequenceType::Health] = 100.0f;
    Sequence("LeaderSpeed", EUpgradeSequenceType::Speed, EUpgradeSequenceApplyType::Replace, {4.0f});
    Sequence("LeaderHealth", EUpgradeSequenceType::Health, EUpgradeSequenceApplyType::Add, {-20.0f});
    EXPECT_FLOAT_EQ(upgrades.GetApplyValue(EUpgradeSequenceType::Speed, 0, definition), 4.0f);
    EXPECT_FLOAT_EQ(upgrades.GetApplyValue(EUpgradeSequenceType::Health, 0, definition), 80.0f);
}

// The first sequence has a single step, so level 1 gives 10 + 2 = 12 and nothing follows it. The
// second does have a step at index 1, yet the lookup gives null instead of falling through to it.
TEST_F(StatUpgrades, OfTwoSequencesOfOneTypeOnlyTheFirstIsUsed) {
    definition.base[EUpgradeSequenceType::MaxStack] = 10.0f;
    Sequence("First", EUpgradeSequenceType::MaxStack, EUpgradeSequenceApplyType::Add, {2.0f});
    Sequence("Second", EUpgradeSequenceType::MaxStack, EUpgradeSequenceApplyType::Add, {50.0f, 60.0f});
    EXPECT_FLOAT_EQ(Current(EUpgradeSequenceType::MaxStack, 1), 12.0f);
    EXPECT_EQ(
        upgrades.GetUpgradeSequenceItemByLevel(definition.UpgradeSequenceList(), EUpgradeSequenceType::MaxStack, 1),
        nullptr)
        << "the second sequence's longer list is never read";
}

// The item lookup takes the present level and returns the step that comes next: with two steps,
// level 1 finds the second and level 2 finds none. The value looks back instead, so level 2 gives
// 5 + 3 = 8. A stat without any sequence also gives null.
TEST_F(StatUpgrades, AtTheLastLevelThereIsNoNextStepButTheValueIsTheLastStep) {
    definition.base[EUpgradeSequenceType::Damage] = 5.0f;
    Sequence("LeaderDamage", EUpgradeSequenceType::Damage, EUpgradeSequenceApplyType::Add, {1.0f, 3.0f});
    const auto &list = definition.UpgradeSequenceList();
    ASSERT_NE(upgrades.GetUpgradeSequenceItemByLevel(list, EUpgradeSequenceType::Damage, 1), nullptr);
    EXPECT_EQ(upgrades.GetUpgradeSequenceItemByLevel(list, EUpgradeSequenceType::Damage, 2), nullptr);
    EXPECT_EQ(upgrades.GetUpgradeSequenceItemByLevel(list, EUpgradeSequenceType::Health, 0), nullptr);
    EXPECT_FLOAT_EQ(Current(EUpgradeSequenceType::Damage, 2), 8.0f);
}

TEST_F(StatUpgrades, ANewProfileSavesItsUpgradesFromTheFirstRaiseInSequenceOrder) {
    Sequence("LeaderHealth", EUpgradeSequenceType::Health, EUpgradeSequenceApplyType::Add, {10.0f, 20.0f});
    Sequence("LeaderDamage", EUpgradeSequenceType::Damage, EUpgradeSequenceApplyType::Add, {1.0f, 2.0f});
    upgrades.SetLoadedData(gameData, true);
    // Loading alone creates no list, so both the controller and the game data stay at null until
    // something is raised.
    EXPECT_EQ(upgrades.UpgradesCharacter(), nullptr);
    EXPECT_EQ(gameData->MainPlayerUpgrades, nullptr);
    NewLeaderList();
    std::vector<std::string> events;
    upgrades.OnCharacterUpgrade()
        .Subscribe([&](const game::CharacterUpgradeEventData &raised) {
            events.push_back(game::UpgradeSequenceTypeName(raised.UpgradeSequenceType) +
                             (raised.CharacterView == &leader ? " of the leader" : ""));
        })
        .AddTo(taps);

    // Damage is raised first although Health was defined first, which lets the test tell the order
    // of the list from the order of the raises.
    upgrades.UpgradeCharacter(leader, EUpgradeSequenceType::Damage);
    ASSERT_NE(gameData->MainPlayerUpgrades, nullptr);
    EXPECT_EQ(gameData->MainPlayerUpgrades, upgrades.UpgradesCharacter());
    EXPECT_NE(gameData->MainPlayerUpgrades, leader.UpgradeSequenceDtoList()) << "a fresh list";
    // The list holds an entry for each of the leader's stats, not just for the raised one, so
    // Health is there at level 0.
    ASSERT_EQ(gameData->MainPlayerUpgrades->size(), 2u);
    EXPECT_EQ((*gameData->MainPlayerUpgrades)[0]->ToString(), "Type: Health, Level: 0");
    EXPECT_EQ((*gameData->MainPlayerUpgrades)[1]->ToString(), "Type: Damage, Level: 1");
    EXPECT_EQ(saves, 1);

    // Two more raises bring Health from 0 to 2 in the list made by the first raise, and each raise
    // asks for one save: 1 + 2 = 3.
    upgrades.UpgradeCharacter(leader, EUpgradeSequenceType::Health);
    upgrades.UpgradeCharacter(leader, EUpgradeSequenceType::Health);
    EXPECT_EQ((*gameData->MainPlayerUpgrades)[0]->ToString(), "Type: Health, Level: 2") << "entries are shared";
    EXPECT_EQ(saves, 3);
    // Events follow the raises, not the order of the sequences, and there is one for each raise.
    EXPECT_THAT(events, ::testing::ElementsAre("Damage of the leader", "Health of the leader", "Health of the leader"));
}

// The leader's list holds Health only. Raising Speed is refused before a list is put into the game
// data and before a save is asked for, so an error line is its only effect.
TEST_F(StatUpgrades, AStatWithoutAnEntryIsNotRaised) {
    Sequence("LeaderHealth", EUpgradeSequenceType::Health, EUpgradeSequenceApplyType::Add, {10.0f});
    upgrades.SetLoadedData(gameData, false);
    NewLeaderList();
    upgrades.UpgradeCharacter(leader, EUpgradeSequenceType::Speed);
    EXPECT_EQ(gameData->MainPlayerUpgrades, nullptr);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(log.Contains("[UpgradeSequenceController] UpgradeCharacter error : no entry of Speed"));
}

TEST_F(StatUpgrades, AnUnknownApplyTypeRaisesTheOutOfRangeErrorNamingIt) {
    definition.base[EUpgradeSequenceType::Damage] = 1.0f;
    // The cast makes a value that has no name of its own, which is why the expected message
    // carries the bare number.
    Sequence("Broken", EUpgradeSequenceType::Damage, static_cast<EUpgradeSequenceApplyType>(7), {1.0f});
    try {
        upgrades.GetApplyValue(EUpgradeSequenceType::Damage, 0, definition);
        // FAIL returns from the test instead of throwing std::out_of_range, so the catch below
        // cannot swallow it.
        FAIL() << "no error raised";
    } catch (const std::out_of_range &error) {
        EXPECT_EQ(std::string(error.what()), "applyType: 7");
    }
}

// One damaged entry, with the value that should still come out of it and the text that the log
// must contain.
struct DamagedRow {
    // Ends up in the name of the generated test, so it has to be unique among the rows and made of
    // letters and digits.
    const char *name;
    EUpgradeSequenceType type;
    int32_t level;
    float expected;
    const char *error;
};

class DamagedSave : public StatUpgrades, public ::testing::WithParamInterface<DamagedRow> {};

// A level past the end uses the last step: level 7 of five gives 100 + 50 = 150. Below zero, or
// without a sequence, the base value is returned: 100 for Health and 6 for Speed. Each read logs
// exactly one error and leaves the entry's level as it was, so reading does not rewrite the save.
TEST_P(DamagedSave, ALevelWithoutAStepGivesTheNearestValueAndAnErrorNamingTheStat) {
    const DamagedRow &row = GetParam();
    definition.base[EUpgradeSequenceType::Health] = 100.0f;
    definition.base[EUpgradeSequenceType::Speed] = 6.0f;
    Sequence("LeaderHealth", EUpgradeSequenceType::Health, EUpgradeSequenceApplyType::Add, {10, 20, 30, 40, 50});
    game::UpgradeSequenceDto entry{row.type, row.level};
    EXPECT_FLOAT_EQ(upgrades.GetCurrentApplyValue(entry, definition), row.expected);
    EXPECT_EQ(entry.Level, row.level) << "the saved entry is kept";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(row.error)) << row.error;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DamagedSave,
    ::testing::Values(
        DamagedRow{"PastTheEnd", EUpgradeSequenceType::Health, 7, 150.0f,
                   "[UpgradeSequenceController] GetCurrentApplyValue error : level 7 of Health past its 5 steps"},
        DamagedRow{"BelowZero", EUpgradeSequenceType::Health, -1, 100.0f,
                   "[UpgradeSequenceController] GetCurrentApplyValue error : level -1 of Health has no step"},
        DamagedRow{"NoSequence", EUpgradeSequenceType::Speed, 2, 6.0f,
                   "[UpgradeSequenceController] GetCurrentApplyValue error : level 2 of Speed has no step"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- barracks unit upgrades ----

class UnitUpgrades : public StatUpgrades {
protected:
    // The view and its production component share one scene object. The guid is the key under
    // which the game data keeps the level of this barracks, so two barracks in a test need
    // different ones.
    game::OcProductionCharacter &Barracks(const std::string &guid) {
        game::BuildingView &view = Injected<game::BuildingView>("Barracks " + guid, [&](game::BuildingView &v) {
            v.guid = guid;
            // The qualified call picks the GameObject of engine::Component, whatever BuildingView
            // itself declares under that name.
            v.engine::Component::GameObject().AddComponent<game::OcProductionCharacter>();
        });
        return *view.GetComponent<game::OcProductionCharacter>();
    }
};

// SetLoadedData has to come first, because it supplies the table when the game data has none. Each
// call then raises the number stored under the guid by one, and the component follows it. Unlike
// UpgradeCharacter, this asks for no save, so the new level lasts only if something else saves.
TEST_F(UnitUpgrades, UpgradeUnitsWritesOneThenTwoWithoutASave) {
    game::OcProductionCharacter &barracks = Barracks("b-1");
    upgrades.SetLoadedData(gameData, false);
    ASSERT_NE(gameData->UnitsUpgrades, nullptr) << "made for an older save";
    upgrades.UpgradeUnits(barracks);
    EXPECT_EQ(*gameData->UnitsUpgrades->Find("b-1"), 1);
    upgrades.UpgradeUnits(barracks);
    EXPECT_EQ(*gameData->UnitsUpgrades->Find("b-1"), 2);
    EXPECT_EQ(barracks.UpgradeUnitsLevel(), 2);
    EXPECT_EQ(saves, 0);
}

// Both barracks exist before the load, which hands the levels out by guid: b-1 gets 3, and b-2 has
// no row and stays at 0. The row "gone" matches no building and does not stop the others from
// being set.
TEST_F(UnitUpgrades, TheLoadSetsKnownBarracksAndIgnoresAnUnknownGuid) {
    game::OcProductionCharacter &known = Barracks("b-1");
    game::OcProductionCharacter &other = Barracks("b-2");
    gameData->UnitsUpgrades = game::NewTable<std::string, int32_t>();
    gameData->UnitsUpgrades->Set("b-1", 3);
    gameData->UnitsUpgrades->Set("gone", 5);
    upgrades.SetLoadedData(gameData, false);
    EXPECT_EQ(known.UpgradeUnitsLevel(), 3);
    EXPECT_EQ(other.UpgradeUnitsLevel(), 0);
}

TEST_F(StatUpgrades, TheStartUpCheckBindsPricesByIdAndNamesEveryStepWithoutACurrency) {
    // The type is registered and the file is added before Initialize, since the check runs inside
    // that call and works on what it can load by then.
    game::UpgradeSequence::RegisterType(registry);
    // Three steps cover the three cases: index 0 has a known currency, index 1 an id that nothing
    // matches, and index 2 no price at all.
    files.Add("Game/UpgradeSequence/LeaderSpeed.json", R"({"type": "UpgradeSequence", "fields": {"type": "Speed",
        "applyType": "Add", "sequence": [{"price": {"id": "Wood", "amount": 5}, "value": 1},
        {"price": {"id": "Unknown", "amount": 5}, "value": 2}, {"price": null, "value": 3}]}})");
    upgrades.Initialize();
    // The null price at index 2 is reported with the same text as the unknown id at index 1, and
    // the error at index 1 does not end the check early.
    EXPECT_FALSE(log.Contains("index = 0"));
    EXPECT_TRUE(log.Contains(
        "[UpgradeSequenceController] CheckData error : currency is not valid id : LeaderSpeed; index = 1"));
    EXPECT_TRUE(log.Contains(
        "[UpgradeSequenceController] CheckData error : currency is not valid id : LeaderSpeed; index = 2"));
    auto *loaded = resourcesCache.Load<game::UpgradeSequence>("Game/UpgradeSequence/LeaderSpeed");
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->Sequence()[0].price->IsValid()) << "bound in the loaded asset";
    EXPECT_EQ(loaded->Sequence()[0].price->Id(), "Wood");
    EXPECT_EQ(loaded->Sequence()[0].price->Amount(), 5);
}

} // namespace
} // namespace special_zones_test
