// The panels no level registers as a player would see them, rendered
// offscreen into <build>/screens/ in English and in Japanese: the promo
// button half drained, the defeat popup, the squad panel over a lit box,
// the town-hall grid and the unlock banner; probes on the colours that
// tell their states apart and on every label's contrast and fit.

#include "game/screens/support/ScreenShot.h"
#include "game/screens/support/ShippedTexts.h"
#include "game/screens/support/ShotLabels.h"
#include "game/screens/unregistered/PanelsFixture.h"

#include "game/battle/ballista/IBallistaAddedReactiveSystem.h"
#include "game/battle/barracks/IProduceZoneAddedReactiveSystem.h"
#include "game/battle/barracks/IProductionCharacterExecuteSystem.h"
#include "game/buildings/components/OcProduce.h"
#include "game/buildings/components/OcProductionCharacter.h"
#include "game/buildings/components/OcTownHall.h"
#include "game/buildings/upgrades/ITownHallAddedReactiveSystem.h"
#include "game/buildings/zones/OcBuildTrigger.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/characters/CharacterData.h"
#include "game/core/providers/IUpgradeProvider.h"
#include "game/screens/battle/UiBallistaButtonFancyViewPresenter.h"
#include "game/screens/battle/UiBattleResultPresenters.h"
#include "game/screens/battle/UiSquadSelectViewPresenter.h"
#include "game/screens/hud/UiUnlockViewPresenters.h"
#include "game/screens/offers/UiSchemeBallistaFancySkipped.h"
#include "game/screens/upgrades/UiTownHallUpgradeViewPresenter.h"
#include "game/ui_framework/LocalizationSetter.h"

#include "engine/di/Scope.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace unregistered_test {
namespace {

using screens_test::Describe;
using screens_test::ExpectLabelsReadWell;
using screens_test::ScreenShot;
using screens_test::ShotFrame;
using screens_test::ShotRgb;

// Adding a half rounds to the nearest step instead of cutting off, so 0.5 becomes 128. Nothing is
// clamped, so the channels are expected to lie between 0 and 1.
ShotRgb Rgb(const engine::Color &c) {
    return {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
            static_cast<int>(c.b * 255.0f + 0.5f)};
}

// Samples one point of a node's rectangle, given as a share of its width and height, with the
// centre as default. The node's object must have a RectTransform, since it is used without a
// check.
ShotRgb At(const ShotFrame &frame, const engine::Component &node, glm::vec2 share = {0.5f, 0.5f}) {
    return ScreenShot::ColourAt(frame, *node.GameObject().GetComponent<engine::RectTransform>(), share);
}

class IdleBallista final : public game::IBallistaAddedReactiveSystem {
public:
    bool IsInAttackProcess() const override { return false; }
    engine::Observable<engine::Unit> OnAttackStart() const override { return {}; }
    engine::Observable<game::GameEntity *> OnBallistaActivateOnMap() const override { return {}; }
    engine::Observable<engine::Unit> OnAttackComplete() const override { return {}; }
    // Reports true and leaves the time argument as the caller set it.
    bool CheckCooldown(game::GameEntity &, int64_t &) const override { return true; }
    void ActivateAnyBallista() override {}
    void CheckShowSendCustomCtr(game::GameEntity &) override {}
};

class AlwaysProduce final : public game::IProductionCharacterExecuteSystem {
public:
    bool Check(game::GameEntity &) override { return true; }
    // A fixed share gives the picture a known fill: a probe at 0.3 of the bar's width lies well
    // inside it.
    float GetProgress(game::GameEntity &) override { return 0.6f; }
    bool ReadyForProduction(game::GameEntity &) override { return true; }
};

// Supplies no zone to react to, so the squad test opens its panel by calling Show itself.
class NoSquadZones final : public game::IProduceZoneAddedReactiveSystem {
public:
    engine::Observable<game::GameEntity *> OnInitZone() const override { return {}; }
    engine::Observable<game::GameEntity *> OnActivateZone() const override { return {}; }
    engine::Observable<game::GameEntity *> OnDeactivateZone() const override { return {}; }
    int32_t GetMaxUnitsCount(game::GameEntity &) override { return 0; }
    void ShowSquadFormation(game::GameEntity &) override {}
};

class BelowTop final : public game::IUpgradeProvider {
public:
    // The single equals sign is an assignment: it fills the out value and returns the same true.
    bool CanUpgrade(game::GameEntity &, bool &hasNextLevel) override { return hasNextLevel = true; }
    bool HasNextLevel(game::GameEntity &) override { return true; }
    bool CheckRequiredBuildings(game::GameEntity &, const game::RequiredBuildingData *&row) override {
        row = nullptr;
        return true;
    }
};

class Town final : public game::NullBuildingsProvider {
public:
    EntityList triggers;
    game::GameEntity *townHall = nullptr;
    const EntityList &GetBuildTriggerEntities() override { return triggers; }
    game::GameEntity *GetTownHallEntity() override { return townHall; }
};

// Each test runs once per language. The parameter names the language for the texts and is also
// added to the picture's name, so the runs do not overwrite each other.
class UnregisteredShot : public PanelsFixture, public ::testing::WithParamInterface<const char *> {
protected:
    void SetUp() override {
        std::string error;
        // A machine without an offscreen window skips the test instead of failing it. The members
        // below then stay null, which TearDown has to allow for.
        if (!ScreenShot::Available(error))
            GTEST_SKIP() << "no offscreen window: " << error;
        // Created before the writer, which is built on these texts.
        shipped = std::make_unique<screens_test::ShippedTexts>(GetParam());
        writer = std::make_unique<game::LocalizationSetter>(*services.gameConfig, nullptr, *shipped, *scenes);
        ScreenShot::BuildLitBox(*scenes);
    }
    void TearDown() override {
        // Presenters go before the writer, since Construct gave them a reference to it. After a
        // skipped SetUp this loop has nothing to do and the writer is null.
        for (auto &presenter : launched)
            presenter->Dispose();
        if (writer)
            writer->Dispose();
    }

    // A presenter on the shipped texts of the shot's language, started.
    template <class TPresenter, class... Args> TPresenter &Launch(typename TPresenter::ViewType &view, Args &&...args) {
        // Same job as the fixture's Start, but with the shipped texts and this class's writer, so
        // the labels show real words in the tested language.
        auto made = std::make_unique<TPresenter>(std::forward<Args>(args)...);
        TPresenter &presenter = *made;
        // Ownership moves to the list before Construct and Initialize run, so TearDown disposes
        // the presenter from then on. Moving the unique_ptr does not move the object, so the
        // reference taken above stays valid.
        launched.push_back(std::move(made));
        presenter.Construct(view, *shipped, *writer, bus);
        presenter.Initialize();
        return presenter;
    }
    ShotFrame Take(const std::string &what) {
        ShotFrame frame = ScreenShot::Take(what + "_" + GetParam(), *scenes, *events, *services.content);
        // Not fatal: a frame of the wrong width is reported, and the caller's probes still run and
        // add their own messages.
        EXPECT_EQ(frame.width, ScreenShot::kWidth);
        return frame;
    }
    game::CharacterData &Data(const std::string &id) {
        return *services.resources->Load<game::CharacterData>("Game/Characters/" + id);
    }

    // These three depend on each other from top to bottom. Members are destroyed in reverse order,
    // so the presenters go first, then the writer, then the texts.
    std::unique_ptr<screens_test::ShippedTexts> shipped;
    std::unique_ptr<game::LocalizationSetter> writer;
    std::vector<std::unique_ptr<game::UiPresenter<>>> launched;
};

TEST_P(UnregisteredShot, ThePromoButtonHalfDrained) {
    auto *view = PlaceView<game::UiBallistaButtonFancyView>("Ui/Views/UiBallistaButtonFancyView");
    ASSERT_NE(view, nullptr);
    // Each of these three is built from the one before, so their order matters both here and when
    // they are destroyed in reverse.
    engine::Time scopeTime;
    engine::Scope container{"Level", scopeTime};
    game::UiSchemeBallistaFancySkipped skipped{container};
    IdleBallista ballista;
    auto &promo =
        Launch<game::UiBallistaButtonFancyViewPresenter>(*view, Config(), ads, ballista, characters, wallet, skipped);
    // Called by hand because IdleBallista sends no activation; the entity is null, as the test has
    // no ballista on a map.
    promo.BallistaActivateOnMap(nullptr);
    // Half the bar in 12.5 seconds means a full run of about 25. The tolerance of 0.03 below is
    // then about 0.75 seconds of drift.
    Seconds(12.5f);
    ASSERT_TRUE(promo.IsShow());
    const ShotFrame frame = Take("unregistered_promo");

    engine::Slider &bar = *view->sliderLeftTime;
    EXPECT_NEAR(bar.Value(), 0.5f, 0.03f);
    const engine::Image &fill = *bar.fillRect->GetComponent<engine::Image>();
    // With the bar at one half, a quarter of the width lies in the fill and three quarters lies in
    // the bare track.
    const ShotRgb quarter = At(frame, bar, {0.25f, 0.5f});
    const ShotRgb threeQuarters = At(frame, bar, {0.75f, 0.5f});
    // The two limits leave a gap on purpose: within 45 counts as the fill, and the track must
    // differ by more than 90, so a shade in between fails one of the checks instead of passing
    // both.
    EXPECT_TRUE(ScreenShot::Near(quarter, Rgb(fill.color), 45)) << "the fill at a quarter " << Describe(quarter);
    EXPECT_FALSE(ScreenShot::Near(threeQuarters, Rgb(fill.color), 90))
        << "the track at three quarters " << Describe(threeQuarters);
    // Probed away from the centre so that the colour read is the button's face. Strong blue with
    // low red also rules out white and grey.
    const ShotRgb button = At(frame, *view->buttonActivate, {0.15f, 0.2f});
    EXPECT_TRUE(button.b > 150 && button.r < 120) << "the blue free-shot button " << Describe(button);
    const ShotRgb left = At(frame, *view->body, {0.02f, 0.5f});
    EXPECT_FALSE(ScreenShot::Near(left, {0, 0, 0}, 5)) << "slid in at the left edge";
}

TEST_P(UnregisteredShot, TheDefeatPopup) {
    auto *view = PlaceView<game::UiBattleResultLose>("Ui/Views/UiBattleResultLose");
    ASSERT_NE(view, nullptr);
    auto &popup = Launch<game::UiBattleResultLosePresenter>(*view, ads, characters, wallet);
    // Opened directly with an empty argument; the second that follows lets the animation settle
    // before the picture is taken.
    popup.ShowWithAnimation({});
    Seconds(1.0f);
    const ShotFrame frame = Take("unregistered_defeat");

    // The path follows the template's hierarchy and the result is used without a check, so
    // renaming a node in the template means changing it here too.
    engine::SceneObject &header = *view->GameObject().FindChild("Safe/Card/Header");
    const ShotRgb red = At(frame, *header.GetComponent<engine::RectTransform>(), {0.1f, 0.5f});
    EXPECT_TRUE(red.r > 170 && red.g < 90 && red.b < 90) << "the red header " << Describe(red);
    engine::SceneObject &heart = *view->GameObject().FindChild("Safe/Card/Heart");
    // The point has to fall on the drawn heart, not on an empty corner of its rectangle.
    const ShotRgb heartRed = At(frame, *heart.GetComponent<engine::RectTransform>(), {0.3f, 0.65f});
    EXPECT_TRUE(heartRed.r > 170 && heartRed.g < 90) << "the heart " << Describe(heartRed);
    ExpectLabelsReadWell(frame, *view);
}

TEST_P(UnregisteredShot, TheSquadPanelOverALitBox) {
    // Sets the price on the loaded resource before the panel reads it, so both rows show the same
    // known cost.
    Data("Swordsman").price = Amount("Gold", 5);
    // Two barracks with the same unit give two rows, which is the count asserted before any row is
    // indexed.
    for (const char *id : {"Camp", "Yard"}) {
        Building(id, 2, [&](engine::SceneObject &object, game::GameEntity &entity) {
            auto &barracks = object.AddComponent<game::OcProductionCharacter>();
            barracks.produceZone = &object.AddComponent<game::OcProduce>();
            barracks.characters.push_back(services.resources->Load<engine::Template>("Prefabs/Characters/Swordsman"));
            barracks.SetEntity(entity);
        });
    }
    auto *view = PlaceView<game::UiSquadSelectView>("Ui/World/UiSquadSelectView");
    ASSERT_NE(view, nullptr);
    AlwaysProduce production;
    NoSquadZones zones;
    auto &panel = Launch<game::UiSquadSelectViewPresenter>(*view, context, *Config().GetAdConfigData(), production,
                                                           zones, wallet);
    panel.Show();
    Seconds(0.5f);
    // Ticked by hand and followed by one more frame, so that whatever the tick writes into the
    // rows is in the picture.
    panel.Tick();
    Frame();
    const ShotFrame frame = Take("unregistered_squad");

    const auto &rows = view->collectionCharacterSelectItems->GetItems();
    ASSERT_EQ(rows.size(), 2u);
    const ShotRgb green = At(frame, *rows[0]->buttonSelect, {0.9f, 0.15f});
    // Green must also beat red by 50, since a bright enough white, grey or yellow would pass the
    // first condition alone.
    EXPECT_TRUE(green.g > 110 && green.g > green.r + 50) << "the order button " << Describe(green);
    // Production reports 0.6, so 0.3 of the width is inside the filled part with room to spare.
    const ShotRgb fill = At(frame, *rows[0]->slider, {0.3f, 0.5f});
    EXPECT_TRUE(fill.g > 140 && fill.r < 120) << "the progress at 60% " << Describe(fill);
    ExpectLabelsReadWell(frame, *view);
}

TEST_P(UnregisteredShot, TheTownHallGrid) {
    FakeZones<game::ITownHallAddedReactiveSystem> zones;
    BelowTop upgrades;
    Town town;
    town.townHall = &Building("TownHall", 2, [](engine::SceneObject &object, game::GameEntity &e) {
        e.AddTownHall(&object.AddComponent<game::OcTownHall>());
    });
    town.townHall->townHall().Data->showFakeItems = true;
    // Six sites against a target of eight leave two fillers, tiles 6 and 7.
    town.townHall->townHall().Data->targetItemCount = 8;
    wallet.prices[town.townHall] = {Amount("Gold", 1500)};
    wallet.balance["Gold"] = 2000;
    // Level and zone together set the state: a level above 0 is built, level 0 with an active zone
    // is ready, and level 0 with the zone off is locked. There are two sites of each.
    const struct {
        const char *id;
        int32_t level;
        bool zoneActive;
        const char *icon;
    } sites[] = {{"Farm", 1, true, "CurrencyMeat"},    {"Sawmill", 2, true, "CurrencyWood"},
                 {"Quarry", 0, true, "CurrencyStone"}, {"Market", 0, true, "CurrencyGold"},
                 {"Forge", 0, false, "Sword"},         {"Harbour", 0, false, "Ship"}};
    for (const auto &site : sites) {
        game::GameEntity &entity = Building(site.id, site.level, [&](engine::SceneObject &object, game::GameEntity &e) {
            engine::SceneObject &zoneObject = scenes->CreateObject(std::string(site.id) + " zone");
            zoneObject.GetTransform().SetParent(&object.GetTransform(), false);
            auto &trigger = object.AddComponent<game::OcBuildTrigger>();
            trigger.buildTriggerZone = &zoneObject.AddComponent<game::TriggerZone>();
            zoneObject.SetActive(site.zoneActive);
            e.AddBuildTrigger(&trigger);
        });
        // Goes to the definition that the Building call just above added, so the two must stay
        // together.
        definitions.back()->SetIcon(Sprite(site.icon));
        town.triggers.push_back(&entity);
    }
    auto *view = PlaceView<game::UiTownHallUpgradeView>("Ui/Views/UiTownHallUpgradeView");
    ASSERT_NE(view, nullptr);
    Launch<game::UiTownHallUpgradeViewPresenter>(*view, zones, upgrades, town, wallet);
    zones.activate.OnNext(town.townHall);
    Seconds(1.0f);
    const ShotFrame frame = Take("unregistered_town_hall");

    const auto &tiles = view->collectionItems->GetItems();
    ASSERT_EQ(tiles.size(), 8u);
    // One probe for each group, at its first tile. Sorted by state and name the grid is Farm,
    // Sawmill, Market, Quarry, Forge, Harbour and two fillers, so the groups start at 0, 2 and 4.
    const struct {
        size_t tile;
        const char *state;
        engine::Color colour;
    } frames[] = {
        {0, "built", tiles[0]->frameAvailable}, {2, "ready", tiles[0]->frameReady}, {4, "locked", tiles[0]->frameLock}};
    for (const auto &probe : frames) {
        // Read at the rim, 4% in from one edge, because the middle of the frame is where the
        // tile's other parts lie.
        const ShotRgb c = At(frame, *tiles[probe.tile]->frame, {0.5f, 0.04f});
        EXPECT_TRUE(ScreenShot::Near(c, Rgb(probe.colour), 30)) << "the " << probe.state << " frame " << Describe(c);
    }
    // The same point is read on a locked and on a built tile. The lock must be within 40 of its
    // colour and the built tile more than 60 away, so a faint tint satisfies neither check.
    const ShotRgb lock = At(frame, *tiles[4]->back, {0.3f, 0.3f});
    EXPECT_TRUE(ScreenShot::Near(lock, Rgb(tiles[4]->backLock), 40)) << "the lock on a locked tile " << Describe(lock);
    const ShotRgb noLock = At(frame, *tiles[0]->back, {0.3f, 0.3f});
    EXPECT_FALSE(ScreenShot::Near(noLock, Rgb(tiles[0]->backLock), 60))
        << "no lock on a built tile " << Describe(noLock);
    // Tile 7 is the last filler. Its rim must be clearly different from the built frame, or an
    // empty place would pass for a building.
    const ShotRgb filler = At(frame, *tiles[7]->frame, {0.5f, 0.04f});
    EXPECT_FALSE(ScreenShot::Near(filler, Rgb(tiles[0]->frameAvailable), 60))
        << "a filler looks empty " << Describe(filler);
    EXPECT_FALSE(tiles[7]->isBuildingGameObject->ActiveSelf()) << "a filler tile";
    ExpectLabelsReadWell(frame, *view);
}

TEST_P(UnregisteredShot, TheUnlockBanner) {
    auto *view = PlaceView<game::UiUnlockBuildingView>("Ui/Views/UiUnlockBuildingView");
    ASSERT_NE(view, nullptr);
    BuildStream builds;
    auto &banner = Launch<game::UiUnlockBuildingViewPresenter>(*view, builds);
    game::BuildingView &farm =
        *Building("Farm", 1, [](engine::SceneObject &, game::GameEntity &) {}).buildingView().BuildingView;
    // The caption comes through the building, so it needs the shipped texts of the tested language
    // as well.
    farm.localizationProvider = shipped.get();
    // Opened directly; the build stream is there only because the presenter needs one.
    banner.Open(farm);
    // Long enough for the banner to be in place, and still before its hide, as the shipped clip
    // lasts more than one second.
    Seconds(1.0f);
    const ShotFrame frame = Take("unregistered_unlock");

    engine::SceneObject &ribbon = *view->GameObject().FindChild("Ribbon");
    // Probed near one edge of the ribbon, away from its middle, so that the colour is the ribbon's
    // own and not a letter's.
    const ShotRgb gold = At(frame, *ribbon.GetComponent<engine::RectTransform>(), {0.5f, 0.15f});
    EXPECT_TRUE(gold.r > 200 && gold.g > 140 && gold.b < 90) << "the gold ribbon " << Describe(gold);
    // Guards against a picture of the bare key, which a text lookup without a match could leave on
    // the label.
    EXPECT_NE(view->textBuildingName->GetText(), "building_caption_Farm") << "a shipped caption";
    ExpectLabelsReadWell(frame, *view);
}

// The language is also used as the test's name suffix, so it may contain only letters, digits and
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Languages, UnregisteredShot, ::testing::Values("English", "Japanese"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
} // namespace unregistered_test
