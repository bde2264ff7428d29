/*
 * Checks the building view's contract mainly through the order of lines in the journal. A typical
 * test injects a building, clears the lines its setup produced, subscribes the streams, performs
 * one operation and compares the whole list, so an extra event fails it as surely as a missing
 * one. Tests about the look count instances, effects or relays, and timed ones step the clock to
 * just before and just after a deadline. Templates, table rows and extra components are put in
 * place before injection, because that is when the view takes them up.
 */
#include "BuildingViewFixture.h"

#include "game/buildings/components/BuildingComponents.h"
#include "game/buildings/components/NeedAddAnimationEventHandler.h"
#include "game/characters/AnimationHelper.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/core/save/SavedRecords.h"
#include "game/core/scenes/SceneObjectInjected.h"

#include "engine/di/Injectors.h"
#include "engine/scene/Scene.h"

#include <gmock/gmock.h>

namespace building_view_test {
namespace {

using ::testing::ElementsAre;

// ---- level changes ----

struct LevelUpCase {
    const char *name;
    int32_t start;
    // Zero asks for one level above the current one; another value is the level to set, so start 2
    // with argument 5 gives 5 and not 7.
    int32_t argument;
    int32_t expected;
};
// Found by the test framework through the argument's namespace, so a failing row prints its name
// and not its raw bytes.
void PrintTo(const LevelUpCase &row, std::ostream *out) {
    *out << row.name;
}

class LevelUpTest : public BuildingViewFixture, public ::testing::WithParamInterface<LevelUpCase> {};

TEST_P(LevelUpTest, GivesTheLevelAndFiresOneLevelUpWithIt) {
    Building building = Injected("Tower");
    building.view->SetLevel(GetParam().start);
    // The starting level is set before the journal is cleared and watched, so its own events
    // cannot be counted.
    journal.clear();
    Watch(*building.view);
    building.view->LevelUp(GetParam().argument);
    EXPECT_EQ(building.view->Level(), GetParam().expected);
    // Counts one line and does not compare the list, since the look index in the other lines
    // differs from row to row.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "onLevelUp " + std::to_string(GetParam().expected)), 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, LevelUpTest,
                         ::testing::Values(LevelUpCase{"ZeroRaisesByOne", 2, 0, 3},
                                           LevelUpCase{"AGivenLevelIsSet", 2, 5, 5},
                                           LevelUpCase{"FirstBuild", 0, 0, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BuildingViewFixture, SetLevelAboveZeroUnlocksAndActivatesSilently) {
    Building building = Injected("Tower");
    building.view->Lock();
    // The field is written directly because SetIsActive(false) would also clear the level and send
    // events.
    building.view->isActive = false;
    journal.clear();
    Watch(*building.view);
    building.view->SetLevel(3);
    EXPECT_TRUE(building.view->IsActive());
    EXPECT_FALSE(building.view->IsLocked());
    // The two numbers differ on purpose: the look has indexes 0 to 2 and is clamped to 2, while
    // the building reports its own level 3.
    EXPECT_THAT(journal, ElementsAre("onLevelUpdate 2", "onLevelChange 3"))
        << "no onUnlock, onActive or SignalBuildingActivate";
}

TEST_F(BuildingViewFixture, DeactivatingClearsTheLevelBeforeTellingItsActiveFlag) {
    Building building = Injected("Tower");
    building.view->SetLevel(2);
    journal.clear();
    Watch(*building.view);
    building.view->SetIsActive(false);
    EXPECT_EQ(building.view->Level(), 0);
    // The level is already 0 when the active flag is announced, so a listener to onActive never
    // sees an inactive building with its old level.
    EXPECT_THAT(journal, ElementsAre("onLevelUpdate 0", "onLevelChange 0", "onActive 0"));
    journal.clear();
    building.view->SetIsActive(true);
    // Activating sends the bus signal before the stream and brings no level back: there is no
    // level line, so the building stays at 0.
    EXPECT_THAT(journal, ElementsAre("SignalBuildingActivate", "onActive 1"));
}

struct LookCase {
    // The building's level, which has no upper bound set by the look.
    int32_t level;
    // The look index expected for it, the smaller of the level and the last index.
    int32_t shown;
};
void PrintTo(const LookCase &row, std::ostream *out) {
    *out << "level " << row.level;
}

class LookIndexTest : public BuildingViewFixture, public ::testing::WithParamInterface<LookCase> {};

// With three looks the last index is 2, so level 1 shows 1, level 2 shows 2, and levels 3 and 7
// both show 2.
TEST_P(LookIndexTest, ALookOfThreeShowsTheLevelClampedToItsLastIndex) {
    Building building = Injected("Tower", 3);
    building.view->SetLevel(GetParam().level);
    EXPECT_EQ(building.look->Level(), GetParam().shown);
    EXPECT_EQ(building.look->lastLevel, GetParam().shown);
    EXPECT_EQ(building.view->Level(), GetParam().level) << "the building keeps its own level";
}

INSTANTIATE_TEST_SUITE_P(Rows, LookIndexTest,
                         ::testing::Values(LookCase{1, 1}, LookCase{2, 2}, LookCase{3, 2}, LookCase{7, 2}));

TEST_F(BuildingViewFixture, RestoringFiresTheRestoredLevelUpAndNeitherLevelUpNorSave) {
    Building building = Injected("Tower");
    journal.clear();
    Watch(*building.view);
    game::BuildingVo saved;
    // Level 0 is the unbuilt state, which is why the building is expected to be inactive
    // afterwards.
    saved.Level = 0;
    building.view->RestoreState(saved);
    EXPECT_EQ(building.view->Level(), 0);
    EXPECT_FALSE(building.view->IsActive());
    // The restore mark lets listeners tell loading from playing. A save signal here would write
    // the game while it is still being loaded.
    EXPECT_THAT(journal, ElementsAre("onLevelUpdate 0", "onLevelChange 0", "SignalBuildingLevelUp restore"));
}

TEST_F(BuildingViewFixture, LockAndUnlockCarryTheLookAndUnlockCanBeQuiet) {
    Building building = Injected("Tower");
    game::LevelView *carried = nullptr;
    // This subscriber takes the look as an argument while the one in Watch takes none; the stream
    // accepts both.
    building.view->OnUnlock().Subscribe([&carried](game::LevelView *look) { carried = look; }).AddTo(taps);
    Watch(*building.view);
    journal.clear();
    building.view->Lock();
    building.view->Unlock(true);
    building.view->Lock();
    building.view->Unlock(false);
    // Four calls give three lines: Unlock(true) is the quiet one and leaves no "onUnlock".
    EXPECT_THAT(journal, ElementsAre("onLock", "onLock", "onUnlock"));
    EXPECT_EQ(carried, building.look);
    EXPECT_FALSE(building.view->IsLocked());
}

// ---- what a level-up reaches ----

std::vector<std::string> *gInjections = nullptr;

// A scene object in a look's template that notes its injection.
class InjectionProbe final : public game::SceneObjectInjected {
public:
    // The probe is copied from a template and cannot be handed the journal, so it writes through a
    // file-level pointer. A null pointer turns recording off.
    void Construct(engine::SignalBus &) {
        if (gInjections != nullptr)
            gInjections->push_back("injected " + GameObject().Name());
    }
};

TEST_F(BuildingViewFixture, ALevelUpReachesTheLookThenStreamsThenSignals) {
    registry.Type<InjectionProbe>("InjectionProbe"); // copies of templates keep registered components
    // Needed next to the type registration: one lets the template copy keep the component, the
    // other lets injection reach its Construct.
    engine::Injectors::Shared().Register<InjectionProbe>();
    gInjections = &journal;
    Building building = MakeBuilding("Barracks", 2);
    // The parent under which the look places its template copies.
    building.look->instantiatePrefabsRoots = &Child(*building.object, "Instances").GetTransform();
    auto root = std::make_unique<engine::SceneObject>("Tent");
    root->AddComponent<InjectionProbe>();
    const engine::Template &tent = *ownedTemplates.emplace_back(std::make_unique<engine::Template>(std::move(root)));
    // Entry 1 is the one a first LevelUp(0) shows, going from level 0 to 1.
    building.look->levels[1].instantiatePrefabs.push_back(&tent);
    Inject(*building.view);
    // Subscribed before Watch so its line comes first. It reads Level() inside the callback, which
    // shows that the new level is stored before the stream fires.
    building.view->OnLevelChange()
        .Subscribe([this, &building](int32_t) { Note("level seen", building.view->Level()); })
        .AddTo(taps);
    Watch(*building.view);
    journal.clear();

    building.view->LevelUp(0);
    // Cleared before the expectation so the pointer cannot outlive this fixture's journal and be
    // used by a later test.
    gInjections = nullptr;
    // The order is the contract: new instances are injected before the look announces its index,
    // the building's streams follow, and the save signal comes last, when the new state is
    // complete.
    EXPECT_THAT(journal, ElementsAre("injected Tent", "onLevelUpdate 1", "level seen 1", "onLevelChange 1",
                                     "onLevelUp 1", "SignalBuildingLevelUp", "SignalSaveGame"));
}

// ---- injection ----

// Notes whether the first component's record was on the entity when it was injected.
class RecordProbe final : public game::ObjectComponent {
public:
    bool sawTownHall = false;
    game::GameEntity *entity = nullptr;
    // Looks at the town hall component from inside its own injection, the one moment when the
    // order between components can be observed.
    void Inject(engine::Scope &) override {
        auto *hall = GameObject().GetComponent<game::OcTownHall>();
        sawTownHall = hall != nullptr && hall->Entity() != nullptr && hall->Entity()->hasTownHall();
    }

protected:
    // Keeps the entity as seen at initialization, to compare it with the view's.
    void Init() override { entity = Entity(); }
};

TEST_F(BuildingViewFixture, EachComponentsRecordIsOnTheEntityBeforeTheNextIsInjected) {
    Building building = MakeBuilding("Hall");
    building.object->AddComponent<game::OcTownHall>();
    // Added after the town hall component, because the check depends on the order of components on
    // the object.
    auto &probe = building.object->AddComponent<RecordProbe>();
    Inject(*building.view);
    game::GameEntity *entity = building.view->Entity();
    ASSERT_NE(entity, nullptr);
    EXPECT_TRUE(probe.sawTownHall);
    EXPECT_EQ(probe.entity, entity);
    ASSERT_TRUE(entity->hasBuildingView());
    EXPECT_EQ(entity->buildingView().BuildingView.Get(), building.view);
    EXPECT_EQ(building.view->Guid(), "guid-Hall");
    // Compares addresses, so a copy of the definition would fail.
    EXPECT_EQ(building.view->BuildingData(), &definition) << "the settings hub's definition";
    EXPECT_EQ(building.view->AttackingTransform(), &building.object->GetTransform());
}

TEST_F(BuildingViewFixture, ABuildingWithoutGuidIsNamedInTheErrorAndStillGetsItsEntity) {
    Building building = MakeBuilding("Mill");
    // Removed before injection, which is when the guid is read and its absence logged.
    building.object->RemoveComponent(*building.object->GetComponent<game::MapGuid>());
    engine::LogCapture log;
    Inject(*building.view);
    EXPECT_TRUE(log.Contains("[BuildingView] error not set guid for Mill")) << Joined(log);
    EXPECT_TRUE(building.view->Guid().empty());
    EXPECT_NE(building.view->Entity(), nullptr);
}

TEST_F(BuildingViewFixture, DestroyingTheObjectFlagsTheEntityAndTellsItsStream) {
    Building building = Injected("Mill");
    int told = 0;
    building.view->OnDestroyView().Subscribe([&told] { ++told; }).AddTo(taps);
    // Fetched beforehand, because the view is gone after the destroy call. The entity itself
    // outlives the view and carries the destroyed flag.
    game::GameEntity *entity = building.view->Entity();
    scenes->DestroyImmediate(*building.object);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(entity->isDestroyed());
}

TEST_F(BuildingViewFixture, AttackSpeedIsTheAttackComponentsOrZero) {
    Building plain = MakeBuilding("Wall");
    // Neither building is injected here: the speed comes from the attack component on the object,
    // and without one it is 0.
    EXPECT_EQ(plain.view->AttackSpeed(), 0.0f);
    Building tower = MakeBuilding("Tower");
    tower.object->AddComponent<game::OcBuildingAttack>().attackSpeed = 2.5f;
    EXPECT_EQ(tower.view->AttackSpeed(), 2.5f);
    EXPECT_FALSE(tower.view->ShouldIgnoreRaycastToTarget());
}

// ---- texts ----

TEST_F(BuildingViewFixture, AnOverrideRowAtTheCurrentLevelWinsOneAtAnotherLevelDoesNot) {
    game::BuildingScheme fort;
    fort.BuildingID = "Castle";
    fort.BuildLV = 2;
    fort.OverrideDisplayName = "building_caption_Castle_Fort";
    fort.OverrideDescription = "building_description_Castle_Fort";
    // The row goes into the table before injection. It matches on both the building id and level
    // 2.
    buildingResources.table.BuildingTable.push_back(fort);
    Building building = Injected("Castle");

    building.view->SetLevel(2);
    EXPECT_EQ(building.view->GetCaptionLocalize(), "text:building_caption_Castle_Fort");
    EXPECT_EQ(building.view->GetDescriptionLocalize(), "text:building_description_Castle_Fort");
    // At level 1 the row no longer matches, so the keys are formed from the building's id:
    // "building_caption_" plus "Castle".
    building.view->SetLevel(1);
    EXPECT_EQ(building.view->GetCaptionLocalize(), "text:building_caption_Castle");
    EXPECT_EQ(building.view->GetDescriptionLocalize(), "text:building_description_Castle");
}

TEST_F(BuildingViewFixture, BuildShowsTheDescriptionHintThenTellsItsStream) {
    Building building = Injected("Castle");
    Watch(*building.view);
    journal.clear();
    building.view->Build();
    EXPECT_THAT(hints.captions, ElementsAre("text:building_description_Castle"));
    EXPECT_THAT(journal, ElementsAre("onBuild"));
}

// ---- effects ----

class UpgradeEffectsTest : public BuildingViewFixture {
protected:
    // Counts root objects of the active scene whose name starts with "Sparkles". It is a prefix
    // test, so copies with something added to the name count too.
    size_t Effects() const {
        size_t count = 0;
        engine::Scene &scene = *scenes->ActiveScene();
        for (size_t i = 0; i < scene.RootCount(); ++i) {
            if (scene.RootAt(i).Name().rfind("Sparkles", 0) == 0)
                ++count;
        }
        return count;
    }
};

TEST_F(UpgradeEffectsTest, OneEffectAtTheSpawnPointRemovedAfterItsLifetime) {
    Building building = Injected("Castle");
    engine::SceneObject &point = Child(*building.object, "FxPoint");
    // Away from the origin, so an effect left at a default position would fail.
    point.GetTransform().SetPosition({3, 1, 2});
    building.view->vfxUpgradeSpawnPoint = &point.GetTransform();
    building.view->vfxUpgrade = &PlainTemplate("Sparkles");
    building.view->ShowFxUpgrade();
    ASSERT_EQ(Effects(), 1u);
    // The effect is the newest root object, so it is the last one in the scene.
    EXPECT_EQ(scenes->ActiveScene()->RootAt(scenes->ActiveScene()->RootCount() - 1).GetTransform().Position(),
              glm::vec3(3, 1, 2));
    // Stops a quarter second before the lifetime ends; the next half second passes it by the same
    // margin.
    Seconds(config.VfxDefaultLifeTime() - 0.25);
    EXPECT_EQ(Effects(), 1u);
    Seconds(0.5);
    EXPECT_EQ(Effects(), 0u);
}

TEST_F(UpgradeEffectsTest, OneEffectPerNestedLookAndNoneWithoutATemplate) {
    Building building = Injected("Castle");
    // The nested looks are added after injection, so they have to be found when the effect is
    // shown.
    Child(building.look->GameObject(), "Wing A").AddComponent<game::LevelView>();
    Child(building.look->GameObject(), "Wing B").AddComponent<game::LevelView>();
    building.view->ShowFxUpgrade();
    EXPECT_EQ(Effects(), 0u) << "no template, no effect";
    building.view->vfxUpgrade = &PlainTemplate("Sparkles");
    building.view->ShowFxUpgrade();
    // One for the look itself plus one for each wing: 1 + 2 = 3.
    EXPECT_EQ(Effects(), 3u) << "the look itself and its two nested looks";
}

// ---- animations ----

class UpgradeAnimationTest : public BuildingViewFixture {
protected:
    // Level 1 holds "Hall" and level 2 holds "Hall" and "Tower", so moving from 1 to 2 keeps one
    // instance and creates another. The templates and entries are ready before injection.
    void SetUp() override {
        MakeController();
        building = MakeBuilding("Barracks", 3);
        building.look->instantiatePrefabsRoots = &Child(*building.object, "Instances").GetTransform();
        const engine::Template &hall = AnimatedTemplate("Hall");
        const engine::Template &tower = AnimatedTemplate("Tower");
        building.look->levels[1].instantiatePrefabs = {&hall};
        building.look->levels[2].instantiatePrefabs = {&hall, &tower};
        Inject(*building.view);
    }
    // Finds a live instance by its template's name, skipping handles whose object is gone. Gives
    // null when there is none, so callers that depend on it assert first or set a level that
    // creates it.
    engine::Animator *InstanceAnimator(const std::string &name) {
        for (const auto &instance : building.look->InstantiateGameObjects()) {
            if (instance && instance->Name() == name)
                return instance->GetComponent<engine::Animator>();
        }
        return nullptr;
    }
    size_t NavUpdates() const { return std::count(journal.begin(), journal.end(), "nav update"); }

    Building building;
};

TEST_F(UpgradeAnimationTest, ANewInstanceGetsBuildAKeptOneUpgrade) {
    building.view->Upgrade(1);
    // Remembered so the test can tell a kept instance from one destroyed and created again under
    // the same name.
    engine::Animator *hallBefore = InstanceAnimator("Hall");
    building.view->Upgrade(2);
    engine::Animator *hall = InstanceAnimator("Hall");
    engine::Animator *tower = InstanceAnimator("Tower");
    ASSERT_NE(hall, nullptr);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(hall, hallBefore) << "the kept instance is the same object";
    // "Hall" was there before the change and plays "upgrade"; "Tower" first appears at level 2 and
    // plays "build".
    EXPECT_EQ(hall->LastTrigger(), "upgrade");
    EXPECT_EQ(tower->LastTrigger(), "build");
}

TEST_F(UpgradeAnimationTest, TheMeshIsUpdatedOnceASecondOfUnscaledTimeLaterAlsoWhenTimeStands) {
    building.view->SetLevel(1);
    journal.clear();
    // With scaled time stopped, a delay counted in scaled time would never end, so the update
    // below proves the wait is unscaled.
    time.SetTimeScale(0.0f);
    building.view->ShowUpgradeSplitAnimation();
    // 0.875 s is still short of one second; the next 0.25 s brings it to 1.125 s. The further 2 s
    // show that the update does not repeat.
    Seconds(0.875);
    EXPECT_EQ(NavUpdates(), 0u);
    Seconds(0.25);
    EXPECT_EQ(NavUpdates(), 1u);
    Seconds(2.0);
    EXPECT_EQ(NavUpdates(), 1u);
    // The other animation call schedules its own update, so the total rises to 2.
    building.view->ShowUpgradeAnimation();
    Seconds(1.125);
    EXPECT_EQ(NavUpdates(), 2u);
    EXPECT_EQ(InstanceAnimator("Hall")->LastTrigger(), "upgrade");
}

TEST_F(UpgradeAnimationTest, HighlightSetsItsFlagAndTheFirstControllersTrigger) {
    // Level 1 has a single instance, which makes "Hall" the first controller the highlight can
    // reach.
    building.view->SetLevel(1);
    building.view->HighlightOn();
    EXPECT_TRUE(building.view->IsHighlight);
    EXPECT_EQ(InstanceAnimator("Hall")->LastTrigger(), "unitHighlightOn");
    building.view->HighlightOff();
    EXPECT_FALSE(building.view->IsHighlight);
    EXPECT_EQ(InstanceAnimator("Hall")->LastTrigger(), "unitHighlightOff");
}

// A marker kept across look changes gets one event relay, not one per change.
TEST_F(BuildingViewFixture, AKeptMarkerHasOneRelayAfterSeveralLookChanges) {
    MakeController();
    Building building = MakeBuilding("Market", 4);
    building.look->instantiatePrefabsRoots = &Child(building.look->GameObject(), "Instances").GetTransform();
    auto root = std::make_unique<engine::SceneObject>("Stall");
    root->AddComponent<engine::Animator>().SetController(&controller);
    root->AddComponent<game::NeedAddAnimationEventHandler>();
    const engine::Template &stall = *ownedTemplates.emplace_back(std::make_unique<engine::Template>(std::move(root)));
    // The same template at all four levels makes the look keep one instance through the changes.
    for (game::LevelViewVo &entry : building.look->levels)
        entry.instantiatePrefabs = {&stall};
    Inject(*building.view);
    // Four level changes pass over the same marker; adding a relay on each would leave several on
    // it.
    for (int level = 0; level < 4; ++level)
        building.view->SetLevel(level);
    engine::SceneObject *instance = building.look->InstantiateGameObjects().at(0).Get();
    ASSERT_NE(instance, nullptr);
    std::vector<game::AnimationHelper *> relays = instance->GetComponents<game::AnimationHelper>();
    ASSERT_EQ(relays.size(), 1u);
    EXPECT_EQ(relays[0]->Animator(), instance->GetComponent<engine::Animator>())
        << "each clip event would otherwise play once per relay";
}

TEST_F(BuildingViewFixture, ControllersForEventsGetARelayAtInjection) {
    MakeController();
    Building building = MakeBuilding("Forge");
    auto &animator = Child(*building.object, "Bellows").AddComponent<engine::Animator>();
    // Listed before injection, because that is when the relays are added.
    building.view->animatorsForEvents.emplace_back(animator);
    Inject(*building.view);
    ASSERT_NE(animator.GetComponent<game::AnimationHelper>(), nullptr);
    EXPECT_EQ(animator.GetComponent<game::AnimationHelper>()->Animator(), &animator);
}

// ---- bad content ----

TEST_F(BuildingViewFixture, ABuildingWithoutLookLogsOnceAndItsLookOperationsDoNothing) {
    Building building = MakeBuilding("Ruin");
    // Cleared before injection, so the single error logged covers the injection and all the calls
    // after it.
    building.view->levelView.Reset();
    engine::LogCapture log;
    Inject(*building.view);
    building.view->SetLevel(2);
    building.view->LevelUp(0);
    building.view->HighlightOn();
    building.view->ShowUpgradeAnimation();
    building.view->Upgrade(0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << Joined(log);
    EXPECT_TRUE(log.Contains("Ruin"));
    // The level is still kept without a look: SetLevel gives 2, LevelUp(0) gives 3 and Upgrade(0)
    // gives 4. The highlight and animation calls do not change it.
    EXPECT_EQ(building.view->Level(), 4);
}

TEST_F(BuildingViewFixture, TheContentReportNamesABuildingWithoutLook) {
    // The look is left out of the fields. The scene still loads, and the gap appears in the
    // content report with the file and the component's position in it.
    files.Add("scenes/broken.json", R"({"objects": [{"name": "Ruin", "components": [
        {"type": "BuildingView", "fields": {"buildingData": "Castle"}}]}]})");
    ASSERT_NE(resourcesCache.LoadSceneFile("scenes/broken.json"), nullptr);
    const std::string report = resourcesCache.Report().ToString();
    EXPECT_NE(report.find("scenes/broken.json /objects/0/components/0"), std::string::npos) << report;
    EXPECT_NE(report.find("BuildingView needs a value for \"levelView\""), std::string::npos) << report;
}

} // namespace
} // namespace building_view_test
