/*
 * Checks scene objects and their components: the order of lifecycle hooks, destruction, weak
 * references, hierarchy hooks, lookups, tags and layers. Most tests build objects through the
 * fixture's Make, change them, run frames and compare the journal that the test components write
 * to. Lines starting with "--" mark steps of the test itself, which shows whether a hook ran
 * inside a call or waited for the frame. A long random test checks the update counts against what
 * each recorder's state predicts.
 */
#include "SceneTestTypes.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>

using namespace engine;
using namespace scene_test;

namespace {

class SceneFixture : public ::testing::Test {
protected:
    // Has to come before the first Make, since recorders pick up the journal through this shared
    // static pointer.
    void SetUp() override { Recorder::DefaultJournal() = &journal; }
    void TearDown() override {
        // The manager goes first because ending its objects can still call hooks that write to the
        // journal. The static pointer is cleared afterwards, so no later test reaches a dead
        // vector.
        world.scenes.reset();
        Recorder::DefaultJournal() = nullptr;
    }

    // Parents the object before adding the recorder. Under an inactive parent the recorder is
    // therefore inactive from the start and shows no OnCreate yet. Passing false for withRecorder
    // gives an object that stays silent or gets another component.
    SceneObject &Make(const std::string &name, SceneObject *parent = nullptr, bool withRecorder = true) {
        SceneObject &object = world.scenes->CreateObject(name);
        if (parent != nullptr)
            object.GetTransform().SetParent(&parent->GetTransform(), false);
        if (withRecorder)
            object.AddComponent<Recorder>();
        return object;
    }
    void Mark(const std::string &text) { journal.push_back("--" + text); }
    // Writes a marker before the frame runs. Tests that compare only hooks or counts call
    // world.Frame directly and get no marker.
    void Frame() {
        Mark("frame");
        world.Frame();
    }

    World world;
    std::vector<std::string> journal;
};

// ---- the lifecycle table ----

struct LifecycleCase {
    const char *name;
    // Takes the base fixture because the derived one is declared further down; the scripts cast it
    // back.
    std::function<void(SceneFixture &)> script;
    std::vector<std::string> expected;

    friend void PrintTo(const LifecycleCase &row, std::ostream *out) { *out << row.name; }
};

// The using lines make the fixture's protected helpers public, so that the free lambdas in the
// table can call them.
class ComponentLifecycle : public SceneFixture, public ::testing::WithParamInterface<LifecycleCase> {
public:
    using SceneFixture::Frame;
    using SceneFixture::Make;
    using SceneFixture::Mark;
    World &GetWorld() { return world; }
};

TEST_P(ComponentLifecycle, CallsHooksInOrder) {
    // Passes this fixture itself, which is what makes the downcast in each script valid.
    GetParam().script(*this);
    EXPECT_EQ(journal, GetParam().expected);
}

std::vector<LifecycleCase> LifecycleCases() {
    return {
        {"Create",
         [](SceneFixture &f) {
             // Reaches Make, Mark and Frame, which are protected in the base. The same cast opens
             // every script below.
             auto &t = static_cast<ComponentLifecycle &>(f);
             // OnCreate and OnEnable run inside this call, while OnStart waits for the first frame
             // and comes once, just before the first update.
             t.Make("A");
             t.Frame();
             t.Frame();
         },
         {"A.OnCreate", "A.OnEnable", "--frame", "A.OnStart", "A.OnUpdate", "A.OnLateUpdate", "--frame", "A.OnUpdate",
          "A.OnLateUpdate"}},
        {"DeactivateAndReactivate",
         [](SceneFixture &f) {
             auto &t = static_cast<ComponentLifecycle &>(f);
             SceneObject &a = t.Make("A");
             t.Frame();
             // OnDisable runs inside the call. Switching on again brings OnEnable back, but
             // neither OnCreate nor OnStart a second time.
             a.SetActive(false);
             t.Frame();
             a.SetActive(true);
             t.Frame();
         },
         {"A.OnCreate", "A.OnEnable", "--frame", "A.OnStart", "A.OnUpdate", "A.OnLateUpdate", "A.OnDisable", "--frame",
          "A.OnEnable", "--frame", "A.OnUpdate", "A.OnLateUpdate"}},
        {"CreatedInactiveWaitsForActivation",
         [](SceneFixture &f) {
             auto &t = static_cast<ComponentLifecycle &>(f);
             SceneObject &parent = t.Make("P", nullptr, false);
             // Switched off before the child exists, so even the child's OnCreate waits until the
             // parent is switched on.
             parent.SetActive(false);
             t.Make("C", &parent);
             t.Frame();
             parent.SetActive(true);
             t.Frame();
         },
         {"--frame", "C.OnCreate", "C.OnEnable", "--frame", "C.OnStart", "C.OnUpdate", "C.OnLateUpdate"}},
        {"ReparentUnderInactiveParent",
         [](SceneFixture &f) {
             auto &t = static_cast<ComponentLifecycle &>(f);
             SceneObject &parent = t.Make("P", nullptr, false);
             parent.SetActive(false);
             SceneObject &child = t.Make("C");
             t.Mark("reparent");
             // Moving below an inactive parent counts as switching off: C stops at once, although
             // its own active flag is untouched.
             child.GetTransform().SetParent(&parent.GetTransform());
             t.Frame();
             // No frame follows, so the expected list ends with OnEnable and has no OnStart.
             parent.SetActive(true);
         },
         {"C.OnCreate", "C.OnEnable", "--reparent", "C.OnDisable", "--frame", "C.OnEnable"}},
        {"DisabledComponentIsCreatedButNotRun",
         [](SceneFixture &f) {
             auto &t = static_cast<ComponentLifecycle &>(f);
             SceneObject &a = t.Make("A", nullptr, false);
             a.SetActive(false);
             // The component is disabled while its object is inactive. Activation then creates it
             // but does not enable it, so only OnCreate shows.
             a.AddComponent<Recorder>().SetEnabled(false);
             a.SetActive(true);
             t.Frame();
             // Enabling the component runs OnEnable at once, and OnStart follows in the next
             // frame.
             a.GetComponent<Recorder>()->SetEnabled(true);
             t.Frame();
         },
         {"A.OnCreate", "--frame", "A.OnEnable", "--frame", "A.OnStart", "A.OnUpdate", "A.OnLateUpdate"}},
        {"UpdatesTurnedOffAndOnAgain",
         [](SceneFixture &f) {
             auto &t = static_cast<ComponentLifecycle &>(f);
             SceneObject &a = t.Make("A");
             // Turning updates off also holds back OnStart: the first frame shows nothing, and the
             // second one starts and updates.
             a.GetComponent<Recorder>()->SetWantsUpdates(false);
             t.Frame();
             a.GetComponent<Recorder>()->SetWantsUpdates(true);
             t.Frame();
         },
         {"A.OnCreate", "A.OnEnable", "--frame", "--frame", "A.OnStart", "A.OnUpdate", "A.OnLateUpdate"}},
        {"DestroyAtEndOfFrameChildrenFirst",
         [](SceneFixture &f) {
             auto &t = static_cast<ComponentLifecycle &>(f);
             SceneObject &parent = t.Make("P");
             t.Make("C", &parent);
             t.Mark("destroy");
             // P and C still run the whole coming frame. Start and update go component by
             // component, so P has updated before C starts, while late updates form a separate
             // pass. After that the child ends before its parent.
             engine::Destroy(parent);
             t.Frame();
             t.Frame();
         },
         {"P.OnCreate", "P.OnEnable", "C.OnCreate", "C.OnEnable", "--destroy", "--frame", "P.OnStart", "P.OnUpdate",
          "C.OnStart", "C.OnUpdate", "P.OnLateUpdate", "C.OnLateUpdate", "C.OnDisable", "C.OnDestroy", "P.OnDisable",
          "P.OnDestroy", "--frame"}},
        {"OnDestroyOnlyAfterOnCreate",
         [](SceneFixture &f) {
             auto &t = static_cast<ComponentLifecycle &>(f);
             SceneObject &a = t.Make("A", nullptr, false);
             a.SetActive(false);
             a.AddComponent<Recorder>();
             // The recorder was never active and so never created, which means it has nothing to
             // undo and the journal stays empty.
             t.GetWorld().scenes->DestroyImmediate(a);
         },
         {}},
        {"RemovedComponent",
         [](SceneFixture &f) {
             auto &t = static_cast<ComponentLifecycle &>(f);
             SceneObject &a = t.Make("A");
             // Unlike Destroy, this takes effect inside the call: both closing hooks come before
             // the frame marker, and the component never starts.
             a.RemoveComponent(*a.GetComponent<Recorder>());
             t.Frame();
         },
         {"A.OnCreate", "A.OnEnable", "A.OnDisable", "A.OnDestroy", "--frame"}},
        // ---- components the frame leaves out once they show no update hook ----
        {"WithoutUpdateHooksStartsOnceAndNeverAgain",
         [](SceneFixture &f) {
             auto &t = static_cast<ComponentLifecycle &>(f);
             // Has no update hook to call, so after its start the frame can leave it out. Toggling
             // it afterwards must not bring a second OnStart.
             Inert &inert = t.Make("A", nullptr, false).AddComponent<Inert>();
             t.Frame();
             t.Frame();
             inert.SetEnabled(false);
             inert.SetEnabled(true);
             t.Frame();
         },
         {"A.OnEnable", "--frame", "A.OnStart", "--frame", "A.OnDisable", "A.OnEnable", "--frame"}},
        {"OnlyTheOverriddenPhaseKeepsRunning",
         [](SceneFixture &f) {
             auto &t = static_cast<ComponentLifecycle &>(f);
             // Overrides only the late phase, which has to go on running although the normal
             // update has nothing to call.
             t.Make("A", nullptr, false).AddComponent<LateOnly>();
             t.Frame();
             t.Frame();
         },
         {"--frame", "A.OnLateUpdate", "--frame", "A.OnLateUpdate"}},
        {"UpdaterAddedBelowAnIdleObject",
         [](SceneFixture &f) {
             auto &t = static_cast<ComponentLifecycle &>(f);
             SceneObject &parent = t.Make("P", nullptr, false);
             parent.AddComponent<Inert>();
             // Two frames give the scene time to find that nothing below P needs updates. The
             // recorder added next must bring that branch back.
             t.Frame();
             t.Frame();
             t.Make("C", &parent);
             t.Frame();
         },
         {"P.OnEnable", "--frame", "P.OnStart", "--frame", "C.OnCreate", "C.OnEnable", "--frame", "C.OnStart",
          "C.OnUpdate", "C.OnLateUpdate"}},
        {"UpdaterMovedBelowAnIdleObjectAndOut",
         [](SceneFixture &f) {
             auto &t = static_cast<ComponentLifecycle &>(f);
             SceneObject &parent = t.Make("P", nullptr, false);
             parent.AddComponent<Inert>();
             SceneObject &child = t.Make("C");
             t.Frame();
             t.Frame();
             // The move has to carry C's need for updates over to P's branch, or C would fall
             // silent in the next frame.
             child.GetTransform().SetParent(&parent.GetTransform());
             t.Frame();
             // Switches both off, parent first, so the following frame is empty.
             parent.SetActive(false);
             t.Frame();
             parent.SetActive(true);
             // C leaves while P is active, so switching P off on the next line stops P alone and C
             // still updates in the last frame.
             child.GetTransform().SetParent(nullptr);
             parent.SetActive(false);
             t.Frame();
         },
         {"P.OnEnable", "C.OnCreate",     "C.OnEnable",  "--frame",     "P.OnStart",      "C.OnStart",
          "C.OnUpdate", "C.OnLateUpdate", "--frame",     "C.OnUpdate",  "C.OnLateUpdate", "--frame",
          "C.OnUpdate", "C.OnLateUpdate", "P.OnDisable", "C.OnDisable", "--frame",        "P.OnEnable",
          "C.OnEnable", "P.OnDisable",    "--frame",     "C.OnUpdate",  "C.OnLateUpdate"}},
        {"UpdaterCopiedBelowAnIdleObject",
         [](SceneFixture &f) {
             auto &t = static_cast<ComponentLifecycle &>(f);
             SceneObject &parent = t.Make("P", nullptr, false);
             parent.AddComponent<Inert>();
             t.Frame();
             // Lives outside the manager, so its recorder writes no hooks; only the copy does.
             SceneObject original("T");
             original.AddComponent<Recorder>();
             // The copy is created and enabled inside the call, and the frame must then find it
             // below an object it had no updates for.
             t.GetWorld().scenes->Instantiate(original, &parent.GetTransform());
             t.Frame();
         },
         {"P.OnEnable", "--frame", "P.OnStart", "T(Clone).OnCreate", "T(Clone).OnEnable", "--frame", "T(Clone).OnStart",
          "T(Clone).OnUpdate", "T(Clone).OnLateUpdate"}},
        {"DestroyedUpdaterLeavesItsSiblingRunning",
         [](SceneFixture &f) {
             auto &t = static_cast<ComponentLifecycle &>(f);
             SceneObject &parent = t.Make("P", nullptr, false);
             SceneObject &gone = t.Make("C1", &parent);
             t.Make("C2", &parent);
             t.Frame();
             // C1 still runs the frame in which it was destroyed and ends after the late updates.
             // C2 goes on alone, so removing C1 must not write off the whole parent.
             engine::Destroy(gone);
             t.Frame();
             t.Frame();
         },
         {"C1.OnCreate", "C1.OnEnable", "C2.OnCreate",     "C2.OnEnable",     "--frame",         "C1.OnStart",
          "C1.OnUpdate", "C2.OnStart",  "C2.OnUpdate",     "C1.OnLateUpdate", "C2.OnLateUpdate", "--frame",
          "C1.OnUpdate", "C2.OnUpdate", "C1.OnLateUpdate", "C2.OnLateUpdate", "C1.OnDisable",    "C1.OnDestroy",
          "--frame",     "C2.OnUpdate", "C2.OnLateUpdate"}},
    };
}

// Each row's name becomes part of the test's name, so rows need distinct names made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, ComponentLifecycle, ::testing::ValuesIn(LifecycleCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// Hooks are called over handle snapshots that hold 16 on the stack and move
// to the heap beyond: every width reaches each part once, in order.
TEST_F(SceneFixture, HooksReachEveryPartOfAWideObject) {
    // One part, a full stack buffer, one more than fits, and a width well beyond it.
    for (const int width : {1, 16, 17, 40}) {
        SCOPED_TRACE(width);
        SceneObject &parent = Make("P" + std::to_string(width), nullptr, false);
        SceneObject &watched = Make("W" + std::to_string(width), nullptr, false);
        // The parent's own recorders come first, one line each, and the loop below appends the
        // children. Width 17 gives 34 lines in all.
        std::vector<std::string> disabled(static_cast<size_t>(width), parent.Name() + ".OnDisable");
        std::vector<std::string> told;
        for (int i = 0; i < width; ++i) {
            parent.AddComponent<Recorder>();
            watched.AddComponent<HierarchyWatcher>();
            // Each watcher is told about the same single move, so every line carries a child count
            // of 1.
            told.push_back(watched.Name() + ".OnChildrenChanged(1)");
        }
        for (int i = 0; i < width; ++i) {
            const std::string name = parent.Name() + "C" + std::to_string(i);
            Make(name, &parent);
            disabled.push_back(name + ".OnDisable");
        }
        // Drops the lines written while building, so that only the switch-off is compared.
        journal.clear();
        parent.SetActive(false);
        EXPECT_EQ(journal, disabled);

        // Carries no component, so only the watchers on its new parent have something to write.
        SceneObject &moved = Make("M" + std::to_string(width), nullptr, false);
        journal.clear();
        moved.GetTransform().SetParent(&watched.GetTransform());
        EXPECT_EQ(journal, told);
    }
}

// ---- destruction and weak references ----

TEST_F(SceneFixture, RefToDestroyedObjectReadsNone) {
    SceneObject &parent = Make("P");
    SceneObject &child = Make("C", &parent);
    // One reference of each kind, to the object, its child, a component and a transform:
    // destroying the parent must empty all four.
    ObjectRef<SceneObject> parentRef = parent;
    ObjectRef<SceneObject> childRef = child;
    ObjectRef<Recorder> componentRef = child.GetComponent<Recorder>();
    ObjectRef<Transform> transformRef = child.GetTransform();

    world.scenes->Destroy(parent);
    EXPECT_TRUE(parentRef) << "destruction waits for the end of the frame";
    world.Frame();

    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(childRef.Get(), nullptr);

    // A new object may reuse the freed slot; the old handle must still read none.
    for (int i = 0; i < 8; ++i)
        Make("Reuse" + std::to_string(i));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(componentRef);
}

TEST_F(SceneFixture, DestroyEventAndLifetimeEndOnce) {
    SceneObject &a = Make("A");
    // Taken while the object lives and read after its end, so the token must not depend on the
    // object still being there.
    LifetimeToken token = a.Lifetime();
    int events = 0;
    int ended = 0;
    a.Destroyed().Subscribe([&](SceneObject &object) {
        ++events;
        EXPECT_EQ(object.Name(), "A");
        EXPECT_EQ(journal.back(), "A.OnDestroy") << "the event follows the components' OnDestroy";
    });
    token.OnEnd([&] { ++ended; });
    world.scenes->Destroy(a);
    // A second request for an object already waiting to be destroyed must not send the event or
    // end the lifetime twice.
    world.scenes->Destroy(a);
    world.Frame();
    world.Frame();
    EXPECT_EQ(events, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(token.IsAlive());
    int late = 0;
    token.OnEnd([&] { ++late; });
    EXPECT_EQ(late, 1) << "a callback on an ended lifetime runs at once";
}

TEST_F(SceneFixture, DelayedDestroyWaitsForScaledTime) {
    SceneObject &a = Make("A", nullptr, false);
    ObjectRef<SceneObject> ref = a;
    world.scenes->Destroy(a, 0.5f);
    for (int i = 0; i < 4; ++i)
        world.Frame(0.1f);
    EXPECT_TRUE(ref) << "0.4 s of 0.5 s passed";
    // Two frames, because five steps of 0.1f added as floats may land just short of 0.5.
    world.Frame(0.1f);
    world.Frame(0.1f);
    EXPECT_FALSE(ref);
}

// Destroys its target at once from its own update.
class Killer : public Component {
public:
    // Weak on purpose: once the victim is gone, Get gives null and later updates do nothing.
    ObjectRef<SceneObject> victim;

protected:
    void OnUpdate(float) override {
        if (SceneObject *target = victim.Get())
            target->Manager()->DestroyImmediate(*target);
    }
};

TEST_F(SceneFixture, ComponentDestroyedEarlierInTheFrameIsNotUpdated) {
    SceneObject &killer = Make("K", nullptr, false);
    SceneObject &victim = Make("V");
    // The killer was made first and so updates first, while the victim is still due later in the
    // same frame.
    killer.AddComponent<Killer>().victim = victim;
    journal.clear();
    Frame();
    // The victim has no OnStart either: it had not had its turn when it was destroyed.
    EXPECT_EQ(journal, (std::vector<std::string>{"--frame", "V.OnDisable", "V.OnDestroy"}));
}

// Whatever the edits, each update phase calls exactly the running
// components that have an update hook: the counts the frame prunes by must
// follow every create, move, reorder, toggle and destroy.
TEST_F(SceneFixture, EachFrameCallsEveryRunningUpdaterAfterRandomEdits) {
    LogCapture log; // refused moves under a descendant are logged
    // A fixed seed, so the step number in a failure message leads back to the same scene on the
    // same standard library.
    std::mt19937 random(20261227);
    auto pick = [&random](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); };
    // Weak references, since objects disappear during the run. Dead entries stay in both lists and
    // simply read as null.
    std::vector<ObjectRef<SceneObject>> objects;
    std::vector<ObjectRef<Recorder>> recorders;
    // Gives null when nothing exists yet and also when the picked object has been destroyed, so
    // each edit below checks its target first.
    auto anyObject = [&]() -> SceneObject * { return objects.empty() ? nullptr : objects[pick(objects.size())].Get(); };
    // This test reads the recorders' own update counters, so it runs without a journal.
    Recorder::DefaultJournal() = nullptr;
    for (int step = 0; step < 400; ++step) {
        SceneObject *target = anyObject();
        // Two of the eight outcomes create, while the two that destroy act only on a further draw.
        // The scene therefore grows over the run instead of emptying.
        switch (pick(8)) {
        case 0:
        case 1: {
            // The parent may be null, which makes a root, or inactive, which makes an object that
            // must not be updated.
            SceneObject &made = Make("O" + std::to_string(step), anyObject(), false);
            // About two in three objects get an updating component. The others are idle and give
            // the frame branches to leave out.
            if (pick(3) != 0)
                recorders.emplace_back(&made.AddComponent<Recorder>());
            else
                made.AddComponent<Inert>();
            objects.emplace_back(&made);
            break;
        }
        case 2:
            if (target != nullptr) {
                // May turn out to be the target itself or something below it; such a move is
                // refused, and the counts must be unaffected.
                SceneObject *parent = anyObject();
                target->GetTransform().SetParent(parent != nullptr ? &parent->GetTransform() : nullptr, pick(2) == 0);
            }
            break;
        case 3:
            if (target != nullptr)
                target->SetActive(!target->ActiveSelf());
            break;
        case 4:
            if (target != nullptr && target->ComponentCount() > 0)
                target->ComponentAt(0).SetEnabled(!target->ComponentAt(0).Enabled());
            break;
        case 5:
            if (target != nullptr)
                target->GetTransform().SetSiblingIndex(static_cast<int>(pick(4)));
            break;
        case 6:
            // Takes effect at the end of this step's frame, so the recorders concerned still get
            // one last update, and the forecast below counts it.
            if (target != nullptr && pick(4) == 0)
                engine::Destroy(*target);
            break;
        case 7:
            if (target != nullptr && pick(6) == 0)
                world.scenes->DestroyImmediate(*target);
            break;
        }
        // The forecast is made after the edit and before the frame: the present count, plus one if
        // the recorder is running. A recorder at 7 should reach 8 when active and stay at 7 when
        // not.
        std::vector<std::pair<ObjectRef<Recorder>, int>> before;
        for (const ObjectRef<Recorder> &entry : recorders) {
            if (Recorder *recorder = entry.Get())
                before.emplace_back(entry, recorder->updates + (recorder->IsActiveAndEnabled() ? 1 : 0));
        }
        // With fixed steps too, so components without any hook are left out entirely.
        world.scenes->FixedUpdate(1.0f / 60.0f);
        world.Frame();
        for (const auto &[entry, expected] : before) {
            // Recorders that ended with this frame can no longer be read and are passed over.
            if (Recorder *recorder = entry.Get()) {
                ASSERT_EQ(recorder->updates, expected) << recorder->Name() << " after step " << step;
            }
        }
    }
}

// ---- hierarchy hooks ----

struct HierarchyCase {
    const char *name;
    // Builds under watched objects A, B (roots) and C (A's child), then journals the edit.
    std::function<void(SceneFixture &, SceneObject &a, SceneObject &b, SceneObject &c)> edit;
    std::vector<std::string> expected;

    friend void PrintTo(const HierarchyCase &row, std::ostream *out) { *out << row.name; }
};

// Opens Frame and the world to the table's lambdas, which are not members.
class HierarchyHooks : public SceneFixture, public ::testing::WithParamInterface<HierarchyCase> {
public:
    using SceneFixture::Frame;
    World &GetWorld() { return world; }
};

TEST_P(HierarchyHooks, TellTheMovedObjectAndTheParentsConcerned) {
    // The return type is written out because a lambda would otherwise return the object by value.
    auto watched = [this](const std::string &name, SceneObject *parent) -> SceneObject & {
        SceneObject &object = Make(name, parent, false);
        object.AddComponent<HierarchyWatcher>();
        return object;
    };
    SceneObject &a = watched("A", nullptr);
    SceneObject &b = watched("B", nullptr);
    SceneObject &c = watched("C", &a);
    // Putting C below A already told A about a new child; that line must not mix with those of the
    // edit.
    journal.clear();
    GetParam().edit(*this, a, b, c);
    EXPECT_EQ(journal, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HierarchyHooks,
    ::testing::Values(HierarchyCase{"SetParent",
                                    [](SceneFixture &, SceneObject &, SceneObject &b, SceneObject &c) {
                                        // The moved object hears first, then the old parent, then
                                        // the new one. For parents the number is the child count
                                        // after the move: A is left with 0 and B has 1.
                                        c.GetTransform().SetParent(&b.GetTransform());
                                    },
                                    {"C.OnParentChanged(0)", "A.OnChildrenChanged(0)", "B.OnChildrenChanged(1)"}},
                      HierarchyCase{"ToTheRoots",
                                    [](SceneFixture &, SceneObject &, SceneObject &, SceneObject &c) {
                                        // There is no new parent to tell, so the list ends with
                                        // the old one.
                                        c.GetTransform().SetParent(nullptr);
                                    },
                                    {"C.OnParentChanged(0)", "A.OnChildrenChanged(0)"}},
                      HierarchyCase{"RefusedMove",
                                    [](SceneFixture &, SceneObject &a, SceneObject &, SceneObject &c) {
                                        LogCapture log;
                                        // A would end up below its own child and form a loop. The
                                        // move is refused, and nobody hears of a change that did
                                        // not happen.
                                        a.GetTransform().SetParent(&c.GetTransform());
                                    },
                                    {}},
                      HierarchyCase{"SiblingOrder",
                                    [](SceneFixture &f, SceneObject &a, SceneObject &, SceneObject &) {
                                        // D has no watcher, so only A's lines can appear.
                                        SceneObject &d =
                                            static_cast<HierarchyHooks &>(f).GetWorld().scenes->CreateObject("D");
                                        // A now has C and D, so it hears a count of 2. Moving D in
                                        // front of C tells it again with the same count, and the
                                        // third call changes nothing and stays silent.
                                        d.GetTransform().SetParent(&a.GetTransform());
                                        d.GetTransform().SetAsFirstSibling();
                                        d.GetTransform().SetAsFirstSibling(); // already there
                                    },
                                    {"A.OnChildrenChanged(2)", "A.OnChildrenChanged(2)"}},
                      HierarchyCase{"CopyUnderAParent",
                                    [](SceneFixture &f, SceneObject &, SceneObject &b, SceneObject &) {
                                        // Has no watcher of its own, so the copy adds no line and
                                        // only B reports its new child.
                                        SceneObject original("T");
                                        static_cast<HierarchyHooks &>(f).GetWorld().scenes->Instantiate(
                                            original, &b.GetTransform());
                                    },
                                    {"B.OnChildrenChanged(1)"}},
                      HierarchyCase{"DestroyTellsOnceTheChildIsGone",
                                    [](SceneFixture &f, SceneObject &, SceneObject &, SceneObject &c) {
                                        // Only marks C. The next line can still use its component,
                                        // because the object lives until the frame ends.
                                        engine::Destroy(c);
                                        Recorder::Write(c.ComponentAt(0), "pending");
                                        // A is told after C has left the list of children, so the
                                        // count it reads is already 0.
                                        static_cast<HierarchyHooks &>(f).Frame();
                                    },
                                    {"C.pending", "--frame", "A.OnChildrenChanged(0)"}},
                      HierarchyCase{"InactiveObjectsHearNothing",
                                    [](SceneFixture &, SceneObject &a, SceneObject &b, SceneObject &c) {
                                        b.SetActive(false);
                                        // A is still active and hears that C has left. C lands
                                        // below the inactive B, so neither of them hears anything.
                                        c.GetTransform().SetParent(&b.GetTransform());
                                        a.SetActive(false);
                                        // By now A is inactive too, so this move leaves no line.
                                        b.GetTransform().SetParent(&a.GetTransform());
                                    },
                                    {"A.OnChildrenChanged(0)"}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- lookups and queries ----

TEST_F(SceneFixture, ComponentLookupsFollowHierarchyOrder) {
    SceneObject &root = Make("Root");
    SceneObject &first = Make("First", &root);
    SceneObject &hidden = Make("Hidden", &first);
    SceneObject &second = Make("Second", &root);
    // The recorder on this object is now found only by lookups that ask for inactive ones as well.
    hidden.SetActive(false);

    auto names = [](const std::vector<Recorder *> &list) {
        std::vector<std::string> out;
        for (auto *r : list)
            out.push_back(r->Name());
        return out;
    };
    // Depth first, with an object before its children and a whole branch before the next sibling.
    EXPECT_EQ(names(root.GetComponentsInChildren<Recorder>()), (std::vector<std::string>{"Root", "First", "Second"}));
    EXPECT_EQ(names(root.GetComponentsInChildren<Recorder>(true)),
              (std::vector<std::string>{"Root", "First", "Hidden", "Second"}));
    // The object asked is itself inactive, so even its own component is left out unless inactive
    // ones are wanted.
    EXPECT_EQ(hidden.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(hidden.GetComponentInChildren<Recorder>(true)->Name(), "Hidden");
    // The search upwards starts at the object itself, not at its parent.
    EXPECT_EQ(second.GetComponentInParent<Recorder>()->Name(), "Second");
    EXPECT_EQ(hidden.GetComponentInParent<Recorder>()->Name(), "First") << "skips the inactive object itself";
    // No object up to the root has one, so the walk ends with null.
    EXPECT_EQ(second.GetComponentInParent<Killer>(), nullptr);
    // The path is relative to the object asked, and it also reaches inactive children.
    EXPECT_EQ(root.FindChild("First/Hidden"), &hidden);
    EXPECT_EQ(root.FindChild("First/Missing"), nullptr);

    EXPECT_EQ(names(world.scenes->FindObjectsOfType<Recorder>()),
              (std::vector<std::string>{"Root", "First", "Second"}));
    EXPECT_EQ(world.scenes->FindObjectsOfType<Recorder>(true).size(), 4u);
    EXPECT_EQ(world.scenes->FindObjectOfType<Recorder>()->Name(), "Root");
}

TEST_F(SceneFixture, FindWithTagSeesActiveObjectsOnly) {
    // Made first, so a lookup that ignored the active state would return this one instead of
    // Leader.
    SceneObject &hiddenLeader = Make("HiddenLeader", nullptr, false);
    hiddenLeader.SetTag("PlayerLeader");
    hiddenLeader.SetActive(false);
    SceneObject &leader = Make("Leader", nullptr, false);
    leader.SetTag("PlayerLeader");
    EXPECT_EQ(world.scenes->FindWithTag("PlayerLeader"), &leader);
    EXPECT_EQ(world.scenes->FindObjectsWithTag("PlayerLeader").size(), 1u);
    EXPECT_EQ(world.scenes->FindWithTag("Nothing"), nullptr);
}

TEST(Layers, NamesAndMasks) {
    struct Row {
        const char *name;
        int layer;
    };
    // Unknown and empty names both give -1, so callers have to check the result before using it as
    // a layer.
    for (Row row : {Row{"Default", 0}, Row{"Player", 6}, Row{"Enemy", 7}, Row{"3dFx", 8}, Row{"CharacterRender", 9},
                    Row{"NoSuchLayer", -1}, Row{"", -1}}) {
        EXPECT_EQ(Layers::NameToLayer(row.name), row.layer) << row.name;
        // The way back from number to name is tried only for layers that exist.
        if (row.layer >= 0) {
            EXPECT_EQ(Layers::LayerToName(row.layer), row.name);
        }
    }
    // The unknown name adds no bit: layers 6 and 7 give 64 + 128 = 192.
    LayerMask mask = Layers::GetMask({"Player", "Enemy", "NoSuchLayer"});
    EXPECT_EQ(mask.bits, (1u << 6) | (1u << 7));
    EXPECT_TRUE(mask.Contains(7));
    EXPECT_FALSE(mask.Contains(0));
    // A layer beyond the mask must give false. Shifting 1u by 40 would be undefined where unsigned
    // has 32 bits, so the range has to be checked first.
    EXPECT_FALSE(mask.Contains(40));

    LogCapture log;
    // Layer 6 already belongs to Player, and 33 on the next line is out of range. Each refusal
    // logs one error.
    EXPECT_FALSE(Layers::Define(6, "Other")) << "a taken layer";
    EXPECT_FALSE(Layers::Define(33, "Far"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(SceneFixture, LayerIsSetOnASubtree) {
    SceneObject &root = Make("Root", nullptr, false);
    SceneObject &child = Make("Child", &root, false);
    SceneObject &grandChild = Make("GrandChild", &child, false);
    // Three levels deep, so that a version reaching only direct children would miss GrandChild.
    // The name resolves to layer 8.
    root.SetLayerRecursively(Layers::NameToLayer("3dFx"));
    EXPECT_EQ(grandChild.Layer(), 8);
    EXPECT_EQ(child.Layer(), 8);
}

} // namespace
