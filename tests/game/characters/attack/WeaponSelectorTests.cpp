// The weapon selectors: models made once per holder under their mount
// points, each with its own copy of the definition, and the character's
// hide-then-show swap on game time.

#include "../CharacterViewFixture.h"

#include "game/characters/attack/CcWeaponSelector.h"
#include "game/characters/attack/OcWeaponSelector.h"
#include "game/characters/attack/WeaponData.h"
#include "game/characters/attack/WeaponView.h"

#include "engine/di/Scope.h"

#include <gmock/gmock.h>

namespace character_test {
namespace {

using ::testing::ElementsAre;

// Attack settings standing in for the attack cycle's: they note their injection.
class RecordingAttack final : public game::IAttackSettings {
public:
    // Tells whether two copies share state: after one is redefined to 7, the other must still read
    // 1.
    float range = 1.0f;
    // Counted per object, so a holder's copy should show 1 while the asset's settings stay at 0.
    int injections = 0;
    engine::Observable<engine::Unit> OnBulletHit() const override { return {}; }
    bool ShouldIgnoreRaycastToTarget() const override { return false; }
    float StartAttackRandomDelay() const override { return 0.0f; }
    bool ShouldAttackTowerCharactersFirst() const override { return false; }
    bool ShouldUseSplashDamage() const override { return false; }
    bool ShouldSkipAnimationAttackEvent() const override { return false; }
    float SplashRange() const override { return range; }
    float SplashAngle() const override { return 90.0f; }
    // Does nothing, as these tests look at models, timing and triggers and never strike.
    void Attack(game::IAttacking &, game::ITargetDamage &, float, std::function<void(const game::HitData &)>,
                game::WeaponView *) override {}
    void RedefineSplashRange(float value) override { range = value; }
    void Inject(engine::Scope &) override { ++injections; }
};

// Sets up four weapons that differ in what the selector has to wait for: sword and axe have show
// and hide clips, the rod has a model without either clip, and the scissors have no model at all.
// Tests call Holder to get a unit with all four, then advance time in steps; their step lengths
// are worked out from the clip lengths set in the constructor.
class WeaponFixture : public CharacterViewFixture {
protected:
    WeaponFixture() {
        registry.Type<RecordingAttack>("RecordingAttack")
            .Implements<game::IAttackSettings>()
            .Field("range", &RecordingAttack::range);
        // The triggers go on the unit's controller as well as the weapon's, because an attack sets
        // the same trigger on both animators.
        for (const char *trigger : {"weaponShow", "weaponHide", "attackSword", "attackAxe"}) {
            weaponController.AddParameter({trigger, engine::AnimatorParameterType::Trigger, 0.0f});
            controller.AddParameter({trigger, engine::AnimatorParameterType::Trigger, 0.0f});
        }
        weaponController.AddClip({"Idle", 1.0f, true, {}});
        // Show and hide differ in length so that a test can tell which wait is running. A full
        // swap between sword and axe takes 0.5 s to hide plus 0.25 s to show. Only Idle is added
        // as a state, so the waits cannot come from a state playing these clips.
        weaponController.AddClip({"weaponShow", 0.25f, false, {}});
        weaponController.AddClip({"weaponHide", 0.5f, false, {}});
        engine::AnimatorState idle;
        idle.name = "Idle";
        idle.clip = "Idle";
        weaponController.AddState(idle);
        // This controller has a show trigger but no show clip, and neither trigger nor clip for
        // hiding, which gives the case of a model with nothing to wait for.
        noHideController.AddParameter({"weaponShow", engine::AnimatorParameterType::Trigger, 0.0f});
        noHideController.AddClip({"Idle", 1.0f, true, {}});
        noHideController.AddState(idle);
        sword = &Weapon("Sword", &ModelTemplate("SwordModel", &weaponController), "attackSword");
        axe = &Weapon("Axe", &ModelTemplate("AxeModel", &weaponController), "attackAxe");
        rod = &Weapon("FishingRod", &ModelTemplate("RodModel", &noHideController), "");
        // A null template is a valid row here: the selector is expected to make an empty model for
        // it.
        bare = &Weapon("Scissors", nullptr, "");
    }

    // The vector owns the weapons through unique_ptr, so the returned references and the raw
    // pointers kept in sword, axe, rod and bare stay valid as it grows.
    game::WeaponData &Weapon(const std::string &id, const engine::Template *model, const std::string &trigger) {
        auto &weapon = *weapons.emplace_back(std::make_unique<game::WeaponData>());
        weapon.SetIdentity("Game/Weapons/" + id, id);
        weapon.weaponView = model;
        weapon.AnimationTrigger = trigger;
        // Each weapon gets a settings object of its own, so injection counts and ranges cannot mix
        // between weapons.
        weapon._attackSettings.Reset(std::make_unique<RecordingAttack>());
        return weapon;
    }
    const engine::Template &ModelTemplate(const std::string &name,
                                          const engine::AnimatorController *animatorController) {
        auto root = std::make_unique<engine::SceneObject>(name);
        auto &model = root->AddComponent<game::WeaponView>();
        auto &animator = root->AddComponent<engine::Animator>();
        animator.SetController(animatorController);
        // Points at a component in the same object tree, so it is set before the root is moved
        // into the template, which then owns both.
        model.animator = &animator;
        return *ownedTemplates.emplace_back(std::make_unique<engine::Template>(std::move(root)));
    }
    // A unit holding every weapon under its "Hand", the sword by default.
    template <class Selector = game::CcWeaponSelector> Selector &Holder(const std::string &name) {
        TestCharacterView &view = MakeUnit(name);
        engine::SceneObject &object = static_cast<engine::Component &>(view).GameObject();
        engine::SceneObject &hand = scenes->CreateObject("Hand");
        hand.GetTransform().SetParent(&object.GetTransform(), false);
        auto &selector = object.AddComponent<Selector>();
        // The sword is the second row but the only one flagged, so a holder that starts with it
        // shows that the flag decides and not the row order.
        for (game::WeaponData *weapon : {axe, sword, rod, bare})
            selector.weaponSelectorData.push_back({weapon, &hand.GetTransform(), weapon == sword});
        // Comes after the rows are filled, because tests expect CurrentWeapon to be set as soon as
        // Holder returns.
        Inject(view);
        // Lets a test reach the newest holder's view through units.back().
        units.push_back(&view);
        return selector;
    }
    // Gives null for a missing model, a model without a definition, or settings of another type,
    // so callers need just one null check.
    static RecordingAttack *SettingsOf(game::WeaponView *model) {
        return model != nullptr && model->WeaponData() != nullptr
                   ? dynamic_cast<RecordingAttack *>(model->WeaponData()->AttackSettings())
                   : nullptr;
    }
    void StepUntil(double seconds) { StepSeconds(seconds); }

    engine::AnimatorController weaponController;
    engine::AnimatorController noHideController;
    std::vector<std::unique_ptr<game::WeaponData>> weapons;
    game::WeaponData *sword = nullptr;
    game::WeaponData *axe = nullptr;
    game::WeaponData *rod = nullptr;
    game::WeaponData *bare = nullptr;
    std::vector<TestCharacterView *> units;
};

// Two holders share the same four assets, so whatever differs between their models must have been
// made per holder.
TEST_F(WeaponFixture, EachHolderGetsItsOwnModelAndDefinitionCopyNamedAfterTheAsset) {
    game::CcWeaponSelector &first = Holder("Knight");
    game::CcWeaponSelector &second = Holder("Squire");
    game::WeaponView *a = first.CurrentWeapon();
    game::WeaponView *b = second.CurrentWeapon();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetTransform().Parent()->GameObject().Name(), "Hand");
    EXPECT_EQ(a->GetTransform().LocalPosition(), glm::vec3(0.0f));
    ASSERT_NE(a->WeaponData(), nullptr);
    EXPECT_NE(a->WeaponData(), sword) << "a copy, not the asset";
    EXPECT_NE(a->WeaponData(), b->WeaponData());
    EXPECT_EQ(a->WeaponData()->Id(), "Sword") << "no \"(Clone)\" in the copy's id";
    RecordingAttack *settingsA = SettingsOf(a);
    RecordingAttack *settingsB = SettingsOf(b);
    ASSERT_NE(settingsA, nullptr);
    ASSERT_NE(settingsB, nullptr);
    EXPECT_NE(settingsA, settingsB);
    EXPECT_EQ(settingsA->injections, 1) << "the copy's settings are injected";
    EXPECT_EQ(dynamic_cast<RecordingAttack *>(sword->AttackSettings())->injections, 0) << "the asset's never";
    settingsA->RedefineSplashRange(7.0f);
    EXPECT_FLOAT_EQ(settingsB->range, 1.0f);
    EXPECT_EQ(first.GetOrCreateWeaponViewById("Sword"), a) << "a model is made once";
}

TEST_F(WeaponFixture, TheSameIdCompletesAtOnceWithNoAnimation) {
    game::CcWeaponSelector &selector = Holder("Knight");
    Step();
    int shown = 0;
    // No time passes between this call and the checks, so the callback has to run inside the call
    // itself.
    selector.SetWeaponModel("Sword", [&shown] { ++shown; });
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(selector.HasPendingHide());
    EXPECT_FALSE(selector.CurrentWeapon()->Animator()->IsTriggerSet("weaponHide"));
}

// Counted from the swap, the sword is still visible at 0.375 s, gone at 0.625 s, and the axe's
// show is over by 1.0 s. Had the axe appeared only at 0.625 s, its 0.25 s clip would still end at
// 0.875 s.
TEST_F(WeaponFixture, ASwapHidesThenShowsOnGameTime) {
    game::CcWeaponSelector &selector = Holder("Knight");
    game::WeaponView *swordModel = selector.CurrentWeapon();
    std::vector<std::string> steps;
    selector.SetWeaponModel("Axe", [&steps] { steps.push_back("shown"); });
    // The hide trigger is set within the call, before any time has passed.
    EXPECT_EQ(swordModel->Animator()->LastTrigger(), "weaponHide");
    StepSeconds(0.375);
    EXPECT_TRUE(swordModel->GameObject().ActiveSelf()) << "the 0.5 s hide clip still plays";
    StepSeconds(0.25);
    EXPECT_FALSE(swordModel->GameObject().ActiveSelf());
    ASSERT_NE(selector.CurrentWeapon(), nullptr);
    EXPECT_EQ(selector.CurrentWeapon()->WeaponData()->Id(), "Axe");
    EXPECT_TRUE(steps.empty()) << "the 0.25 s show clip still plays";
    StepSeconds(0.375);
    EXPECT_THAT(steps, ElementsAre("shown"));
    // At a time scale of zero, even 2 s of stepping, four times the length of the hide clip, must
    // not move the swap on.
    time.SetTimeScale(0.0f);
    selector.SetWeaponModel("Sword", [&steps] { steps.push_back("sword"); });
    StepSeconds(2.0);
    EXPECT_EQ(selector.CurrentWeapon()->WeaponData()->Id(), "Axe") << "paused game time holds the hide";
}

// The first hide would end at 0.5 s. The second request comes at 0.375 s and starts the 0.5 s
// again, so the end moves to 0.875 s: the sword is still active at 0.75 s and inactive at 1.0 s.
TEST_F(WeaponFixture, ASwapDuringAPendingHideRestartsItWithItsFullDelay) {
    game::CcWeaponSelector &selector = Holder("Knight");
    game::WeaponView *swordModel = selector.CurrentWeapon();
    std::vector<std::string> steps;
    selector.SetWeaponModel("Axe", [&steps] { steps.push_back("axe"); });
    StepSeconds(0.375);
    // Replaces the target and the callback together, so "axe" must never turn up in the steps.
    selector.SetWeaponModel("FishingRod", [&steps] { steps.push_back("rod"); });
    StepSeconds(0.375);
    EXPECT_TRUE(swordModel->GameObject().ActiveSelf()) << "0.75 s after the first hide, 0.375 after the second";
    StepSeconds(0.25);
    EXPECT_FALSE(swordModel->GameObject().ActiveSelf());
    StepSeconds(0.25);
    EXPECT_THAT(steps, ElementsAre("rod")) << "the replaced hide never completes";
}

TEST_F(WeaponFixture, WithoutAHideClipTheHideCompletesOnTheNextTick) {
    game::CcWeaponSelector &selector = Holder("Knight");
    selector.SetWeaponModel("FishingRod", {});
    // Long enough for the sword's 0.5 s hide, after which the rod is shown with no clip to wait
    // for.
    StepSeconds(1.0);
    int hidden = 0;
    selector.HideActiveWeapon([&hidden] { ++hidden; });
    // Even with no clip the callback does not run inside the call, so a caller cannot count on the
    // weapon being gone when HideActiveWeapon returns.
    EXPECT_EQ(hidden, 0);
    Step();
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(selector.CurrentWeapon(), nullptr);
}

TEST_F(WeaponFixture, ARowWithoutModelGetsAnEmptyOneShownAndHiddenWithNoDelay) {
    game::CcWeaponSelector &selector = Holder("Knight");
    int shown = 0;
    selector.SetWeaponModel("Scissors", [&shown] { ++shown; });
    // Covers the sword's hide; the shorter step after it gives the empty model time to report that
    // it is shown.
    StepSeconds(0.5);
    StepSeconds(0.25);
    ASSERT_NE(selector.CurrentWeapon(), nullptr);
    // With no template to take a name from, the object is named after the weapon's id, and it has
    // no animator.
    EXPECT_EQ(selector.CurrentWeapon()->GameObject().Name(), "Scissors");
    EXPECT_EQ(selector.CurrentWeapon()->Animator(), nullptr);
    EXPECT_EQ(shown, 1);
}

TEST_F(WeaponFixture, ADestroyedModelIsMadeAgain) {
    game::CcWeaponSelector &selector = Holder("Knight");
    game::WeaponView *first = selector.GetOrCreateWeaponViewById("Axe");
    ASSERT_NE(first, nullptr);
    engine::Destroy(first->GameObject());
    // The step lets the destruction take effect before the selector is asked again. From here on
    // the first pointer must not be dereferenced, and the test does not compare it with the
    // second, as a new object may reuse the address.
    Step();
    game::WeaponView *second = selector.GetOrCreateWeaponViewById("Axe");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->GameObject().ActiveSelf());
    EXPECT_EQ(second->WeaponData()->Id(), "Axe");
}

TEST_F(WeaponFixture, AnUnknownIdAndAMissingDefaultRowAreLogged) {
    game::CcWeaponSelector &selector = Holder("Knight");
    // Starts after Holder, so lines logged while the unit was built are not captured.
    engine::LogCapture log;
    int shown = 0;
    selector.SetWeaponModel("Pickaxe", [&shown] { ++shown; });
    // The sword is hidden before the unknown id is looked up for showing, so the holder ends with
    // no current weapon instead of keeping the old one.
    StepSeconds(1.0);
    EXPECT_TRUE(log.Contains("[CcWeaponSelector] ShowWeapon error not set weapon data id = Pickaxe;"));
    EXPECT_EQ(shown, 0) << "no model, no completion";
    EXPECT_EQ(selector.CurrentWeapon(), nullptr);

    engine::SceneObject &empty = scenes->CreateObject("Catapult");
    auto &none = empty.AddComponent<game::OcWeaponSelector>();
    none.SetDefaultWeapon();
    EXPECT_TRUE(log.Contains("OcWeaponSelector error default weapon not found Catapult"));
    // The row is flagged as default but names no definition, which must give a different message
    // from having no row. The capture still holds the earlier line, so only a distinct text proves
    // the second case.
    none.weaponSelectorData.push_back({nullptr, nullptr, true});
    none.SetDefaultWeapon();
    EXPECT_TRUE(log.Contains("names no weapon definition")) << "a row without weaponData";
    EXPECT_EQ(none.CurrentWeapon(), nullptr);
}

TEST_F(WeaponFixture, PlayAttackAnimationSetsTheWeaponsTriggerOnBothAnimators) {
    game::CcWeaponSelector &selector = Holder("Knight");
    selector.PlayAttackAnimation();
    EXPECT_EQ(selector.CurrentWeapon()->Animator()->LastTrigger(), "attackSword");
    // The unit's own animator must get the weapon's trigger too, so that body and weapon play the
    // same attack.
    EXPECT_EQ(units.back()->Animator()->LastTrigger(), "attackSword");
}

TEST_F(WeaponFixture, PendingStepsDieWithTheSelectorsObject) {
    game::CcWeaponSelector &selector = Holder("Knight");
    int shown = 0;
    selector.SetWeaponModel("Axe", [&shown] { ++shown; });
    // Destroys the whole unit while the sword's hide is still pending. The 2 s that follow outlast
    // the 0.75 s of a full swap, so a step that had survived would have raised the count.
    engine::Destroy(static_cast<engine::Component &>(*units.back()).GameObject());
    StepSeconds(2.0);
    EXPECT_EQ(shown, 0);
}

TEST_F(WeaponFixture, ABuildingsSetWeaponHidesThePreviousModel) {
    engine::SceneObject &ballista = scenes->CreateObject("Ballista");
    auto &selector = ballista.AddComponent<game::OcWeaponSelector>();
    // There is no character view on this object to inject the selector, so the test hands it the
    // scope itself.
    selector.Construct(scope);
    // Neither row is flagged, which makes SetDefaultWeapon fall back to the first one, the sword.
    selector.weaponSelectorData.push_back({sword, &ballista.GetTransform(), false});
    selector.weaponSelectorData.push_back({axe, &ballista.GetTransform(), false});
    selector.SetDefaultWeapon();
    game::WeaponView *first = selector.CurrentWeapon();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->WeaponData()->Id(), "Sword") << "without a default row the first row";
    // No time is stepped between this call and the checks: here the old model goes inactive and
    // the new one active at once, unlike the timed swap of CcWeaponSelector.
    game::WeaponView *second = selector.SetWeapon("Axe");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(selector.CurrentWeapon(), second);
    EXPECT_FALSE(first->GameObject().ActiveSelf());
    EXPECT_TRUE(second->GameObject().ActiveSelf());
    // The same pointer comes back because the earlier model was only deactivated, not destroyed.
    EXPECT_EQ(selector.SetWeapon("Sword"), first) << "an earlier model is shown again";
}

} // namespace
} // namespace character_test
