/*
 * Exercises a single collectable from injection through damage, payout and collection to regrowth
 * or removal, together with its variant look, navigation volume and hold-to-collect bar. A hit
 * turns damage into a share of the yield, restarts the regrowth wait and, once health runs out,
 * collects the object; shouldRepair then decides between regrowth and removal. The tests advance
 * time by hand in frames of 0.125 s and read results from recording fakes: flights, drops and
 * credits in currency, and ordered text lines in journal. A flight's credit appears when a test
 * calls its complete callback.
 */
#include "CollectablesFixture.h"

#include "game/buildings/components/BuildingComponents.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/screens/common/UiInteractView.h"

#include "engine/anim/Animator.h"
#include "engine/kernel/Log.h"
#include "engine/nav/NavModifiers.h"
#include "engine/ui/Image.h"
#include "game/characters/AnimationHelper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace collectables_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Count compares whole lines, so this has to match the journal's text exactly, with the ad type
// first and the event name after it.
constexpr const char *kInterstitial = "interstitial ad_interstitial_event_object_destroyed";

class InteractiveObjectTest : public CollectablesFixture {
protected:
    int Count(const std::string &line) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), line));
    }
    // Counts the collects that the object publishes.
    int &CountCollects(game::CollectedResource &object) {
        // All objects passed here add to the one collects counter, so a test that wants separate
        // counts cannot use this for two objects. The returned reference stays live and shows
        // later collects.
        object.OnCollectComplete().Subscribe([this] { ++collects; }).AddTo(taps);
        return collects;
    }
    int collects = 0;
};

// ---- payouts ----

struct PayoutCase {
    std::string name;
    float health;
    int32_t yield;
    std::vector<float> hits;
    std::vector<int32_t> payouts; // one flight per paying hit
};
// GoogleTest finds this by argument lookup and prints the row's name in failure messages instead
// of its raw bytes.
void PrintTo(const PayoutCase &row, std::ostream *os) {
    *os << row.name;
}

class InteractiveObjectPayout : public InteractiveObjectTest, public ::testing::WithParamInterface<PayoutCase> {};

TEST_P(InteractiveObjectPayout, PaysItsShareAndCollectsOnTheLastHit) {
    const PayoutCase &row = GetParam();
    auto &leader = Leader();
    Parts parts = Place("tree");
    parts.object->health = row.health;
    parts.object->collectedCurrency = std::make_shared<game::CurrencyAmount>(wood, row.yield);
    Inject(*parts.object);
    CountCollects(*parts.object);

    for (size_t i = 0; i < row.hits.size(); ++i) {
        // Checked before each hit, this proves that the collect comes from the last one and not
        // from an earlier hit.
        EXPECT_EQ(collects, 0) << "collected before hit " << i + 1;
        parts.object->ApplyDamage(row.hits[i], leader.view.get());
    }
    EXPECT_EQ(collects, 1);
    EXPECT_EQ(Count(kInterstitial), 1);
    EXPECT_THAT(currency.Payouts(), ElementsAreArray(row.payouts));

    // Each flight credits its payout when it lands.
    for (auto &flight : currency.flights)
        flight.complete();
    EXPECT_THAT(currency.credits, ElementsAreArray(row.payouts));
}

// A hit pays damage / health * yield, and the fraction is carried on. A hit of 30 gives 3, and the
// fourth still pays 3 although only 10 health is left, 12 in all. A hit of 15 gives 1.5: it pays 1
// and keeps 0.5, then 2 and keeps nothing. A single hit of 150 is capped at the full yield, 10 and
// not 15.
INSTANTIATE_TEST_SUITE_P(
    Table, InteractiveObjectPayout,
    ::testing::Values(PayoutCase{"HitsOf30", 100.0f, 10, {30, 30, 30, 30}, {3, 3, 3, 3}},
                      PayoutCase{
                          "HitsOf15CarryTheHalf", 100.0f, 10, {15, 15, 15, 15, 15, 15, 15}, {1, 2, 1, 2, 1, 2, 1}},
                      PayoutCase{"OneHitAboveHealth", 100.0f, 10, {150}, {10}}),
    [](const auto &info) { return info.param.name; });

// In float ten shares of 0.1 reach 1.0000001; in double they stay below 1 and nothing is paid.
TEST_F(InteractiveObjectTest, TenHitsOfOnePayOnlyOnTheTenth) {
    auto &leader = Leader();
    Parts parts = Place("bush");
    parts.object->health = 10.0f;
    parts.object->collectedCurrency = std::make_shared<game::CurrencyAmount>(wood, 1);
    Inject(*parts.object);
    for (int hit = 1; hit <= 9; ++hit)
        parts.object->ApplyDamage(1.0f, leader.view.get());
    // Nine tenths of an item are carried at this point, and a payout needs a whole one.
    EXPECT_THAT(currency.Payouts(), IsEmpty());
    parts.object->ApplyDamage(1.0f, leader.view.get());
    EXPECT_THAT(currency.Payouts(), ElementsAre(1));
}

TEST_F(InteractiveObjectTest, AHitOnACollectedObjectPaysNothingAndCollectsNothing) {
    auto &leader = Leader();
    ScriptedObject &tree = Injected("tree");
    int &treeCollects = CountCollects(tree);
    tree.ApplyDamage(100.0f, leader.view.get());
    ASSERT_EQ(treeCollects, 1);
    ASSERT_FALSE(tree.CanCollect());
    const size_t payouts = currency.Payouts().size();
    journal.clear();
    hitSounds = 0;

    // Waiting 6 of the 10 seconds puts the second hit in the middle of the regrowth, so a restart
    // can be told from a wait that simply runs on.
    Seconds(6.0);
    tree.ApplyDamage(30.0f, leader.view.get());
    EXPECT_EQ(currency.Payouts().size(), payouts) << "the spent object paid again";
    EXPECT_EQ(treeCollects, 1);
    EXPECT_THAT(journal, IsEmpty());
    // The rest of the hit still happens: health, sound and the regrowth restart.
    EXPECT_FLOAT_EQ(tree.CurrentHealth(), -30.0f);
    EXPECT_EQ(hitSounds, 1);
    // This is 12 s after the first hit but only 6 s after the second, so the object would be back
    // already had the wait not restarted. The last 4 s complete the ten.
    Seconds(6.0);
    EXPECT_FALSE(tree.CanCollect()) << "the second hit should have restarted the regrowth";
    Seconds(4.0);
    EXPECT_TRUE(tree.CanCollect());
}

TEST_F(InteractiveObjectTest, AnObjectWaitingForRemovalIsNotDestroyedTwice) {
    auto &leader = Leader();
    Parts parts = Place("rock");
    parts.object->shouldRepair = false;
    parts.object->destroyCurrency = std::make_shared<game::CurrencyAmount>(berries, 7);
    Inject(*parts.object);
    parts.object->ApplyDamage(100.0f, leader.view.get());
    journal.clear();
    const size_t payouts = currency.Payouts().size();
    // No frame has run since the first hit, so the object is still in the scene waiting for its
    // removal. The second hit must neither save, ask for an ad nor pay the reward again.
    parts.object->ApplyDamage(100.0f, leader.view.get());
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(currency.Payouts().size(), payouts);
}

// ---- regrowth ----

TEST_F(InteractiveObjectTest, ACollectedObjectRegrowsTenSecondsOfGameTimeAfterItsLastHit) {
    auto &leader = Leader();
    PlaceOptions options;
    options.levels = 4;
    Parts parts = Place("tree", options);
    Inject(*parts.object);
    int repairs = 0;
    parts.object->OnRepair().Subscribe([&repairs] { ++repairs; }).AddTo(taps);
    parts.object->ApplyDamage(100.0f, leader.view.get());
    ASSERT_EQ(parts.look->level, 0);
    // Drops the trigger left by the hit, so that the respawn is the only one the later check can
    // see.
    parts.look->triggers.clear();

    time.SetTimeScale(0.5f); // game time runs at half speed: 10 s take 20
    // 19.875 s at half speed is 9.9375 s of game time, just short of ten. The next frame adds the
    // missing 0.0625 s.
    Seconds(19.875);
    EXPECT_FALSE(parts.object->CanCollect());
    EXPECT_EQ(repairs, 0);
    Frame();
    EXPECT_TRUE(parts.object->CanCollect());
    EXPECT_FLOAT_EQ(parts.object->CurrentHealth(), 100.0f);
    // With 4 levels the undamaged look is level 3, since the count includes level 0 for the
    // collected state.
    EXPECT_EQ(parts.look->level, 3);
    EXPECT_THAT(parts.look->triggers, ElementsAre("objectRespawn"));
    EXPECT_EQ(repairs, 1);
}

TEST_F(InteractiveObjectTest, ADamagedObjectHealsAfterTheSameWaitAndEveryHitRestartsIt) {
    auto &leader = Leader();
    ScriptedObject &tree = Injected("tree");
    tree.ApplyDamage(20.0f, leader.view.get());
    Seconds(6.0);
    tree.ApplyDamage(20.0f, leader.view.get());
    // 15.875 s have passed since the first hit but 9.875 s since the second, so the health is
    // still 100 - 20 - 20 = 60. One more frame completes the wait and restores it in full, not
    // step by step.
    Seconds(9.875);
    EXPECT_FLOAT_EQ(tree.CurrentHealth(), 60.0f);
    Frame();
    EXPECT_FLOAT_EQ(tree.CurrentHealth(), 100.0f);
}

TEST_F(InteractiveObjectTest, TheRegrowthTimerEndsWithTheObject) {
    auto &leader = Leader();
    ScriptedObject &tree = Injected("tree");
    tree.ApplyDamage(100.0f, leader.view.get());
    scenes->DestroyImmediate(tree.GameObject());
    // The wait must be cancelled together with the object; a timer left in the scheduler would
    // fire into freed memory.
    EXPECT_EQ(scope.GetScheduler().ActiveCount(), 0u);
    Seconds(11.0); // nothing may run into the destroyed object
}

// ---- variants ----

class InteractiveObjectVariantTest : public InteractiveObjectTest {
protected:
    // A collectable with a variant look of 4 berries, regrowing a frame after a hit.
    struct WithVariant {
        Parts parts;
        FakeVariable *variant = nullptr;
        FakeLevelView *variantLook = nullptr;
    };
    // Places and injects a bush whose second look starts hidden. A null requiredBuilding means
    // that no building limits the roll.
    WithVariant PlaceWithVariant(int32_t chance, const game::BuildingData *requiredBuilding = nullptr) {
        WithVariant made;
        PlaceOptions options;
        // Runs while Place builds the object, so the variant is already on it when Inject follows.
        // The captures refer to locals of this method, so the callback must not be kept beyond the
        // Place call.
        options.decorate = [&](engine::SceneObject &root) {
            engine::SceneObject &lookObject = scenes->CreateObject("variant look");
            lookObject.GetTransform().SetParent(&root.GetTransform(), false);
            made.variantLook = &lookObject.AddComponent<FakeLevelView>();
            lookObject.SetActive(false);
            made.variant = &root.AddComponent<FakeVariable>();
            made.variant->levelView = made.variantLook;
            made.variant->chance = chance;
            made.variant->requiredBuilding = requiredBuilding;
            made.variant->collectedCurrency = std::make_shared<game::CurrencyAmount>(berries, 4);
        };
        made.parts = Place("bush", options);
        // Regrowth after one frame lets a test go through many rolls without simulating ten
        // seconds for each.
        made.parts.object->repairTime = kFrame;
        Inject(*made.parts.object);
        return made;
    }
    // A hit, then the regrowth with the roll reading r.
    void HitAndRegrow(ScriptedObject &object, game::CharacterView *hitter, int r) {
        // The roll is fixed before the hit, so that the regrowth which follows reads it.
        object.r = r;
        object.ApplyDamage(1.0f, hitter);
        Frame();
        Frame();
        // Confirms that the regrowth really happened, otherwise a missing variant would prove
        // nothing. A failed ASSERT here leaves this helper only; the calling test goes on.
        ASSERT_FLOAT_EQ(object.CurrentHealth(), object.health);
    }
};

struct VariantCase {
    std::string name;
    int32_t chance;
    int shownOf100; // rolls r = 0..99 that show the variant
};
void PrintTo(const VariantCase &row, std::ostream *os) {
    *os << row.name;
}

class InteractiveObjectVariantOdds : public InteractiveObjectVariantTest,
                                     public ::testing::WithParamInterface<VariantCase> {};

TEST_P(InteractiveObjectVariantOdds, ShowsTheVariantWhenTheRollIsAtMostTheChance) {
    auto &leader = Leader();
    WithVariant made = PlaceWithVariant(GetParam().chance);
    int shown = 0;
    // One object goes through all hundred rolls, so the rolls above the chance also prove that a
    // shown variant is switched back to the normal look.
    for (int r = 0; r < 100; ++r) {
        HitAndRegrow(*made.parts.object, leader.view.get(), r);
        const bool isVariant = made.parts.object->IsInteractiveObjectVariableActive();
        shown += isVariant ? 1 : 0;
        // The shown look and the yield follow the roll.
        ASSERT_EQ(made.parts.object->LastLevelView(), isVariant ? made.variantLook : made.parts.look);
        ASSERT_EQ(made.parts.look->GameObject().ActiveSelf(), !isVariant);
        ASSERT_EQ(made.parts.object->CollectedCurrency()->Currency(), isVariant ? berries : wood);
    }
    EXPECT_EQ(shown, GetParam().shownOf100);
}

// The comparison includes the chance itself: 50 is met by rolls 0 to 50, which is 51 of 100, and
// 99 by all hundred. A chance of -1 is below the lowest roll, 0, and so switches the variant off.
INSTANTIATE_TEST_SUITE_P(Table, InteractiveObjectVariantOdds,
                         ::testing::Values(VariantCase{"Chance50", 50, 51}, VariantCase{"Chance99", 99, 100},
                                           VariantCase{"NegativeChance", -1, 0}),
                         [](const auto &info) { return info.param.name; });

TEST_F(InteractiveObjectVariantTest, TheLookStaysWithoutALeaderHitOrWithTheRequiredBuildingUnbuilt) {
    auto &leader = Leader();
    auto &harvester = Character("harvester", true);
    const game::BuildingData &mill = Building("Mill", 0);
    WithVariant made = PlaceWithVariant(50, &mill);
    ScriptedObject &bush = *made.parts.object;

    // A roll of 0 would pass the chance of 50, so only the unbuilt mill can hold the variant back.
    HitAndRegrow(bush, leader.view.get(), 0);
    EXPECT_FALSE(bush.IsInteractiveObjectVariableActive()) << "rolled with the mill at level 0";

    // With the requirement removed, the hitter is the one thing left that can prevent the roll in
    // the next two rounds.
    made.variant->requiredBuilding = nullptr;
    HitAndRegrow(bush, harvester.view.get(), 0);
    EXPECT_FALSE(bush.IsInteractiveObjectVariableActive()) << "rolled after a bot's hit";
    HitAndRegrow(bush, nullptr, 0);
    EXPECT_FALSE(bush.IsInteractiveObjectVariableActive()) << "rolled without a hitter";

    HitAndRegrow(bush, leader.view.get(), 0);
    ASSERT_TRUE(bush.IsInteractiveObjectVariableActive());
    // A roll of 99 exceeds the chance of 50 and would hide the variant if it were used. The look
    // staying shows that a bot's hit leaves the previous result alone instead of resetting it.
    HitAndRegrow(bush, harvester.view.get(), 99);
    EXPECT_TRUE(bush.IsInteractiveObjectVariableActive()) << "a bot's hit changed the shown variant";
}

TEST_F(InteractiveObjectVariantTest, ABuiltRequiredBuildingAllowsTheRoll) {
    auto &leader = Leader();
    // The counterpart of the unbuilt mill: level 1 is enough to count as built.
    const game::BuildingData &mill = Building("Mill", 1);
    WithVariant made = PlaceWithVariant(50, &mill);
    HitAndRegrow(*made.parts.object, leader.view.get(), 0);
    EXPECT_TRUE(made.parts.object->IsInteractiveObjectVariableActive());
}

// ---- loot ----

TEST_F(InteractiveObjectTest, AHarvestersHitsGoIntoItsStackWithoutIndicators) {
    auto &harvester = Character("harvester", true);
    ScriptedObject &tree = Injected("tree");
    tree.ApplyDamage(10.0f, harvester.view.get());
    tree.ApplyDamage(10.0f, harvester.view.get());
    // Each hit of 10 on 100 health earns one of the ten items and goes out as its own drop; the
    // two are not merged.
    ASSERT_EQ(currency.drops.size(), 2u);
    for (const auto &drop : currency.drops) {
        EXPECT_EQ(drop.kind, "stack");
        EXPECT_EQ(drop.amount->Amount(), 1);
        EXPECT_EQ(drop.character, harvester.view.get());
    }
    EXPECT_THAT(currency.flights, IsEmpty());
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(InteractiveObjectTest, TheLeadersHitsFlyToTheLeaderWithOneIndicatorPerItem) {
    auto &leader = Leader();
    engine::SceneObject &leaderObject = scenes->CreateObject("leader object");
    // The flight needs a transform to aim at, so the leader gets a scene object of its own here.
    characters.leaderTransform = &leaderObject.GetTransform();
    ScriptedObject &tree = Injected("tree", glm::vec3(5.0f, 0.0f, 0.0f));
    tree.ApplyDamage(30.0f, leader.view.get());
    ASSERT_EQ(currency.flights.size(), 1u);
    FakeCurrency::Flight &flight = currency.flights[0];
    EXPECT_EQ(flight.target, characters.leaderTransform);
    // The loot comes out above the object, spread by up to 0.3 on the ground plane.
    EXPECT_GE(flight.position.x, 5.0f);
    EXPECT_LE(flight.position.x, 5.3f);
    EXPECT_FLOAT_EQ(flight.position.y, 1.0f);
    for (int32_t item = 1; item <= 3; ++item)
        flight.iteration(item);
    EXPECT_THAT(journal, ElementsAre("indicator 1", "indicator 2", "indicator 3"));
    EXPECT_THAT(currency.credits, IsEmpty()) << "credited before the flight landed";
}

TEST_F(InteractiveObjectTest, AGroundDropIsOneItemStackableByTheCurrency) {
    auto &leader = Leader();
    engine::SceneObject &itemObject = scenes->CreateObject("item");
    // One item object serves both passes, so the owner check sees whatever the latest drop left on
    // it.
    currency.groundItem = &itemObject.AddComponent<game::LootAnimation>();
    for (game::CurrencyData *kind : {wood, berries}) {
        currency.drops.clear();
        ScriptedObject &bush = Injected(kind->Id());
        bush.dropOnTheGround = true;
        bush.collectedCurrency = std::make_shared<game::CurrencyAmount>(kind, 10);
        bush.ApplyDamage(50.0f, leader.view.get());
        ASSERT_EQ(currency.drops.size(), 1u) << kind->Id();
        EXPECT_EQ(currency.drops[0].kind, "ground");
        // Half the health gives half of the yield of 10, carried by a single ground item holding 5
        // rather than by five items.
        EXPECT_EQ(currency.drops[0].amount->Amount(), 5);
        EXPECT_EQ(currency.drops[0].shouldStack, kind->ShouldPlayerStack());
        // The item belongs to the hitter only when its currency can be stacked by the player;
        // otherwise the owner must be null.
        EXPECT_EQ(currency.groundItem->OwnerCharacterView(), kind->ShouldPlayerStack() ? leader.view.get() : nullptr);
    }
    EXPECT_THAT(currency.flights, IsEmpty());
    EXPECT_THAT(journal, IsEmpty());
}

// ---- collect and destruction ----

TEST_F(InteractiveObjectTest, AnObjectDestroyedForGoodDropsItsRewardSavesAndGoesAfterTheDelay) {
    auto &leader = Leader();
    Parts parts = Place("rock");
    parts.object->shouldRepair = false;
    parts.object->dropOnTheGround = true;
    parts.object->destroyCurrency = std::make_shared<game::CurrencyAmount>(berries, 12);
    Inject(*parts.object);
    // The reference turns false once the object is destroyed, so it can be read after the removal.
    engine::ObjectRef<engine::SceneObject> rock = &parts.object->GameObject();
    parts.object->ApplyDamage(100.0f, leader.view.get());

    // The first drop is the normal yield of the hit and the second is the extra reward for
    // destroying the object.
    ASSERT_EQ(currency.drops.size(), 2u);
    EXPECT_EQ(currency.drops[1].kind, "piles");
    EXPECT_EQ(currency.drops[1].amount->Amount(), 12);
    // The object passes on the whole 12 with a limit of 5 per drop; it does not split the reward
    // itself.
    EXPECT_EQ(currency.drops[1].maxInDrop, 5);
    EXPECT_TRUE(currency.drops[1].shouldStack);
    // The order matters: the guid has to be in the saved data before the save is asked for, or the
    // object would come back on the next load. The ad request comes last.
    EXPECT_THAT(journal, ElementsAre("destroyed guid guid-rock", "save", kInterstitial));
    Frame(); // 0.125 s
    EXPECT_TRUE(rock);
    Frame(); // 0.25 s
    EXPECT_FALSE(rock);
}

TEST_F(InteractiveObjectTest, ADestroyRewardFlyingToTheLeaderIsCreditedWithItsIndicatorOnLanding) {
    auto &leader = Leader();
    Parts parts = Place("rock");
    parts.object->shouldRepair = false;
    parts.object->destroyCurrency = std::make_shared<game::CurrencyAmount>(berries, 12);
    Inject(*parts.object);
    parts.object->ApplyDamage(100.0f, leader.view.get());
    ASSERT_EQ(currency.flights.size(), 2u);
    // The first flight is the yield and the second the reward. The reward has no per-item
    // callback, so its indicator shows the whole sum once, on landing.
    EXPECT_FALSE(currency.flights[1].iteration);
    // Removes the lines written by the destruction, leaving only what the landing adds.
    journal.clear();
    currency.flights[1].complete();
    EXPECT_THAT(currency.credits, ElementsAre(12));
    EXPECT_THAT(journal, ElementsAre("indicator 12"));
}

TEST_F(InteractiveObjectTest, EveryCollectOfARegrowingObjectAsksForAnInterstitial) {
    auto &leader = Leader();
    ScriptedObject &tree = Injected("tree");
    for (int round = 1; round <= 2; ++round) {
        tree.ApplyDamage(100.0f, leader.view.get());
        EXPECT_EQ(Count(kInterstitial), round);
        // Lets the object regrow completely, since a hit on a spent one would not collect and so
        // would not ask for an ad.
        Seconds(10.125);
    }
    // A regrowing object must not be recorded as destroyed, or it would be missing after a reload.
    EXPECT_EQ(Count("destroyed guid guid-tree"), 0);
}

TEST_F(InteractiveObjectTest, DamageLevelsRunFromTheTopToOneThenZeroWhenCollected) {
    auto &leader = Leader();
    PlaceOptions options;
    options.levels = 5;
    Parts parts = Place("tree", options);
    Inject(*parts.object);
    // Five levels run from 4 down to 0, and injection shows the top one.
    EXPECT_EQ(parts.look->level, 4);
    EXPECT_THAT(parts.look->triggers, IsEmpty()) << "the first repair plays no respawn";

    struct Step {
        float damage;
        int32_t level;
    };
    // Health goes 75, 50, 1 and 0. The step to 1 is the telling one: the smallest remainder still
    // shows level 1, because level 0 is kept for a collected object.
    for (const Step &step : {Step{25.0f, 3}, Step{25.0f, 2}, Step{49.0f, 1}, Step{1.0f, 0}}) {
        parts.object->ApplyDamage(step.damage, leader.view.get());
        EXPECT_EQ(parts.look->level, step.level) << "health " << parts.object->CurrentHealth();
        EXPECT_EQ(parts.look->triggers.back(), "objectHit");
    }
}

TEST_F(InteractiveObjectTest, TheModifierVolumeFollowsTheCollectWithOneDeferredRebuildEach) {
    auto &leader = Leader();
    PlaceOptions options;
    options.hasVolume = true;
    Parts parts = Place("tree", options);
    Inject(*parts.object);
    EXPECT_THAT(navMesh.builds, IsEmpty()) << "a standing object already blocks";
    parts.object->ApplyDamage(50.0f, leader.view.get());
    // Half the damage leaves the object standing, so its volume still blocks and no rebuild is
    // needed.
    EXPECT_THAT(navMesh.builds, IsEmpty());
    parts.object->ApplyDamage(50.0f, leader.view.get());
    // Collecting opens the ground for navigation, and the regrowth below closes it again. Each
    // change asks for one rebuild, with the deferred flag set.
    EXPECT_FALSE(parts.volume->Enabled());
    EXPECT_THAT(navMesh.builds, ElementsAre(true));
    Seconds(10.125);
    EXPECT_TRUE(parts.volume->Enabled());
    EXPECT_THAT(navMesh.builds, ElementsAre(true, true));

    ScriptedObject &bare = Injected("bare");
    bare.ApplyDamage(100.0f, leader.view.get());
    Seconds(10.125);
    // Still the two rebuilds of the first object, although this one was collected and regrew as
    // well.
    EXPECT_EQ(navMesh.builds.size(), 2u) << "an object without a volume asked for a rebuild";
}

TEST_F(InteractiveObjectTest, ConstructionAnnouncesTheObjectAndEquipsEveryAnimator) {
    std::vector<game::CollectedResource *> created;
    Tap<game::SignalCollectedResourceCreate>(
        [&created](const auto &signal) { created.push_back(signal.CollectedResource); });
    PlaceOptions options;
    engine::Animator *hidden = nullptr;
    options.decorate = [&](engine::SceneObject &root) {
        engine::SceneObject &model = scenes->CreateObject("model");
        model.GetTransform().SetParent(&root.GetTransform(), false);
        // The model is inactive on purpose: its animator must be found as well, or it would lack
        // its helper when the model is shown later.
        model.SetActive(false);
        hidden = &model.AddComponent<engine::Animator>();
    };
    Parts parts = Place("tree", options);
    Inject(*parts.object);
    EXPECT_NE(hidden->GameObject().GetComponent<game::AnimationHelper>(), nullptr);
    Inject(*parts.object); // an island opening injects again
    // A second injection must find the existing helper and not add another one.
    EXPECT_EQ(hidden->GameObject().GetComponents<game::AnimationHelper>().size(), 1u);
    // The create signal goes out on each injection, so its listeners have to cope with seeing the
    // same object twice.
    EXPECT_THAT(created, ElementsAre(parts.object, parts.object));
    EXPECT_TRUE(parts.object->CanCollect());
    EXPECT_FLOAT_EQ(parts.object->CurrentHealth(), 100.0f);
}

TEST_F(InteractiveObjectTest, ItsSceneObjectGoingAnnouncesTheDestroy) {
    std::vector<game::CollectedResource *> destroyed;
    Tap<game::SignalCollectedResourceDestroy>(
        [&destroyed](const auto &signal) { destroyed.push_back(signal.CollectedResource); });
    ScriptedObject &tree = Injected("tree");
    scenes->Destroy(tree.GameObject());
    // Destroy takes effect during the frame, and that is when the signal goes out.
    Frame();
    EXPECT_THAT(destroyed, ElementsAre(&tree));
}

TEST_F(InteractiveObjectTest, AYieldNamedByIdGetsItsCurrencyAtInjection) {
    currency.byId["Wood"] = wood;
    auto &leader = Leader();
    Parts named = Place("tree");
    // The amount knows its currency only by id. Injection looks the id up and fills in the
    // currency, so it must come before the first hit.
    named.object->collectedCurrency = std::make_shared<game::CurrencyAmount>(nullptr, 10);
    named.object->collectedCurrency->SetId("Wood");
    Inject(*named.object);
    ASSERT_NE(named.object->CollectedCurrency(), nullptr);
    EXPECT_EQ(named.object->CollectedCurrency()->Currency(), wood);
    named.object->ApplyDamage(100.0f, leader.view.get());
    EXPECT_THAT(currency.Payouts(), ElementsAre(10));

    // Capturing starts after the first object, so the message found below can only come from the
    // unknown id.
    engine::LogCapture log;
    Parts unknown = Place("odd tree");
    unknown.object->collectedCurrency = std::make_shared<game::CurrencyAmount>(nullptr, 10);
    unknown.object->collectedCurrency->SetId("Amber");
    Inject(*unknown.object);
    EXPECT_TRUE(log.Contains("no currency \"Amber\"")) << "the object is named: odd tree";
    unknown.object->ApplyDamage(100.0f, leader.view.get());
    // The list still holds just the first object's 10: the second one can be hit and collected
    // without a currency, and pays nothing.
    EXPECT_THAT(currency.Payouts(), ElementsAre(10)) << "an unknown currency pays nothing";
}

// The level's services can go before the scene (a shutdown, a level change).
TEST_F(InteractiveObjectTest, AfterItsServicesAreReleasedItsDestroyReachesNone) {
    std::vector<game::CollectedResource *> destroyed;
    Tap<game::SignalCollectedResourceDestroy>(
        [&destroyed](const auto &signal) { destroyed.push_back(signal.CollectedResource); });
    ScriptedObject &tree = Injected("tree");
    // After this call the object no longer has a bus to announce on, so its end in the scene must
    // pass without a signal.
    tree.ReleaseServices();
    scenes->Destroy(tree.GameObject());
    Frame();
    EXPECT_THAT(destroyed, IsEmpty());
}

TEST_F(InteractiveObjectTest, AnObjectWithoutGuidLogsItsName) {
    engine::LogCapture log;
    engine::SceneObject &object = scenes->CreateObject("nameless stone");
    // Added to a bare object by hand, because Place would give it a guid. The missing guid reads
    // as an empty string and is reported with the object's name.
    auto &stone = object.AddComponent<ScriptedObject>();
    EXPECT_EQ(stone.Guid(), "");
    EXPECT_TRUE(log.Contains("not found guid for nameless stone"));
}

TEST_F(InteractiveObjectTest, TargetPointAndWeaponFollowTheObject) {
    // Puts the plain weapon data on a scene object as a component, where the collectable can find
    // it through the ISceneSide interface. The cast is needed because the const accessor returns a
    // pointer to non-const data.
    struct WeaponCarrier : engine::Component, game::ISceneSide<game::OcWeaponTarget> {
        game::OcWeaponTarget target;
        game::OcWeaponTarget *SceneSideOf() const override { return const_cast<game::OcWeaponTarget *>(&target); }
    };
    PlaceOptions options;
    options.position = glm::vec3(2.0f, 0.5f, -1.0f);
    options.decorate = [](engine::SceneObject &root) {
        root.AddComponent<WeaponCarrier>().target.weaponType = game::EWeaponType::Axe;
    };
    Parts armed = Place("armed", options);
    EXPECT_EQ(armed.object->GetWeaponTarget(), game::EWeaponType::Axe);
    // The target point lies one unit above the object's position: y is 0.5 + 1.0 = 1.5, while x
    // and z are unchanged.
    EXPECT_EQ(armed.object->GetTargetPoint(), glm::vec3(2.0f, 1.5f, -1.0f));
    // An object without weapon data falls back to the default type.
    EXPECT_EQ(Place("plain").object->GetWeaponTarget(), game::EWeaponType::Default);
}

// ---- hold-to-collect ----

TEST_F(InteractiveObjectTest, TheHoldToCollectBarIsHiddenUntilStartedAndFollowsTheProgress) {
    // The carrier holds the process by value, so its address stays the same while the component
    // lives, and the test can compare it with what the collectable returns.
    struct ProcessCarrier : engine::Component, game::ISceneSide<game::InteractiveObjectExtendProcess> {
        game::InteractiveObjectExtendProcess process;
        game::InteractiveObjectExtendProcess *SceneSideOf() const override {
            return const_cast<game::InteractiveObjectExtendProcess *>(&process);
        }
    };
    engine::SceneObject &viewObject = scenes->CreateObject("progress view");
    auto &view = viewObject.AddComponent<game::UiInteractView>();
    engine::SceneObject &imageObject = scenes->CreateObject("bar");
    imageObject.GetTransform().SetParent(&viewObject.GetTransform(), false);
    view.imageProgress = &imageObject.AddComponent<engine::Image>();
    ProcessCarrier *carrier = nullptr;
    PlaceOptions options;
    options.decorate = [&](engine::SceneObject &root) {
        carrier = &root.AddComponent<ProcessCarrier>();
        carrier->process.uiInteractView = &view;
    };
    Parts parts = Place("chest", options);
    game::InteractiveObjectExtendProcess &process = carrier->process;
    // The collectable must hand out the carrier's own process and not a copy, otherwise the calls
    // below would not reach this view.
    ASSERT_EQ(parts.object->GetInteractiveObjectExtendProcess(), &process);
    // Hidden before any process has started, and without the object having been injected.
    EXPECT_FALSE(viewObject.ActiveSelf());

    process.StartProcess();
    EXPECT_TRUE(viewObject.ActiveSelf());
    // Starting shows the bar and sets it to empty, so it opens at zero whatever the image held
    // before.
    EXPECT_FLOAT_EQ(view.imageProgress->FillAmount(), 0.0f);
    process.SetProgress(0.4f);
    EXPECT_FLOAT_EQ(view.imageProgress->FillAmount(), 0.4f);
    process.EndProcess();
    EXPECT_FALSE(viewObject.ActiveSelf());
}

} // namespace
} // namespace collectables_test
