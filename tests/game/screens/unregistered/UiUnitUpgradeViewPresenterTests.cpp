// The unit-upgrade panel on its shipped template over barracks made in the
// test with the shipped soldiers: a row per built barracks, the level
// numbers and stats below and at the top, the price and its errors, the
// upgrade's order, and the extra gold shown once and never granted.

#include "game/screens/unregistered/PanelsFixture.h"

#include "game/buildings/components/OcProduce.h"
#include "game/buildings/components/OcProductionCharacter.h"
#include "game/buildings/components/OcUnitUpgrade.h"
#include "game/buildings/upgrades/IUnitUpgradeAddedReactiveSystem.h"
#include "game/buildings/upgrades/NullUpgradeSequenceController.h"
#include "game/characters/CharacterData.h"
#include "game/config/tables/AdConfig.h"
#include "game/monetisation/IRwUiOfferProvider.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/upgrades/UiUnitUpgradeViewPresenter.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace unregistered_test {
namespace {

// Writes to the same journal as the wallet, so that a test can check the order of an upgrade and
// its payment across the two objects.
class RecordingSequence final : public game::NullUpgradeSequenceController {
public:
    explicit RecordingSequence(Journal &journal) : _journal(journal) {}
    // Raises the units' level at once, with no sequence to wait for, and writes the entry only
    // afterwards. By the time the entry exists the barracks already reports the new level.
    void UpgradeUnits(game::OcProductionCharacter &barracks) override {
        barracks.UpgradeUnits();
        _journal.push_back("upgrade units " + barracks.GameObject().Name());
    }

private:
    // Refers to the fixture's journal, which must outlive this object; it does, being part of the
    // base class of the fixture that holds the recorder.
    Journal &_journal;
};

// Doubles every reward, as a player two levels up would see.
class DoublingOffer final : public game::IRwUiOfferProvider {
public:
    game::UiOfferDataChest GetUiOfferDataChest() override { return {}; }
    int32_t GetSmartRewardAmountByPlayerLevel(float value, const std::string &) override {
        // The cast drops any fraction after the doubling, so 60 becomes 120. Doubling makes an
        // amount that skipped this provider visible as half of what is expected.
        return static_cast<int32_t>(value * 2.0f);
    }
};

class UnitLists final : public game::NullBuildingsProvider {
public:
    // Stays null until StartPanel makes the building, which is how the test for a missing building
    // gets its case.
    game::GameEntity *unitUpgrade = nullptr;
    game::GameEntity *GetUnitUpgradeEntity() override { return unitUpgrade; }
};

class UnitUpgradePanel : public PanelsFixture {
protected:
    // Fixes the prices and the stats that the tests read, so the expected texts do not depend on
    // the shipped numbers. The panel itself is not started here, because each test first makes its
    // barracks and may swap the config.
    UnitUpgradePanel() {
        for (const char *id : {"Swordsman", "Knight", "Archer"}) {
            game::CharacterData &data = Data(id);
            data.priceUpgrade = Amount("Gold", 100);
        }
        Data("Swordsman").maxHealth = 100.0f;
        Data("Swordsman").damageCharacters = 10.0f;
        // The fraction is there to show whole-number output: 180.4 must appear as 180.
        Data("Knight").maxHealth = 180.4f;
        Data("Knight").damageCharacters = 16.6f;
        wallet.balance["Gold"] = 1000;
        view = PlaceView<game::UiUnitUpgradeView>("Ui/Views/UiUnitUpgradeView");
    }

    // Gives the loaded resource itself, not a copy, so a change made through it is what the panel
    // reads. Make such changes before StartPanel.
    game::CharacterData &Data(const std::string &id) {
        return *services.resources->Load<game::CharacterData>("Game/Characters/" + id);
    }

    // The two levels are separate: level belongs to the building and decides whether it gets a
    // row, while unitsLevel picks the unit type the barracks currently makes.
    game::OcProductionCharacter &Barracks(const std::string &id, int32_t level, int32_t unitsLevel = 0) {
        game::OcProductionCharacter *made = nullptr;
        Building(id, level, [&](engine::SceneObject &object, game::GameEntity &entity) {
            made = &object.AddComponent<game::OcProductionCharacter>();
            made->produceZone = &object.AddComponent<game::OcProduce>();
            // The order is the upgrade path: units level 0 is the Swordsman, 1 the Knight and 2
            // the Archer, which is the last. Tests that expect the Knight's stats after one
            // upgrade depend on it.
            for (const char *unit : {"Swordsman", "Knight", "Archer"})
                made->characters.push_back(
                    services.resources->Load<engine::Template>(std::string("Prefabs/Characters/") + unit));
            made->upgradeUnitsLevel = unitsLevel;
            // Linked last, once the zone, the unit list and the units' level are all set.
            made->SetEntity(entity);
        });
        // Keeps creation order, so barracks[0] is the first one a test made; StartPanel hands the
        // list to the building in that same order.
        barracks.push_back(made);
        return *made;
    }

    // The unit-upgrade building naming every barracks made so far, and the started panel.
    void StartPanel(bool withBuilding = true) {
        if (withBuilding) {
            lists.unitUpgrade = &Building("UnitUpgrade", 1, [&](engine::SceneObject &object, game::GameEntity &e) {
                auto &upgrade = object.AddComponent<game::OcUnitUpgrade>();
                // The list is copied now, so a barracks made after StartPanel would not belong to
                // the building.
                for (game::OcProductionCharacter *one : barracks)
                    upgrade.ocProductionCharacters.emplace_back(one);
                e.AddUnitUpgrade(&upgrade);
            });
        }
        // The config is chosen at this moment, so a test that wants its own must set adConfig
        // before calling StartPanel.
        panel = &Start<game::UiUnitUpgradeViewPresenter>(*view,
                                                         adConfig != nullptr ? *adConfig : *Config().GetAdConfigData(),
                                                         zones, lists, wallet, offer, sequence, texts);
        // Without the building this sends a null entity, and the presenter is expected to log the
        // error and list nothing.
        zones.activate.OnNext(lists.unitUpgrade);
        Seconds(0.6f);
    }

    std::vector<game::UiUnitUpgradeItemView *> Rows() const { return view->collectionUnitUpgrade->GetItems(); }

    FakeZones<game::IUnitUpgradeAddedReactiveSystem> zones;
    // Takes the journal inherited from the base fixture, which is already constructed when this
    // member is.
    RecordingSequence sequence{journal};
    DoublingOffer offer;
    UnitLists lists;
    const game::AdConfig *adConfig = nullptr; // the shipped one when none
    std::vector<game::OcProductionCharacter *> barracks;
    game::UiUnitUpgradeView *view = nullptr;
    game::UiUnitUpgradeViewPresenter *panel = nullptr;
};

// The unbuilt barracks stands between two built ones, so the second row must be barracks[2]; a
// panel that merely cut off the end of the list would fail.
TEST_F(UnitUpgradePanel, ListsOnlyBuiltBarracksInTheBuildingsOrder) {
    Barracks("Camp", 1);
    Barracks("Yard", 0);
    Barracks("Keep", 2);
    StartPanel();
    const std::vector<game::UiUnitUpgradeItemView *> rows = Rows();
    ASSERT_EQ(rows.size(), 2u) << "a barracks at level 0 has no row";
    EXPECT_EQ(rows[0]->OcProductionCharacter.Get(), barracks[0]);
    EXPECT_EQ(rows[1]->OcProductionCharacter.Get(), barracks[2]);
    EXPECT_EQ(rows[0]->textCaption->GetText(), "text of character_caption_Swordsman") << "the first unit's caption";
    EXPECT_EQ(rows[0]->icon->sprite, Data("Swordsman").Icon());
}

// The barracks has three unit types, so a units level of 2 or more is the top. Below it the number
// shown is the level plus one (0 gives 1, 1 gives 2); at the top it is the level itself (2 gives
// 2, 5 gives 5).
struct LevelCase {
    const char *name;
    int32_t unitsLevel;
    std::string number;
    bool atTop;
};

class UnitUpgradeLevels : public UnitUpgradePanel, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(UnitUpgradeLevels, NumberStatsAndButtonFollowTheUnitType) {
    const LevelCase &row = GetParam();
    Barracks("Camp", 1, row.unitsLevel);
    StartPanel();
    ASSERT_EQ(Rows().size(), 1u);
    const game::UiUnitUpgradeItemView &item = *Rows().front();
    EXPECT_EQ(item.textLevelNumber->GetText(), row.number);
    EXPECT_EQ(item.maxLevel->ActiveSelf(), row.atTop);
    // Loops over pointers so that no text reference is copied, and the object's name in the
    // message tells which of the six failed.
    for (const auto *text : {&item.textStatCaption, &item.textStatOld, &item.textStatNew, &item.textStatCaptionSecond,
                             &item.textStatOldSecond, &item.textStatNewSecond})
        EXPECT_EQ((*text)->GameObject().ActiveSelf(), !row.atTop) << (*text)->GameObject().Name();
    EXPECT_EQ(item.arrow->ActiveSelf(), !row.atTop);
    EXPECT_EQ(item.arrowSecond->ActiveSelf(), !row.atTop);
    // The balance of 1000 covers the price of 100 in every case, so being at the top is all that
    // can disable the button here.
    EXPECT_EQ(item.buttonUpgrade->interactable, !row.atTop);
}

INSTANTIATE_TEST_SUITE_P(Rows, UnitUpgradeLevels,
                         ::testing::Values(LevelCase{"First", 0, "1", false}, LevelCase{"Second", 1, "2", false},
                                           LevelCase{"Top", 2, "2", true}, LevelCase{"PastTheTop", 5, "5", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(UnitUpgradePanel, StatsAreWholeNumbersAndAZeroStatWritesNothing) {
    // The Knight is the next unit for a barracks at units level 0, so this zero lands in the
    // second stat's new value and leaves the old one alone.
    Data("Knight").damageCharacters = 0.0f;
    Barracks("Camp", 1);
    StartPanel();
    const game::UiUnitUpgradeItemView &item = *Rows().front();
    EXPECT_EQ(item.textStatCaption->GetText(), "Health");
    EXPECT_EQ(item.textStatOld->GetText(), "100");
    EXPECT_EQ(item.textStatNew->GetText(), "180");
    EXPECT_EQ(item.textStatCaptionSecond->GetText(), "Damage");
    EXPECT_EQ(item.textStatOldSecond->GetText(), "10");
    // A zero stat gives an empty text, not the digit 0.
    EXPECT_EQ(item.textStatNewSecond->GetText(), "");
}

TEST_F(UnitUpgradePanel, UpgradeAdvancesTheUnitThenSpendsThenRefreshes) {
    Barracks("Camp", 1);
    StartPanel();
    // The same row is read before and after the click, so the refresh has to write into the
    // existing row.
    game::UiUnitUpgradeItemView &item = *Rows().front();
    EXPECT_EQ(item.currencyView->textAmount->GetText(), "100");
    EXPECT_EQ(item.currencyView->icon->sprite, Currency("Gold")->Icon());
    ASSERT_TRUE(item.buttonUpgrade->Click());
    // Compares the whole journal: the units advance first, the price is spent second, and nothing
    // else is recorded.
    EXPECT_EQ(journal, (Journal{"upgrade units Camp", "spend Gold 100"}));
    EXPECT_EQ(barracks[0]->UpgradeUnitsLevel(), 1);
    EXPECT_EQ(item.textLevelNumber->GetText(), "2");
    EXPECT_EQ(item.textStatOld->GetText(), "180") << "the knight is the current unit now";

    // One below the Knight's price of 100, which is the price that counts after the upgrade.
    wallet.Set("Gold", 99);
    EXPECT_FALSE(item.buttonUpgrade->interactable) << "a balance change refreshes the rows";
    EXPECT_FALSE(item.buttonUpgrade->Click());
    // Still the two entries of the first click, so the refused one neither upgraded nor spent.
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(UnitUpgradePanel, AUnitWithoutAValidPriceLogsItsIdAndDisablesTheButton) {
    // Clears the price that the constructor set, before the panel reads it.
    Data("Swordsman").priceUpgrade = nullptr;
    Barracks("Camp", 1);
    StartPanel();
    // The text is matched exactly as the presenter writes it, so a change of its wording has to be
    // made in both places.
    EXPECT_TRUE(log.Contains("price upgrade in not valid Swordsman"));
    EXPECT_FALSE(Rows().front()->buttonUpgrade->interactable);
}

TEST_F(UnitUpgradePanel, WithoutTheBuildingItLogsAndShowsNoRow) {
    // A built barracks is present, so the empty list comes from the missing building and not from
    // having nothing to show.
    Barracks("Camp", 1);
    StartPanel(false);
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(log.Contains("[UiUnitUpgradeViewPresenter] error UnitUpgrade building not set"));
}

TEST_F(UnitUpgradePanel, ShowsTheExtraGoldOnceAndNeverGrantsIt) {
    Barracks("Camp", 1);
    StartPanel();
    // The amount has passed through DoublingOffer: 120 is twice 60, so an amount written straight
    // from the config would read 60.
    EXPECT_EQ(view->reward->textAmount->GetText(), "120");
    EXPECT_EQ(view->reward->icon->sprite, Currency("Gold")->Icon());
    // The click itself is accepted, so the unchanged journal and balance below come from the
    // presenter and not from a disabled button.
    ASSERT_TRUE(view->buttonReward->Click());
    EXPECT_TRUE(journal.empty()) << "the reward button does nothing";
    EXPECT_EQ(wallet.GetAmount("Gold"), 1000);
}

TEST_F(UnitUpgradePanel, WithoutAValidExtraGoldItWritesZeroAndLogs) {
    game::AdConfig withoutGold; // every reward unset
    // No barracks is made here: the building exists with an empty list, which is enough because
    // the reward is written apart from the rows.
    adConfig = &withoutGold;
    StartPanel();
    EXPECT_EQ(view->reward->textAmount->GetText(), "0");
    // No currency is known without a valid reward, so the icon is left empty beside the zero.
    EXPECT_EQ(view->reward->icon->sprite, nullptr);
    EXPECT_TRUE(log.Contains("adConfig.RewardUpgradesUnitAddGold is not valid"));
}

} // namespace
} // namespace unregistered_test
