// The squad panel on its shipped template over barracks entities made in
// the test: the rows of built barracks, the check that decides each row,
// the order that spends nothing, the per-frame refresh, the delayed show on
// game time and the move under the zone's canvas, and the squad reward.

#include "game/screens/unregistered/PanelsFixture.h"

#include "game/battle/barracks/IProduceZoneAddedReactiveSystem.h"
#include "game/battle/barracks/IProductionCharacterExecuteSystem.h"
#include "game/buildings/components/OcProduce.h"
#include "game/buildings/components/OcProductionCharacter.h"
#include "game/characters/CharacterData.h"
#include "game/config/tables/AdConfig.h"
#include "game/screens/battle/UiSquadSelectViewPresenter.h"
#include "game/screens/common/UiCurrencyView.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace unregistered_test {
namespace {

// The check and progress a test sets per barracks; built means level above 0.
class FakeProduction final : public game::IProductionCharacterExecuteSystem {
public:
    // Both maps are read with operator[], so a barracks the test has not set up cannot produce and
    // has progress 0.
    std::map<const game::GameEntity *, bool> canProduce;
    std::map<const game::GameEntity *, float> progress;
    bool Check(game::GameEntity &entity) override { return canProduce[&entity]; }
    float GetProgress(game::GameEntity &entity) override { return progress[&entity]; }
    bool ReadyForProduction(game::GameEntity &entity) override {
        // Reads the level from the building's view, so an entity passed here must already have its
        // building component and view set.
        return entity.buildingView().BuildingView->Level() > 0;
    }
};

// Adds the init stream to the usual two. The test sends a zone through init first, which moves the
// panel under that zone's canvas, and then through activate and deactivate to open and close it.
class SquadZones final : public game::IProduceZoneAddedReactiveSystem {
public:
    engine::Subject<game::GameEntity *> init, activate, deactivate;
    engine::Observable<game::GameEntity *> OnInitZone() const override { return init.AsObservable(); }
    engine::Observable<game::GameEntity *> OnActivateZone() const override { return activate.AsObservable(); }
    engine::Observable<game::GameEntity *> OnDeactivateZone() const override { return deactivate.AsObservable(); }
    int32_t GetMaxUnitsCount(game::GameEntity &) override { return 0; }
    void ShowSquadFormation(game::GameEntity &) override {}
};

// The presenter is not started in the constructor: each test first makes its barracks and, if it
// needs one, picks another ad configuration, then calls StartPanel.
class SquadPanel : public PanelsFixture {
protected:
    SquadPanel() {
        // Fixes the soldier's price in the loaded data, so the expected "5" in a row does not
        // depend on the shipped balance.
        Data("Swordsman").price = Amount("Gold", 5);
        view = PlaceView<game::UiSquadSelectView>("Ui/World/UiSquadSelectView");
    }

    game::CharacterData &Data(const std::string &id) {
        // The loaded asset is dereferenced unchecked, so the id must name character data that
        // exists.
        return *services.resources->Load<game::CharacterData>("Game/Characters/" + id);
    }

    game::GameEntity &Barracks(const std::string &id, int32_t level) {
        return Building(id, level, [&](engine::SceneObject &object, game::GameEntity &entity) {
            auto &barracks = object.AddComponent<game::OcProductionCharacter>();
            barracks.produceZone = &object.AddComponent<game::OcProduce>();
            barracks.characters.push_back(services.resources->Load<engine::Template>("Prefabs/Characters/Swordsman"));
            // The entity is attached last, when the produce zone and the list of characters are
            // already filled in.
            barracks.SetEntity(entity);
        });
    }

    // A squad zone with a world canvas of its own.
    game::GameEntity &Zone() {
        return Building("SquadZone", 1, [&](engine::SceneObject &object, game::GameEntity &entity) {
            auto &zone = object.AddComponent<game::OcProduce>();
            engine::SceneObject &canvasObject = scenes->CreateObject("ZoneCanvas");
            canvasObject.GetTransform().SetParent(&object.GetTransform(), false);
            canvasObject.AddComponent<engine::RectTransform>();
            zone.canvas = &canvasObject.AddComponent<engine::Canvas>();
            entity.AddProduceZone(&zone);
        });
    }

    void StartPanel() {
        panel = &Start<game::UiSquadSelectViewPresenter>(
            *view, context, adConfig != nullptr ? *adConfig : *Config().GetAdConfigData(), production, zones, wallet);
    }
    void ShowPanel() {
        panel->Show();
        Frame();
        // Row contents are refreshed in Tick, so the helper calls it once by hand after the frame,
        // and the tests read rows that are up to date.
        panel->Tick();
    }
    std::vector<game::UiCharacterSelectItem *> Rows() const { return view->collectionCharacterSelectItems->GetItems(); }

    FakeProduction production;
    SquadZones zones;
    const game::AdConfig *adConfig = nullptr; // the shipped one when none
    game::UiSquadSelectView *view = nullptr;
    game::UiSquadSelectViewPresenter *panel = nullptr;
};

TEST_F(SquadPanel, WithoutABuiltBarracksThereIsNoRow) {
    Barracks("Camp", 0);
    StartPanel();
    ShowPanel();
    EXPECT_TRUE(Rows().empty());
}

// Rows keep the order in which the barracks were made and leave out Yard, which has level 0, so
// Keep is the second row and not the third.
TEST_F(SquadPanel, EachBuiltBarracksGetsARowThatFollowsItsCheckEveryFrame) {
    game::GameEntity &camp = Barracks("Camp", 2);
    Barracks("Yard", 0);
    game::GameEntity &keep = Barracks("Keep", 1);
    production.canProduce[&camp] = true;
    production.progress[&camp] = 0.25f;
    StartPanel();
    ShowPanel();
    const std::vector<game::UiCharacterSelectItem *> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0]->Entity, &camp);
    ASSERT_EQ(rows[1]->Entity, &keep);
    EXPECT_EQ(rows[0]->textLevel->GetText(), "2");
    EXPECT_EQ(rows[0]->textPrice->GetText(), "5");
    EXPECT_EQ(rows[0]->imageCurrencyIcon->sprite, Currency("Gold")->Icon());
    EXPECT_EQ(rows[0]->imageIconCharacter->sprite, Data("Swordsman").Icon());
    EXPECT_TRUE(rows[0]->buttonSelect->interactable);
    EXPECT_TRUE(rows[0]->slider->GameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(rows[0]->slider->Value(), 0.25f);
    EXPECT_FALSE(rows[1]->buttonSelect->interactable) << "a barracks that cannot produce";
    EXPECT_FALSE(rows[1]->slider->GameObject().ActiveSelf());

    // The next frame follows the check and the production.
    production.canProduce[&camp] = false;
    production.canProduce[&keep] = true;
    production.progress[&keep] = 0.5f;
    // Written straight into the component, past Select, to show that the count label is read from
    // the entity on each tick.
    keep.productionCharacter().QueueProduction = 3;
    panel->Tick();
    EXPECT_FALSE(rows[0]->buttonSelect->interactable);
    // Camp still has a progress of 0.25 here, so the slider's visibility follows the check and not
    // the progress.
    EXPECT_FALSE(rows[0]->slider->GameObject().ActiveSelf());
    EXPECT_TRUE(rows[1]->buttonSelect->interactable);
    EXPECT_FLOAT_EQ(rows[1]->slider->Value(), 0.5f);
    EXPECT_EQ(rows[1]->textCount->GetText(), "3");
}

// The check guards two places: the button is not interactable, and Select tests it again when
// called directly. Once it passes, one click and one direct call queue one soldier each, which
// makes 2.
TEST_F(SquadPanel, SelectQueuesOneOnlyWhenTheCheckPassesAndSpendsNothing) {
    game::GameEntity &camp = Barracks("Camp", 1);
    wallet.balance["Gold"] = 100;
    StartPanel();
    ShowPanel();
    game::UiCharacterSelectItem &row = *Rows().front();
    EXPECT_FALSE(row.buttonSelect->Click()) << "a tap on a barracks that cannot produce does nothing";
    panel->Select(row);
    EXPECT_EQ(camp.productionCharacter().QueueProduction, 0);

    production.canProduce[&camp] = true;
    // The row learns of the changed check at the next tick. Without it the button would still
    // refuse the click below.
    panel->Tick();
    ASSERT_TRUE(row.buttonSelect->Click());
    panel->Select(row);
    EXPECT_EQ(camp.productionCharacter().QueueProduction, 2);
    panel->Tick();
    EXPECT_EQ(row.textCount->GetText(), "2");
    EXPECT_TRUE(journal.empty()) << "the price is paid when the soldier is made";
    EXPECT_EQ(wallet.GetAmount("Gold"), 100);
}

TEST_F(SquadPanel, ShowsAfterEightTenthsOfGameTimeInTheZoneUnderItsCanvas) {
    Barracks("Camp", 1);
    game::GameEntity &zone = Zone();
    StartPanel();
    // Taken before the move, as the reference for the comparison after the panel has changed its
    // parent.
    const glm::vec2 placement = view->GetComponent<engine::RectTransform>()->AnchoredPosition();
    zones.init.OnNext(&zone);
    engine::Canvas *canvas = zone.produceZone().Data->Canvas();
    EXPECT_EQ(view->GetTransform().Parent(), &canvas->GetTransform());
    EXPECT_EQ(view->GetComponent<engine::RectTransform>()->AnchoredPosition(), placement) << "local placement kept";

    // Leaving early: the zone kills the pending show.
    zones.activate.OnNext(&zone);
    Seconds(0.5f);
    // The fake zone stream does not cancel anything by itself, so the test kills the delay that
    // the panel left in the zone's CameraDelay. The pending show then stays away, although 1.5 s
    // have passed since the activation.
    zone.produceZone().Data->CameraDelay->Kill();
    zones.deactivate.OnNext(&zone);
    Seconds(1.0f);
    EXPECT_FALSE(panel->IsShow());

    zones.activate.OnNext(&zone);
    // With the time scale at zero, two seconds pass without moving the delay. After it returns to
    // one, 0.7 s are too short and 0.9 s are enough.
    time.SetTimeScale(0.0f);
    Seconds(2.0f);
    EXPECT_FALSE(panel->IsShow()) << "game time stood still";
    time.SetTimeScale(1.0f);
    Seconds(0.7f);
    EXPECT_FALSE(panel->IsShow());
    Seconds(0.2f);
    ASSERT_TRUE(panel->IsShow());
    EXPECT_EQ(Rows().size(), 1u) << "rows are built on show";
    // Leaving the zone hides the panel at once, with no delay of its own.
    zones.deactivate.OnNext(&zone);
    EXPECT_FALSE(panel->IsShow());
}

TEST_F(SquadPanel, ShowsTheSquadRewardInShortForm) {
    StartPanel();
    // No other ad configuration is set here, so the 75 Gold come from the shipped one, and the
    // label is already filled before the panel is first shown.
    EXPECT_EQ(view->currencyView->textAmount->GetText(), "75");
    EXPECT_EQ(view->currencyView->icon->sprite, Currency("Gold")->Icon());
    ShowPanel();
    ASSERT_TRUE(view->buttonReward->Click());
    EXPECT_TRUE(journal.empty()) << "the reward button does nothing";
}

TEST_F(SquadPanel, AMissingSquadRewardWritesZeroClearsTheIconAndLogsOnce) {
    // A default-made configuration carries no Gold reward, which is the case under test. It is set
    // before StartPanel because the presenter receives its configuration there.
    game::AdConfig withoutGold;
    adConfig = &withoutGold;
    StartPanel();
    ShowPanel();
    // The panel is hidden and shown a second time so that an error logged again on a later show
    // would raise the count above 1.
    panel->Hide();
    ShowPanel();
    EXPECT_EQ(view->currencyView->textAmount->GetText(), "0");
    EXPECT_EQ(view->currencyView->icon->sprite, nullptr);
    const std::vector<engine::LogLine> lines = log.Lines();
    // Counts lines whose whole text matches, so unrelated log lines from starting the panel do not
    // affect the result.
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const engine::LogLine &line) { return line.text == "adConfig.RewardMarketAddGold is not valid"; }),
              1);
}

} // namespace
} // namespace unregistered_test
