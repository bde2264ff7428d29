// The shipped weapons under the real loaders, and a character's selector
// over all of them in the shipped level scope.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/characters/CharacterView.h"
#include "game/characters/ICharacterFactory.h"
#include "game/characters/attack/CcWeaponSelector.h"
#include "game/characters/attack/WeaponData.h"
#include "game/characters/attack/WeaponView.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/scenes/AnimationHelperStatic.h"

#include "engine/anim/Animator.h"
#include "engine/di/Injectors.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

#include <string>
#include <vector>

namespace shipped_test {
namespace {

// Checks the shipped weapons first as loaded assets, then in use: one test inspects each weapon's
// id, model, triggers and clips, the other puts all of them into one selector on a hand-made unit,
// swaps through them and hides the last. The order of the list carries meaning in the second test,
// where a weapon's position gives the number of models expected under the hand. Both tests need
// LoadGame and a level scope before they touch a weapon.
const std::vector<std::string> kWeaponIds{"Default", "Sword", "Axe", "Pickaxe", "Scissors", "FishingRod"};

class ShippedWeapons : public ShippedLevel {
protected:
    engine::Scope *LevelScope() { return LevelScopeWith<game::ICharacterFactory>(); }
    // The id is the last part of the resource path, and the first test expects the loaded asset to
    // report the same string as its Id.
    game::WeaponData *Weapon(const std::string &id) {
        return services.resources->Load<game::WeaponData>("Game/Weapons/" + id);
    }
};

TEST_F(ShippedWeapons, TheSixWeaponsAreNamedAfterTheWeaponTypesWithBothTriggersAndClips) {
    LoadGame();
    // The scope itself is not used here; the wait only lets the level come up before the checks.
    ASSERT_TRUE(RunUntil([&] { return LevelScope() != nullptr; }));
    for (const std::string &id : kWeaponIds) {
        game::WeaponData *weapon = Weapon(id);
        ASSERT_NE(weapon, nullptr) << id;
        EXPECT_EQ(weapon->Id(), id);
        ASSERT_NE(weapon->weaponView, nullptr) << id;
        // Reads the template's own root, so the model is checked without making an instance of it.
        const engine::SceneObject &root = weapon->weaponView->Root();
        const auto *model = root.GetComponent<game::WeaponView>();
        ASSERT_NE(model, nullptr) << id;
        const engine::Animator *animator = model->Animator();
        ASSERT_NE(animator, nullptr) << id;
        for (const std::string &trigger : {weapon->TriggerShow, weapon->TriggerHide, weapon->AnimationTrigger}) {
            EXPECT_TRUE(game::AnimationHelperStatic::HasParameter(animator, trigger)) << id << " " << trigger;
            // The show and hide clips are looked up under their trigger's name, while the attack
            // trigger has its clip named separately in AnimationClipName. A duration of zero fails
            // the check.
            EXPECT_GT(game::AnimationHelperStatic::GetAnimationDuration(
                          animator, trigger == weapon->AnimationTrigger ? weapon->AnimationClipName : trigger),
                      0.0f)
                << id << " " << trigger;
        }
    }
    EXPECT_TRUE(services.resources->Report().IsEmpty()) << services.resources->Report().ToString();
    ExpectNoError();
}

TEST_F(ShippedWeapons, ASelectorOverThemShowsSwapsAndHidesEach) {
    LoadGame();
    engine::Scope *scope = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (scope = LevelScope()) != nullptr; }));
    auto *config = scope->TryResolve<game::GameConfig>();
    ASSERT_NE(config, nullptr);
    engine::SceneObject &unit = services.scenes->CreateObject("TestUnit");
    unit.AddComponent<engine::Animator>();
    engine::SceneObject &hand = services.scenes->CreateObject("Hand");
    hand.GetTransform().SetParent(&unit.GetTransform(), false);
    auto &selector = unit.AddComponent<game::CcWeaponSelector>();
    // The rows are filled before the view is injected, because the default weapon is expected to
    // be current straight after the injection. Only the "Default" row has its flag set.
    for (const std::string &id : kWeaponIds)
        selector.weaponSelectorData.push_back({Weapon(id), &hand.GetTransform(), id == "Default"});
    auto &view = unit.AddComponent<game::CharacterView>();
    view.characterData = config->GetCharacterDataById("Swordsman");
    // Without this, errors logged while loading would count towards the single one expected at the
    // end.
    log.Clear();
    ASSERT_EQ(engine::Injectors::Shared().Inject<engine::Component>(*scope, view), engine::InjectResult::Injected);
    ASSERT_NE(selector.CurrentWeapon(), nullptr);
    EXPECT_EQ(selector.CurrentWeapon()->WeaponData()->Id(), "Default");
    for (const std::string &id : kWeaponIds) {
        bool shown = false;
        // The first turn asks for "Default", which is already current, so it must complete too
        // although nothing is swapped.
        selector.SetWeaponModel(id, [&shown] { shown = true; });
        ASSERT_TRUE(RunUntil([&] { return shown; })) << id;
        ASSERT_NE(selector.CurrentWeapon(), nullptr) << id;
        EXPECT_EQ(selector.CurrentWeapon()->WeaponData()->Id(), id);
        EXPECT_TRUE(selector.CurrentWeapon()->GameObject().ActiveInHierarchy()) << id;
        // The id is a reference into the list, so the address difference is its index. For "Axe"
        // that is 2, so 3 models are expected: hidden ones stay under the hand.
        EXPECT_EQ(hand.GetTransform().ChildCount(), static_cast<int>(&id - &kWeaponIds.front()) + 1)
            << "one model per weapon, made on first use";
    }
    bool hidden = false;
    // Kept because CurrentWeapon is null after the hide, while the model must still exist, only
    // inactive.
    game::WeaponView *last = selector.CurrentWeapon();
    selector.HideActiveWeapon([&hidden] { hidden = true; });
    ASSERT_TRUE(RunUntil([&] { return hidden; }));
    EXPECT_EQ(selector.CurrentWeapon(), nullptr);
    EXPECT_FALSE(last->GameObject().ActiveSelf());
    // The test unit has no behaviour graph; that is the only line.
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("no behaviour graph owner on TestUnit"));
}

} // namespace
} // namespace shipped_test
