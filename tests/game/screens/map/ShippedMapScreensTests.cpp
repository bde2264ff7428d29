// The shipped main level under the program's own scopes: the islands map
// opens with one castle per islands row and no piece standing in for a
// missing one; the barracks panel shows the built barracks' squad on the
// preview layer with its power; the attack writes the barracks' army.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/battle/formations/PrototypeSquadFormation.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcProductionAdvancedCharacter.h"
#include "game/buildings/upgrades/ProductionAdvanceCharacterData.h"
#include "game/characters/CharacterData.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/IslandsData.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataLoadController.h"
#include "game/screens/map/UiBattleActivateMapViewPresenter.h"
#include "game/screens/map/UiMap2DViewPresenter.h"
#include "game/screens/upgrades/UiBarracksUpgradeViewPresenter.h"

#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

namespace shipped_test {
namespace {

class ShippedMapScreens : public ShippedLevel {
protected:
    // The level scope once the leader stands; the mesh bakes on a worker thread.
    engine::Scope *BootLevel() { return StartLevelWith<game::UiMap2DViewPresenter>(); }
    game::BuildingView &View(const std::string &name) {
        engine::SceneObject *object = services.scenes->ActiveScene()->Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<game::BuildingView>();
    }
    // Every active object under `root` on `layer`.
    static bool AllActiveOn(engine::SceneObject &root, int layer) {
        if (!root.ActiveSelf())
            return true;
        if (root.Layer() != layer)
            return false;
        engine::Transform &transform = root.GetTransform();
        for (int i = 0; i < transform.ChildCount(); ++i) {
            if (!AllActiveOn(transform.GetChild(i).GameObject(), layer))
                return false;
        }
        return true;
    }
};

TEST_F(ShippedMapScreens, TheMapTheBarracksPanelAndTheAttackRunOnTheShippedLevelWithoutAnError) {
    engine::Scope *scope = BootLevel();
    ASSERT_NE(scope, nullptr);
    auto *panel = scope->TryResolve<game::UiBattleActivateMapViewPresenter>();
    auto *map = scope->TryResolve<game::UiMap2DViewPresenter>();
    auto *barracksPanel = scope->TryResolve<game::UiBarracksUpgradeViewPresenter>();
    ASSERT_TRUE(panel && map && barracksPanel);
    EXPECT_EQ(scope->TryResolve<game::IUiBattleActivateMapViewPresenter>(), panel);
    ASSERT_NE(map->View(), nullptr);
    ASSERT_NE(barracksPanel->View(), nullptr);

    // The map: one castle per islands row, every piece found by its name.
    auto &config = scope->Resolve<game::GameConfig>();
    const size_t islands = config.GetIslandsTableData()->TableData.size();
    panel->Open();
    RunFrames(30);
    ASSERT_TRUE(map->View()->IsShow());
    EXPECT_EQ(static_cast<size_t>(map->CastleCount()), islands) << "the map's wrap and the island order agree";
    EXPECT_EQ(map->Castles().size(), islands);
    EXPECT_FALSE(log.Contains("stands in")) << "a map piece fell back to a default";
    panel->Close();
    RunFrames(30);

    // The barracks panel over the built barracks' squad.
    auto &currency = scope->Resolve<game::ICurrencyController>();
    currency.AddCurrency(std::make_shared<game::CurrencyAmount>(currency.GetCurrencyDataById("Gold"), 5000), false);
    game::BuildingView &keep = View("Building_Barracks");
    keep.LevelUp(1);
    keep.Build();
    RunFrames(10);
    game::GameEntity &entity = *keep.Entity();
    const auto *barracks = entity.productionAdvancedCharacter().Data.Get();
    const game::ProductionAdvanceCharacterData &row = barracks->ProductionAdvanceCharacterDataRows().front();
    barracksPanel->Open(entity, false);
    RunFrames(40);
    game::PrototypeSquadFormation *preview = barracksPanel->SquadPreview();
    ASSERT_NE(preview, nullptr);
    const int layer = engine::Layers::NameToLayer("CharacterRender");
    float power = 0.0f;
    int soldiers = 0;
    for (game::CharacterView *soldier : preview->GameObject().GetComponentsInChildren<game::CharacterView>()) {
        ++soldiers;
        power += soldier->CharacterData()->SquadPower();
        EXPECT_TRUE(AllActiveOn(soldier->engine::Component::GameObject(), layer))
            << soldier->Name() << " off the layer";
    }
    EXPECT_EQ(soldiers, row.MaxUnits);
    EXPECT_GT(power, 0.0f);
    const std::string shownPower = barracksPanel->View()->textSquadPower->GetText();
    EXPECT_EQ(shownPower, std::to_string(static_cast<int>(std::trunc(power))));

    // The re-open right after an upgrade (the shipped barracks has no price
    // table, so the level is raised here): the new squad's power counts up.
    keep.LevelUp(2);
    RunFrames(10);
    barracksPanel->Open(entity, true);
    RunFrames(1);
    const float upgradedPower = barracksPanel->SquadPower();
    const float delay = barracksPanel->View()->delayShowAfterUpgradeActions;
    RunFrames(static_cast<int>(delay * 60.0f / 2.0f));
    const int midway = std::stoi(barracksPanel->View()->textSquadPower->GetText());
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, static_cast<int>(upgradedPower)) << "the power counts up";
    RunFrames(static_cast<int>(delay * 60.0f));
    EXPECT_EQ(barracksPanel->View()->textSquadPower->GetText(), std::to_string(static_cast<int>(upgradedPower)));
    const game::ProductionAdvanceCharacterData &upgradedRow = barracks->ProductionAdvanceCharacterDataRows()[1];

    // The attack: the built barracks sends its seated soldiers.
    panel->Open();
    RunFrames(5);
    panel->View()->buttonBattleActivateMap->Click();
    const auto &army = *scope->Resolve<game::IGameDataLoadController>().CurrentGameData().GameDataVo->ArmyTransfer;
    ASSERT_EQ(army.size(), 1u) << "only the built advanced barracks sends soldiers";
    EXPECT_EQ(army.front()->BuildingId, keep.BuildingData()->Id());
    EXPECT_EQ(static_cast<int>(army.front()->Characters->size()), upgradedRow.MaxUnits);
    EXPECT_EQ(army.front()->SquadIndex, 1) << "the second level's formation";
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
