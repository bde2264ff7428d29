/*
 * Exercises the Animator on a hand-stepped world: triggers and parameters go in, frames advance
 * the game clock, and the events that come out are read back from a log with their times. One
 * group of tests shares a controller loaded from JSON content, in which a looping Idle leads to a
 * one-shot Attack with events at 0.4 s and 0.9 s. A second group builds controllers in code,
 * breaks them in one spot and checks what is reported and what still plays. Time moves through the
 * world's frames, so the expected numbers follow from the chosen steps.
 */
#include "AnimTestWorld.h"

#include "engine/kernel/Log.h"
#include "engine/scene/Template.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace engine;
using namespace anim_test;

namespace {

// Empty speedParameter and next stand for none; the controller's check accepts both, as the
// unbroken baseline further down relies on.
AnimatorState MakeState(std::string name, std::string clip, std::string speedParameter = "", std::string next = "") {
    AnimatorState state;
    state.name = std::move(name);
    state.clip = std::move(clip);
    state.speedParameter = std::move(speedParameter);
    state.next = std::move(next);
    return state;
}

AnimationClip MakeClip(std::string name, float length, bool loop = false, std::vector<float> eventTimes = {}) {
    AnimationClip clip;
    clip.name = std::move(name);
    clip.length = length;
    clip.loop = loop;
    for (float time : eventTimes) {
        AnimationEvent event;
        event.time = time;
        event.functionName = "Event";
        clip.events.push_back(event);
    }
    return clip;
}

AnimatorParameter MakeParameter(std::string name, AnimatorParameterType type) {
    AnimatorParameter parameter;
    parameter.name = std::move(name);
    parameter.type = type;
    return parameter;
}

// An empty from ties the transition to no single state, so it can be taken from whichever state is
// playing.
AnimatorTransition MakeTransition(std::string from, std::string to, std::string trigger) {
    AnimatorTransition transition;
    transition.from = std::move(from);
    transition.to = std::move(to);
    transition.trigger = std::move(trigger);
    return transition;
}

// A unit-like controller: a looping idle, a one-shot attack whose speed a
// float scales, and a hit state reachable only from the attack.
constexpr const char *kUnitController = R"({"type": "AnimatorController", "fields": {
  "parameters": [
    {"name": "attack", "type": "Trigger"},
    {"name": "hit", "type": "Trigger"},
    {"name": "AttackSpeedMultiplier", "type": "Float", "defaultValue": 1},
    {"name": "CurrentNormalizedSpeed", "type": "Float"},
    {"name": "isCarrying", "type": "Bool"},
    {"name": "variant", "type": "Int", "defaultValue": 2}],
  "clips": [
    {"name": "Idle", "length": 1, "loop": true,
     "events": [{"time": 0, "functionName": "Step"}, {"time": 0.5, "functionName": "Step"}]},
    {"name": "Unit Attack", "length": 1,
     "events": [{"time": 0.4, "functionName": "AttackEvent", "stringParameter": "hand"},
                {"time": 0.9, "functionName": "OnVfxAnimation", "objectParameter": "Fx/Spark"}]},
    {"name": "Unit Hit", "length": 0.5}],
  "states": [
    {"name": "Idle", "clip": "Idle"},
    {"name": "Attack", "clip": "Unit Attack", "speedParameter": "AttackSpeedMultiplier"},
    {"name": "Hit", "clip": "Unit Hit"}],
  "defaultState": "Idle",
  "transitions": [
    {"from": "", "to": "Attack", "trigger": "attack"},
    {"from": "Attack", "to": "Hit", "trigger": "hit"}]
}})";

class AnimatorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        world.files.Add("Anim/Unit.json", kUnitController);
        world.files.Add("Fx/Spark.json", R"({"root": {"name": "Spark"}})");
        controller = world.resources.Load<AnimatorController>("Anim/Unit");
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(world.resources.Report().IsEmpty()) << world.resources.Report().ToString();
    }
    // The scene goes first, while the controller its animators use still exists.
    void TearDown() override { world.scenes.reset(); }

    // A live object with an animator playing the unit controller and an event log.
    Animator &MakeUnit(const char *name = "Unit") {
        // The log member moves to the newest unit's log, so a test that makes several units has to
        // keep the earlier pointer itself. The clock is the world's own time, which Frame advances
        // before it updates the scene, so events carry the end time of their frame.
        SceneObject &object = world.scenes->CreateObject(name);
        log = &object.AddComponent<EventLog>();
        log->clock = &world.now;
        Animator &animator = object.AddComponent<Animator>();
        animator.SetController(controller);
        return animator;
    }

    World world;
    const AnimatorController *controller = nullptr;
    EventLog *log = nullptr;
};

TEST_F(AnimatorFixture, ControllerReadsFromContent) {
    EXPECT_EQ(controller->Parameters().size(), 6u);
    ASSERT_EQ(controller->Clips().size(), 3u);
    const AnimationClip &attack = controller->Clips()[1];
    EXPECT_EQ(attack.name, "Unit Attack");
    EXPECT_FLOAT_EQ(attack.length, 1.0f);
    ASSERT_EQ(attack.events.size(), 2u);
    EXPECT_EQ(attack.events[0].stringParameter, "hand");
    ASSERT_NE(attack.events[1].objectParameter, nullptr);
    EXPECT_EQ(attack.events[1].objectParameter->Name(), "Spark");
    ContentReport report;
    controller->Check(report);
    EXPECT_TRUE(report.IsEmpty()) << report.ToString();
}

// The attack event sits at 0.4 s of a 1 s clip; the multiplier scales the clip's speed.
struct SpeedRow {
    const char *name;
    float multiplier;
    // 0.4 divided by the multiplier: 0.2 at double speed, 0.8 at half.
    double expectedAt;

    friend void PrintTo(const SpeedRow &row, std::ostream *out) { *out << row.name; }
};

class AttackSpeed : public AnimatorFixture, public ::testing::WithParamInterface<SpeedRow> {};

TEST_P(AttackSpeed, EventArrivesAtClipTimeOverSpeed) {
    // Two frame rates show that the arrival follows clip time and not the number of frames. Each
    // pass uses a fresh unit and destroys it, so no log carries over.
    for (float fps : {30.0f, 60.0f}) {
        Animator &animator = MakeUnit();
        animator.SetFloat("AttackSpeedMultiplier", GetParam().multiplier);
        animator.SetTrigger("attack");
        double start = world.now;
        world.Run(1.5f, 1.0f / fps);
        ASSERT_EQ(log->Count("AttackEvent"), 1) << fps << " fps";
        double at = 0.0;
        for (const auto &seen : log->seen) {
            if (seen.function == "AttackEvent")
                at = seen.at - start;
        }
        // Delivered in the frame whose end first reaches the event's time.
        EXPECT_GE(at, GetParam().expectedAt - 1e-4) << fps << " fps";
        // At half speed and 60 fps the event must fall from 0.7999 to just under 0.8167, one frame
        // after 0.8. The small slack below absorbs the rounding of the summed float steps.
        EXPECT_LT(at, GetParam().expectedAt + 1.0 / fps) << fps << " fps";
        world.scenes->DestroyImmediate(animator.GameObject());
    }
}

INSTANTIATE_TEST_SUITE_P(Multipliers, AttackSpeed,
                         ::testing::Values(SpeedRow{"Normal", 1.0f, 0.4}, SpeedRow{"Double", 2.0f, 0.2},
                                           SpeedRow{"Half", 0.5f, 0.8}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AnimatorFixture, UnknownOrMistypedNamesChangeNothing) {
    Animator &animator = MakeUnit();
    world.Frame(0.1f);
    // Names match exactly: a trailing space or a different capital makes another name. Setting a
    // parameter through the wrong type's setter is ignored as well.
    animator.SetTrigger("attack ");
    animator.SetTrigger("Attack");
    animator.SetTrigger("AttackSpeedMultiplier"); // a float, not a trigger
    animator.SetFloat("attack", 3.0f);            // a trigger, not a float
    animator.SetFloat("missing", 3.0f);
    animator.SetTrigger(Animator::StringToHash("missing"));
    world.Run(0.5f, 0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_EQ(animator.LastTrigger(), "");
    EXPECT_FALSE(animator.IsTriggerSet("attack"));
    EXPECT_FLOAT_EQ(animator.GetFloat("AttackSpeedMultiplier"), 1.0f);
    EXPECT_FLOAT_EQ(animator.GetFloat("missing"), 0.0f);
    EXPECT_TRUE(animator.HasParameter("AttackSpeedMultiplier"));
    EXPECT_FALSE(animator.HasParameter("attackspeedmultiplier"));
}

TEST_F(AnimatorFixture, ParametersByNameAndIdAreTheSame) {
    Animator &animator = MakeUnit();
    EXPECT_EQ(animator.GetInteger("variant"), 2) << "defaults come from the controller";
    // Set by id and read by name here, the other way round for variant. No frame runs, so a value
    // is readable as soon as it is set.
    animator.SetFloat(Animator::StringToHash("CurrentNormalizedSpeed"), 0.75f);
    animator.SetBool(Animator::StringToHash("isCarrying"), true);
    animator.SetInteger("variant", 5);
    EXPECT_FLOAT_EQ(animator.GetFloat("CurrentNormalizedSpeed"), 0.75f);
    EXPECT_TRUE(animator.GetBool("isCarrying"));
    EXPECT_EQ(animator.GetInteger(Animator::StringToHash("variant")), 5);
    animator.SetTrigger(Animator::StringToHash("attack"));
    EXPECT_EQ(animator.LastTrigger(), "attack");
}

TEST_F(AnimatorFixture, TriggerWaitsForATransitionThatTakesIt) {
    Animator &animator = MakeUnit();
    animator.SetTrigger("hit"); // only the attack state goes to Hit
    world.Run(2.0f, 0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_TRUE(animator.IsTriggerSet("hit"));

    animator.SetTrigger("attack");
    // One transition is taken per frame here, so the waiting hit trigger is used in the next frame
    // and not in this one. Only 0.2 s have passed by then, short of the attack event at 0.4 s.
    world.Frame(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Attack");
    world.Frame(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Hit") << "the waiting trigger is taken as soon as it can be";
    EXPECT_FALSE(animator.IsTriggerSet("hit"));
    EXPECT_EQ(log->Count("AttackEvent"), 0) << "the attack was left before its event";
}

TEST_F(AnimatorFixture, OneShotClipReturnsToTheDefaultState) {
    Animator &animator = MakeUnit();
    animator.SetTrigger("attack");
    // The trigger is taken at the start of the frame and the frame's time already plays the new
    // clip: 0.25 s of a 1 s clip gives 0.25.
    world.Frame(0.25f);
    EXPECT_EQ(animator.CurrentClip()->name, "Unit Attack");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.25f);
    // Three more quarter steps bring the clip to its end at 1 s. The state names no next state, so
    // the default one follows.
    world.Run(0.75f, 0.25f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_EQ(log->Count("AttackEvent"), 1);
    EXPECT_EQ(log->Count("OnVfxAnimation"), 1);
    world.Run(2.0f, 0.25f);
    EXPECT_EQ(log->Count("AttackEvent"), 1) << "a one-shot clip sends its events once";
}

TEST_F(AnimatorFixture, LoopingClipSendsItsEventsOnEveryLoop) {
    Animator &animator = MakeUnit();
    // Events at 0 and 0.5 of a 1 s loop: 0, 0.5, 1, ..., 3.5 s.
    world.Run(3.5f, 1.0f / 64.0f);
    // A step of 1/64 is exact in binary, so 224 frames add up to exactly 3.5 and the event at 3.5
    // is included as the eighth.
    EXPECT_EQ(log->Count("Step"), 8);
    EXPECT_EQ(animator.LoopCount(), 3);
}

TEST_F(AnimatorFixture, LongFrameStillSendsEveryLoopsEvents) {
    MakeUnit();
    world.Frame(2.75f); // 0, 0.5, 1, 1.5, 2, 2.5
    EXPECT_EQ(log->Count("Step"), 6);
}

TEST_F(AnimatorFixture, DisabledAnimatorSendsNothingAndRestartsWhenEnabled) {
    Animator &animator = MakeUnit();
    animator.SetFloat("CurrentNormalizedSpeed", 0.5f);
    animator.SetTrigger("attack");
    // Leaves the attack at 0.2 s, before its first event at 0.4 s, so an animator that kept
    // running while disabled would show up in the log.
    world.Frame(0.2f);
    animator.SetEnabled(false);
    size_t before = log->seen.size();
    world.Run(2.0f, 0.1f);
    EXPECT_EQ(log->seen.size(), before);
    EXPECT_EQ(animator.CurrentStateName(), "Attack") << "a disabled animator holds still";
    EXPECT_FLOAT_EQ(animator.ClipTime(), 0.2f);

    animator.SetTrigger("attack"); // set while disabled: dropped by the restart
    animator.SetEnabled(true);
    // The restart happens inside SetEnabled, with no frame in between.
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator.ClipTime(), 0.0f);
    EXPECT_FALSE(animator.IsTriggerSet("attack"));
    EXPECT_FLOAT_EQ(animator.GetFloat("CurrentNormalizedSpeed"), 0.5f) << "values outlive a restart";
    world.Frame(0.1f);
    // The only Step of the whole test. The first frame took the attack before Idle could play, so
    // this one comes from the restarted clip's event at time 0.
    EXPECT_EQ(log->Count("Step"), 1) << "the default state starts from its first frame";
}

TEST_F(AnimatorFixture, PausedGameTimePlaysNothing) {
    Animator &animator = MakeUnit();
    for (int i = 0; i < 5; ++i)
        world.Frame(0.0f);
    EXPECT_EQ(log->Count("Step"), 0) << "not even the events at time 0";
    animator.SetTrigger("attack");
    // At speed 100 the later frame of 0.005 s plays 0.5 s of the clip, which passes the event at
    // 0.4 s but not the one at 0.9 s.
    animator.SetFloat("AttackSpeedMultiplier", 100.0f);
    world.Frame(0.0f);
    EXPECT_EQ(animator.CurrentStateName(), "Attack") << "transitions are still taken";
    EXPECT_TRUE(log->seen.empty());
    world.Frame(0.005f);
    EXPECT_EQ(log->Count("AttackEvent"), 1);
}

TEST_F(AnimatorFixture, ReactivatedObjectRestartsTheDefaultState) {
    Animator &animator = MakeUnit();
    animator.SetTrigger("attack");
    world.Frame(0.1f);
    animator.GameObject().SetActive(false);
    // Would run past the attack event if the inactive object were still updated.
    world.Run(1.0f, 0.1f);
    EXPECT_EQ(log->Count("AttackEvent"), 0);
    animator.GameObject().SetActive(true);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorFixture, ReceiverThatRemovesItselfGetsNoLaterEvent) {
    Animator &animator = MakeUnit();
    EventLog &other = animator.GameObject().AddComponent<EventLog>();
    // The log is the first receiver and removes itself during the event; other was added later, so
    // it shows that delivery goes on over the changed list. The checks below use other, since log
    // must not be read after its removal.
    log->onEvent = [](EventLog &self, const AnimationEvent &event) {
        if (event.functionName == "AttackEvent")
            self.GameObject().RemoveComponent(self);
    };
    animator.SetTrigger("attack");
    world.Run(1.0f, 0.05f);
    EXPECT_EQ(other.Count("AttackEvent"), 1) << "receivers after the removed one still get the event";
    EXPECT_EQ(other.Count("OnVfxAnimation"), 1);
    EXPECT_EQ(animator.GameObject().GetComponents<EventLog>().size(), 1u);
}

TEST_F(AnimatorFixture, ReceiverMayEndTheAnimatorInsideAnEvent) {
    struct Row {
        const char *name;
        std::function<void(EventLog &)> end;
    };
    const Row rows[] = {
        {"disable", [](EventLog &self) { self.GetComponent<Animator>()->SetEnabled(false); }},
        {"deactivate", [](EventLog &self) { self.GameObject().SetActive(false); }},
        {"destroy", [](EventLog &self) { self.GameObject().Manager()->DestroyImmediate(self.GameObject()); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Animator &animator = MakeUnit(row.name);
        EventLog *seen = log;
        // Counted outside the log, because the destroy row takes the log away with its object.
        int calls = 0;
        seen->onEvent = [&](EventLog &self, const AnimationEvent &) {
            ++calls;
            row.end(self);
        };
        animator.SetTrigger("attack");
        // The attack is taken at the start of the frame, so 0.4 s and 0.9 s both lie in it. The
        // first event ends the animator, and the second, already due, must not be sent.
        world.Frame(1.0f); // both attack events fall in this one frame
        EXPECT_EQ(calls, 1) << "nothing is sent after the animator stopped";
    }
}

TEST_F(AnimatorFixture, AnimatorInATemplateCopyPlaysTheSameController) {
    world.files.Add("Prefabs/Unit.json", R"({"root": {"name": "Unit", "components": [
        {"type": "EventLog"}, {"type": "Animator", "fields": {"controller": "Anim/Unit"}}]}})");
    const Template *unit = world.resources.Load<Template>("Prefabs/Unit");
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(world.resources.Report().IsEmpty()) << world.resources.Report().ToString();
    SceneObject *copy = world.scenes->Instantiate(*unit);
    ASSERT_NE(copy, nullptr);
    Animator *animator = copy->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // The same pointer, so the copy shares the loaded controller instead of reading its own.
    EXPECT_EQ(animator->Controller(), controller);
    animator->SetTrigger("attack");
    world.Run(0.5f, 0.1f);
    EXPECT_EQ(copy->GetComponent<EventLog>()->Count("AttackEvent"), 1);
}

TEST_F(AnimatorFixture, AnimatorWithoutControllerIsInert) {
    SceneObject &object = world.scenes->CreateObject("Empty");
    Animator &animator = object.AddComponent<Animator>();
    animator.SetTrigger("attack");
    animator.SetFloat("x", 1.0f);
    world.Run(0.5f, 0.1f);
    EXPECT_EQ(animator.CurrentState(), nullptr);
    EXPECT_EQ(animator.CurrentStateName(), "");
    EXPECT_TRUE(animator.Clips().empty());
    EXPECT_FALSE(animator.HasParameter("attack"));
}

// Each broken spot of a controller gives one report entry at its JSON pointer.
TEST(AnimatorControllerCheck, ReportsEachBrokenReference) {
    struct Row {
        const char *pointer;
        std::function<void(AnimatorController &)> breakIt;
    };
    // The baseline built below already holds one state, one clip and two parameters, so an added
    // item gets index 1, or 2 among the parameters, and the first transition gets 0. Each row
    // breaks one rule, such as a trigger named where a float is needed, a repeated parameter name,
    // or an event at 0.6 s of a 0.5 s clip.
    const Row rows[] = {
        {"/fields/defaultState", [](AnimatorController &c) { c.SetDefaultState("Nowhere"); }},
        {"/fields/states/1/clip", [](AnimatorController &c) { c.AddState(MakeState("Run", "NoClip")); }},
        {"/fields/states/1/speedParameter", [](AnimatorController &c) { c.AddState(MakeState("Run", "Idle", "go")); }},
        {"/fields/states/1/next", [](AnimatorController &c) { c.AddState(MakeState("Run", "Idle", "", "Gone")); }},
        {"/fields/transitions/0/to", [](AnimatorController &c) { c.AddTransition(MakeTransition("", "Gone", "go")); }},
        {"/fields/transitions/0/from",
         [](AnimatorController &c) { c.AddTransition(MakeTransition("Gone", "Idle", "go")); }},
        {"/fields/transitions/0/trigger",
         [](AnimatorController &c) { c.AddTransition(MakeTransition("", "Idle", "speed")); }},
        {"/fields/parameters/2/name",
         [](AnimatorController &c) { c.AddParameter(MakeParameter("go", AnimatorParameterType::Trigger)); }},
        {"/fields/clips/1/length", [](AnimatorController &c) { c.AddClip(MakeClip("Flat", 0.0f)); }},
        {"/fields/clips/1/events/0/time",
         [](AnimatorController &c) { c.AddClip(MakeClip("Short", 0.5f, false, {0.6f})); }},
    };
    for (const Row &row : rows) {
        AnimatorController controller;
        controller.SetIdentity("Anim/Broken", "Broken");
        controller.AddParameter(MakeParameter("go", AnimatorParameterType::Trigger));
        controller.AddParameter(MakeParameter("speed", AnimatorParameterType::Float));
        controller.AddClip(MakeClip("Idle", 1.0f, true));
        controller.AddState(MakeState("Idle", "Idle"));
        row.breakIt(controller);
        ContentReport report;
        controller.Check(report);
        // Exactly one entry: the break must not cause follow-up reports, and the reads of the
        // first problem rely on it.
        ASSERT_EQ(report.Count(), 1u) << row.pointer << "\n" << report.ToString();
        EXPECT_EQ(report.Problems()[0].file, "Anim/Broken.json");
        EXPECT_EQ(report.Problems()[0].pointer, row.pointer);
    }
}

TEST(AnimatorControllerCheck, BrokenTransitionIsSkippedAndTheRestStillPlays) {
    World world;
    AnimatorController controller;
    controller.AddParameter(MakeParameter("go", AnimatorParameterType::Trigger));
    controller.AddClip(MakeClip("Idle", 1.0f, true));
    controller.AddClip(MakeClip("Jump", 1.0f));
    controller.AddState(MakeState("Idle", "Idle"));
    controller.AddState(MakeState("Jump", "Jump"));
    // Listed first, with the same trigger and no fixed start state, so it would compete with the
    // good transition if it were not skipped.
    controller.AddTransition(MakeTransition("", "Nowhere", "go"));
    controller.AddTransition(MakeTransition("Idle", "Jump", "go"));
    // Has to exist before SetController, which is when the broken transition is logged.
    LogCapture capture;
    Animator &animator = world.scenes->CreateObject().AddComponent<Animator>();
    animator.SetController(&controller);
    EXPECT_TRUE(capture.Contains("[AnimatorController]")) << "the broken transition is logged";
    animator.SetTrigger("go");
    world.Frame(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Jump");
    // The controller is declared after the world and so is destroyed before it. Dropping the scene
    // here ends the animator while the controller it points to still exists.
    world.scenes.reset();
}

} // namespace
