/*
 * Sets up building looks by hand and checks what each level index does to them: which objects are
 * switched on or off, which templates get instances and which lookups succeed. A test fills the
 * level entries, calls SetLevel or ShowLevels, then reads active flags, names under the instance
 * root and the journal. The journal is fed by a subscription made in the constructor, so it shows
 * both whether an update fired and with which index. Two smaller groups follow: building remains
 * that remove themselves after their clip, and a helper that passes edited values to a spline
 * mesh.
 */
#include "BuildingViewFixture.h"

#include "game/buildings/components/BuildingDestroyHelper.h"
#include "game/buildings/components/SplineHelper.h"

#include "engine/render/SplineMesh.h"

#include <gmock/gmock.h>

namespace building_view_test {
namespace {

using ::testing::ElementsAre;

// A look on its own object with named parts; entries are set by each test.
class LevelViewTest : public BuildingViewFixture {
protected:
    // Subscribes before a test sets a level, so the first update is journalled too, as in
    // "onLevelUpdate 2".
    LevelViewTest() {
        owner = &scenes->CreateObject("Keep");
        look = &owner->AddComponent<game::LevelView>();
        look->OnLevelUpdate().Subscribe([this](int32_t index) { Note("onLevelUpdate", index); }).AddTo(taps);
    }
    // Makes a direct child of the look's object, which matters in first element mode. Tests choose
    // the starting flag opposite to the expected one, so that a passing check proves a switch took
    // place.
    engine::SceneObject &Part(const std::string &name, bool active = true) {
        engine::SceneObject &part = Child(*owner, name);
        part.SetActive(active);
        return part;
    }
    // Fills the show and hide lists only. Templates are assigned afterwards through
    // levels[i].instantiatePrefabs, once the entries are in place.
    static game::LevelViewVo Entry(std::vector<engine::SceneObject *> show,
                                   std::vector<engine::SceneObject *> hide = {}) {
        game::LevelViewVo entry;
        for (engine::SceneObject *object : show)
            entry.showGeometry.emplace_back(object);
        for (engine::SceneObject *object : hide)
            entry.hideGeometry.emplace_back(object);
        return entry;
    }
    // Call this before a level with templates is applied and before Instances, which dereferences
    // the root pointer set here.
    engine::Transform &InstanceRoot() {
        engine::SceneObject &root = Child(*owner, "Instances");
        look->instantiatePrefabsRoots = &root.GetTransform();
        return root.GetTransform();
    }
    // Returns the names in child order, so ElementsAre checks the order of creation as well as the
    // set.
    std::vector<std::string> Instances() const {
        std::vector<std::string> names;
        engine::Transform &root = *look->instantiatePrefabsRoots;
        for (int i = 0; i < root.ChildCount(); ++i)
            names.push_back(root.GetChild(i).GameObject().Name());
        return names;
    }

    engine::SceneObject *owner = nullptr;
    game::LevelView *look = nullptr;
};

TEST_F(LevelViewTest, LooksAreCumulativeSoAnObjectHiddenThenShownAgainEndsOn) {
    engine::SceneObject &a = Part("A", false);
    // Entry 0 shows A, entry 1 hides it and entry 2 shows it again. All three are walked for index
    // 2, yet only one update with the final index is expected.
    look->levels = {Entry({&a}), Entry({}, {&a}), Entry({&a})};
    look->SetLevel(2);
    EXPECT_TRUE(a.ActiveSelf());
    EXPECT_THAT(journal, ElementsAre("onLevelUpdate 2"));
}

TEST_F(LevelViewTest, GoingDownReappliesOnlyTheEntriesUpToTheNewIndex) {
    engine::SceneObject &base = Part("Base", false);
    engine::SceneObject &wall = Part("Wall", false);
    engine::SceneObject &tower = Part("Tower", false);
    look->levels = {Entry({&base}), Entry({&wall}, {&base}), Entry({&tower})};
    // After this call Base is off, because entry 1 hides it, while Wall and Tower are on. The step
    // down to 0 runs entry 0 alone, which brings Base back and has nothing that would hide the
    // other two.
    look->SetLevel(2);
    look->SetLevel(0);
    EXPECT_TRUE(base.ActiveSelf()) << "entry 0 is applied again";
    EXPECT_TRUE(wall.ActiveSelf()) << "higher entries are not undone";
    EXPECT_TRUE(tower.ActiveSelf());
}

TEST_F(LevelViewTest, SwitchingAnObjectAlsoSwitchesItsDirectChildren) {
    engine::SceneObject &wall = Part("Wall", false);
    engine::SceneObject &brick = Child(wall, "Brick");
    // The brick's own flag is cleared, so ActiveSelf can only turn true if the look switches the
    // brick itself; activating its parent would not change that flag.
    brick.SetActive(false);
    look->levels = {Entry({&wall})};
    look->SetLevel(0);
    EXPECT_TRUE(brick.ActiveSelf());
}

TEST_F(LevelViewTest, TheAppliedIndexFiresNothingAndShowLevelsReappliesIt) {
    look->levels = {Entry({}), Entry({})};
    look->SetLevel(1);
    // The index equals the one already applied, so the call returns without an update. ShowLevels
    // has no such shortcut and is the way to apply the same index again after the entries or the
    // objects have changed.
    look->SetLevel(1);
    EXPECT_THAT(journal, ElementsAre("onLevelUpdate 1"));
    look->ShowLevels();
    EXPECT_THAT(journal, ElementsAre("onLevelUpdate 1", "onLevelUpdate 1"));
    look->SetLevel(2);
    EXPECT_EQ(journal.size(), 2u) << "a request at or above the count does nothing";
}

struct OutOfRangeCase {
    const char *name;
    int32_t level;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing row would be printed as raw bytes.
void PrintTo(const OutOfRangeCase &row, std::ostream *out) {
    *out << row.name;
}

class LevelViewOutOfRangeTest : public LevelViewTest, public ::testing::WithParamInterface<OutOfRangeCase> {};

// A request outside the levels would read past them, or strip every instance.
TEST_P(LevelViewOutOfRangeTest, ShowLevelsLogsAndChangesNothing) {
    engine::SceneObject &a = Part("A", false);
    InstanceRoot();
    look->levels = {Entry({&a})};
    // The template is added before index 0 is applied, so a valid state with one instance exists
    // for the bad request to leave alone.
    look->levels[0].instantiatePrefabs = {&PlainTemplate("Hut")};
    look->SetLevel(0);
    journal.clear();
    // Switched off by hand after entry 0 had shown it: if a bad request applied entry 0 again, A
    // would come back on and give it away.
    a.SetActive(false);
    engine::LogCapture log;
    // Writing the field directly takes the bad index past SetLevel, so ShowLevels has to check the
    // range itself. The SetLevel call below then covers the ordinary way in.
    look->currentLevel = GetParam().level;
    look->ShowLevels();
    look->SetLevel(GetParam().level);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_THAT(Instances(), ElementsAre("Hut"));
    // The last applied index stays 0, so a rejected request is not remembered as applied.
    EXPECT_EQ(look->lastLevel, 0);
    EXPECT_TRUE(log.Contains("[LevelView] ShowLevels error level " + std::to_string(GetParam().level)));
    EXPECT_TRUE(log.Contains("for Keep")) << Joined(log);
}

// With a single entry only index 0 is valid, so 1 and -1 are the nearest values outside on either
// side.
INSTANTIATE_TEST_SUITE_P(Rows, LevelViewOutOfRangeTest,
                         ::testing::Values(OutOfRangeCase{"PastTheEnd", 1}, OutOfRangeCase{"Negative", -1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(LevelViewTest, InstancesAreMatchedByNameSoAListedTemplateKeepsItsInstance) {
    InstanceRoot();
    const engine::Template &hall = PlainTemplate("Hall");
    const engine::Template &scaffold = PlainTemplate("Scaffold");
    look->levels = {Entry({}), Entry({}), Entry({})};
    look->levels[1].instantiatePrefabs = {&hall, &scaffold};
    look->levels[2].instantiatePrefabs = {&hall};
    look->SetLevel(1);
    EXPECT_THAT(Instances(), ElementsAre("Hall", "Scaffold"));
    // A plain pointer is enough to compare identity for the instance that stays. The one to be
    // removed is held by an ObjectRef, which turns false once its object is destroyed.
    engine::SceneObject *hallInstance = look->InstantiateGameObjects().at(0).Get();
    engine::ObjectRef<engine::SceneObject> scaffoldInstance = look->InstantiateGameObjects().at(1);
    look->SetLevel(2);
    EXPECT_THAT(Instances(), ElementsAre("Hall"));
    EXPECT_EQ(look->InstantiateGameObjects().at(0).Get(), hallInstance);
    // Hall already has an instance of that name, so nothing is left to make for index 2.
    EXPECT_TRUE(look->NeedInstantiatePrefabs().empty());
    // Destruction waits for the end of the frame, so the object still exists here. It has already
    // left the root, been switched off and been renamed, so a match by name in the same frame
    // cannot pick it up as a live Scaffold.
    ASSERT_TRUE(scaffoldInstance);
    EXPECT_EQ(scaffoldInstance->Name(), "$disposed");
    EXPECT_FALSE(scaffoldInstance->ActiveSelf());
    Frame();
    EXPECT_FALSE(scaffoldInstance) << "destroyed at the end of the frame";
}

TEST_F(LevelViewTest, FirstElementModeMakesAndRemovesAtMostOnePerUpdate) {
    InstanceRoot();
    look->ShouldApplyForFirstElement = true;
    const engine::Template &a = PlainTemplate("A");
    const engine::Template &b = PlainTemplate("B");
    const engine::Template &c = PlainTemplate("C");
    look->levels = {Entry({}), Entry({})};
    look->levels[0].instantiatePrefabs = {&a, &b};
    look->levels[1].instantiatePrefabs = {&c};
    // Entry 0 lists A and B but one pass makes only A. Repeating the same index makes B, and the
    // change to index 1 removes A and makes C, while B remains although entry 1 does not list it.
    look->SetLevel(0);
    EXPECT_THAT(Instances(), ElementsAre("A"));
    look->ShowLevels();
    EXPECT_THAT(Instances(), ElementsAre("A", "B"));
    look->SetLevel(1);
    EXPECT_THAT(Instances(), ElementsAre("B", "C")) << "one old instance removed, one template made";
}

TEST_F(LevelViewTest, FirstElementModeSwitchesOnlyDirectChildrenOfTheLook) {
    look->ShouldApplyForFirstElement = true;
    engine::SceneObject &direct = Part("Direct", false);
    engine::SceneObject &nested = Child(direct, "Nested");
    nested.SetActive(false);
    engine::SceneObject &elsewhere = scenes->CreateObject("Elsewhere");
    elsewhere.SetActive(false);
    // Direct comes last on purpose of the check: objects the mode passes over must not stop the
    // rest of the list from being handled.
    look->levels = {Entry({&nested, &elsewhere, &direct})};
    look->SetLevel(0);
    EXPECT_TRUE(direct.ActiveSelf());
    EXPECT_FALSE(elsewhere.ActiveSelf());
}

TEST_F(LevelViewTest, LevelByNameLooksInShownObjectsThenTemplatesElseTheLastIndex) {
    engine::SceneObject &gate = Part("Gate");
    look->levels = {Entry({}), Entry({}), Entry({&gate})};
    look->levels[1].instantiatePrefabs = {&PlainTemplate("Bridge")};
    // Gate is a shown object in entry 2 and Bridge a template in entry 1. Moat is in neither list
    // and yields 2, the last of three entries, so a caller cannot tell a missing name from one
    // found at the top level.
    EXPECT_EQ(look->GetLevelByNameView("Gate"), 2);
    EXPECT_EQ(look->GetLevelByNameView("Bridge"), 1);
    EXPECT_EQ(look->GetLevelByNameView("Moat"), 2);
    EXPECT_EQ(look->LevelsCountWithOutZero(), 2);
}

TEST_F(LevelViewTest, TheControllerCacheIsRebuiltAfterALookChange) {
    MakeController();
    InstanceRoot();
    engine::SceneObject &banner = Part("Banner");
    banner.AddComponent<engine::Animator>().SetController(&controller);
    look->levels = {Entry({&banner}), Entry({&banner})};
    look->levels[1].instantiatePrefabs = {&AnimatedTemplate("Hall")};
    look->SetLevel(0);
    // This first call fills the cache with Banner's animator alone. Had the next level change not
    // dropped it, the later call would still return one animator and miss the new Hall instance.
    ASSERT_EQ(look->GetAnimators().size(), 1u);
    EXPECT_EQ(look->GetFirstAnimator(), banner.GetComponent<engine::Animator>());
    look->SetLevel(1);
    ASSERT_EQ(look->GetAnimators().size(), 2u);
    EXPECT_EQ(look->GetFirstAnimator()->GameObject().Name(), "Hall") << "instances come before shown objects";
    look->SetAnimationTrigger("missing");
    EXPECT_EQ(look->GetFirstAnimator()->LastTrigger(), "") << "a trigger the controller lacks is not set";
    // Banner's animator is no longer the first one at this level, so finding the trigger on it
    // shows that the call goes beyond the first animator.
    look->SetAnimationTriggerForAllRootInLevels("upgrade");
    EXPECT_EQ(banner.GetComponent<engine::Animator>()->LastTrigger(), "upgrade");
}

TEST_F(LevelViewTest, NameSearchesSkipInactiveBranchesAndReuseTheirBuffer) {
    engine::SceneObject &walls = Part("Walls");
    Child(walls, "FxPoint");
    engine::SceneObject &hidden = Child(Child(walls, "Group"), "Hidden"); // deeper than the look switches
    Child(hidden, "FxPoint");
    hidden.SetActive(false);
    Child(Child(walls, "Tower"), "FxPoint");
    look->levels = {Entry({&walls})};
    look->SetLevel(0);
    // The result refers to the look's own buffer, so it has to be read before the next search
    // overwrites it. Of the three FxPoint objects two count: the one directly under Walls and the
    // one under Tower, while the third sits below the inactive Hidden.
    const std::vector<engine::Transform *> &found =
        look->GetAllChildByNameInCurrentLevel("FxPoint", &walls.GetTransform());
    EXPECT_EQ(found.size(), 2u);
    const std::vector<engine::Transform *> &again =
        look->GetAllChildByNameInCurrentLevel("Tower", &walls.GetTransform());
    EXPECT_EQ(&found, &again) << "one shared buffer";
    EXPECT_EQ(again.size(), 1u);
    ASSERT_NE(look->GetTransformInShowGeometryByName("FxPoint"), nullptr);
    // An inactive object is skipped itself, not just its children, even when its name is the one
    // asked for.
    EXPECT_EQ(look->GetTransformInShowGeometryByName("Hidden"), nullptr);
}

// ---- companions ----

class BuildingDestroyHelperTest : public BuildingViewFixture {
protected:
    // Builds the object switched off and adds the components afterwards, so the countdown starts
    // when the test activates it and not during setup.
    engine::SceneObject &Remains(std::vector<float> clipLengths) {
        for (size_t i = 0; i < clipLengths.size(); ++i)
            remainsController.AddClip({"Collapse" + std::to_string(i), clipLengths[i], false, {}});
        engine::SceneObject &remains = scenes->CreateObject("Remains");
        remains.SetActive(false);
        remains.AddComponent<engine::Animator>().SetController(&remainsController);
        remains.AddComponent<game::BuildingDestroyHelper>().Construct(time);
        return remains;
    }
    // Kept in the fixture because the animator is given its address, which must stay valid after
    // Remains returns.
    engine::AnimatorController remainsController;
};

TEST_F(BuildingDestroyHelperTest, RemainsGoHalfASecondBeforeTheirClipEndsOnUnscaledTime) {
    engine::ObjectRef<engine::SceneObject> remains = &Remains({2.0f});
    time.SetTimeScale(0.0f);
    remains->SetActive(true);
    // The 2 s clip less half a second gives 1.5 s. At 1.375 s the object is still there, and the
    // further 0.125 s reaches the limit exactly, even though the time scale is zero.
    Seconds(1.375);
    EXPECT_TRUE(remains);
    Seconds(0.125);
    EXPECT_FALSE(remains) << "gone 1.5 s after it was enabled";
}

TEST_F(BuildingDestroyHelperTest, MoreThanOneClipIsLoggedWithTheCount) {
    engine::SceneObject &remains = Remains({2.0f, 1.0f, 1.0f});
    // The capture has to exist before activation, since that is when the message is logged.
    engine::LogCapture log;
    remains.SetActive(true);
    EXPECT_TRUE(log.Contains("BuildingDestroyHelper potential error animationClips.Length > 1; count = 3"))
        << Joined(log);
}

class SplineHelperTest : public BuildingViewFixture {
protected:
    SplineHelperTest() {
        engine::SceneObject &border = scenes->CreateObject("Border");
        mesh = &border.AddComponent<engine::SplineMesh>();
        mesh->points = {{0, 0, 0}, {0, 0, 4}};
        mesh->offsetKeys = {{0.5f, 1.5f}};
        mesh->sizeKeys = {{1.0f, 2.0f}};
        // Added after the mesh has its keys, because the helper copies the first offset and size
        // key when it is created.
        helper = &border.AddComponent<game::SplineHelper>();
        // Sampled last, so rebuilds caused by the setup itself do not count in the tests.
        built = mesh->RebuildCount();
    }
    engine::SplineMesh *mesh = nullptr;
    game::SplineHelper *helper = nullptr;
    int built = 0;
};

TEST_F(SplineHelperTest, TakesTheFirstKeysAtCreationAndRebuildsOncePerChangedFrame) {
    EXPECT_EQ(helper->offsetStartOne, 0.5f);
    EXPECT_EQ(helper->sizeEndOne, 2.0f);
    Frames(3);
    EXPECT_EQ(mesh->RebuildCount(), built) << "unchanged values rebuild nothing";
    helper->offsetEndOne = 3.0f;
    helper->sizeStartOne = 0.25f;
    Frame();
    EXPECT_EQ(mesh->RebuildCount(), built + 1) << "both pairs changed in one frame: one rebuild";
    EXPECT_EQ(mesh->offsetKeys[0].end, 3.0f);
    EXPECT_EQ(mesh->sizeKeys[0].start, 0.25f);
    // The helper must remember the values it has passed on; otherwise these frames would each
    // rebuild the mesh for the same edit.
    Frames(2);
    EXPECT_EQ(mesh->RebuildCount(), built + 1);
    helper->sizeEndOne = 5.0f;
    Frame();
    EXPECT_EQ(mesh->RebuildCount(), built + 2);
}

} // namespace
} // namespace building_view_test
