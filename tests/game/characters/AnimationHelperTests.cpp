// The animation-event relay: attack-speed fitting, effects at named anchors,
// clip lookups, sounds and the end of the relay.

#include "CharacterViewFixture.h"

#include "game/characters/AnimationHelper.h"
#include "game/core/services/SoundFxData.h"

#include "engine/anim/AnimationEventReceiver.h"

#include <gmock/gmock.h>

namespace character_test {
namespace {

using ::testing::ElementsAre;

// A unit object with two animators (body and a spare model), each with a
// real relay, and the effect anchors of unit templates.
class AnimationHelperFixture : public CharacterViewFixture {
protected:
    // Gives the body a controller with the attack-speed parameter and two clips, and the spare the
    // fixture's shared controller, which lacks that parameter. The Archer stands at x = 10 with
    // the death anchor 2 above its model, so the anchor's world position is (10, 2, 0).
    AnimationHelperFixture() {
        attackController.AddParameter(
            {game::AnimationHelper::kAttackSpeedMultiplier, engine::AnimatorParameterType::Float, 1.0f});
        attackController.AddClip({"Stickman Attack Fast", 1.0f, false, {}});
        attackController.AddClip({"Stickman Death", 1.25f, false, {}});
        engine::AnimatorState idle;
        idle.name = "Idle";
        idle.clip = "Stickman Attack Fast";
        attackController.AddState(idle);
        unit = &scenes->CreateObject("Archer");
        unit->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
        body = &AddAnimated("Body", &attackController);
        spare = &AddAnimated("Spare", &controller);
        // Anchors lie under the animator's object.
        deathPoint = &Child(body->GameObject(), "VfxPointDeath");
        deathPoint->GetTransform().SetLocalPosition({0.0f, 2.0f, 0.0f});
        shieldRoot = &Child(body->GameObject(), "ShieldSpawnRoot");
    }

    // Parents the new object with its local values kept, so it starts at its parent's place and
    // moves with it.
    engine::SceneObject &Child(engine::SceneObject &parent, const std::string &name) {
        engine::SceneObject &child = scenes->CreateObject(name);
        child.GetTransform().SetParent(&parent.GetTransform(), false);
        return child;
    }
    game::AnimationHelper &AddAnimated(const std::string &name, const engine::AnimatorController *animatorController) {
        engine::SceneObject &model = Child(*unit, name);
        auto &animator = model.AddComponent<engine::Animator>();
        animator.SetController(animatorController);
        auto &helper = model.AddComponent<game::AnimationHelper>();
        helper.Initialize(&animator, pools.get(), &bus, true);
        return helper;
    }
    // Goes through the receiver interface and uses the helper only to find its object, so the
    // helper must still be alive when this is called.
    static void Send(game::AnimationHelper &helper, const engine::AnimationEvent &event) {
        auto *animator = helper.GameObject().GetComponent<engine::Animator>();
        // Delivered as the animator delivers: to every receiver on its object.
        for (auto *receiver : helper.GameObject().GetComponents<engine::IAnimationEventReceiver>())
            receiver->OnAnimationEvent(*animator, event);
    }
    // The text carries an effect's anchor and optional flag; the object is the effect template or
    // the sound, depending on the event name.
    static engine::AnimationEvent Event(const std::string &name, const std::string &text = "",
                                        const engine::Asset *object = nullptr) {
        engine::AnimationEvent event;
        event.functionName = name;
        event.stringParameter = text;
        event.objectParameter = object;
        return event;
    }

    engine::AnimatorController attackController;
    engine::SceneObject *unit = nullptr;
    game::AnimationHelper *body = nullptr;
    game::AnimationHelper *spare = nullptr;
    engine::SceneObject *deathPoint = nullptr;
    engine::SceneObject *shieldRoot = nullptr;
};

// The expected value is the multiplier written to the animator for a wanted attack time in seconds
// on a 1-second clip.
struct SpeedCase {
    const char *name;
    float attackSpeed;
    float expected;
};
void PrintTo(const SpeedCase &c, std::ostream *os) {
    *os << c.name;
}

class AttackSpeedFit : public AnimationHelperFixture, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(AttackSpeedFit, SpeedsTheClipUpToFitButNeverSlowsItDown) {
    const SpeedCase &c = GetParam();
    // The multiplier is clip length over wanted time, never under 1: 1.0 / 0.5 gives 2, while 1.0
    // / 1.5 would give 0.67 and is held at 1.
    body->RecalculateAttackTime(c.attackSpeed, "Attack Fast");
    EXPECT_FLOAT_EQ(body->Animator()->GetFloat(game::AnimationHelper::kAttackSpeedMultiplier), c.expected);
}

// Zero and negative times give 1 as well, so a bad value never reaches the animator as an infinite
// or negative speed. The last argument names the cases, and GoogleTest does not accept spaces
// there, hence the joined words.
INSTANTIATE_TEST_SUITE_P(Table, AttackSpeedFit,
                         ::testing::Values(SpeedCase{"HalfSecondOnOneSecondClip", 0.5f, 2.0f},
                                           SpeedCase{"SlowerThanTheClip", 1.5f, 1.0f},
                                           SpeedCase{"ZeroFromABrokenTable", 0.0f, 1.0f},
                                           SpeedCase{"Negative", -1.0f, 1.0f}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AnimationHelperFixture, WithoutTheSpeedParameterNothingIsSet) {
    spare->RecalculateAttackTime(0.5f, "Idle");
    EXPECT_FALSE(spare->Animator()->HasParameter(game::AnimationHelper::kAttackSpeedMultiplier));
    // A missing parameter reads as 0; a value of 1 or 2 here would mean the call had added it.
    EXPECT_FLOAT_EQ(spare->Animator()->GetFloat(game::AnimationHelper::kAttackSpeedMultiplier), 0.0f);
}

TEST_F(AnimationHelperFixture, ClipNamesMatchInAnyLetterCase) {
    // The text is matched against part of the clip name, so "death" finds "Stickman Death". No
    // match gives a length of 0 instead of an error.
    EXPECT_FLOAT_EQ(body->GetAnimationDurationByContainsValue("death"), 1.25f);
    EXPECT_FLOAT_EQ(body->GetAnimationDurationByContainsValue("ATTACK fast"), 1.0f);
    EXPECT_FLOAT_EQ(body->GetAnimationDurationByContainsValue("jump"), 0.0f);
}

TEST_F(AnimationHelperFixture, ADetachedDeathEffectStaysWhereItAppearedAndIsOneDeathEvent) {
    int deaths = 0;
    body->OnDeathEvent().Subscribe([&deaths](engine::Unit) { ++deaths; }).AddTo(taps);
    const engine::Template &puff = EffectTemplate("DeathPuff");
    // The text is an anchor name and a detach flag: true places the effect at the anchor but
    // leaves it under the pool root.
    Send(*body, Event("OnVfxAnimation", "VfxPointDeath, true", &puff));
    ASSERT_EQ(deaths, 1);
    engine::SceneObject *effect = nullptr;
    for (int i = 0; i < gameSceneConfig->poolRoot->ChildCount(); ++i) {
        // This is a prefix test, so an instance whose name carries more than the template's name
        // is still found.
        if (gameSceneConfig->poolRoot->GetChild(i).GameObject().Name().rfind("DeathPuff", 0) == 0)
            effect = &gameSceneConfig->poolRoot->GetChild(i).GameObject();
    }
    ASSERT_NE(effect, nullptr) << "moved under the pool root";
    EXPECT_EQ(effect->GetTransform().Position(), glm::vec3(10.0f, 2.0f, 0.0f));
    // An effect still parented to the anchor would be pulled along to (0, 2, 0) by this move.
    unit->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(effect->GetTransform().Position(), glm::vec3(10.0f, 2.0f, 0.0f)) << "the unit moved, the effect did not";
}

TEST_F(AnimationHelperFixture, AnAttachedEffectFollowsItsAnchorWithOrWithoutTheFlag) {
    const engine::Template &shield = EffectTemplate("Shield");
    // The second string has no flag and stray spaces, so it checks both that attaching is the
    // default and that names are trimmed.
    for (const char *parameters : {"ShieldSpawnRoot, false", "  ShieldSpawnRoot  "}) {
        engine::SceneObject *effect = body->VfxCreate(game::AnimationVfxDto(&shield, parameters));
        ASSERT_NE(effect, nullptr) << parameters;
        EXPECT_EQ(effect->GetTransform().Parent(), &shieldRoot->GetTransform()) << parameters;
    }
    EXPECT_EQ(body->GetParams(game::AnimationVfxDto(&shield, "ShieldSpawnRoot, false")).Parameters,
              (std::vector<std::string>{"ShieldSpawnRoot", "false"}));
}

TEST_F(AnimationHelperFixture, AnUnknownAnchorFallsBackToTheHelperForGood) {
    const engine::Template &spark = EffectTemplate("Spark");
    // This first lookup must come before the anchor exists: the miss stores the helper's own
    // transform under that name, and neither the new child nor the refresh replaces it.
    EXPECT_EQ(body->GetTransformByName("Muzzle"), &body->GetTransform());
    Child(body->GameObject(), "Muzzle");
    body->UpdateCacheTransformByName();
    EXPECT_EQ(body->GetTransformByName("Muzzle"), &body->GetTransform()) << "a resolved name keeps its transform";
    engine::SceneObject *effect = body->VfxCreate(game::AnimationVfxDto(&spark, "Muzzle"));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetTransform().Parent(), &body->GetTransform());
    EXPECT_EQ(body->VfxCreate(game::AnimationVfxDto(nullptr, "Muzzle")), nullptr) << "no template, no effect";
}

TEST_F(AnimationHelperFixture, EventsBecomeStreamsSoundsAndTheEndOfTheRelay) {
    game::SoundFxData hit;
    hit.SetIdentity("SoundsData/SoundFx/Hit", "Hit");
    int attacks = 0;
    body->OnAttackEventFromAnimation().Subscribe([&attacks](engine::Unit) { ++attacks; }).AddTo(taps);
    Send(*body, Event("AttackEvent"));
    Send(*body, Event("PlaySound", "", &hit));
    EXPECT_EQ(attacks, 1);
    // Only the sound reaches the journal; the attack goes out through the helper's own stream.
    EXPECT_THAT(journal, ElementsAre("SignalPlaySoundFx"));
    // Taken before the destroy event, after which body points to a removed component and can no
    // longer lead to its object.
    engine::SceneObject &bodyObject = body->GameObject();
    Send(*body, Event("DestroyEvent"));
    EXPECT_EQ(bodyObject.GetComponent<game::AnimationHelper>(), nullptr);
    // Later events of that animator reach nothing.
    auto *animator = bodyObject.GetComponent<engine::Animator>();
    // Send would need the helper that is gone, so the event is delivered to the remaining
    // receivers directly.
    for (auto *receiver : bodyObject.GetComponents<engine::IAnimationEventReceiver>())
        receiver->OnAnimationEvent(*animator, Event("AttackEvent"));
    EXPECT_EQ(attacks, 1);
    EXPECT_EQ(spare->GameObject().GetComponent<game::AnimationHelper>(), spare) << "the other animator keeps its own";
}

TEST_F(AnimationHelperFixture, AnEffectEventNamingNoTemplateIsLoggedAndMakesNothing) {
    engine::LogCapture log;
    // The anchor exists, so the missing template is the only cause of the message.
    Send(*body, Event("OnVfxAnimation", "VfxPointDeath", nullptr));
    EXPECT_TRUE(log.Contains("[AnimationHelper] OnVfxAnimation names no effect template on Body"));
}

} // namespace
} // namespace character_test
