// The formations of the shipped main level under the real application and
// level scopes: the level boots without an error line, its piles and queues
// have one free slot per child once their owners started them, and the
// shipped attack, prototype and leader templates instantiate with their
// agent and slot markers.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/battle/formations/AttackSquadFormation.h"
#include "game/battle/formations/CharacterFormation.h"
#include "game/battle/formations/LeaderSquadFormation.h"
#include "game/battle/formations/PrototypeSquadFormation.h"
#include "game/battle/formations/SquadFormation.h"
#include "game/battle/formations/StockFormation.h"
#include "game/config/tables/GameConfig.h"

#include "engine/di/Injectors.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace shipped_test {
namespace {

class ShippedFormations : public ShippedLevel {
protected:
    // The level scope is recognised by its attack formation factory. If it never comes up the
    // result is null, which the callers assert on. The further 30 frames give the owners of piles
    // and queues time to start them.
    engine::Scope *BootLevel() {
        LoadGame();
        engine::Scope *scope = nullptr;
        EXPECT_TRUE(
            RunUntil([&] { return (scope = LevelScopeWith<game::AttackSquadFormation::Factory>()) != nullptr; }));
        RunFrames(30);
        return scope;
    }
    // A barracks layout of three slots, one of them switched off, injected by the level.
    game::SquadFormation &Layout(engine::Scope &scope) {
        engine::SceneObject &root = services.scenes->CreateObject("Test barracks layout");
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject &slot = services.scenes->CreateObject("Slot");
            slot.GetTransform().SetParent(&root.GetTransform(), false);
            slot.GetTransform().SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
        }
        // The middle slot is switched off before the layout component is added, which leaves two
        // active slots of three. ExpectMarkers counts on that two.
        root.GetTransform().GetChild(1).GameObject().SetActive(false);
        auto &layout = root.AddComponent<game::SquadFormation>();
        EXPECT_EQ(engine::Injectors::Shared().Inject<engine::Component>(scope, layout), engine::InjectResult::Injected);
        return layout;
    }
    static void ExpectMarkers(const game::SquadFormationBase &formation, const char *kind) {
        // A failed ASSERT here returns from this helper only; the calling test goes on with its
        // next check. The kind in the message tells which formation failed.
        ASSERT_EQ(formation.CharactersIndicators().size(), 2u) << kind;
        for (const game::CharactersTargets &slot : formation.CharactersIndicators()) {
            ASSERT_NE(slot.Transform.Get(), nullptr) << kind;
            EXPECT_NE(slot.Transform->GameObject().GetComponentInChildren<engine::MeshRenderer>(), nullptr)
                << kind << ": a marker shows the slot";
        }
    }
};

TEST_F(ShippedFormations, TheMainLevelBootsAndItsPilesAndQueuesHaveOneFreeSlotPerChild) {
    ASSERT_NE(BootLevel(), nullptr);
    // EXPECT is used for the piles so that one run reports every pile with a wrong count, by name.
    for (game::StockFormation *stock : services.scenes->FindObjectsOfType<game::StockFormation>(true)) {
        EXPECT_EQ(static_cast<int>(stock->Items().size()), stock->GetTransform().ChildCount()) << stock->Name();
        EXPECT_EQ(stock->GetFreeItemsCount(), stock->GetTransform().ChildCount()) << stock->Name();
    }
    for (game::CharacterFormation *queue : services.scenes->FindObjectsOfType<game::CharacterFormation>()) {
        // The size is asserted because the next check takes the address of the first item; a wrong
        // queue ends the test at once.
        ASSERT_EQ(static_cast<int>(queue->Items.size()), queue->GetTransform().ChildCount()) << queue->Name();
        // Needed only as an argument of the call; its value afterwards is not checked. In a queue
        // nobody has joined the free item is the first, and an empty queue gives null.
        int32_t index = -1;
        EXPECT_EQ(queue->GetFreeItem(index), queue->Items.empty() ? nullptr : &queue->Items[0]) << queue->Name();
    }
    ExpectNoError();
}

TEST_F(ShippedFormations, TheShippedTemplatesInstantiateWithTheirAgentAndMarkers) {
    engine::Scope *scope = BootLevel();
    ASSERT_NE(scope, nullptr);
    // Cleared after the boot, so the error check at the end covers only the templates and the
    // frames that follow. The boot itself is the other test's concern.
    log.Clear();
    game::SquadFormation &layout = Layout(*scope);

    game::AttackSquadFormation *attack = layout.GetAttackSquadFormation();
    ASSERT_NE(attack, nullptr);
    ASSERT_NE(attack->Agent(), nullptr);
    EXPECT_NE(attack->formationIndicator, nullptr);
    ExpectMarkers(*attack, "attack");

    game::PrototypeSquadFormation *prototype = layout.GetPrototypeSquadFormation();
    ASSERT_NE(prototype, nullptr);
    EXPECT_NE(prototype->Agent(), nullptr);
    ExpectMarkers(*prototype, "prototype");

    // The leader formation does not come from the layout as the other two do. The config hands out
    // its object, and the test injects the component itself before asking for the agent.
    auto *config = scope->TryResolve<game::GameConfig>();
    ASSERT_NE(config, nullptr);
    engine::SceneObject *leaderObject = config->GetLeaderSquadFormation();
    ASSERT_NE(leaderObject, nullptr);
    auto *leader = leaderObject->GetComponent<game::LeaderSquadFormation>();
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(engine::Injectors::Shared().Inject<engine::Component>(*scope, *leader), engine::InjectResult::Injected);
    EXPECT_NE(leader->Agent(), nullptr);
    // Eight is the leader template's own number of slots; the layout's two active slots have no
    // part in it.
    EXPECT_EQ(leader->CharactersIndicators().size(), 8u);
    // Errors can also come from the formations' own updates, so a few frames pass before the log
    // is checked.
    RunFrames(5);
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
