/*
 * Checks that RunningSet holds exactly the components that are running and lists them in hierarchy
 * order. Member joins the set when enabled and leaves when disabled, so each test edits the scene
 * and then reads the set through the manager. The table covers single edits with a known result.
 * The random test compares the set with FindObjectsOfType, which serves as the reference order,
 * and the last test checks the version number that tells a reader the set has changed.
 */
#include "SceneTestTypes.h"

#include "engine/scene/RunningSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>

using namespace engine;
using namespace scene_test;

namespace {

// Keeps itself in its manager's running set, as the systems' components do.
class Member : public Component {
protected:
    // The hooks also run when the object or a parent is switched on or off, so membership follows
    // the whole chain and not just the component's own flag.
    void OnEnable() override { RunningSet<Member>::Join(*this); }
    void OnDisable() override { RunningSet<Member>::Leave(*this); }
};

class RunningSetTest : public ::testing::Test {
protected:
    void SetUp() override { world.registry.Type<Member>("Member"); }

    // The parent is set before the component is added, so the member joins from its final place in
    // the hierarchy.
    SceneObject &Make(const std::string &name, SceneObject *parent = nullptr) {
        SceneObject &object = world.scenes->CreateObject(name);
        if (parent != nullptr)
            object.GetTransform().SetParent(&parent->GetTransform(), false);
        object.AddComponent<Member>();
        return object;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (Member *member : RunningSet<Member>::Of(*world.scenes).InSceneOrder())
            names.push_back(member->Name());
        return names;
    }
    std::vector<Member *> Found() { return world.scenes->FindObjectsOfType<Member>(); }

    World world;
};

struct MembershipCase {
    const char *name;
    // Edits a scene of "A" (root), "B" (root) and "C" (B's child), all members.
    std::function<void(World &, SceneObject &a, SceneObject &b, SceneObject &c)> edit;
    std::vector<std::string> expected;

    friend void PrintTo(const MembershipCase &row, std::ostream *out) { *out << row.name; }
};

// Takes the helpers from the fixture and the row from GoogleTest's parameter interface.
class RunningSetMembership : public RunningSetTest, public ::testing::WithParamInterface<MembershipCase> {};

TEST_P(RunningSetMembership, HoldsTheRunningComponents) {
    SceneObject &a = Make("A");
    SceneObject &b = Make("B");
    SceneObject &c = Make("C", &b);
    GetParam().edit(world, a, b, c);
    EXPECT_EQ(Names(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunningSetMembership,
    ::testing::Values(
        MembershipCase{"AsMade", [](World &, SceneObject &, SceneObject &, SceneObject &) {}, {"A", "B", "C"}},
        MembershipCase{
            "Disabled",
            [](World &, SceneObject &a, SceneObject &, SceneObject &) { a.GetComponent<Member>()->SetEnabled(false); },
            {"B", "C"}},
        MembershipCase{"ParentDeactivated",
                       [](World &, SceneObject &, SceneObject &b, SceneObject &) { b.SetActive(false); },
                       {"A"}},
        MembershipCase{"ReactivatedJoinsAgainInSceneOrder",
                       [](World &, SceneObject &a, SceneObject &, SceneObject &) {
                           // A leaves and then joins last, yet is still expected first: the order
                           // comes from the hierarchy, not from the time of joining.
                           a.SetActive(false);
                           a.SetActive(true);
                       },
                       {"A", "B", "C"}},
        MembershipCase{
            "DestroyedAtOnce",
            [](World &world, SceneObject &, SceneObject &b, SceneObject &) { world.scenes->DestroyImmediate(b); },
            {"A"}},
        MembershipCase{"PendingDestroyStaysUntilTheEndOfTheFrame",
                       [](World &world, SceneObject &a, SceneObject &, SceneObject &) {
                           // Destroy only marks A, so the set still counts three members until the
                           // frame has run.
                           world.scenes->Destroy(a);
                           EXPECT_EQ(RunningSet<Member>::Of(*world.scenes).Members().size(), 3u);
                           world.Frame();
                       },
                       {"B", "C"}},
        MembershipCase{
            "RemovedComponent",
            [](World &, SceneObject &, SceneObject &, SceneObject &c) { c.RemoveComponent(*c.GetComponent<Member>()); },
            {"A", "B"}},
        MembershipCase{"MovedKeepsSceneOrder",
                       [](World &, SceneObject &a, SceneObject &, SceneObject &c) {
                           // C goes below A, then A moves behind B. The roots now read B, A and C
                           // follows its new parent, which gives B, A, C.
                           c.GetTransform().SetParent(&a.GetTransform());
                           a.GetTransform().SetAsLastSibling();
                       },
                       {"B", "A", "C"}},
        MembershipCase{"CopyOfADetachedObject",
                       [](World &world, SceneObject &a, SceneObject &, SceneObject &) {
                           // Built outside the manager and owned by this lambda; only the copy
                           // enters the scene.
                           SceneObject original("T");
                           original.AddComponent<Member>();
                           EXPECT_EQ(RunningSet<Member>::Of(*world.scenes).Members().size(), 3u)
                               << "a detached object never runs";
                           // The copy becomes a child of A, so it is listed after A and before the
                           // next root, B.
                           world.scenes->Instantiate(original, &a.GetTransform());
                       },
                       {"A", "T(Clone)", "B", "C"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The cached order must follow every edit of the hierarchy, across scenes,
// with an object's own members before those below it.
TEST_F(RunningSetTest, SceneOrderIsTheOrderOfFindObjectsOfTypeAfterRandomEdits) {
    // The fixed seed repeats the same edits on every run with the same standard library, so a
    // failing step can be reproduced.
    std::mt19937 random(1227);
    // Gives an index from 0 to count - 1. The count must not be zero, since the subtraction would
    // wrap around.
    auto pick = [&random](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); };
    Scene &second = world.scenes->CreateScene("second");
    std::vector<SceneObject *> objects;
    for (int i = 0; i < 24; ++i) {
        // Changes the active scene halfway through, so that later edits can mix objects from both
        // scenes.
        if (i == 12)
            world.scenes->SetActiveScene(second);
        // The first object has to be a root; after that about one in three is, and the others hang
        // below an object picked at random.
        SceneObject *parent = objects.empty() || pick(3) == 0 ? nullptr : objects[pick(objects.size())];
        objects.push_back(&Make("O" + std::to_string(i), parent));
        if (pick(3) == 0)
            objects.back()->AddComponent<Member>(); // a second member on one object
    }
    LogCapture log; // moves under a descendant are refused with a log line
    for (int step = 0; step < 60; ++step) {
        SceneObject &target = *objects[pick(objects.size())];
        // Half of the steps reorder siblings. The other half change the parent, with one chance in
        // four of going to the roots.
        if (pick(2) == 0)
            target.GetTransform().SetSiblingIndex(static_cast<int>(pick(5)));
        else
            target.GetTransform().SetParent(pick(4) == 0 ? nullptr : &objects[pick(objects.size())]->GetTransform());
        // Compared after each single edit, so an order left stale by one step is caught before a
        // later step can hide it.
        ASSERT_EQ(RunningSet<Member>::Of(*world.scenes).InSceneOrder(), Found()) << "after step " << step;
    }
}

TEST_F(RunningSetTest, VersionChangesWithEveryJoinAndLeave) {
    RunningSet<Member> &set = RunningSet<Member>::Of(*world.scenes);
    uint64_t start = set.Version();
    SceneObject &a = Make("A");
    // Only a different value is asked for, not a step of one, so readers should compare versions
    // for equality.
    EXPECT_NE(set.Version(), start);
    uint64_t joined = set.Version();
    a.SetActive(false);
    EXPECT_NE(set.Version(), joined);
    EXPECT_TRUE(set.Members().empty());
}

} // namespace
