/*
 * Checks the timed UI animations by starting one, moving the test clock forward with Tick and
 * comparing positions, scales, texts or callback counts at chosen instants. The shared fixture
 * puts a 200 by 100 panel at (30, 100) under a view, and the flip tests add a front and a back
 * face to that same view. Many checks bracket a deadline with two ticks, one ending just before it
 * and one at or just after it. Later phases of a test often start from the state the earlier phase
 * left, so their order matters. The countdown and pivot tests call plain functions and need
 * neither clock nor fixture.
 */
#include "UiFrameworkFixture.h"

#include "game/ui_framework/AnimationUtils.h"
#include "game/ui_framework/FlipRoot.h"

#include "engine/reactive/ReactiveProperty.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"

#include <cctype>
#include <stdexcept>

namespace ui_framework_test {
namespace {

using UiViewExtensions = game::UiViewExtensions;

// Gives every test below a fresh panel whose start position is off zero on both axes, so a slide
// that should keep one axis can be told from one that resets it.
class AnimationTest : public UiFrameworkFixture {
protected:
    TestView *view = nullptr;
    RectTransform *panel = nullptr;

    // The base SetUp has to run first, since MakeView and MakeRect build on what the base fixture
    // prepares.
    void SetUp() override {
        UiFrameworkFixture::SetUp();
        view = &MakeView("Screen");
        panel = &MakeRect(view->GameObject(), "Panel", {200.0f, 100.0f}, {30.0f, 100.0f});
    }
};

// ---- slides ----

struct SlideCase {
    const char *name;
    EAnimationTarget target;
    // Anchored position expected once the slide is over, starting from (30, 100).
    glm::vec2 end;
    // GoogleTest finds this friend by argument lookup and prints the row's name; without it a
    // failing parameter would be shown as raw bytes.
    friend void PrintTo(const SlideCase &row, std::ostream *out) { *out << row.name; }
};

class Collapse : public AnimationTest, public ::testing::WithParamInterface<SlideCase> {};

// The two ticks add up to 0.4375 s and the callback may not have run at 0.375 s, so the slide's
// length must lie between those two times. Both are multiples of 1/16, which binary floating point
// holds exactly, so the sum does not drift.
TEST_P(Collapse, MovesOffBySizeInExpandTime) {
    const SlideCase &row = GetParam();
    int completions = 0;
    UiViewExtensions::CollapseAnimation(
        view, *panel, row.target, [&] { ++completions; }, Ease::Linear);
    Tick(0.375);
    EXPECT_EQ(completions, 0) << row.name;
    Tick(0.0625);
    EXPECT_EQ(completions, 1) << row.name;
    EXPECT_NEAR(panel->AnchoredPosition().x, row.end.x, 1e-3f) << row.name;
    EXPECT_NEAR(panel->AnchoredPosition().y, row.end.y, 1e-3f) << row.name;
}

// Horizontal slides end at x = -260 or 260, mirrored around zero and not around the starting x of
// 30, and keep y at 100. Vertical slides keep x at 30 and end at plus or minus the panel's height
// of 100. Up therefore ends where it began, so that row checks the callback and the absence of a
// lasting shift.
INSTANTIATE_TEST_SUITE_P(UiViewExtensions, Collapse,
                         ::testing::Values(SlideCase{"Left", EAnimationTarget::Left, {-260.0f, 100.0f}},
                                           SlideCase{"Right", EAnimationTarget::Right, {260.0f, 100.0f}},
                                           SlideCase{"Up", EAnimationTarget::Up, {30.0f, 100.0f}},
                                           SlideCase{"Down", EAnimationTarget::Down, {30.0f, -100.0f}}),
                         [](const auto &info) { return std::string(info.param.name); });

// Two expansions run one after the other on the same panel. The first must finish at (30, 0)
// before the second starts, because the second's expected start of (200, 0) takes its y from
// there.
TEST_F(AnimationTest, ExpandUpMovesStraightToZeroAndSidesComeInFromTheOtherSide) {
    UiViewExtensions::ExpandAnimation(*view, *panel, EAnimationTarget::Up, nullptr, Ease::Linear);
    // Read before any tick, so it sees what the call itself does to the position, not the tween.
    EXPECT_EQ(panel->AnchoredPosition(), glm::vec2(30.0f, 100.0f)) << "not placed elsewhere first";
    Tick(0.1875);
    EXPECT_GT(panel->AnchoredPosition().y, 0.0f);
    EXPECT_LT(panel->AnchoredPosition().y, 100.0f);
    Tick(0.25);
    EXPECT_EQ(panel->AnchoredPosition(), glm::vec2(30.0f, 0.0f));

    bool isComplete = false;
    UiViewExtensions::ExpandAnimation(
        *view, *panel, EAnimationTarget::Left, [&] { isComplete = true; }, Ease::OutQuad);
    // The start x is the panel's width, 200; the old x of 30 is dropped and not added.
    EXPECT_EQ(panel->AnchoredPosition(), glm::vec2(200.0f, 0.0f)) << "Left starts right of its rest place";
    Tick(0.4375);
    EXPECT_EQ(panel->AnchoredPosition(), glm::vec2(0.0f, 0.0f));
    EXPECT_TRUE(isComplete);
}

// The safe area component sits on a sibling of the panel and is not passed to ExpandAnimation,
// which gets just the view and the panel. The start must still move out from -200 to -(200 +
// inset).
TEST_F(AnimationTest, ExpandWidensASideSlideByTheUnsafeInset) {
    Screen::SetSafeArea({40.0f, 0.0f, 680.0f, 1280.0f});
    RectTransform &area = MakeRect(view->GameObject(), "Safe");
    area.GameObject().AddComponent<SafeArea>().Apply();
    // The expected inset is taken from the component and not written as 40, so the check follows
    // whatever Apply worked out.
    const float inset = area.GameObject().GetComponent<SafeArea>()->UnsafeRect().x;
    // With an inset of zero the last check would hold even if the safe area were ignored.
    ASSERT_GT(inset, 0.0f);
    UiViewExtensions::ExpandAnimation(*view, *panel, EAnimationTarget::Right, nullptr, Ease::Linear);
    EXPECT_FLOAT_EQ(panel->AnchoredPosition().x, -(200.0f + inset));
}

// An invalid direction has to throw before a tween exists or the panel moves, for collapse and
// expand alike. The pivot helpers follow the same rule with their own enum.
TEST_F(AnimationTest, ABadDirectionErrsBeforeAnythingMoves) {
    const auto bad = static_cast<EAnimationTarget>(7);
    for (bool isCollapse : {true, false}) {
        try {
            if (isCollapse)
                UiViewExtensions::CollapseAnimation(view, *panel, bad, nullptr, Ease::Linear);
            else
                UiViewExtensions::ExpandAnimation(*view, *panel, bad, nullptr, Ease::Linear);
            // Reached when the call returns normally; the failure it records is not an exception,
            // so the loop goes on to the other animation.
            ADD_FAILURE() << "no error for a bad target";
        } catch (const std::out_of_range &error) {
            // The message must name the offending parameter, which tells this error from an
            // out_of_range thrown by some container.
            EXPECT_NE(std::string(error.what()).find("target"), std::string::npos) << error.what();
        }
        // Sequences and tweens are summed so that neither kind can be left running after the
        // throw.
        EXPECT_EQ(UiViewExtensions::Runner().ActiveSequences() + UiViewExtensions::Runner().ActiveTweens(), 0u);
    }
    EXPECT_EQ(panel->AnchoredPosition(), glm::vec2(30.0f, 100.0f));

    const auto badSide = static_cast<EPivotTarget>(9);
    EXPECT_THROW(UiViewExtensions::GetPivotFromDirectionTarget(badSide), std::out_of_range);
    try {
        UiViewExtensions::GetHintPosition(*panel, badSide, 1.0f);
        ADD_FAILURE() << "no error for a bad pivot target";
    } catch (const std::out_of_range &error) {
        EXPECT_NE(std::string(error.what()).find("pivotTarget"), std::string::npos) << error.what();
    }
}

// ---- pulse ----

TEST_F(AnimationTest, PulsatingPlaysCountPulsesThenCompletesOnce) {
    struct Row {
        int count;
        double seconds;
    };
    for (Row row : {Row{3, 1.5}, Row{0, 0.5}, Row{1, 0.5}}) {
        int completions = 0;
        UiViewExtensions::Pulsating(*panel, row.count, [&] { ++completions; });
        Tick(0.125);
        EXPECT_GT(panel->GetTransform().LocalScale().x, 1.0f) << "count " << row.count;
        Tick(row.seconds - 0.1875);
        EXPECT_EQ(completions, 0) << "count " << row.count;
        Tick(0.0625);
        EXPECT_EQ(completions, 1) << "count " << row.count;
        Tick(1.0);
        EXPECT_EQ(completions, 1) << "count " << row.count;
        // The scale is back at 1 here, which also gives the next row a clean start on the same
        // panel.
        EXPECT_FLOAT_EQ(panel->GetTransform().LocalScale().x, 1.0f);
    }
}

// ---- count-up ----

struct CountCase {
    // Signed change added to the starting 100, not the target value.
    int amount;
    std::vector<std::string> shown; // at 0.05, 0.15, ... s
    friend void PrintTo(const CountCase &row, std::ostream *out) { *out << "amount " << row.amount; }
};

class CountUp : public AnimationTest, public ::testing::WithParamInterface<CountCase> {};

// Samples fall halfway between steps, at 0.05, 0.15, 0.25 s and so on, so a small timing error
// cannot change which step is seen.
TEST_P(CountUp, ShowsOneStepPerTenthThenTheTotal) {
    const CountCase &row = GetParam();
    Text &text = MakeRect(view->GameObject(), "Amount").GameObject().AddComponent<Text>();
    bool isComplete = false;
    AnimationUtils::SetUiTextAnimation(text, 100, row.amount, [&] { isComplete = true; });

    std::vector<std::string> shown;
    Tick(0.05, 0.05);
    shown.push_back(text.GetText());
    // The limit of 20 samples ends the loop if completion never arrives; the comparison below then
    // reports the mismatch.
    while (!isComplete && shown.size() < 20) {
        Tick(0.1, 0.1);
        shown.push_back(text.GetText());
    }
    EXPECT_EQ(shown, row.shown) << "amount " << row.amount;
}

// At most ten unit steps are played. For 25 the text counts 100 to 109 and then jumps to 125 at
// the eleventh sample. For -3 it steps down to 97, which is already the total, so no jump is
// needed.
INSTANTIATE_TEST_SUITE_P(
    AnimationUtils, CountUp,
    ::testing::Values(CountCase{25, {"100", "101", "102", "103", "104", "105", "106", "107", "108", "109", "125"}},
                      CountCase{-3, {"100", "99", "98", "97"}}));

// The property is first set to 5, whatever it held before, then raised by one twice. The samples
// at 0.125, 0.25 and 0.375 s lie on either side of the steps at 0.15 and 0.30 s.
TEST_F(AnimationTest, PropertyCountUpStepsEveryFifteenHundredths) {
    ReactiveProperty<int> value(0);
    std::vector<int> seen;
    // Subscribing reports the current value at once, which is the leading 0 in each expected list.
    value.Subscribe([&](int v) { seen.push_back(v); });
    bool isComplete = false;
    AnimationUtils::SetPropertyAnimation(value, 5, 2, [&] { isComplete = true; });
    Tick(0.125, 0.125);
    EXPECT_EQ(seen, (std::vector<int>{0, 5}));
    Tick(0.125, 0.125);
    EXPECT_EQ(seen, (std::vector<int>{0, 5, 6})) << "the second step comes at 0.15 s";
    Tick(0.125, 0.125);
    EXPECT_EQ(seen, (std::vector<int>{0, 5, 6, 7}));
    EXPECT_TRUE(isComplete);
}

// The first call does not wait for an interval: calls are due at 0, 0.25 and 0.5 s and are read at
// 0.125, 0.375 and 0.625 s. Completion follows the third call without another full interval.
TEST_F(AnimationTest, IntervalCallBackCallsCountTimesThenCompletes) {
    Journal calls;
    AnimationUtils::IntervalCallBack(
        3, 0.25f, [&] { calls.push_back("call"); }, [&] { calls.push_back("complete"); });
    Tick(0.125);
    EXPECT_EQ(calls, Journal{"call"});
    Tick(0.25);
    EXPECT_EQ(calls, (Journal{"call", "call"}));
    Tick(0.25);
    EXPECT_EQ(calls, (Journal{"call", "call", "call", "complete"}));
}

// ---- flip card ----

class FlipTest : public AnimationTest {
protected:
    FlipRoot *card = nullptr;
    RectTransform *front = nullptr;
    RectTransform *back = nullptr;

    // Leaves the card with its front showing: the back is switched off before both faces are
    // handed to the card.
    void SetUp() override {
        AnimationTest::SetUp();
        card = &view->GameObject().AddComponent<FlipRoot>();
        front = &MakeRect(view->GameObject(), "Front");
        back = &MakeRect(view->GameObject(), "Back");
        back->GameObject().SetActive(false);
        card->RootFront = front;
        card->RootBack = back;
    }

    // Demands exactly one visible face, so a state with both faces on, or both off, does not count
    // as showing the back.
    bool ShowsBack() const { return back->GameObject().ActiveSelf() && !front->GameObject().ActiveSelf(); }
};

// The turn back is timed from the start of the first flip, not from its end. The second call, at
// 0.25 s, must neither reverse the flip nor restart that timer.
TEST_F(FlipTest, FlipsToTheBackAndTurnsBackByItselfAfterThreeSeconds) {
    UiViewExtensions::FlipAndBack(*card);
    Tick(0.25);
    UiViewExtensions::FlipAndBack(*card); // during the flip: nothing
    Tick(0.25);
    EXPECT_TRUE(ShowsBack());
    EXPECT_EQ(back->GetTransform().LocalScale(), glm::vec3(1.0f));
    // This flag stays set for as long as the back is up, while the other one is set just while a
    // flip is playing.
    EXPECT_TRUE(card->IsFlipBackAnimationFlag);
    EXPECT_FALSE(card->IsInFlipAnimationProcess);

    Tick(2.4375); // 2.9375 s since the flip began
    EXPECT_TRUE(ShowsBack());
    Tick(0.0625);
    EXPECT_TRUE(card->IsInFlipAnimationProcess) << "the timer turns it back at 3 s";
    Tick(0.4375);
    EXPECT_FALSE(ShowsBack());
    EXPECT_FALSE(card->IsFlipBackAnimationFlag);
    EXPECT_FALSE(card->IsInFlipAnimationProcess);
    EXPECT_EQ(front->GetTransform().LocalScale(), glm::vec3(1.0f));
}

// The clock ends at 3.5 s, past the 3 s timer. Had the timer still flipped the card, that flip
// would be over by then and the back would be showing, so the last check is the one that catches
// it.
TEST_F(FlipTest, TurnedBackEarlyTheTimerLeavesItAlone) {
    UiViewExtensions::FlipAndBack(*card);
    Tick(0.5);
    UiViewExtensions::FlipAndBack(*card); // back to the front by hand
    Tick(0.5);
    ASSERT_FALSE(ShowsBack());
    Tick(2.5);
    EXPECT_FALSE(card->IsInFlipAnimationProcess);
    EXPECT_FALSE(ShowsBack());
}

// ---- sides ----

TEST(UiViewExtensionsSides, PivotOfEachSide) {
    // Pivots are fractions of the rectangle with y pointing up, so Up has y = 1 and Down has y =
    // 0.
    const std::vector<std::pair<EPivotTarget, glm::vec2>> rows = {{EPivotTarget::Left, {0.0f, 0.5f}},
                                                                  {EPivotTarget::Right, {1.0f, 0.5f}},
                                                                  {EPivotTarget::Up, {0.5f, 1.0f}},
                                                                  {EPivotTarget::Down, {0.5f, 0.0f}},
                                                                  {EPivotTarget::Center, {0.5f, 0.5f}}};
    for (const auto &[side, pivot] : rows)
        EXPECT_EQ(UiViewExtensions::GetPivotFromDirectionTarget(side), pivot) << static_cast<int>(side);
}

// With the pivot in a corner, a result that simply used the position as the centre would be off by
// (100, 50). The offsets are measured from the lower-left corner of the 200 by 100 panel.
TEST_F(AnimationTest, HintPositionIsTheMiddleOfTheSideWhateverThePivot) {
    panel->SetPivot({0.0f, 0.0f}); // the world position is now the lower-left corner
    const glm::vec3 corner = panel->GetTransform().Position();
    const std::vector<std::pair<EPivotTarget, glm::vec2>> rows = {{EPivotTarget::Left, {0.0f, 50.0f}},
                                                                  {EPivotTarget::Right, {200.0f, 50.0f}},
                                                                  {EPivotTarget::Up, {100.0f, 100.0f}},
                                                                  {EPivotTarget::Down, {100.0f, 0.0f}},
                                                                  {EPivotTarget::Center, {100.0f, 50.0f}}};
    for (const auto &[side, offset] : rows) {
        const glm::vec3 hint = UiViewExtensions::GetHintPosition(*panel, side, 1.0f);
        EXPECT_NEAR(hint.x, corner.x + offset.x, 1e-3f) << static_cast<int>(side);
        EXPECT_NEAR(hint.y, corner.y + offset.y, 1e-3f) << static_cast<int>(side);
    }
    // For Up the height offset of 100 becomes 200 at a factor of 2.
    const glm::vec3 doubled = UiViewExtensions::GetHintPosition(*panel, EPivotTarget::Up, 2.0f);
    EXPECT_NEAR(doubled.y, corner.y + 200.0f, 1e-3f) << "the scale factor multiplies every offset";
}

// ---- countdown ----

struct LeftTimeCase {
    const char *name;
    TimeSpan left;
    TimeSpan end;
    TimeSpan expected;
    friend void PrintTo(const LeftTimeCase &row, std::ostream *out) { *out << row.name; }
};

using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// Needs no scene, since the function under test works out its result from the two durations it is
// given.
class LeftTime : public ::testing::TestWithParam<LeftTimeCase> {};

TEST_P(LeftTime, StepsTowardsTheEnd) {
    const LeftTimeCase &row = GetParam();
    EXPECT_EQ(AnimationUtils::UpdateAnimatedLeftTime(row.left, row.end).count(), row.expected.count()) << row.name;
}

// Units are lowered in turn, each reading the value already changed. From 2 days 1 hour towards 1
// day, a day goes first, then the hour, giving 1 day. From 5:10 towards zero, a minute and then
// five seconds go, giving 4:05. With minutes running, five seconds go even if the end is already
// reached, so 3:04 becomes 2:59.
INSTANTIATE_TEST_SUITE_P(
    AnimationUtils, LeftTime,
    ::testing::Values(
        LeftTimeCase{"five seconds while minutes and seconds run, whatever the end", minutes(3) + seconds(4),
                     minutes(3) + seconds(4), minutes(2) + seconds(59)},
        LeftTimeCase{"one second without minutes", seconds(30), seconds(10), seconds(29)},
        LeftTimeCase{"nothing when the end has as many seconds", seconds(30), seconds(40), seconds(30)},
        LeftTimeCase{"a day, then an hour read from the changed value", days(2) + hours(1), days(1), days(1)},
        LeftTimeCase{"an hour", hours(1), seconds(0), seconds(0)},
        LeftTimeCase{"a minute when the end has fewer", hours(1) + minutes(5), hours(1), hours(1) + minutes(4)},
        LeftTimeCase{"a minute, then five seconds", minutes(5) + seconds(10), seconds(0), minutes(4) + seconds(5)}),
    [](const auto &info) {
        // GoogleTest accepts just letters, digits and underscores in parameter names, so "an hour"
        // becomes "an_hour". The cast matters because isalnum is undefined for negative char
        // values.
        std::string name = info.param.name;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// ---- buttons ----

TEST_F(AnimationTest, ALockedButtonPlaysNoPressEffectAndFiresNoClickSignal) {
    TestPresenter presenter;
    Inject(presenter, *view);
    UiViewExtensions::EnableButtonEffects(*view);
    UiViewExtensions::AddSignalClick(*view, bus);
    Transform &transform = view->button->GetTransform();

    presenter.Lock(true);
    view->button->Click();
    Tick(0.125);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(journal, Journal{});

    presenter.Lock(false);
    view->button->Click();
    Tick(0.125);
    EXPECT_NE(transform.LocalScale(), glm::vec3(1.0f)) << "the press effect punches";
    EXPECT_EQ(journal, Journal{"SignalButtonClick ScreenButton"});
    Tick(0.5);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(1.0f));
}

// The signal has to hang on the click and not on a value change, because tapping the single active
// toggle of a group changes nothing.
TEST_F(AnimationTest, AToggleClickFiresTheSignalEvenWhenItsValueCannotChange) {
    auto &group = view->GameObject().AddComponent<ToggleGroup>();
    RectTransform &rect = MakeRect(view->GameObject(), "Sound", {100.0f, 100.0f}, {0.0f, -120.0f});
    rect.GameObject().AddComponent<Image>();
    Toggle &toggle = rect.GameObject().AddComponent<Toggle>();
    toggle.SetGroup(&group);
    toggle.SetIsOn(true);
    UiViewExtensions::AddSignalClick(*view, bus);

    // Layout is refreshed before the corners are read and the tap is sent, as the rectangle was
    // only just created.
    events->RefreshLayout();
    const auto corners = rect.WorldCorners();
    // Corners 0 and 2 are diagonal opposites, so their average is the centre of the toggle.
    events->Tap(glm::vec2(corners[0] + corners[2]) * 0.5f);

    EXPECT_TRUE(toggle.IsOn()) << "the only toggle of its group stays on";
    EXPECT_EQ(journal, Journal{"SignalButtonClick Sound"});
}

} // namespace
} // namespace ui_framework_test
