/*
 * Plays taps, drags, typed text and key presses against toggles, sliders, scroll views, buttons,
 * dropdowns, input fields and a safe area, then checks the resulting state and what listeners
 * heard. The toggle, slider and scroll fixtures build their control under a canvas, keep pointers
 * to its parts and log notifications in a vector, so one comparison covers their number, order and
 * content. Pointer events mostly go straight into the shared `events`, in screen pixels with y
 * growing upward. Tests that need real input frames run a UiEventSystem of their own over a
 * ScriptedInput, calling Update to consume a frame and NextFrame to start the next.
 */
#include "UiTestScene.h"

#include "engine/input/ScriptedInput.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDrawList.h"

#include <ostream>
#include <vector>

namespace ui_test {
namespace {

const glm::vec2 kCentre{360.0f, 640.0f};

class ToggleGroupTest : public UiTestScene {
protected:
    // Raw pointers to components that live on scene objects; null or empty until Build runs.
    ToggleGroup *group = nullptr;
    std::vector<Toggle *> toggles;
    // Entries such as "T0 on" from all the toggles together, in the order heard, so a test can see
    // that the old toggle goes off before the new one comes on.
    std::vector<std::string> changes;

    void Build(bool allowSwitchOff, std::vector<bool> startOn) {
        Canvas &canvas = MakeCanvas("Ui");
        group = &canvas.GameObject().AddComponent<ToggleGroup>();
        group->allowSwitchOff = allowSwitchOff;
        for (size_t i = 0; i < startOn.size(); ++i) {
            // The names limit startOn to three entries. A failed ASSERT_LT returns from Build
            // only, not from the calling test, and needs Build to return void.
            const char *names[] = {"T0", "T1", "T2"};
            ASSERT_LT(i, std::size(names));
            // Offsets of -150, 0 and 150 from the middle put the toggles at x = 210, 360 and 510.
            RectTransform &rect =
                MakeRect(canvas, names[i], {.position = {static_cast<float>(i) * 150.0f - 150.0f, 0}});
            rect.GameObject().AddComponent<Image>();
            // The object stays inactive until the toggle has its state, group and listener, so
            // nothing reacts to a half-configured toggle. Activation then follows index order,
            // which the test with several toggles on depends on.
            rect.GameObject().SetActive(false);
            Toggle &toggle = rect.GameObject().AddComponent<Toggle>();
            toggle.SetIsOnWithoutNotify(startOn[i]);
            toggle.SetGroup(group);
            std::string name = rect.GameObject().Name();
            toggle.AddListener([this, name](bool on) { changes.push_back(name + (on ? " on" : " off")); });
            rect.GameObject().SetActive(true);
            toggles.push_back(&toggle);
        }
        // Runs once all toggles are in place. After it, a group that forbids switching off has one
        // on: three false starts give T0 on, and the listeners hear that change.
        group->EnsureValidState();
    }

    std::vector<bool> States() const {
        std::vector<bool> on;
        for (Toggle *t : toggles)
            on.push_back(t->IsOn());
        return on;
    }
};

TEST_F(ToggleGroupTest, KeepsExactlyOneOn) {
    Build(false, {false, false, false});
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false})) << "the first comes on when none is";

    // 150 to the right of the centre is T2. T0 has to go off as a result, without being touched
    // itself.
    events->Tap(kCentre + glm::vec2(150, 0));
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));

    events->Tap(kCentre + glm::vec2(150, 0)); // clicking the one that is on cannot switch it off
    toggles[2]->SetIsOn(false);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    // The refused attempts to switch T2 off leave no entries, neither an "off" nor a repeated
    // "on".
    EXPECT_EQ(changes, (std::vector<std::string>{"T0 on", "T0 off", "T2 on"}));
}

TEST_F(ToggleGroupTest, SeveralOnAtStartLeaveOnlyTheLastToJoin) {
    // T1 and T2 both start on. T2 is activated after T1, so T1 is the one that gives way.
    Build(false, {false, true, true});
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
}

TEST_F(ToggleGroupTest, AllowSwitchOffLetsTheLastOneGo) {
    Build(true, {true, false});
    // The same call on the only toggle that is on has no effect in KeepsExactlyOneOn; here
    // allowSwitchOff lets it through.
    toggles[0]->SetIsOn(false);
    EXPECT_EQ(States(), (std::vector<bool>{false, false}));
}

TEST_F(ToggleGroupTest, RemovedListenersHearNothing) {
    Build(true, {false});
    toggles[0]->RemoveAllListeners();
    // Going from off to on would log "T0 on" through the listener Build added, so an empty log
    // shows that listener is gone.
    toggles[0]->SetIsOn(true);
    EXPECT_TRUE(changes.empty());
}

class SliderTest : public UiTestScene {
protected:
    Slider *slider = nullptr;
    RectTransform *fill = nullptr;
    // The values passed to the listener, in order; a notification too many or too few fails the
    // comparison.
    std::vector<float> heard;

    void SetUp() override {
        // Only the most derived SetUp is called by GoogleTest, so the base preparation must be
        // invoked here.
        UiTestScene::SetUp();
        Canvas &canvas = MakeCanvas("Ui");
        // A 400-pixel track from x = 160 to 560.
        RectTransform &rect = MakeRect(canvas, "Slider", {.size = {400, 40}});
        rect.GameObject().AddComponent<Image>();
        RectTransform &area = MakeRect(rect, "FillArea", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
        // Both x anchors sit on the left edge and the size is zero, so the fill starts with no
        // width, while the y anchors stretch it over the track's full 40 pixels of height.
        fill = &MakeRect(area, "Fill", {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .pivot = {0, 0.5f}, .size = {0, 0}});
        slider = &rect.GameObject().AddComponent<Slider>();
        slider->fillRect = fill;
        // Set before the listener is added, so any change of value caused by the new range stays
        // out of `heard`.
        slider->SetRange(10.0f, 20.0f);
        slider->AddListener([this](float v) { heard.push_back(v); });
    }
};

TEST_F(SliderTest, DragSetsTheValueAlongTheTrackAndClampsAtTheEnds) {
    // x = 260 is 100 of the track's 400 pixels, so the value is 10 + 0.25 * 10 = 12.5.
    events->PointerDown(1, {260.0f, 640.0f}); // a quarter along: no threshold for sliders
    EXPECT_FLOAT_EQ(slider->Value(), 12.5f);
    // 300 of 400 pixels gives 17.5 and a fill 300 pixels wide. The 10 pixels of upward movement
    // play no part.
    events->PointerMove(1, {460.0f, 650.0f});
    EXPECT_FLOAT_EQ(slider->Value(), 17.5f);
    ExpectRect(ScreenRect(*fill), {160, 620, 300, 40}, "fill spans to the value");
    events->PointerMove(1, {900.0f, 640.0f});
    EXPECT_FLOAT_EQ(slider->Value(), 20.0f);
    // The release carries a position of its own and sets the value once more: the last move left
    // 20, and x = -50 clamps to 10.
    events->PointerUp(1, {-50.0f, 640.0f});
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
    EXPECT_EQ(heard, (std::vector<float>{12.5f, 17.5f, 20.0f, 10.0f}));
}

TEST_F(SliderTest, WholeNumbersRoundAndNonInteractableIgnoresThePointer) {
    slider->wholeNumbers = true;
    // 140 of 400 pixels is 0.35 of the range, hence 13.5 before rounding.
    events->Tap({300.0f, 640.0f}); // 13.5 rounds to the even 14
    EXPECT_FLOAT_EQ(slider->Value(), 14.0f);
    slider->interactable = false;
    // The track's right end would give 20, so staying at 14 shows the tap was ignored. SetValue
    // below does not look at interactable.
    events->Tap({560.0f, 640.0f});
    EXPECT_FLOAT_EQ(slider->Value(), 14.0f);
    slider->SetValue(99.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 20.0f) << "code may still set it, clamped";
}

class ScrollViewTest : public UiTestScene {
protected:
    ScrollView *scroll = nullptr;
    RectTransform *content = nullptr;
    std::vector<std::string> clicks;

    // A 200x400 viewport at (260, 440) over a 200x1000 content list.
    void Build(float contentHeight) {
        // Centred on the screen, the viewport spans y = 440 to 840. With 1000 units of content
        // there are 1000 - 400 = 600 to scroll, the figure behind the normalised positions in the
        // tests.
        Canvas &canvas = MakeCanvas("Ui");
        RectTransform &rect = MakeRect(canvas, "Scroll", {.size = {200, 400}});
        rect.GameObject().AddComponent<Image>();
        scroll = &rect.GameObject().AddComponent<ScrollView>();
        RectTransform &viewport =
            MakeRect(rect, "Viewport", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
        // Anchored and pivoted at the viewport's top edge, so the content hangs down from y = 840
        // and extra height is added at the bottom.
        content = &MakeRect(viewport, "Content",
                            {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .size = {0, contentHeight}});
        scroll->viewport = &viewport;
        scroll->content = content;
        Button &item =
            MakeButton(*content, "Item", {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .pivot = {0.5f, 1}});
        item.OnClick().Subscribe([this] { clicks.push_back("Item"); });
    }
};

TEST_F(ScrollViewTest, DragMovesTheContentAndClampsAtBothEnds) {
    Build(1000.0f);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f) << "starts at the top";

    events->PointerDown(1, {360, 600});
    // 300 of the 600 scrollable units leaves 1 - 300 / 600 = 0.5. The tolerance is tight enough
    // that losing some of the drag to a threshold would fail.
    events->PointerMove(1, {360, 900}); // up by 300: content follows
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-4f);
    events->PointerMove(1, {360, 2000}); // far past the bottom end
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);
    ExpectRect(ScreenRect(*content), {260, 440, 200, 1000}, "bottom aligned with the viewport");
    events->PointerMove(1, {360, -2000}); // and past the top
    events->PointerUp(1, {360, -2000});
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
    EXPECT_TRUE(clicks.empty()) << "a drag that started on the item is no click";
}

TEST_F(ScrollViewTest, NormalisedPositionIsClampedAndContentSmallerThanTheViewRestsAtItsPivot) {
    Build(1000.0f);
    // Out-of-range input is clamped to 0, the bottom, rather than moving the content beyond its
    // end.
    scroll->SetVerticalNormalizedPosition(-3.0f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);
    ExpectRect(ScreenRect(*content), {260, 440, 200, 1000}, "at the bottom");

    // The content is now shorter than the 400-unit viewport, and still scrolled to the bottom from
    // the step above. Clamp has to bring it back: top at 840, height 100, so y = 740.
    content->SetSizeDelta({0, 100});
    scroll->Clamp();
    ExpectRect(ScreenRect(*content), {260, 740, 200, 100}, "short content held at the top by its pivot");
    events->PointerDown(1, {360, 800});
    events->PointerMove(1, {360, 500});
    EXPECT_NEAR(ScreenRect(*content).y, 740.0f, 0.01f) << "nothing to scroll";
}

TEST_F(ScrollViewTest, ItemsOutsideTheViewportTakeNoTaps) {
    Build(1000.0f);
    // A quarter of the 600-unit range moves the content up by 150, so the item's centre goes from
    // 790 to 940, above the viewport's top edge at 840.
    scroll->SetVerticalNormalizedPosition(0.75f); // the item at the content's top is now above the viewport
    RectTransform *item = content->GameObject().FindChild("Item")->GetComponent<RectTransform>();
    glm::vec2 itemCentre = ScreenRect(*item).Center();
    ASSERT_GT(itemCentre.y, 840.0f);
    ASSERT_LT(itemCentre.y, 1280.0f) << "still on screen, only clipped";
    events->Tap(itemCentre);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ScrollViewTest, DrawListClipsTheContentToTheViewport) {
    Build(1000.0f);
    std::vector<UiDrawItem> items = UiDrawList::Build(events->Canvases());
    // Two entries are expected, the scroll view's background and the item's image. Viewport and
    // content carry no graphic and add none.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0].clip.has_value()) << "the scroll view's own background is outside its viewport";
    ASSERT_TRUE(items[1].clip.has_value());
    ExpectRect(*items[1].clip, {260, 440, 200, 400}, "the item is clipped to the viewport");
}

// Adds nothing to the base; it only gives these tests a suite name of their own.
class PointerDeliveryTest : public UiTestScene {};

TEST_F(PointerDeliveryTest, ButtonStreamsAndProgrammaticClicks) {
    Button &button = MakeButton(MakeCanvas("Ui"), "Button");
    std::vector<std::string> seen;
    button.OnPointerDownAsObservable().Subscribe([&] { seen.push_back("down"); });
    button.OnPointerUpAsObservable().Subscribe([&] { seen.push_back("up"); });
    button.OnClick().Subscribe([&] { seen.push_back("click"); });
    events->Tap(kCentre);
    // Click raises the click stream alone, which is why `seen` ends in a second "click" with no
    // "down" or "up" before it. It returns false and raises nothing when the button is
    // non-interactable or inactive.
    EXPECT_TRUE(button.Click());
    button.interactable = false;
    EXPECT_FALSE(button.Click());
    button.interactable = true;
    button.GameObject().SetActive(false);
    EXPECT_FALSE(button.Click());
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "click", "click"}));
}

TEST_F(PointerDeliveryTest, ReleaseAwayFromThePressedButtonIsNoClick) {
    Canvas &canvas = MakeCanvas("Ui");
    Button &button = MakeButton(canvas, "Button");
    int clicks = 0;
    button.OnClick().Subscribe([&] { ++clicks; });
    events->PointerDown(1, kCentre);
    // The press was on the button, but (10, 10) is outside it; a click needs both ends on the same
    // target.
    events->PointerUp(1, {10, 10});
    EXPECT_EQ(clicks, 0);
}

// One way to make a button unable to take events between press and release. A plain function
// pointer is enough because the lambdas in the rows capture nothing.
struct ChangeBetweenDownAndUp {
    const char *name;
    void (*change)(SceneManager &, Button &);

    // GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its
    // raw bytes.
    friend void PrintTo(const ChangeBetweenDownAndUp &row, std::ostream *out) { *out << row.name; }
};

class PointerSafety : public UiTestScene, public ::testing::WithParamInterface<ChangeBetweenDownAndUp> {};

TEST_P(PointerSafety, NoEventReachesAButtonThatCannotTakeIt) {
    Button &button = MakeButton(MakeCanvas("Ui"), "Button");
    int ups = 0;
    int clicks = 0;
    button.OnPointerUpAsObservable().Subscribe([&] { ++ups; });
    button.OnClick().Subscribe([&] { ++clicks; });
    events->PointerDown(1, kCentre);
    // Press and release share one position, so only this change can hold the events back. The
    // button may no longer exist afterwards, so the test reads just its own counters.
    GetParam().change(*scenes, button);
    events->PointerUp(1, kCentre);
    EXPECT_EQ(ups, 0) << GetParam().name;
    EXPECT_EQ(clicks, 0) << GetParam().name;
}

// The row names become test name suffixes, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerSafety,
    ::testing::Values(
        ChangeBetweenDownAndUp{"Destroyed", [](SceneManager &s, Button &b) { s.DestroyImmediate(b.GameObject()); }},
        ChangeBetweenDownAndUp{"DestroyPending", [](SceneManager &s, Button &b) { s.Destroy(b.GameObject()); }},
        ChangeBetweenDownAndUp{"Deactivated", [](SceneManager &, Button &b) { b.GameObject().SetActive(false); }},
        ChangeBetweenDownAndUp{"MadeNonInteractable", [](SceneManager &, Button &b) { b.interactable = false; }},
        ChangeBetweenDownAndUp{
            "GroupLocked",
            [](SceneManager &, Button &b) { b.GameObject().AddComponent<CanvasGroup>().interactable = false; }}),
    [](const ::testing::TestParamInfo<ChangeBetweenDownAndUp> &info) { return std::string(info.param.name); });

TEST_F(PointerDeliveryTest, AnyObjectWithAPointerTriggerGetsClicks) {
    Canvas &canvas = MakeCanvas("Ui");
    RectTransform &panel = MakeRect(canvas, "Panel", {.size = {300, 300}});
    panel.GameObject().AddComponent<Image>();
    // Lies over the panel's middle and so is the graphic hit first; having no handler, it must
    // pass the click up to its parent.
    RectTransform &label = MakeRect(panel, "Label"); // a child graphic without a handler
    label.GameObject().AddComponent<Image>();
    auto &trigger = panel.GameObject().AddComponent<PointerTrigger>();
    std::vector<glm::vec2> taps;
    trigger.OnPointerClickAsObservable().Subscribe([&](const PointerEventData &d) { taps.push_back(d.position); });
    events->Tap(kCentre);
    EXPECT_EQ(taps, (std::vector<glm::vec2>{kCentre})) << "the click bubbles up from the label";
}

TEST_F(PointerDeliveryTest, TouchesFromTheInputBecomePointerEvents) {
    ScriptedInput input;
    // Separate from the fixture's `events`, because this one reads its touches from the scripted
    // input.
    UiEventSystem system(*scenes, &input);
    Button &button = MakeButton(MakeCanvas("Ui"), "Button");
    int clicks = 0;
    button.OnClick().Subscribe([&] { ++clicks; });
    input.Press(3, kCentre);
    // Both halves of the touch arrive in a single Update and must still make a click. Touch 4
    // below spreads them over two frames, giving the second one.
    input.Release(3); // down and up in one frame
    system.Update();
    input.NextFrame();
    input.Press(4, kCentre);
    system.Update();
    input.NextFrame();
    input.Release(4);
    system.Update();
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerDeliveryTest, DropdownListsItsOptionsAndAClickedItemChoosesIt) {
    Canvas &canvas = MakeCanvas("Ui");
    RectTransform &rect = MakeRect(canvas, "Dropdown", {.position = {0, 300}});
    rect.GameObject().AddComponent<Image>();
    Text &caption = MakeRect(rect, "Caption").GameObject().AddComponent<Text>();
    // Centred at (360, 640), so it spans y = 340 to 940.
    RectTransform &list = MakeRect(canvas, "List", {.size = {300, 600}});
    auto &column = list.GameObject().AddComponent<VerticalLayout>();
    // Rows keep their own height of 100 instead of sharing out the 600, so the second row covers y
    // = 740 to 840 and the tap at 790 lands on it.
    column.childForceExpandHeight = false;
    Button &item = MakeButton(list, "Item", {.size = {300, 100}});
    MakeRect(item, "Label").GameObject().AddComponent<Text>();
    // The template starts hidden, so a list can appear only when the dropdown opens.
    list.GameObject().SetActive(false);

    auto &dropdown = rect.GameObject().AddComponent<Dropdown>();
    dropdown.captionText = &caption;
    dropdown.listTemplate = &list.GameObject();
    dropdown.item = &item.GameObject();
    dropdown.AddOptions({"island_01", "island_02", "island_03"});
    std::vector<int> values;
    dropdown.AddListener([&](int v) { values.push_back(v); });
    EXPECT_EQ(caption.GetText(), "island_01");

    events->Tap({360, 940});
    ASSERT_TRUE(dropdown.IsShown());
    // The rows have only just appeared and need their positions before a tap can be matched to
    // one.
    events->RefreshLayout();
    events->Tap({360, 790}); // the second row of the list, whose top is at 940
    EXPECT_FALSE(dropdown.IsShown());
    EXPECT_EQ(values, (std::vector<int>{1}));
    EXPECT_EQ(caption.GetText(), "island_02");
    // Clearing resets both the chosen index, which was 1, and the caption.
    dropdown.ClearOptions();
    EXPECT_EQ(dropdown.Value(), 0);
    EXPECT_EQ(caption.GetText(), "");
}

TEST_F(PointerDeliveryTest, InputFieldTakesTypedTextWhileFocused) {
    ScriptedInput input;
    UiEventSystem system(*scenes, &input);
    Canvas &canvas = MakeCanvas("Ui");
    RectTransform &rect = MakeRect(canvas, "Field", {.size = {300, 60}});
    rect.GameObject().AddComponent<Image>();
    auto &field = rect.GameObject().AddComponent<InputField>();
    field.characterLimit = 4;
    std::vector<std::string> ended;
    field.AddEndEditListener([&](const std::string &text) { ended.push_back(text); });

    // Typed and consumed before the field is focused; this text must not turn up later either.
    input.Type("ignored");
    system.Update();
    input.NextFrame();
    EXPECT_EQ(field.GetText(), "") << "unfocused";

    input.Press(1, kCentre);
    input.Release(1);
    system.Update();
    input.NextFrame();
    // The accented letter takes two bytes, so four characters are five bytes here. The \xA9 escape
    // ends at the x because x is no hexadecimal digit.
    input.Type("7\xC3\xA9xyz"); // "7éxyz": cut to four characters, not four bytes
    system.Update();
    input.NextFrame();
    EXPECT_EQ(field.GetText(), "7\xC3\xA9xy");
    input.SetKey(Key::Backspace, true);
    system.Update();
    input.NextFrame();
    // A second Update with the key still down. Deleting per frame would leave "7\xC3\xA9" instead
    // of three characters.
    system.Update(); // still held: one deletion per press
    input.SetKey(Key::Backspace, false);
    // Sent in the same frame as the key release. The listener must get the text once, after the
    // deletion.
    input.Press(2, {10, 10}); // a press elsewhere ends the edit
    system.Update();
    EXPECT_EQ(field.GetText(), "7\xC3\xA9x");
    EXPECT_EQ(ended, (std::vector<std::string>{"7\xC3\xA9x"}));
}

TEST_F(PointerDeliveryTest, SafeAreaFitsTheScreensSafeRectAndReportsTheInsets) {
    Canvas &canvas = MakeCanvas("Ui");
    auto &scaler = canvas.GameObject().AddComponent<CanvasScaler>();
    scaler.referenceResolution = {360.0f, 640.0f}; // two pixels per unit
    RectTransform &rect = MakeRect(canvas, "Safe");
    auto &area = rect.GameObject().AddComponent<SafeArea>();
    events->RefreshLayout();
    ExpectRect(ScreenRect(rect), {0, 0, 720, 1280}, "desktop: the whole screen");
    ExpectRect(area.UnsafeRect(), {0, 0, 0, 0}, "desktop: nothing unsafe");

    // Margins in pixels are 40 left, 60 below, 720 - 680 = 40 right and 1280 - 1160 = 120 above.
    Screen::SetSafeArea({40.0f, 60.0f, 640.0f, 1100.0f});
    events->RefreshLayout();
    ExpectRect(ScreenRect(rect), {40, 60, 640, 1100}, "notched");
    // x and y hold the left and bottom insets, 40 / 2 and 60 / 2. Width and height hold the sums
    // of opposite sides, (40 + 40) / 2 = 40 and (60 + 120) / 2 = 90, not the right and top insets.
    ExpectRect(area.UnsafeRect(), {20, 30, 40, 90}, "insets in canvas units");
}

} // namespace
} // namespace ui_test
