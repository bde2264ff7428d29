// The islands-map panel: opening over the map, the attack (ad, stream, army
// record and travel load), the map switched off by remote configuration, a
// castle click on a travel level, the close and the resources list.

#include "game/screens/map/MapFixture.h"

#include "game/battle/formations/SquadFormation.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcProductionAdvancedCharacter.h"
#include "game/buildings/upgrades/ProductionAdvanceCharacterData.h"
#include "game/characters/CharacterData.h"
#include "game/characters/CharacterView.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/RemoteGameConfigSource.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/save/SavedRecords.h"
#include "game/screens/hud/UiPlayerResourcesView.h"

#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace map_test {
namespace {

// Opens the islands-map panel on the fixture's scene, clicks its buttons and checks what the
// fixture's fakes recorded: ads, travel loads, saves, joystick and indicator calls. The panel's
// constructor seeds two map rows, six islands, level 3 and one old army record before the panel
// starts, so the tests share one starting point. The army tests add barracks built in code and
// turn the resulting records into short strings to compare. Clicks and calls are checked straight
// away, with no frames run in between. The remote switch defined first stands in for the remote
// configuration source and hands out a record that the test fills in.
class RemoteMapSwitch final : public game::IRemoteGameConfigSource {
public:
    sdk::VexoltGameConfig record;
    const sdk::VexoltGameConfig &RemoteGameConfig() const override { return record; }
};

// Two rows give castles 0 to 5, so level 3 has castles both below and above it. The map data and
// the level index are set before StartPanel, and the attack counter subscribes after it because
// the panel must exist first.
class MapPanel : public MapFixture {
protected:
    MapPanel() {
        SetMapRows(2);
        SetIslands(6);
        sceneController.currentLevelIndex = 3;
        // This leftover record lets a test tell a replaced army list from one that was appended
        // to: after an attack, "Stale" must be gone.
        auto stale = std::make_shared<game::ArmyTransferVo>();
        stale->BuildingId = "Stale";
        gameData->ArmyTransfer->push_back(stale);
        StartPanel();
        subscriptions.push_back(panel->OnBattleActivateMap().Subscribe([this] { ++attacks; }));
    }
    // Reads the button's own active flag, not its parents', so a button can count as active while
    // the view around it is hidden.
    bool Active(const engine::ObjectRef<engine::Button> &button) const { return button->GameObject().ActiveSelf(); }
    // Loads a single field through the JSON reader and leaves the rest of the fixture's config to
    // its earlier setup. The ASSERT leaves only this helper, so a failed read is reported but the
    // calling test carries on.
    void UseRemoteConfig(bool value) {
        std::vector<std::string> errors;
        Config().ReadJson(std::string(R"({"type": "GameConfig", "fields": {"useRemoteConfig": )") +
                              (value ? "true" : "false") + "}}",
                          "GameData.json", errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
    int attacks = 0;
};

TEST_F(MapPanel, OpensTheMapAtTheCurrentLevelWithBothButtonsAndTheJoystickHidden) {
    panel->Open();
    EXPECT_TRUE(panelView->IsShow());
    EXPECT_TRUE(mapView->IsShow());
    EXPECT_TRUE(Active(panelView->buttonBattleActivateMap));
    EXPECT_TRUE(panelView->buttonBattleActivateMap->interactable);
    EXPECT_TRUE(Active(panelView->buttonClose));
    EXPECT_EQ(State(CastleAt(3)), "active");
    // One false entry means a single request to hide the joystick; a second Show call of either
    // kind would fail the comparison.
    EXPECT_EQ(input.shows, (std::vector<bool>{false}));
    EXPECT_EQ(indicators.calls, (std::vector<std::string>{"hide"}));
    // Later siblings draw over earlier ones, so the panel needs the higher index or the map would
    // cover its buttons.
    EXPECT_GT(panelView->GameObject().GetTransform().SiblingIndex(),
              mapView->GameObject().GetTransform().SiblingIndex())
        << "the panel stands above the map";
}

TEST_F(MapPanel, TheAttackTurnsTheButtonsOffRequestsTheAdEmitsReplacesTheArmyAndLoadsTheIsland) {
    panel->Open();
    panelView->buttonBattleActivateMap->Click();
    EXPECT_FALSE(Active(panelView->buttonBattleActivateMap));
    EXPECT_FALSE(Active(panelView->buttonClose));
    EXPECT_EQ(interstitials, (std::vector<std::string>{"ad_interstitial_attack_map"}));
    EXPECT_EQ(attacks, 1);
    // There are no barracks in this test, so a replaced list has nothing in it; an appended one
    // would still hold the record from the constructor.
    EXPECT_TRUE(gameData->ArmyTransfer->empty()) << "the list is replaced, not appended to";
    EXPECT_EQ(sceneController.travelLevels, (std::vector<int>{3}));
    EXPECT_EQ(saves, 0) << "the level change takes the record along";
}

// Advanced barracks made in code, as content makes them: one row and one slot
// layout per building level, soldiers standing in the current row's slots.
class MapPanelArmy : public MapPanel {
protected:
    // The slot count and the soldier list are separate so that a squad can be partly filled: {4,
    // three names} leaves one slot empty.
    struct Row {
        int slots = 0;
        std::vector<std::string> soldiers; // standing in the layout, in this order
    };
    // A barracks named `id` at `level`; `rows` are its levels' squads.
    void Barracks(const std::string &id, int32_t level, const std::vector<Row> &rows) {
        engine::SceneObject &object = scenes->CreateObject(id);
        // Held through unique_ptr because the view keeps this address: the vector may grow with
        // later barracks, but the data itself does not move.
        game::BuildingData &data = *buildingData.emplace_back(std::make_unique<game::BuildingData>());
        data.SetIdentity("Game/Buildings/" + id, id);
        auto &building = object.AddComponent<game::BuildingView>();
        // Level 0 stands for a barracks not yet built. From level 1 up, the squad in use is row
        // level - 1, so level 2 uses rows[1].
        building.level = level;
        building.buildingData = &data;
        auto &barracks = object.AddComponent<game::OcProductionAdvancedCharacter>();
        for (size_t r = 0; r < rows.size(); ++r) {
            engine::SceneObject &root = scenes->CreateObject(id + " layout " + std::to_string(r));
            root.GetTransform().SetParent(&object.GetTransform(), false);
            for (int i = 0; i < rows[r].slots; ++i)
                scenes->CreateObject(id + " slot " + std::to_string(i))
                    .GetTransform()
                    .SetParent(&root.GetTransform(), false);
            auto &layout = root.AddComponent<game::SquadFormation>();
            // Called once the slots hang under the root and before the first soldier is seated;
            // keep the three steps in this order.
            layout.SetIndicatorsStartPosition();
            for (const std::string &soldier : rows[r].soldiers)
                layout.SetIndicator(Soldier(soldier));
            game::ProductionAdvanceCharacterData row;
            // MaxUnits takes the number of slots, not of soldiers, so a row may promise more units
            // than are standing in it.
            row.MaxUnits = rows[r].slots;
            row.SquadFormation = &layout;
            barracks.productionAdvanceCharacterData.push_back(row);
        }
        // The entity and the components point at each other: the entity gets the view, the
        // barracks gets the entity, and the fake buildings list gets the entity the attack will
        // look through.
        game::GameEntity *entity = context.CreateEntity();
        entity->AddBuildingView(&building);
        barracks.SetEntity(*entity);
        buildings.advancedBarracks.push_back(entity);
    }
    // Makes a new unit on each call but shares one definition per id, so two "Archer" soldiers
    // differ as objects and agree in their data. The map owns the definitions; units hold plain
    // pointers to them.
    game::CharacterView &Soldier(const std::string &id) {
        auto found = definitions.find(id);
        if (found == definitions.end()) {
            auto definition = std::make_unique<game::CharacterData>();
            definition->SetIdentity("Game/Characters/" + id, id);
            // The size is read before the new entry goes in, so the first id gets 0 and the next
            // 1. In the army test Swordsman is made first, which is why Archer, Swordsman, Archer
            // is recorded as Swordsman, Archer, Archer.
            definition->formationSortOrder = static_cast<int>(definitions.size()); // first made stands first
            found = definitions.emplace(id, std::move(definition)).first;
        }
        auto &unit = scenes->CreateObject(id + " unit").AddComponent<game::CharacterView>();
        unit.characterData = found->second.get();
        return unit;
    }
    // "Building:SquadIndex:soldier,soldier" per record.
    std::vector<std::string> Records() const {
        std::vector<std::string> lines;
        for (const auto &army : *gameData->ArmyTransfer) {
            // A record without a building id prints "-", so it shows up in the comparison instead
            // of failing on an empty optional.
            std::string line = army->BuildingId.value_or("-") + ":" + std::to_string(army->SquadIndex) + ":";
            // The null check comes before the size is read; a missing list and an empty one both
            // print nothing after the last colon.
            for (size_t i = 0; army->Characters != nullptr && i < army->Characters->size(); ++i)
                line += (i > 0 ? "," : "") + (*army->Characters)[i];
            lines.push_back(line);
        }
        return lines;
    }

    game::GameContext context;
    std::vector<std::unique_ptr<game::BuildingData>> buildingData;
    std::map<std::string, std::unique_ptr<game::CharacterData>> definitions;
};

TEST_F(MapPanelArmy, TheAttackRecordsEachBuiltBarracksSquadWithoutEmptySlotsOrUnbuiltBarracks) {
    // Keep at level 2 uses its second row and gives index 1; its first row's two swordsmen must
    // not appear.
    Barracks("Keep", 2, {{2, {"Swordsman", "Swordsman"}}, {4, {"Archer", "Swordsman", "Archer"}}});
    Barracks("Camp", 0, {{3, {"Swordsman", "Swordsman"}}});
    // A built barracks with nobody seated still gets a record, with index 0 and no soldiers,
    // unlike the unbuilt Camp, which gets none.
    Barracks("Tent", 1, {{3, {}}});
    Barracks("Hall", 3, {{1, {}}, {1, {}}, {3, {"Knight"}}});
    panel->Open();
    panelView->buttonBattleActivateMap->Click();
    EXPECT_EQ(Records(), (std::vector<std::string>{"Keep:1:Swordsman,Archer,Archer", "Tent:0:", "Hall:2:Knight"}))
        << "the current level's squad in slot order; the unbuilt camp and the empty slots are left out";
    EXPECT_EQ(sceneController.travelLevels, (std::vector<int>{3}));
}

TEST_F(MapPanel, AChosenCastleAttacksOnTheMainLevelAndDoesNothingOnATravelLevel) {
    // The travel-level row must come first: travelLevels is not cleared between rows, so the 0
    // expected there would fail after the main level's attack had added its entry.
    struct Row {
        bool isTravelLevel;
        int travels;
    } rows[] = {{true, 0}, {false, 1}};
    for (const Row &row : rows) {
        sceneController.isTravelLevel = row.isTravelLevel;
        panel->Open();
        Visual(CastleAt(3)).buttonSelect->Click();
        EXPECT_EQ(sceneController.travelLevels.size(), static_cast<size_t>(row.travels))
            << "travel level: " << row.isTravelLevel;
    }
    // After the attack the castle cannot be chosen again, which keeps a second click from starting
    // another load.
    EXPECT_FALSE(Visual(CastleAt(3)).buttonSelect->interactable);
}

TEST_F(MapPanel, WithTheRemoteMapSwitchAtZeroTheTravelButtonAttacksAtOnceWithoutTheMap) {
    RemoteMapSwitch remote;
    remote.record.gameMapEnable = 0;
    // The config is given the address of a local, so it has to be detached again before this test
    // ends.
    Config().SetRemoteConfigSource(&remote);
    UseRemoteConfig(true);
    panel->Open();
    EXPECT_FALSE(mapView->IsShow());
    EXPECT_FALSE(panelView->IsShow());
    EXPECT_EQ(attacks, 1);
    EXPECT_EQ(sceneController.travelLevels, (std::vector<int>{3}));

    // Off by the remote flag, a won island's border call completes at once.
    bool completed = false;
    // The level counts as won here, so it is the switched-off map, not a loss, that makes the
    // callback run inside the call.
    panel->ShowMapExpandBorder(3, true, [&completed] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_FALSE(mapView->IsShow());
    Config().SetRemoteConfigSource(nullptr);
}

TEST_F(MapPanel, CloseShowsTheJoystickTheCameraAndTheIndicatorsAndRequestsTheCloseAd) {
    engine::SceneObject &cameraObject = scenes->CreateObject("Main Camera");
    camera.camera = &cameraObject.AddComponent<engine::Camera>();
    // Turned off beforehand so that the enabled camera checked below can only be the work of the
    // open and close calls.
    camera.camera->SetEnabled(false);
    panel->Open();
    panelView->buttonClose->Click();
    EXPECT_FALSE(panelView->IsShow());
    EXPECT_FALSE(mapView->IsShow());
    EXPECT_TRUE(camera.camera->Enabled());
    // The false comes from opening and the true from closing; the indicators' list follows the
    // same pair.
    EXPECT_EQ(input.shows, (std::vector<bool>{false, true}));
    EXPECT_EQ(indicators.calls, (std::vector<std::string>{"hide", "show"}));
    EXPECT_EQ(interstitials, (std::vector<std::string>{"ad_interstitial_map_close"}));
    EXPECT_TRUE(sceneController.travelLevels.empty());
}

TEST_F(MapPanel, ALossCompletesAtOnceWithoutTheMap) {
    bool completed = false;
    panel->ShowMapExpandBorder(3, false, [&completed] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_FALSE(mapView->IsShow());
    // The indicators are hidden even on a loss, and this call does not show them again.
    EXPECT_EQ(indicators.calls, (std::vector<std::string>{"hide"}));
}

TEST_F(MapPanel, ListsTheTopBarsResourcesThatAreNotZero) {
    auto *topBarView = PlaceView<game::UiPlayerResourcesView>("Ui/Views/UiPlayerResourcesView");
    ASSERT_NE(topBarView, nullptr);
    game::CollectionResourceItem &source = *topBarView->collectionResourceItems;
    // Puts each item in two places, the top bar view's collection and the fake top bar's lookup by
    // id, both pointing to the same item.
    auto add = [&](const std::string &id, int32_t amount) {
        game::UiResourceItemView *item = source.AddItem();
        item->CurrencyId = id;
        item->Amount = amount;
        topBar.items[id] = item;
    };
    add("Gold", 1500);
    add("Wood", 0);
    add("Stone", 7);
    panel->Open();
    panel->Open(); // listed again, not twice
    const auto &listed = panelView->collectionCurrencyView->GetItems();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]->CurrencyId, "Gold");
    // 1500 is shortened to thousands with one decimal, while 7 stays as it is.
    EXPECT_EQ(listed[0]->textAmount->GetText(), "1.5K");
    EXPECT_EQ(listed[1]->CurrencyId, "Stone");
    EXPECT_EQ(listed[1]->textAmount->GetText(), "7");
}

} // namespace
} // namespace map_test
