// The town hall's panel on its shipped template: the three tile groups in
// ordinal name order, the filler tiles, the price button and its refresh,
// the refusal at the top, and the upgrade with its effect on scaled time.

#include "game/screens/unregistered/PanelsFixture.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcTownHall.h"
#include "game/buildings/upgrades/ITownHallAddedReactiveSystem.h"
#include "game/buildings/zones/OcBuildTrigger.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/core/providers/IUpgradeProvider.h"
#include "game/screens/upgrades/UiTownHallUpgradeViewPresenter.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace unregistered_test {
namespace {

// Upgradable below `topLevel`.
class TopUpgrades final : public game::IUpgradeProvider {
public:
    // Tests also read this limit back to put the hall at its top, so the limit and the level under
    // test move together.
    int32_t topLevel = 3;
    // Reads the building's live level, so the answer changes as soon as an upgrade raises it: with
    // topLevel 3, levels 1 and 2 pass and level 3 does not. The out value and the result agree
    // because nothing but the level counts here.
    bool CanUpgrade(game::GameEntity &entity, bool &hasNextLevel) override {
        hasNextLevel = entity.buildingView().BuildingView->Level() < topLevel;
        return hasNextLevel;
    }
    bool HasNextLevel(game::GameEntity &entity) override {
        bool next = false;
        return CanUpgrade(entity, next);
    }
    // Clears the row so that a caller does not read an unset pointer, and returns true so that the
    // level stays the only limit this provider sets.
    bool CheckRequiredBuildings(game::GameEntity &, const game::RequiredBuildingData *&row) override {
        row = nullptr;
        return true;
    }
};

// Returns the trigger list by reference, so sites added after the presenter has started are still
// found when the panel opens.
class TownLists final : public game::NullBuildingsProvider {
public:
    EntityList triggers;
    game::GameEntity *townHall = nullptr;
    const EntityList &GetBuildTriggerEntities() override { return triggers; }
    game::GameEntity *GetTownHallEntity() override { return townHall; }
};

// Site() turns each kind into a level and a zone state: Built is level 1, Ready is level 0 with an
// active zone, Locked is level 0 with the zone object off.
enum class Kind { Built, Ready, Locked };

class TownHallPanel : public PanelsFixture {
protected:
    TownHallPanel() {
        view = PlaceView<game::UiTownHallUpgradeView>("Ui/Views/UiTownHallUpgradeView");
        game::GameEntity &hall = Building("TownHall", 1, [&](engine::SceneObject &object, game::GameEntity &e) {
            // Kept so that a test can change the filler settings on the component before it opens
            // the panel.
            townHall = &object.AddComponent<game::OcTownHall>();
            e.AddTownHall(townHall);
        });
        lists.townHall = &hall;
        // The hall sits in the trigger list as well as being the town hall, so the tile counts
        // also show that the panel leaves it out.
        lists.triggers.push_back(&hall);
        // The panel prints the first entry only, while the button needs every entry covered; two
        // currencies let the tests tell these apart.
        wallet.prices[&hall] = {Amount("Gold", 300), Amount("Wood", 40)};
        // Enough for one upgrade but not two: 1000 - 300 leaves 700 Gold, which would do again,
        // but 70 - 40 leaves 30 Wood, below the 40 needed.
        wallet.balance = {{"Gold", 1000}, {"Wood", 70}};
        panel = &Start<game::UiTownHallUpgradeViewPresenter>(*view, zones, upgrades, lists, wallet);
    }

    // A building with a build zone; a locked one's zone is switched off.
    game::GameEntity &Site(const std::string &name, Kind kind, const std::string &icon = "Sword") {
        game::GameEntity &entity =
            Building(name, kind == Kind::Built ? 1 : 0, [&](engine::SceneObject &object, game::GameEntity &e) {
                engine::SceneObject &zoneObject = scenes->CreateObject(name + " zone");
                zoneObject.GetTransform().SetParent(&object.GetTransform(), false);
                zoneObject.AddComponent<engine::BoxCollider>();
                auto &trigger = object.AddComponent<game::OcBuildTrigger>();
                trigger.buildTriggerZone = &zoneObject.AddComponent<game::TriggerZone>();
                // Ready and Locked sites are both at level 0, so the zone's active state is all
                // that separates them.
                zoneObject.SetActive(kind != Kind::Locked);
                e.AddBuildTrigger(&trigger);
            });
        // Relies on the last definition being the one Building has just added, so this has to come
        // before any further Building call.
        definitions.back()->SetIcon(Sprite(icon));
        lists.triggers.push_back(&entity);
        return entity;
    }

    // Returns a fresh list of pointers on each call; fetch it again after the panel reopens
    // instead of keeping an old one.
    std::vector<game::UiTownHallUpgradeItem *> Tiles() const { return view->collectionItems->GetItems(); }
    // Hex text compares colours at the precision of the hex form and makes a mismatch readable in
    // the failure message.
    static std::string Colour(const engine::ObjectRef<engine::Image> &image) { return image->color.ToHex(); }
    engine::Button &UpgradeButton() const { return *view->buttonUpgrade; }

    // Opens through the zone signal, the same way the presenter hears of it, then lets 0.6 seconds
    // pass so that the opening is over before anything is checked. Sites, levels and filler
    // settings are put in place before this call.
    void OpenPanel() {
        zones.activate.OnNext(lists.townHall);
        Seconds(0.6f);
    }

    FakeZones<game::ITownHallAddedReactiveSystem> zones;
    TopUpgrades upgrades;
    TownLists lists;
    game::OcTownHall *townHall = nullptr;
    game::UiTownHallUpgradeView *view = nullptr;
    game::UiTownHallUpgradeViewPresenter *panel = nullptr;
};

// Sites are added out of order, and each has its own icon, so the icon tells which building a tile
// stands for. The expected row is Farm (Sword), mill (Shield), then Arena (Island), Zoo (Ship),
// then Bakery (Lock), Quarry (Skull).
TEST_F(TownHallPanel, TilesComeBuiltThenReadyThenLockedEachInOrdinalNameOrder) {
    Site("mill", Kind::Built, "Shield");
    Site("Zoo", Kind::Ready, "Ship");
    Site("Bakery", Kind::Locked, "Lock");
    Site("Farm", Kind::Built, "Sword");
    Site("Arena", Kind::Ready, "Island");
    Site("Quarry", Kind::Locked, "Skull");
    game::GameEntity &enemy = Building("EnemyTower", 1, [](engine::SceneObject &, game::GameEntity &) {});
    // The tower is listed at level 1 like a built site, but it carries the enemy flag and has no
    // build trigger; it must add nothing to the six tiles.
    enemy.buildingView().BuildingView->isEnemy = true;
    lists.triggers.push_back(&enemy);
    OpenPanel();

    ASSERT_TRUE(panel->IsShow());
    const std::vector<game::UiTownHallUpgradeItem *> tiles = Tiles();
    // Fatal on a mismatch, because the loop below indexes the six expected rows by tile number.
    ASSERT_EQ(tiles.size(), 6u) << "the town hall and enemy buildings have no tile";
    // Ordinal: upper case sorts before lower case.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Sword", "frameAvailable"}, {"Shield", "frameAvailable"}, {"Island", "frameReady"},
        {"Ship", "frameReady"},      {"Lock", "frameLock"},        {"Skull", "frameLock"}};
    // The palette is read from a tile instead of being written out, so a restyled template keeps
    // the test valid. That makes the inequality checks after the loop necessary: with equal
    // colours the loop could not tell one state from another.
    const game::UiTownHallUpgradeItem &first = *tiles.front();
    for (size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE("tile " + std::to_string(i));
        EXPECT_EQ(tiles[i]->icon->sprite, Sprite(expected[i].first));
        const engine::Color &frame = expected[i].second == "frameAvailable" ? first.frameAvailable
                                     : expected[i].second == "frameReady"   ? first.frameReady
                                                                            : first.frameLock;
        EXPECT_EQ(Colour(tiles[i]->frame), frame.ToHex()) << expected[i].second;
        // This object marks a tile that stands for a real building, so it is on for locked sites
        // too and off only for fillers.
        EXPECT_TRUE(tiles[i]->isBuildingGameObject->ActiveSelf());
    }
    // The three states read apart.
    EXPECT_NE(first.frameAvailable.ToHex(), first.frameReady.ToHex());
    EXPECT_NE(first.frameReady.ToHex(), first.frameLock.ToHex());
    EXPECT_NE(first.backAvailable.ToHex(), first.backLock.ToHex());
}

// With fillers on, the expected count is the larger of target and buildings: 9 of 12 gives 12,
// while 14 of 12 stays 14. With fillers off it is the number of buildings, so 9 stays 9.
struct FillerCase {
    const char *name;
    bool showFakeItems;
    int32_t target;
    int buildings;
    size_t tiles;
};

class TownHallFillers : public TownHallPanel, public ::testing::WithParamInterface<FillerCase> {};

TEST_P(TownHallFillers, AddEmptyTilesUpToTheTargetOnly) {
    const FillerCase &row = GetParam();
    townHall->showFakeItems = row.showFakeItems;
    townHall->targetItemCount = row.target;
    // Numbering from 10 keeps every name at two digits (Site10 to Site23 in the longest row), so
    // name order and number order agree. Alternating kinds puts both built and locked tiles in
    // front of the fillers.
    for (int i = 0; i < row.buildings; ++i)
        Site("Site" + std::to_string(10 + i), i % 2 == 0 ? Kind::Built : Kind::Locked);
    OpenPanel();
    const std::vector<game::UiTownHallUpgradeItem *> tiles = Tiles();
    ASSERT_EQ(tiles.size(), row.tiles);
    // Fillers follow all the real tiles. For nine buildings and a target of twelve, tiles 0 to 8
    // have the building object on and tiles 9 to 11 have it off.
    for (size_t i = 0; i < tiles.size(); ++i)
        EXPECT_EQ(tiles[i]->isBuildingGameObject->ActiveSelf(), static_cast<int>(i) < row.buildings) << "tile " << i;
    // Reopening does not stack the fillers.
    OpenPanel();
    // The second signal came while the panel was still open, so this also covers refilling a grid
    // that already holds fillers.
    EXPECT_EQ(Tiles().size(), row.tiles);
}

INSTANTIATE_TEST_SUITE_P(Rows, TownHallFillers,
                         ::testing::Values(FillerCase{"NineOfTwelve", true, 12, 9, 12},
                                           FillerCase{"FourteenOfTwelve", true, 12, 14, 14},
                                           FillerCase{"FillersOff", false, 12, 9, 9}),
                         [](const auto &info) { return std::string(info.param.name); });

// The hall starts at level 1, which gives the next level 2, and topLevel 3 keeps the top-level
// mark hidden.
TEST_F(TownHallPanel, ShowsTheNextLevelAndFirstPriceAndFollowsTheBalance) {
    OpenPanel();
    EXPECT_EQ(view->textNextLevel->GetText(), "2");
    EXPECT_EQ(view->textPrice->GetText(), "300");
    EXPECT_EQ(view->iconCurrency->sprite, Currency("Gold")->Icon());
    EXPECT_FALSE(view->maxLevelGameObject->ActiveSelf());
    EXPECT_TRUE(UpgradeButton().interactable);

    wallet.Set("Wood", 39); // the second entry of the row counts too
    EXPECT_FALSE(UpgradeButton().interactable);
    // A balance equal to the price is enough: 40 Wood against 40.
    wallet.Set("Wood", 40);
    EXPECT_TRUE(UpgradeButton().interactable);

    zones.deactivate.OnNext(lists.townHall);
    Seconds(0.5f);
    EXPECT_FALSE(panel->IsShow());
    // On an open panel zero Wood would disable the button, so its staying enabled shows that the
    // hidden panel ignored the change.
    wallet.Set("Wood", 0);
    EXPECT_TRUE(UpgradeButton().interactable) << "a hidden panel is not refreshed";
}

TEST_F(TownHallPanel, UpgradeSpendsTheRowRaisesTheLevelReopensAndFlashesForTwoScaledSeconds) {
    OpenPanel();
    ASSERT_TRUE(UpgradeButton().Click());
    // Guards the range below, since begin() + 2 on a shorter journal would run past its end. Later
    // entries are allowed and not compared.
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(Journal(journal.begin(), journal.begin() + 2), (Journal{"spend Gold 300", "spend Wood 40"}));
    EXPECT_EQ(lists.townHall->buildingView().BuildingView->Level(), 2);
    EXPECT_EQ(view->textNextLevel->GetText(), "3") << "reopened for the new level";
    EXPECT_FALSE(UpgradeButton().interactable) << "the rest no longer covers the row";
    // The effect plays here for the step from level 1 to 2, below the top of 3, so it is not kept
    // for the last level.
    EXPECT_TRUE(view->maxLevelFx->ActiveSelf());

    time.SetTimeScale(0.0f);
    // Longer than the effect's two seconds, so an effect timed on unscaled time would already be
    // off.
    Seconds(3.0f);
    EXPECT_TRUE(view->maxLevelFx->ActiveSelf()) << "scaled time stood still";
    time.SetTimeScale(1.0f);
    // The stopped seconds do not count, so 1.9 and then 0.2 more place the two checks just before
    // and just after the two-second mark.
    Seconds(1.9f);
    EXPECT_TRUE(view->maxLevelFx->ActiveSelf());
    Seconds(0.2f);
    EXPECT_FALSE(view->maxLevelFx->ActiveSelf());
}

TEST_F(TownHallPanel, AFinishedTownHallCannotBeUpgradedFurther) {
    // Written straight to the field before opening, so that the panel meets a hall already at
    // level 3 without paying for the steps.
    lists.townHall->buildingView().BuildingView->level = upgrades.topLevel;
    OpenPanel();
    EXPECT_TRUE(view->maxLevelGameObject->ActiveSelf());
    EXPECT_FALSE(UpgradeButton().interactable);
    EXPECT_FALSE(UpgradeButton().Click());

    // Calls the presenter directly, past the disabled button, to show that the refusal does not
    // depend on the button's state.
    panel->Upgrade();
    EXPECT_TRUE(journal.empty()) << "nothing spent";
    EXPECT_EQ(lists.townHall->buildingView().BuildingView->Level(), upgrades.topLevel);
    EXPECT_TRUE(log.Contains("[UiTownHallUpgradeViewPresenter] upgrade refused"));
}

TEST_F(TownHallPanel, ClosesWithEitherCloseButtonAndWithTheZone) {
    // The panel is opened anew for each button, so the second pass also shows that closing by a
    // button leaves the zone signal able to open it again.
    for (engine::Button *close : {view->buttonClose.Get(), view->buttonCloseBack.Get()}) {
        OpenPanel();
        ASSERT_TRUE(panel->IsShow());
        ASSERT_TRUE(close->Click());
        // Leaves time for the hiding to finish before the panel is asked whether it still shows.
        Seconds(0.5f);
        EXPECT_FALSE(panel->IsShow());
    }
}

} // namespace
} // namespace unregistered_test
