// The indicators over the world, on the shipped template: the leader's bar
// and its hurt-only mode, building bars, damage and resource numbers, and
// the stack-full marker, through a camera that maps world metres to screen
// pixels (x and y times 100).

#include "game/screens/hud/UiCharactersIndicatorViewPresenter.h"

#include "game/screens/hud/HudFixture.h"
#include "game/screens/hud/IndicatorFakes.h"

#include "game/characters/attack/ITargetDamage.h"
#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/screens/common/UiTemplatePaths.h"

#include "engine/di/Scope.h"
#include "engine/scene/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace screens_test {
namespace {

// A target whose aim point is kept apart from its object's transform, so a test can place the
// point without moving the object. The object is held by reference and not owned.
class AimPoint final : public game::ITargetDamage {
public:
    AimPoint(engine::SceneObject &object, glm::vec3 point) : _object(object), _point(point) {}
    engine::SceneObject &TargetGo() const override { return _object; }
    bool IsTowerCharacter() const override { return false; }
    glm::vec3 GetTargetPoint() const override { return _point; }
    float AttackDistanceOffset() const override { return 0.0f; }
    void ApplyDamage(const game::DamageData &) override {}

private:
    engine::SceneObject &_object;
    glm::vec3 _point;
};

class IndicatorsTest : public HudFixture, public ::testing::Test {
protected:
    // The currencies go in as Gold, Wood, Gem, and the test of two currencies relies on Gold
    // coming before Wood. The gold reference is used again after two more Define calls, so Define
    // has to keep the data it returned in place.
    IndicatorsTest() {
        // A fixed seed makes the drawn offsets and delays the same on each run, so a check on
        // random values can't fail now and then.
        engine::Random::Seed(122);
        game::CurrencyData &gold = money.Define("Gold");
        gold.SetIcon(Sprite("CurrencyGold"));
        money.Define("Wood").SetIcon(Sprite("CurrencyWood"));
        // At a rate of 0.5, ten gems show as 5 Gold, with Gold's icon.
        game::CurrencyData &gem = money.Define("Gem", R"({"convertOnPickup": true, "conversionRate": 0.5})");
        gem.SetIcon(Sprite("CurrencyTicket"));
        gem.SetConvertToCurrency(&gold);
        money.Make();
        money.Load();
        view = PlaceView<game::UiCharactersIndicatorView>(game::ui_templates::CharactersIndicatorView,
                                                          &canvas->GetTransform());
        // The leader stands at (2, 1), which the camera maps to pixel (200, 100); the expected
        // places of his bar and of the stack marker are counted from there.
        engine::SceneObject &leaderObject = scenes->CreateObject("Leader");
        leaderObject.GetTransform().SetPosition({2.0f, 1.0f, 0.0f});
        leader.BecomeLeader(leaderObject);
        characters.leader = &leader;
    }

    // The presenter over settings of GameConfig given as JSON fields.
    game::UiCharactersIndicatorViewPresenter &Make(const std::string &fields = "{}") {
        std::vector<std::string> errors;
        // The given text is pasted in as the whole "fields" value, so it must be a complete JSON
        // object; "{}" sets no field. The config is read before the presenter starts, so the
        // presenter begins with the settings in place.
        config.ReadJson(R"({"type": "GameConfig", "fields": )" + fields + "}", "GameConfig.json", errors);
        EXPECT_TRUE(errors.empty());
        presenter =
            &Start<game::UiCharactersIndicatorViewPresenter>(*view, config, camera, characters, *money.controller);
        return *presenter;
    }

    const engine::Sprite *Sprite(const std::string &name) {
        return services.resources->Load<engine::Sprite>(game::ui_templates::SpriteFolder + name);
    }

    // Goes through the bus like a real pick-up and leaves the batching to the presenter. The
    // position is in world metres, not pixels.
    void PickUp(const std::string &id, int32_t units, glm::vec3 at) {
        bus.Fire(game::SignalShowResourceIndicator{money.Amount(id, units), at});
    }

    // A frame, then the late tick as the container runs it.
    void Tick(float seconds) {
        // Adding a half before the cast rounds to the nearest frame. A quotient of 8.9999 from
        // float division gives 9 frames, where plain truncation would give 8 and shift the timed
        // checks.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            Frame();
            presenter->LateTick();
        }
    }

    // The tests read this list as oldest first: front is the number shown earliest, back the
    // latest.
    std::vector<game::UiResourceIndicatorView *> Numbers() const {
        return view->collectionUiResourceIndicator->GetItems();
    }
    // Counts hidden bars too: an undamaged building's bar is inactive but still in the list.
    std::vector<game::UiHealthBarIndicatorView *> Bars() const {
        return view->collectionUiHealthBarIndicators->GetItems();
    }
    static glm::vec2 ScreenOf(const game::UiView &item) { return glm::vec2(item.GetTransform().Position()); }
    // Within a hundredth of a pixel: positions go through the canvas's transforms.
    static ::testing::AssertionResult At(const game::UiView &item, glm::vec2 expected) {
        // Returning an assertion result instead of a bool lets a failed check print both the
        // actual and the expected place.
        const glm::vec2 actual = ScreenOf(item);
        if (glm::distance(actual, expected) < 0.01f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "at (" << actual.x << ", " << actual.y << "), expected (" << expected.x << ", " << expected.y << ")";
    }

    // Hands the building's target back through the last parameter, so a test can change its health
    // directly and then watch what the presenter makes of it.
    game::GameEntity &Building(const std::string &name, glm::vec3 at, game::OcBuildingTarget *&target) {
        return SpawnBuildingTarget(*scenes, context, scope, name, at, target);
    }

    currency_test::CurrencyFixture money;
    game::GameConfig config;
    MetreCamera camera;
    FakeCharacters characters;
    Unit leader;
    // Members are destroyed in reverse order, so the scope declared after the context goes first,
    // while the context that buildings were spawned with still exists.
    game::GameContext context;
    engine::Scope scope{"Level", time};
    game::UiCharactersIndicatorView *view = nullptr;
    // Null until Make has run. Tick dereferences it, so a test must call Make before its first
    // Tick.
    game::UiCharactersIndicatorViewPresenter *presenter = nullptr;
};

// Resource numbers.

TEST_F(IndicatorsTest, PickUpsWithinTheLimitGiveOneNumberWithTheSumAtTheLastPosition) {
    // Make dereferences the view, so a template that failed to load has to stop the test here.
    ASSERT_NE(view, nullptr);
    Make();
    // The limit is 0.3 s from the first pick-up. The checks fall at 0.25 s, before it, and at 0.35
    // s, after it. If later pick-ups restarted the wait, the number would be due at 0.4 s and the
    // second check would fail. The count is 2 + 3 + 4 = 9.
    PickUp("Wood", 2, {1.0f, 1.0f, 0.0f});
    Tick(0.1f);
    PickUp("Wood", 3, {2.0f, 1.0f, 0.0f});
    PickUp("Wood", 4, {3.0f, 2.0f, 0.0f});
    Tick(0.15f);
    EXPECT_TRUE(Numbers().empty()) << "the batch waits for the limit after the first pick-up";
    Tick(0.1f);
    ASSERT_EQ(Numbers().size(), 1u);
    game::UiResourceIndicatorView *number = Numbers().front();
    EXPECT_EQ(number->textCount->text, "9");
    EXPECT_EQ(number->imageIcon->sprite, Sprite("CurrencyWood"));
    EXPECT_TRUE(At(*number, {300.0f, 200.0f})) << "at the last pick-up";

    PickUp("Wood", 1, {0.0f, 0.0f, 0.0f});
    // The second batch is due 0.3 s after its pick-up, so its number is about 0.05 s old here
    // while the first is still on screen. One more second outlasts both.
    Tick(0.35f);
    EXPECT_EQ(Numbers().size(), 2u) << "a later pick-up starts a new batch";
    Tick(1.0f);
    EXPECT_TRUE(Numbers().empty()) << "each number lives for its clip";
}

TEST_F(IndicatorsTest, TwoCurrenciesShowInBalanceTableOrderOneLimitApartOnUnscaledTime) {
    ASSERT_NE(view, nullptr);
    Make();
    // Wood is picked up first on purpose: if numbers came in pick-up order, the first would read 5
    // and not 7.
    PickUp("Wood", 5, {1.0f, 0.0f, 0.0f});
    PickUp("Gold", 7, {2.0f, 0.0f, 0.0f});
    Tick(0.32f);
    ASSERT_EQ(Numbers().size(), 1u);
    EXPECT_EQ(Numbers().front()->textCount->text, "7") << "Gold comes first in the balance table";
    // Time stops only after the batch wait is over, because that wait needs scaled time. The
    // second number is due at 0.6 s, so it is missing at 0.57 s and there at 0.67 s.
    time.SetTimeScale(0.0f);
    Tick(0.25f);
    EXPECT_EQ(Numbers().size(), 1u);
    Tick(0.1f);
    ASSERT_EQ(Numbers().size(), 2u) << "the second 0.3 s later, even while the game is paused";
    EXPECT_EQ(Numbers().back()->textCount->text, "5");
}

TEST_F(IndicatorsTest, TheBatchWaitsOnScaledTimeAndAConvertingCurrencyShowsItsTarget) {
    ASSERT_NE(view, nullptr);
    Make();
    // With time stopped before the pick-up, a full second doesn't move the batch wait. Once time
    // runs again, the wait still needs its 0.3 s.
    time.SetTimeScale(0.0f);
    PickUp("Gem", 10, {0.0f, 0.0f, 0.0f});
    Tick(1.0f);
    EXPECT_TRUE(Numbers().empty());
    time.SetTimeScale(1.0f);
    Tick(0.32f);
    ASSERT_EQ(Numbers().size(), 1u);
    EXPECT_EQ(Numbers().front()->textCount->text, "5");
    EXPECT_EQ(Numbers().front()->imageIcon->sprite, Sprite("CurrencyGold"));
}

TEST_F(IndicatorsTest, NumbersFollowTheLeaderWhenAsked) {
    ASSERT_NE(view, nullptr);
    Make(R"({"usePlayerMainForIndicatorCollectResources": true, "followFactorIndicatorPlayerMain": 0.5})");
    leader.spawnPoint = {1.0f, 1.0f, 0.0f};
    // This place is far from the leader, so a number that used the pick-up position would start at
    // (500, 500) instead of (100, 100).
    PickUp("Wood", 1, {5.0f, 5.0f, 0.0f});
    Tick(0.32f);
    ASSERT_EQ(Numbers().size(), 1u);
    EXPECT_TRUE(At(*Numbers().front(), {100.0f, 100.0f})) << "starts at the leader's spawn point";
    leader.spawnPoint = {3.0f, 1.0f, 0.0f};
    // The leader has moved 2 m to the right, and a factor of 0.5 makes the number follow by 1 m:
    // 100 + 100 = 200 pixels. The number is about 1 s old by now, near the end of its life, and
    // still has to be there.
    Tick(0.98f);
    ASSERT_EQ(Numbers().size(), 1u);
    EXPECT_NEAR(ScreenOf(*Numbers().front()).x, 200.0f, 2.0f) << "half way to where the leader now is";
}

// The leader's bar.

TEST_F(IndicatorsTest, OnlyTheLeaderGetsABarInHisColourUntilHeDies) {
    ASSERT_NE(view, nullptr);
    Make(R"({"showHealthBars": "Always", "playerColor": "#40c050ff"})");
    Unit soldier;
    // The soldier has health of his own, so what keeps him from getting a bar is that he isn't the
    // leader.
    soldier.board.Set("MaxHealth", 50.0f);
    characters.created.OnNext(&soldier);
    characters.created.OnNext(&leader);
    // Announcing the leader twice must not give him a second bar.
    characters.created.OnNext(&leader);
    ASSERT_EQ(Bars().size(), 1u);
    game::UiHealthBarIndicatorView *bar = presenter->CharacterBar(leader);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->ImageFill->color, config.PlayerColor());
    EXPECT_EQ(bar->TextHealth->text, "100");
    Tick(kFrame);
    // The leader's y is 1 m, and 1 + 0.5 m gives 150 pixels.
    EXPECT_TRUE(At(*bar, {200.0f, 150.0f})) << "half a metre over the leader";

    // The text rounds 37.6 to 38, while the slider keeps the exact share, 37.6 / 100 = 0.376. The
    // slider is read after 0.2 s of ticks; the empty text below is checked with no tick at all, so
    // the text follows the value at once.
    leader.Health.SetValue(37.6f);
    Tick(0.2f);
    EXPECT_EQ(bar->TextHealth->text, "38");
    EXPECT_NEAR(bar->slider->Value(), 0.376f, 1e-4f);
    leader.Health.SetValue(0.0f);
    EXPECT_EQ(bar->TextHealth->text, "") << "no health reads empty";

    // The death of a unit without a bar must leave the leader's bar alone.
    characters.died.OnNext(&soldier);
    EXPECT_EQ(Bars().size(), 1u);
    characters.died.OnNext(&leader);
    EXPECT_TRUE(Bars().empty());
    EXPECT_EQ(presenter->CharacterBar(leader), nullptr);
    leader.Health.SetValue(10.0f); // no bar to write to any more
}

TEST_F(IndicatorsTest, HealthNotFullShowsTheBarOnlyWhileHurtAndAWhileAfter) {
    ASSERT_NE(view, nullptr);
    Make(R"({"showHealthBars": "HealthNotFull", "hideHealthBarTime": 2.0})");
    characters.created.OnNext(&leader);
    game::UiHealthBarIndicatorView *bar = presenter->CharacterBar(leader);
    ASSERT_NE(bar, nullptr);
    // Waiting longer than the 2 s hide time leaves no doubt that a bar at full health stays
    // hidden.
    Tick(2.5f);
    EXPECT_FALSE(bar->GameObject().ActiveSelf()) << "hidden at full health";

    leader.Health.SetValue(60.0f);
    EXPECT_TRUE(bar->GameObject().ActiveSelf()) << "shown on the first damage";
    Tick(0.2f);
    EXPECT_FLOAT_EQ(bar->slider->Value(), 0.6f);
    // Health is full at 0 s and a first hide is due at 2 s. The new damage at 1.5 s moves it to
    // 3.5 s, so the bar is still shown at 2.5 s and gone at 3.6 s.
    leader.Health.SetValue(100.0f);
    Tick(1.5f);
    leader.Health.SetValue(90.0f); // a new damage before the hide
    leader.Health.SetValue(100.0f);
    Tick(1.0f);
    EXPECT_TRUE(bar->GameObject().ActiveSelf()) << "the first hide was called off";
    Tick(1.1f);
    EXPECT_FALSE(bar->GameObject().ActiveSelf()) << "hidden 2 s after health was full again";

    // On unscaled time the hide would come after 2 s, so 3 s of frames with time stopped are
    // enough to tell the two clocks apart.
    time.SetTimeScale(0.0f);
    leader.Health.SetValue(50.0f);
    leader.Health.SetValue(100.0f);
    Tick(3.0f);
    EXPECT_TRUE(bar->GameObject().ActiveSelf()) << "the hide counts scaled time";
}

// Building bars.

TEST_F(IndicatorsTest, ABuildingShowsItsBarOnlyWhileDamaged) {
    ASSERT_NE(view, nullptr);
    Make();
    game::OcBuildingTarget *tower = nullptr;
    game::OcBuildingTarget *wall = nullptr;
    game::GameEntity &towerEntity = Building("Tower", {3.0f, 4.0f, 0.0f}, tower);
    game::GameEntity &wallEntity = Building("Wall", {0.0f, 2.0f, 0.0f}, wall);
    presenter->AddBuildingIndicator(towerEntity);
    // Adding the same building again must not make a second bar; two buildings give two bars.
    presenter->AddBuildingIndicator(towerEntity);
    presenter->AddBuildingIndicator(wallEntity);
    ASSERT_EQ(Bars().size(), 2u);
    // The bars are read after a tick, which brings them up to date with the building's health: 40
    // of 100 gives a slider value of 0.4.
    tower->SetCurrentHealth(40.0f);
    Tick(kFrame);
    game::UiHealthBarIndicatorView *towerBar = presenter->BuildingBar(towerEntity);
    game::UiHealthBarIndicatorView *wallBar = presenter->BuildingBar(wallEntity);
    ASSERT_TRUE(towerBar && wallBar);
    EXPECT_TRUE(towerBar->GameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(towerBar->slider->Value(), 0.4f);
    EXPECT_EQ(towerBar->TextHealth->text, "40");
    // The tower's y is 4 m, and 4 - 1 m gives 300 pixels.
    EXPECT_TRUE(At(*towerBar, {300.0f, 300.0f})) << "a metre under the building's origin";
    EXPECT_FALSE(wallBar->GameObject().ActiveSelf()) << "an undamaged building shows no bar";

    tower->SetCurrentHealth(100.0f);
    Tick(kFrame);
    EXPECT_FALSE(towerBar->GameObject().ActiveSelf()) << "repaired";
    // The bar outlives the target here. A health of 10 would show it again if the presenter still
    // read the building, so staying hidden proves it is skipped.
    towerEntity.RemoveBuildingTarget();
    tower->SetCurrentHealth(10.0f);
    Tick(kFrame);
    EXPECT_FALSE(towerBar->GameObject().ActiveSelf()) << "left alone once no longer a target";
    presenter->RemoveBuildingIndicator(towerEntity);
    // The wall's bar is what remains, hidden but still counted.
    EXPECT_EQ(Bars().size(), 1u);
}

// Damage numbers.

TEST_F(IndicatorsTest, ABallistaHitShowsANumberAtEachLiveTargetLoweredAndDelayed) {
    ASSERT_NE(view, nullptr);
    Make();
    std::vector<engine::SceneObject *> objects;
    std::vector<std::unique_ptr<AimPoint>> targets;
    std::vector<game::ITargetDamage *> hitTargets; // the attack settings' own list
    // The hit keeps the address of the list, not a copy, so the targets added below are part of
    // it. The list must live until the signal has been handled.
    game::HitData hit{{12.0f, nullptr}, &hitTargets};
    for (int i = 0; i < 4; ++i) {
        objects.push_back(&scenes->CreateObject("Target" + std::to_string(i)));
        // The index doubles as the x position, so the numbers' x values tell which targets got
        // one.
        targets.push_back(std::make_unique<AimPoint>(*objects.back(), glm::vec3(i, 3.0f, 0.0f)));
        hitTargets.push_back(targets.back().get());
    }
    // The fourth target stays in the list after its object is destroyed, so the presenter has to
    // pass over it.
    scenes->Destroy(*objects[3]);
    time.SetTimeScale(0.0f); // the delays count unscaled time
    // The hit's own position is far from the targets; a number placed there would have x = 50 and
    // break the check on the x values.
    bus.Fire(game::SignalShowMultiplyDamageIndicator{hit, glm::vec3(50.0f)});
    EXPECT_TRUE(Numbers().empty());
    Tick(0.12f);
    ASSERT_EQ(Numbers().size(), 3u) << "one per target still in the world";
    time.SetTimeScale(1.0f);
    std::vector<float> xs;
    for (game::UiResourceIndicatorView *number : Numbers()) {
        EXPECT_EQ(number->textCount->text, "-12");
        EXPECT_EQ(number->textCount->fontSize, 25);
        EXPECT_FALSE(number->imageIcon->GameObject().ActiveSelf());
        EXPECT_FALSE(number->plusGo->ActiveSelf());
        // The targets aim at y = 3, so a number may be lowered by up to 1.5 m and is not raised.
        EXPECT_GE(number->worldPosition.y, 1.5f);
        EXPECT_LE(number->worldPosition.y, 3.0f);
        xs.push_back(number->worldPosition.x);
    }
    // Sorted because the delays may bring the numbers up in another order than the targets.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{0.0f, 1.0f, 2.0f}));
    // The offsets are drawn, not fixed.
    EXPECT_NE(Numbers()[0]->worldPosition.y, Numbers()[1]->worldPosition.y);

    game::UiResourceIndicatorView *first = Numbers().front();
    // The camera turns metres into pixels by 100, so the full rise of 5 m is 500 pixels. After
    // half a second the number must be between 150 and 400 of them.
    const float start = first->worldPosition.y * 100.0f;
    Tick(0.5f);
    EXPECT_GT(ScreenOf(*first).y, start + 150.0f) << "rising towards 5 m above its point";
    EXPECT_LT(ScreenOf(*first).y, start + 400.0f);
    Tick(0.6f);
    EXPECT_TRUE(Numbers().empty());
}

TEST_F(IndicatorsTest, ASingleHitWritesTheDamageAsAShortFloat) {
    ASSERT_NE(view, nullptr);
    Make();
    // The hit carries no targets of its own here, and the number goes to the position in the
    // signal. It is there with no tick in between, so a single hit has no delay.
    game::HitData hit;
    hit.DamageData.Damage = 12.5f;
    bus.Fire(game::SignalShowSingleDamageIndicator{hit, glm::vec3(1.0f, 2.0f, 0.0f)});
    ASSERT_EQ(Numbers().size(), 1u);
    EXPECT_EQ(Numbers().front()->textCount->text, "-12.5");
    EXPECT_TRUE(At(*Numbers().front(), {100.0f, 200.0f}));
}

// The stack-full marker.

TEST_F(IndicatorsTest, OneStackMarkerFollowsItsTargetUntilHidden) {
    ASSERT_NE(view, nullptr);
    Make();
    engine::SceneObject &other = scenes->CreateObject("Other");
    presenter->ShowMaxStackIndicator(*leader.standIn.transform);
    // Asking for a second target while the marker is up changes nothing: the marker stays over the
    // leader, at 1 + 0.6 m, or 160 pixels.
    presenter->ShowMaxStackIndicator(other.GetTransform());
    EXPECT_EQ(view->collectionUiMaxStackIndicator->Count(), 1);
    game::UiMaxStackIndicatorView *marker = presenter->StackIndicator();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->TextMaxStack->text, "MAX");
    Tick(kFrame);
    EXPECT_TRUE(At(*marker, {200.0f, 160.0f})) << "0.6 m over the first target";
    presenter->HideMaxStackIndicator();
    // Hiding with no marker shown must do no harm.
    presenter->HideMaxStackIndicator();
    EXPECT_EQ(view->collectionUiMaxStackIndicator->Count(), 0);
    EXPECT_EQ(presenter->StackIndicator(), nullptr);
}

TEST_F(IndicatorsTest, NeverShowsNoBarOrNumberButBuildingBarsAndTheMarkerWork) {
    ASSERT_NE(view, nullptr);
    Make(R"({"showHealthBars": "Never"})");
    characters.created.OnNext(&leader);
    PickUp("Gold", 3, glm::vec3(0.0f));
    game::HitData hit;
    hit.DamageData.Damage = 4.0f;
    bus.Fire(game::SignalShowSingleDamageIndicator{hit, glm::vec3(0.0f)});
    // Half a second is past the 0.3 s batch limit, so a missing number was suppressed and isn't
    // just waiting.
    Tick(0.5f);
    EXPECT_TRUE(Bars().empty());
    EXPECT_TRUE(Numbers().empty());

    game::OcBuildingTarget *tower = nullptr;
    game::GameEntity &entity = Building("Tower", {0.0f, 0.0f, 0.0f}, tower);
    presenter->AddBuildingIndicator(entity);
    // The building must be damaged, since at full health its bar would be hidden in any mode.
    tower->SetCurrentHealth(50.0f);
    presenter->ShowMaxStackIndicator(*leader.standIn.transform);
    Tick(kFrame);
    ASSERT_NE(presenter->BuildingBar(entity), nullptr);
    EXPECT_TRUE(presenter->BuildingBar(entity)->GameObject().ActiveSelf());
    EXPECT_NE(presenter->StackIndicator(), nullptr);
}

} // namespace
} // namespace screens_test
