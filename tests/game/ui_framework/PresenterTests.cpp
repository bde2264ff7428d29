/*
 * Pins down what a presenter and its view do on show, hide, lock, initialise, translate and
 * dispose, and how a scope registers the two together. The presenter tests build a view under the
 * fixture's canvas and connect the presenter by hand through Inject. Where order matters, Watch
 * adds the view and presenter streams to the journal that already receives the bus signals, and
 * the whole journal is compared. The registration tests let a scope copy a view template instead,
 * and a probe presenter records what was already set when it was started.
 */
#include "UiFrameworkFixture.h"

#include "game/ui_framework/DiContainerUiExtensions.h"

#include "engine/di/Scope.h"
#include "engine/scene/Template.h"

#include <cctype>

namespace ui_framework_test {
namespace {

class PresenterTest : public UiFrameworkFixture {
protected:
    // Has no view or services until Inject is called, so each test injects it before using it.
    TestPresenter presenter;
};

enum class Step { Show, Hide };

// One row of the order table: the state the view starts in, the call to make, and the complete
// journal that the call must leave.
struct OrderCase {
    const char *name;
    bool startShown;
    bool withFeedbacks;
    Step step;
    bool endShown;
    Journal expected;
    // GoogleTest finds this overload by argument lookup and prints the row's name in its messages
    // instead of the raw bytes of the struct.
    friend void PrintTo(const OrderCase &row, std::ostream *out) { *out << row.name; }
};

class PresenterOrder : public PresenterTest, public ::testing::WithParamInterface<OrderCase> {};

// Neither call stops early when the view is already in the wanted state. Showing a shown view
// gives all four entries again. Hiding a hidden one gives three: the view itself stays silent, but
// the presenter still reports its own hide and fires both signals. Without feedback players the
// feedback signal is still sent with a null player, which the journal writes as "none".
TEST_P(PresenterOrder, RunsItsStepsInOrderWithoutAStateCheck) {
    const OrderCase &row = GetParam();
    TestView &view = MakeView("Panel", row.withFeedbacks);
    view.GameObject().SetActive(row.startShown);
    Inject(presenter, view);
    // Subscribed only after the start state is set, so that setting it cannot add entries to the
    // journal.
    Watch(view, presenter);

    if (row.step == Step::Show)
        presenter.Show();
    else
        presenter.Hide();

    // Comparing the whole journal catches a missing or additional step as well as a wrong order.
    EXPECT_EQ(journal, row.expected) << row.name;
    EXPECT_EQ(presenter.IsShow(), row.endShown) << row.name;
}

INSTANTIATE_TEST_SUITE_P(
    UiPresenter, PresenterOrder,
    ::testing::Values(
        OrderCase{"show a hidden view",
                  false,
                  true,
                  Step::Show,
                  true,
                  {"view OnShow Panel", "presenter OnShow", "SignalShowView Panel", "SignalPlayFeedback PanelShowFx"}},
        OrderCase{"show a shown view again",
                  true,
                  true,
                  Step::Show,
                  true,
                  {"view OnShow Panel", "presenter OnShow", "SignalShowView Panel", "SignalPlayFeedback PanelShowFx"}},
        OrderCase{"hide a shown view",
                  true,
                  true,
                  Step::Hide,
                  false,
                  {"view OnHide Panel", "presenter OnHide", "SignalHideView Panel", "SignalPlayFeedback PanelHideFx"}},
        OrderCase{"hide a hidden view: no view OnHide",
                  false,
                  true,
                  Step::Hide,
                  false,
                  {"presenter OnHide", "SignalHideView Panel", "SignalPlayFeedback PanelHideFx"}},
        OrderCase{"show without feedback players",
                  false,
                  false,
                  Step::Show,
                  true,
                  {"view OnShow Panel", "presenter OnShow", "SignalShowView Panel", "SignalPlayFeedback none"}},
        OrderCase{"hide without feedback players",
                  true,
                  false,
                  Step::Hide,
                  false,
                  {"view OnHide Panel", "presenter OnHide", "SignalHideView Panel", "SignalPlayFeedback none"}}),
    [](const auto &info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "hide a
        // hidden view: no view OnHide" becomes "hide_a_hidden_view__no_view_OnHide". Names must
        // also stay distinct after the replacement, or the suite cannot be registered.
        std::string name = info.param.name;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST_F(PresenterTest, ViewShowEmitsEvenWithoutChangeButHideOnlyActsOnAnActiveObject) {
    TestView &view = MakeView("Panel");
    Inject(presenter, view);
    Watch(view, presenter);
    // The streams are already watched here, so the empty journal below also shows that switching
    // the object off directly emits nothing.
    view.GameObject().SetActive(false);

    view.Hide();
    EXPECT_TRUE(journal.empty()) << "Hide on an inactive view emits nothing";

    // Going through the view alone leaves the presenter out: the journal holds just the view's
    // entry, with no presenter event and no bus signal.
    view.Show(false);
    EXPECT_EQ(journal, Journal{"view OnHide Panel"}) << "Show(false) emits although the view was already off";
    EXPECT_FALSE(view.IsShow());
}

// Tests both halves: own flag on under an inactive canvas counts as shown, and own flag off under
// an active canvas counts as hidden.
TEST_F(PresenterTest, IsShowReadsTheOwnFlagWhateverTheParents) {
    TestView &view = MakeView("Panel");
    canvas->GameObject().SetActive(false);
    Inject(presenter, view);
    EXPECT_TRUE(presenter.IsShow());
    view.GameObject().SetActive(false);
    canvas->GameObject().SetActive(true);
    EXPECT_FALSE(presenter.IsShow());
}

TEST_F(PresenterTest, LockLeavesButtonsOfAnInactivePartEnabled) {
    TestView &view = MakeView("Panel");
    RectTransform &part = MakeRect(view.GameObject(), "Part");
    Button &hidden = MakeButton(part.GameObject(), "HiddenButton");
    // Switched off before Lock, which passes over buttons whose object is inactive at that moment.
    part.GameObject().SetActive(false);
    Inject(presenter, view);

    presenter.Lock(true);
    EXPECT_FALSE(view.button->Enabled());
    EXPECT_FALSE(view.button->Click()) << "a locked button does not click";
    part.GameObject().SetActive(true);
    EXPECT_TRUE(hidden.Enabled()) << "the part was inactive when the view was locked";
    EXPECT_TRUE(hidden.Click());

    presenter.Lock(false);
    EXPECT_TRUE(view.button->Enabled());
    EXPECT_TRUE(view.button->Click());
}

// Buttons are wired once, when Initialize runs. One that becomes active later still clicks but
// sends no signal. Watch is not needed here, as the setter and the bus write to the journal on
// their own.
TEST_F(PresenterTest, InitializeLocalisesTheViewAndWiresOnlyTheButtonsActiveThen) {
    TestView &view = MakeView("Panel");
    RectTransform &part = MakeRect(view.GameObject(), "Part");
    Button &late = MakeButton(part.GameObject(), "LateButton");
    part.GameObject().SetActive(false);
    Inject(presenter, view);

    presenter.Initialize();
    part.GameObject().SetActive(true);
    // Clicked before the wired button, so a signal from it would appear between the two expected
    // entries.
    late.Click();
    view.button->Click();

    EXPECT_EQ(journal, (Journal{"InitLocalizable Panel", "SignalButtonClick PanelButton"}));
}

TEST_F(PresenterTest, BaseShowWithAnimationShowsAndCompletesBeforeReturning) {
    TestView &view = MakeView("Panel");
    view.GameObject().SetActive(false);
    Inject(presenter, view);
    bool isComplete = false;

    // The callback reads the state itself, so the flag becomes true only if the view was already
    // shown when the callback ran.
    presenter.ShowWithAnimation([&] { isComplete = presenter.IsShow(); });
    EXPECT_TRUE(isComplete) << "complete runs at once, after the show";
    EXPECT_TRUE(presenter.IsShow());

    // Cleared so that the check after the hide cannot pass on the value left by the show.
    isComplete = false;
    presenter.HideWithAnimation([&] { isComplete = !presenter.IsShow(); });
    EXPECT_TRUE(isComplete) << "complete runs at once, after the hide";
    EXPECT_FALSE(presenter.IsShow());
    presenter.ShowWithAnimation(nullptr); // an empty callback is allowed
    EXPECT_TRUE(presenter.IsShow());
}

TEST_F(PresenterTest, TranslateAsksTheProviderAndDisposeEndsTheBag) {
    TestView &view = MakeView("Panel");
    Inject(presenter, view);
    // The recording localisation joins the key and its arguments with bars, so the result proves
    // that both reached the provider in order.
    EXPECT_EQ(presenter.Translate("title", {"3", "x"}), "title|3|x");

    Subject<int> source;
    int seen = 0;
    // The using declaration makes the presenter's bag accessible to the test.
    struct Exposed : TestPresenter {
        using TestPresenter::Disposables;
    };
    // Never injected: Dispose has to work on a presenter that has no view or services.
    Exposed exposed;
    source.Subscribe([&](int) { ++seen; }).AddTo(exposed.Disposables);
    source.OnNext(1);
    exposed.Dispose();
    // Sent after Dispose, which has ended the subscription, so the count stays at 1.
    source.OnNext(2);
    EXPECT_EQ(seen, 1);
}

// ---- registration ----

// Records what it could see when the scope started it.
class ProbePresenter : public UiPresenter<TestView> {
public:
    // The journal is a constructor dependency that the scope supplies, which is why the binding in
    // the test names it with WithDeps.
    explicit ProbePresenter(Journal &probe) : _probe(probe) {}

    // Records before calling the base, so the entry shows that view and localisation were set
    // before Initialize began and not by it.
    void Initialize() override {
        _probe.push_back(std::string("view ") + NameOf(View()) + ", localisation " +
                         (Localization() != nullptr ? "set" : "none"));
        UiPresenter<TestView>::Initialize();
    }

private:
    Journal &_probe;
};

class RegistrationTest : public UiFrameworkFixture {
protected:
    // Owns its root object, which is separate from the fixture's scene, so whatever turns up under
    // the canvas has to be a copy.
    Template viewTemplate{std::make_unique<SceneObject>("Shop")};
    // Kept apart from the fixture's journal, so that what the presenter saw and what the setter
    // was asked to do can be compared separately.
    Journal probe;

    void SetUp() override {
        UiFrameworkFixture::SetUp();
        SceneObject &root = viewTemplate.MutableRoot();
        root.AddComponent<RectTransform>();
        TestView &view = root.AddComponent<TestView>();
        // One entry is enough to tell a copy that carries the template's field values from a newly
        // made, empty view.
        view.localizationFields.push_back({nullptr, "shop_title"});
    }

    // Binds the services a presenter's base needs, plus the probe as the Journal. The instances
    // are pointers to fixture members, so the scope must not outlive the fixture.
    std::unique_ptr<Scope> MakeScope() {
        auto scope = std::make_unique<Scope>("level", time);
        scope->Bind<ILocalizationProvider>().FromInstance(static_cast<ILocalizationProvider *>(&localization));
        scope->Bind<ILocalizationSetter>().FromInstance(static_cast<ILocalizationSetter *>(&setter));
        scope->Bind<SignalBus>().FromInstance(&bus);
        scope->Bind<Journal>().FromInstance(&probe);
        return scope;
    }
};

TEST_F(RegistrationTest, BindViewPresenterCopiesTheTemplateUnderTheCanvasAndSetsTheBaseFieldsFirst) {
    auto scope = MakeScope();
    DiContainerUiExtensions::BindViewPresenter<TestView, ProbePresenter>(
        *scope, *viewTemplate.Root().GetComponent<TestView>(), *canvas)
        .WithDeps<Journal>();
    ASSERT_TRUE(scope->Build());

    auto *copy = canvas->GameObject().FindChild("Shop(Clone)");
    ASSERT_NE(copy, nullptr) << "the view is a copy of the template under the canvas";
    TestView &view = scope->Resolve<TestView>();
    // The view resolved from the scope has to be the copy under the canvas, not the component on
    // the template.
    EXPECT_EQ(&view.GameObject(), copy);
    EXPECT_EQ(view.localizationFields.size(), 1u) << "the copy keeps the template's fields";
    EXPECT_EQ(probe, Journal{"view Shop(Clone), localisation set"});
    EXPECT_EQ(journal, Journal{"InitLocalizable Shop(Clone)"}) << "the base Initialize ran with the setter";

    auto presenters = scope->ResolveAll<IUiPresenter>();
    ASSERT_EQ(presenters.size(), 1u);
    EXPECT_EQ(presenters[0]->GetUiView(), &view);
    // Resolving by interface and by concrete type must give the same object. Two instances would
    // mean two presenters driving one view.
    EXPECT_EQ(presenters[0], static_cast<IUiPresenter *>(&scope->Resolve<ProbePresenter>()));
    // Disposed here while the canvas and its scene still exist, since TearDown destroys them.
    scope->Dispose();
}

// Also covers the other form of the call, which takes the template's root object and a parent
// transform instead of a view component and a canvas.
TEST_F(RegistrationTest, BindPresenterWithArgumentHandsTheArgumentToTheConstructor) {
    struct Titled : UiPresenter<TestView> {
        explicit Titled(std::string title) : title(std::move(title)) {}
        std::string title;
    };
    auto scope = MakeScope();
    DiContainerUiExtensions::BindViewPresenterWithArgument<TestView, Titled, std::string>(
        *scope, viewTemplate.Root(), canvas->GetTransform(), std::string("Shop"));
    ASSERT_TRUE(scope->Build());
    Titled &presenter = scope->Resolve<Titled>();
    EXPECT_EQ(presenter.title, "Shop");
    // The presenter and the scope must agree on one view instance.
    EXPECT_EQ(presenter.View(), &scope->Resolve<TestView>());
    scope->Dispose();
}

// Only the bus is bound, so the localisation services cannot be resolved. Build reports this by
// returning false, and the log names the missing service.
TEST_F(RegistrationTest, AMissingBaseServiceFailsTheBuildWithALogLine) {
    LogCapture log;
    auto scope = std::make_unique<Scope>("level", time);
    scope->Bind<SignalBus>().FromInstance(&bus);
    DiContainerUiExtensions::BindViewPresenter<TestView, TestPresenter>(
        *scope, *viewTemplate.Root().GetComponent<TestView>(), canvas->GameObject());
    EXPECT_FALSE(scope->Build());
    EXPECT_TRUE(log.Contains("ILocalizationProvider"));
    // A scope whose build has failed must still accept Dispose.
    scope->Dispose();
}

} // namespace
} // namespace ui_framework_test
