// The barracks of the shipped main level under the real application and
// level scopes: the level boots without an error line, and once both
// barracks stand and the player holds enough Gold, the plain barracks makes
// its first soldier after its interval and the advanced barracks fills its
// level-1 squad into that row's layout, and the forge is unlocked.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/battle/IBattleController.h"
#include "game/battle/barracks/IProductionAdvanceCharacterExecuteSystem.h"
#include "game/battle/formations/SquadFormation.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcProduce.h"
#include "game/buildings/components/OcProductionAdvancedCharacter.h"
#include "game/buildings/components/OcProductionCharacter.h"
#include "game/characters/CharacterData.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/scene/SceneObject.h"

#include <chrono>
#include <string>
#include <thread>

namespace shipped_test {
namespace {

class ShippedBarracks : public ShippedLevel {
protected:
    // The barracks make soldiers once the level has started and is prepared,
    // in the frame that creates the leader; the camera introduction ends
    // before the level is prepared.
    engine::Scope *BootLevel() {
        engine::Scope *scope = StartLevelWith<game::IProductionAdvanceCharacterExecuteSystem>();
        if (scope == nullptr)
            return nullptr;
        auto &battle = scope->Resolve<game::IBattleController>();
        EXPECT_TRUE(RunUntil([&] { return battle.IsLevelPrepareComplete(); }, 600)) << "the level never got ready";
        RunFrames(2);
        return scope;
    }
    game::BuildingView &View(const std::string &name) {
        engine::SceneObject *object = services.scenes->ActiveScene()->Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<game::BuildingView>();
    }
    // What the build zone does once paid.
    static void Build(game::BuildingView &view) {
        view.LevelUp(1);
        view.Build();
    }
    int SoldiersOf(const game::ICharactersController &registry, const std::string &id) const {
        int count = 0;
        for (const auto &ref : registry.Players()) {
            const game::CharacterView *unit = ref.Get();
            count += unit != nullptr && unit->CharacterData() != nullptr && unit->CharacterData()->Id() == id ? 1 : 0;
        }
        return count;
    }
    static int Seated(const game::SquadFormationBase &layout) {
        int count = 0;
        for (const game::CharactersTargets &slot : layout.CharactersIndicators())
            count += slot.Character.Get() != nullptr ? 1 : 0;
        return count;
    }
};

TEST_F(ShippedBarracks, BothBarracksMakeTheirFirstSoldiersOnTheMainLevel) {
    engine::Scope *scope = BootLevel();
    ASSERT_NE(scope, nullptr);
    ExpectNoError();
    auto &currency = scope->Resolve<game::ICurrencyController>();
    auto &registry = scope->Resolve<game::ICharactersController>();
    const game::CurrencyData *gold = currency.GetCurrencyDataById("Gold");
    ASSERT_NE(gold, nullptr);
    currency.AddCurrency(std::make_shared<game::CurrencyAmount>(gold, 500), false);

    game::BuildingView &camp = View("Building_Camp");
    game::BuildingView &keep = View("Building_Barracks");
    const auto *advanced = keep.Entity()->productionAdvancedCharacter().Data.Get();
    const auto *plain = camp.Entity()->productionCharacter().Data.Get();
    ASSERT_NE(advanced, nullptr);
    ASSERT_NE(plain, nullptr);
    const std::string plainSoldier =
        plain->Character()->Root().GetComponent<game::CharacterView>()->CharacterData()->Id();
    const int plainBefore = SoldiersOf(registry, plainSoldier);
    Build(camp);
    Build(keep);

    // The advanced barracks fills its first row's squad a soldier a frame.
    RunFrames(10);
    const game::ProductionAdvanceCharacterData &row = advanced->ProductionAdvanceCharacterDataRows().front();
    ASSERT_NE(row.SquadFormation.Get(), nullptr);
    EXPECT_TRUE(row.SquadFormation->GameObject().ActiveInHierarchy());
    EXPECT_EQ(Seated(*row.SquadFormation), row.MaxUnits);
    EXPECT_EQ(row.SquadFormation->CharactersIndicators().size(), static_cast<size_t>(row.MaxUnits));

    // The plain barracks waits its interval, then sends one soldier into its zone's layout.
    const int frames = static_cast<int>(plain->ProductionInterval() * 60.0f);
    const int madeBefore = SoldiersOf(registry, plainSoldier) - plainBefore;
    RunFrames(frames - 20);
    EXPECT_EQ(SoldiersOf(registry, plainSoldier) - plainBefore, madeBefore);
    RunFrames(20);
    game::SquadFormation *layout = plain->ProduceZone()->GetSquadFormation();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(Seated(*layout), 1);

    // The forge needs the barracks: it is unlocked once the barracks stands.
    EXPECT_FALSE(View("Building_Forge").IsLocked());
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
