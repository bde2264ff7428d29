/*
 * Checks what happens when a building target takes damage and falls: health, entity flags, linked
 * buildings, rewards, wreckage and animator triggers. A test sets up its buildings, usually in a
 * callback that fills the target component, and most then call RunSystems before the first Hit.
 * Effects are read back as text lines in a shared journal. Tests note the journal's size just
 * before the blow, so lines written during setup stay out of the comparison. Small filters then
 * cut the rest down to signals or payments.
 */
#include "BattleTargetsFixture.h"

#include "game/buildings/components/BuildingDestroyHelper.h"

#include <gmock/gmock.h>

namespace battle_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsSubsetOf;

// Signals compares whole lines with this text, so it must stay equal to the third entry that Fall
// builds.
const char *const kInterstitial = "SignalShowInterstitial ad_interstitial_event_building_destroyed";

class BuildTargetAddedReactiveSystemTests : public BattleTargetsFixture {
protected:
    // Reward drops need a leader, so one is in place before each test body; the test of the
    // missing leader sets it back to null.
    BuildTargetAddedReactiveSystemTests() { battleCharacters.leader = &Dummy("Leader", {0, 0, -10}); }

    // The signals of one destruction, guid aside, in their order.
    static Journal Fall(const std::string &name) {
        // The two interstitial literals have no comma between them and join into one string, so
        // the list has four entries, not five. The feedback must stay at index 0, because the
        // nested test splits the list there.
        return {"SignalPlayFeedback", "in process guid-" + name,
                "SignalShowInterstitial "
                "ad_interstitial_event_building_destroyed",
                "destroy complete"};
    }
    // The drops and credits.
    Journal Paid(size_t from) const {
        Journal paid;
        // rfind with position 0 can only match at the start of the line, so this is a prefix test.
        for (const std::string &line : Since(from))
            if (line.rfind("drop", 0) == 0 || line.rfind("credit", 0) == 0)
                paid.push_back(line);
        return paid;
    }
    Journal Signals(size_t from) const {
        Journal kept;
        for (const std::string &line : Since(from)) {
            // Bars, damage to characters, level-ups and payments are left out, which lets a test
            // compare the destruction sequence without listing side effects. The guid line is
            // matched by prefix, as its ending varies by building.
            if (line == "SignalPlayFeedback" || line.rfind("in process", 0) == 0 || line == kInterstitial ||
                line == "destroy complete" || line == "castle main destroy")
                kept.push_back(line);
        }
        return kept;
    }
};

TEST_F(BuildTargetAddedReactiveSystemTests, AddsTheBarAndRemovesItWhenTheBuildingFalls) {
    game::BuildingView &tower = Target("Tower");
    RunSystems();
    EXPECT_THAT(journal, ::testing::Contains("bar on Tower"));
    const size_t start = journal.size();
    // A target starts with 50 health here: 20 leaves 30 and the target component stays, then 30
    // more brings it to zero.
    Hit(tower, 20.0f);
    EXPECT_FLOAT_EQ(TargetOf(tower).CurrentHealth(), 30.0f);
    EXPECT_TRUE(EntityOf(tower).hasBuildingTarget());
    Hit(tower, 30.0f);
    RunSystems();
    EXPECT_FALSE(EntityOf(tower).hasBuildingTarget());
    EXPECT_TRUE(EntityOf(tower).isDestroyed());
    EXPECT_THAT(Since(start), ::testing::Contains("bar off Tower"));
}

TEST_F(BuildTargetAddedReactiveSystemTests, RunsOneDestructionInItsOrder) {
    game::BuildingView &locked = Target("Locked");
    // Falling must both unlock this building and raise it to level 2, as the last two checks show.
    locked.isLocked = true;
    engine::SceneObject *guardObject = nullptr;
    game::BuildingView &keep = Building("Keep", {4, 0, 0}, [&](engine::SceneObject &object) {
        auto &target = object.AddComponent<game::OcBuildingTarget>();
        target.maxHealth = 50.0f;
        target.levelUpBuildings.emplace_back(&locked);
        target.addCurrencyOnDestroy = {Amount(*gold, 30), Amount(*xp, 5)};
        guardObject = &Child(object, "Guard");
        auto &guard = guardObject->AddComponent<game::CharacterView>();
        // The guard's whole health comes back as the damage it takes when the tower falls, hence
        // "guard hit 40" below.
        guard.Health.SetValue(40.0f);
        // The tap records the damage as an integer, so the line reads 40 and not 40.000000, and
        // adds "by nobody" when the hit carries no attacker.
        guard.OnDamage()
            .Subscribe([this](const game::DamageData &hit) {
                journal.push_back("guard hit " + std::to_string(static_cast<int>(hit.Damage)) +
                                  (hit.Damaging == nullptr ? " by nobody" : ""));
            })
            .AddTo(taps);
        target.charactersTower.emplace_back(&guard);
        object.AddComponent<game::OcSquadRepair>().squad = &Child(object, "Squad").AddComponent<game::Squad>();
    });
    RunSystems();
    const size_t start = journal.size();
    Hit(keep, 50.0f);
    // ElementsAre allows no extra or missing line, so this fixes the full order: feedback, guard,
    // level-up and save come before the building is marked in process, and the payments, squad
    // check and advertisement come before completion. A new journal line anywhere in the chain
    // breaks it.
    EXPECT_THAT(Since(start),
                ElementsAre("SignalPlayFeedback", "guard hit 40 by nobody", "level up Locked", "SignalSaveGame",
                            "in process guid-Keep", "drop Gold : 30 in 10", "credit Xp : 5 with sound",
                            "squad check set enemy", kInterstitial, "destroy complete"));
    EXPECT_FALSE(locked.IsLocked());
    EXPECT_EQ(locked.Level(), 2);
}

TEST_F(BuildTargetAddedReactiveSystemTests, ALinkedBuildingFallsNestedBeforeItsPuller) {
    game::BuildingView &gate = Target("Gate");
    // The gate has to exist first, since the callback stores a pointer to its target component.
    game::BuildingView &wall = Target(
        "Wall", {}, [&](game::OcBuildingTarget &target) { target.buildingsDestroyed.emplace_back(&TargetOf(gate)); });
    RunSystems();
    const size_t start = journal.size();
    Hit(wall, 60.0f);
    // Wall's feedback comes first, then Gate's four lines, then Wall's other three: eight in
    // total. Gate is therefore complete before Wall is even in process.
    Journal expected = {"SignalPlayFeedback"};
    for (const std::string &line : Fall("Gate"))
        expected.push_back(line);
    // Starts at 1 because Wall's feedback line is already at the front.
    for (size_t i = 1; i < Fall("Wall").size(); ++i)
        expected.push_back(Fall("Wall")[i]);
    EXPECT_EQ(Signals(start), expected);
    EXPECT_TRUE(EntityOf(gate).isDestroyed());
}

TEST_F(BuildTargetAddedReactiveSystemTests, DamageAfterTheKillingBlowAndGoneOrInactiveLinksAreIgnored) {
    game::BuildingView &gone = Target("Gone");
    game::BuildingView &asleep = Target("Asleep");
    game::BuildingView &wall = Target("Wall", {}, [&](game::OcBuildingTarget &target) {
        target.buildingsDestroyed.emplace_back(&TargetOf(gone));
        target.buildingsDestroyed.emplace_back(&TargetOf(asleep));
    });
    RunSystems();
    Hit(gone, 50.0f); // falls first, this frame
    Obj(asleep).SetActive(false);
    // Taken after Gone has fallen, so its own signals do not count and a second fall through the
    // link would show up.
    const size_t start = journal.size();
    Hit(wall, 50.0f);
    // The first blow already used up all 50 health; this one must not add a single signal.
    Hit(wall, 50.0f);
    EXPECT_EQ(Signals(start), Fall("Wall"));
    // Asleep was linked but inactive, so it keeps its full health.
    EXPECT_FLOAT_EQ(TargetOf(asleep).CurrentHealth(), 50.0f);
}

struct CycleCase {
    const char *name;
    // Number of buildings in the ring; it is also the divisor that wraps the last link round to
    // the first.
    int size;
};
// GoogleTest finds this overload by argument lookup and prints the case name in place of raw
// bytes.
void PrintTo(const CycleCase &row, std::ostream *out) {
    *out << row.name;
}

class LinkCycles : public BuildTargetAddedReactiveSystemTests, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(LinkCycles, EachBuildingFallsOnceWithEverySignalOnce) {
    std::vector<game::BuildingView *> ring;
    for (int i = 0; i < GetParam().size; ++i)
        ring.push_back(&Target("B" + std::to_string(i)));
    // Linking waits until the whole ring exists. With three buildings the links run B0 to B1, B1
    // to B2 and B2 back to B0.
    for (int i = 0; i < GetParam().size; ++i)
        TargetOf(*ring[i]).buildingsDestroyed.emplace_back(&TargetOf(*ring[(i + 1) % GetParam().size]));
    RunSystems();
    const size_t start = journal.size();
    // Only B0 is struck; the others fall through their links, and the link back to B0 must not
    // start it again.
    Hit(*ring[0], 50.0f);
    Journal signals = Signals(start);
    for (int i = 0; i < GetParam().size; ++i) {
        const std::string guid = "in process guid-B" + std::to_string(i);
        EXPECT_EQ(std::count(signals.begin(), signals.end(), guid), 1) << guid;
        EXPECT_TRUE(EntityOf(*ring[i]).isDestroyed());
    }
    EXPECT_EQ(std::count(signals.begin(), signals.end(), "destroy complete"), GetParam().size);
    EXPECT_EQ(std::count(signals.begin(), signals.end(), "SignalPlayFeedback"), GetParam().size);
    // Nested: the last of the ring is done first.
    auto first = std::find_if(signals.begin(), signals.end(),
                              [](const std::string &line) { return line.rfind("in process", 0) == 0; });
    // Stops the test here if nothing was found, as the next check dereferences the iterator.
    ASSERT_NE(first, signals.end());
    // In the ring of three B0 pulls B1 and B1 pulls B2, so B2 reports in process before the other
    // two.
    EXPECT_EQ(*first, "in process guid-B" + std::to_string(GetParam().size - 1));
}

INSTANTIATE_TEST_SUITE_P(BuildTargetAddedReactiveSystem, LinkCycles,
                         ::testing::Values(CycleCase{"TwoBothWays", 2}, CycleCase{"RingOfThree", 3}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BuildTargetAddedReactiveSystemTests, RewardsDropGoldCreditExperienceAndSkipBallistaExperience) {
    game::BuildingView &mine = Target("Mine", {}, [&](game::OcBuildingTarget &target) {
        // Ballista experience yields no line and the null entry is stepped over without ending the
        // list, so gold and plain experience still follow in list order.
        target.addCurrencyOnDestroy = {Amount(*ballistaXp, 9), Amount(*gold, 25), nullptr, Amount(*xp, 3)};
        target.shouldUseStack = true;
    });
    RunSystems();
    const size_t start = journal.size();
    Hit(mine, 50.0f);
    EXPECT_THAT(Paid(start), ElementsAre("drop Gold : 25 in 10 stacked", "credit Xp : 3 with sound"));
}

TEST_F(BuildTargetAddedReactiveSystemTests, WithoutALeaderTheRewardStopsAtTheFirstDrop) {
    battleCharacters.leader = nullptr;
    game::BuildingView &mine = Target("Mine", {}, [&](game::OcBuildingTarget &target) {
        // The first experience is credited, the gold finds no leader to drop for, and the loop
        // ends there, so the last 3 experience are not paid.
        target.addCurrencyOnDestroy = {Amount(*xp, 2), Amount(*gold, 25), Amount(*xp, 3)};
    });
    RunSystems();
    const size_t start = journal.size();
    Hit(mine, 50.0f);
    EXPECT_THAT(Paid(start), ElementsAre("credit Xp : 2 with sound"));
}

TEST_F(BuildTargetAddedReactiveSystemTests, RemainsAndCollapseAreCopiesWithTheOriginalsPlacement) {
    engine::SceneObject *remains = nullptr;
    engine::SceneObject *collapse = nullptr;
    game::BuildingView &hut = Building("Hut", {2, 0, 3}, [&](engine::SceneObject &object) {
        auto &target = object.AddComponent<game::OcBuildingTarget>();
        remains = &Child(object, "Ruins", false);
        // Gives the copy a position to check: the hut at (2, 0, 3) plus this offset is (3, 0, 3).
        // The scale and the quarter turn are checked in the same way.
        remains->GetTransform().SetLocalPosition({1, 0, 0});
        remains->GetTransform().SetLocalScale({2, 1, 2});
        remains->GetTransform().SetEulerAngles({0, 90, 0});
        collapse = &Child(object, "Collapse", false);
        // The collapse copy is placed only if its prefab has an Animator; the next test covers the
        // case without one.
        collapse->AddComponent<engine::Animator>().SetController(&controller);
        target.nonDestroyedPrefab = remains;
        target.destroyedPrefab = collapse;
    });
    RunSystems();
    Hit(hut, 50.0f);
    // The size is asserted before the element is read, since indexing an empty result would be
    // undefined.
    ASSERT_EQ(Named("Ruins(Clone)").size(), 1u);
    ASSERT_EQ(Named("Collapse(Clone)").size(), 1u);
    engine::SceneObject &ruins = *Named("Ruins(Clone)")[0];
    EXPECT_TRUE(ruins.ActiveInHierarchy());
    EXPECT_TRUE(ruins.ActiveSelf());
    EXPECT_NEAR(glm::distance(ruins.GetTransform().Position(), glm::vec3(3, 0, 3)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(ruins.GetTransform().Forward(), remains->GetTransform().Forward()), 0.0f, 1e-4f);
    EXPECT_EQ(ruins.GetTransform().LocalScale(), glm::vec3(2, 1, 2));
    engine::SceneObject &falling = *Named("Collapse(Clone)")[0];
    EXPECT_TRUE(falling.ActiveInHierarchy());
    EXPECT_NE(falling.GetComponent<game::BuildingDestroyHelper>(), nullptr);
    EXPECT_FALSE(remains->ActiveSelf()); // the originals stay as they are
}

TEST_F(BuildTargetAddedReactiveSystemTests, ACollapseWithoutAnAnimatorIsLoggedNotPlaced) {
    game::BuildingView &hut = Target("Hut", {}, [&](game::OcBuildingTarget &target) {
        target.destroyedPrefab = &Child(target.GameObject(), "Collapse", false);
    });
    RunSystems();
    Hit(hut, 50.0f);
    EXPECT_TRUE(Named("Collapse(Clone)").empty());
    int logged = 0;
    // The comparison adds 1 or 0 per log line. The searched text must match the logged wording
    // letter for letter.
    for (const engine::LogLine &line : log.Lines())
        logged += line.text.find("Potential error Hut set DestroyedPrefab with out animator") != std::string::npos;
    EXPECT_EQ(logged, 1);
}

TEST_F(BuildTargetAddedReactiveSystemTests, TheMainCastleSignalsUnflaggedAndTheMeshIsRebuiltOnceNextFrame) {
    game::BuildingView &castle = Building("Castle", {}, [&](engine::SceneObject &object) {
        object.AddComponent<game::OcBuildingTarget>();
        object.AddComponent<game::OcCastleMainLevel>();
    });
    RunSystems();
    const size_t start = journal.size();
    Hit(castle, 50.0f);
    EXPECT_THAT(Since(start), ::testing::Contains("castle main destroy"));
    // The main castle reports its fall by its own signal, and its entity does not get the
    // destroyed flag.
    EXPECT_FALSE(EntityOf(castle).isDestroyed());
    EXPECT_THAT(Since(start), ::testing::Not(::testing::Contains("nav build skip frame")));
    Frame();
    // The second frame shows that the rebuild request is used up by the first and not repeated.
    Frame();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "nav build skip frame"), 1);
}

TEST_F(BuildTargetAddedReactiveSystemTests, TheHitTriggerGoesToTheFirstAnimatorThatHasIt) {
    // Both buildings share this controller, so it has "damage" but not the "absent" name that Shed
    // asks for.
    controller.AddParameter({"damage", engine::AnimatorParameterType::Trigger, 0.0f});
    engine::Animator *animator = nullptr;
    game::BuildingView &hut = Target("Hut", {}, [&](game::OcBuildingTarget &target) {
        animator = &Child(target.GameObject(), "Model").AddComponent<engine::Animator>();
        animator->SetController(&controller);
    });
    game::BuildingView &shed = Target("Shed", {}, [&](game::OcBuildingTarget &target) {
        target.damageAnimationTrigger = "absent";
        Child(target.GameObject(), "Model").AddComponent<engine::Animator>().SetController(&controller);
    });
    RunSystems();
    Hit(hut, 5.0f);
    EXPECT_TRUE(animator->IsTriggerSet("damage"));
    Hit(shed, 5.0f); // no such parameter: nothing happens, nothing is logged
    EXPECT_FLOAT_EQ(TargetOf(shed).CurrentHealth(), 45.0f);
}

TEST_F(BuildTargetAddedReactiveSystemTests, SpawnNonDestroyedPrefabPlacesTheRemainsOfARestoredBuilding) {
    game::BuildingView &hut = Target("Hut", {5, 0, 0}, [&](game::OcBuildingTarget &target) {
        target.nonDestroyedPrefab = &Child(target.GameObject(), "Ruins", false);
    });
    // Called directly, with no hit and no system run, so the remains appear without a destruction.
    targetAdded.SpawnNonDestroyedPrefab(EntityOf(hut));
    ASSERT_EQ(Named("Ruins(Clone)").size(), 1u);
    EXPECT_TRUE(Named("Ruins(Clone)")[0]->ActiveInHierarchy());
    EXPECT_NEAR(Named("Ruins(Clone)")[0]->GetTransform().Position().x, 5.0f, 1e-4f);
}

} // namespace
} // namespace battle_test
