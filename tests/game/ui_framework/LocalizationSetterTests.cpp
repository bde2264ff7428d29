/*
 * Follows texts from a language change to the screen: a provider announces the new language, and
 * the setter or a helper asks it for each key and writes the answer into the text element. The
 * fake provider counts and records those requests, which shows how often and in which order views
 * are rewritten, while font fallbacks and log lines show the font switching. Views sit in a scene
 * list, dropped when the scene unloads, or in an application list that survives it. The final test
 * joins the setter to the real provider, where the setter must be initialized first to hear the
 * start language.
 */
#include "LocalizationFixture.h"
#include "UiWindowsFixture.h"

#include "game/ui_framework/LocalizationHelper.h"
#include "game/ui_framework/LocalizationProviderVexolt.h"
#include "game/ui_framework/LocalizationSetter.h"

#include "engine/di/Injectors.h"
#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/Text.h"

#include <memory>

namespace {

using namespace l10n_test;
using ui_windows_test::HeadlessScene;
using ui_windows_test::PlainView;

// Texts are "<key>@<language>"; every Get is counted.
class FakeProvider final : public game::ILocalizationProvider {
public:
    engine::Observable<std::string> OnChangeLanguage() const override { return _changes.AsObservable(); }
    std::string Get(const std::string &key, const std::vector<std::string> &) override {
        ++gets;
        asked.push_back(key);
        return key + "@" + language;
    }
    bool HasKey(const std::string &) override { return true; }
    std::string GetCurrentLanguage() override { return language; }
    std::vector<std::string> GetAvailableLanguages() override { return {"English", "Japanese"}; }
    // The language changes before the announcement because listeners call Get from inside it and
    // must receive the new texts. Naming the current language again still announces, which the
    // font test uses.
    void ChangeLanguage(const std::string &name) override {
        language = name;
        _changes.OnNext(name);
    }
    std::string GetTime(int64_t) override { return {}; }
    void ChangeLocalization() override {}
    std::string GetTimeFormatFull() override { return {}; }
    std::string GetTimeFormatHoursMinutes() override { return {}; }
    std::string GetTimeFormatMinutesSeconds() override { return {}; }

    std::string language = "English";
    int gets = 0;
    std::vector<std::string> asked;

private:
    engine::Subject<std::string> _changes;
};

// A scene with views whose text children carry keys, a default font with
// two fallbacks, and the setter over a fake provider.
class LocalizationSetterTest : public LocalizationFixture {
protected:
    // The base part runs first: it clears the static provider, which constructing the setter then
    // fills, and offers the languages, including the font override for Japanese.
    void SetUp() override {
        LocalizationFixture::SetUp();
        mono.SetIdentity("Fonts/DejaVuSansMono", "DejaVuSansMono");
        cjk.SetIdentity("Fonts/NotoSansCJK", "NotoSansCJK");
        font.SetIdentity("Fonts/Default", "Default");
        // The empty slot in the middle checks that the setter copes with a missing fallback.
        font.SetFallbacks({&mono, nullptr, &cjk});
        setter = std::make_unique<game::LocalizationSetter>(config, &font, provider, tree.scenes);
        setter->Initialize();
    }
    void TearDown() override {
        // The last test in the file leaves the setter empty, hence the check. The setter goes
        // before the base class clears the static provider.
        if (setter)
            setter->Dispose();
        setter.reset();
        LocalizationFixture::TearDown();
    }

    // A view with one text per key (an empty key makes an item without a key).
    PlainView &View(const std::string &name, const std::vector<std::string> &keys) {
        engine::SceneObject &object = tree.Object(name);
        PlainView &view = object.AddComponent<PlainView>();
        for (size_t i = 0; i < keys.size(); ++i) {
            // Child names are built from the view's name and the index, so views in one test need
            // different names to keep their texts apart.
            engine::SceneObject &child = tree.Object(name + "Text" + std::to_string(i), &object);
            engine::Text &text = child.AddComponent<engine::Text>();
            view.localizationFields.push_back({engine::ObjectRef<engine::Text>(text), keys[i]});
        }
        return view;
    }
    static std::string TextOf(const PlainView &view, size_t index = 0) {
        return view.localizationFields.at(index).TextField->GetText();
    }
    std::vector<std::string> FallbackNames() const {
        std::vector<std::string> names;
        for (const engine::FontAsset *fallback : font.Fallbacks())
            names.push_back(fallback != nullptr ? fallback->Name() : "none");
        return names;
    }
    // Raises the unload signal without destroying anything, so a test can still read the texts of
    // views that were in the scene.
    void UnloadScene() { tree.scenes.SceneUnloaded().Invoke(*tree.scenes.ActiveScene()); }

    HeadlessScene tree;
    FakeProvider provider;
    engine::FontAsset font, mono, cjk;
    std::unique_ptr<game::LocalizationSetter> setter;
};

TEST_F(LocalizationSetterTest, WritesARegisteredViewAtOnceAndSkipsItemsWithoutKeyOrText) {
    PlainView &view = View("Shop", {"shop_title", "", "shop_buy"});
    // Has a key but no text element, the opposite case to the empty key above. Of the four items
    // two are complete, so two requests are expected.
    view.localizationFields.push_back({engine::ObjectRef<engine::Text>(), "no_text_element"});
    setter->InitLocalizable(&view);
    EXPECT_EQ(TextOf(view, 0), "shop_title@English");
    EXPECT_EQ(TextOf(view, 1), "");
    EXPECT_EQ(TextOf(view, 2), "shop_buy@English");
    EXPECT_EQ(provider.gets, 2);
}

TEST_F(LocalizationSetterTest, IgnoresAViewWithoutItemsAndWritesATwiceRegisteredViewOnce) {
    PlainView &empty = View("Empty", {});
    PlainView &view = View("Hud", {"hud_level"});
    setter->InitLocalizable(&empty);
    setter->InitLocalizable(&view);
    setter->InitLocalizable(&view);
    // A null view is accepted and causes no request.
    setter->InitLocalizableProject(nullptr);
    EXPECT_EQ(provider.gets, 1);

    // The count so far shows that the second registration wrote nothing; from zero, the change
    // shows that the view was not listed twice either.
    provider.gets = 0;
    provider.ChangeLanguage("Japanese");
    EXPECT_EQ(provider.gets, 1) << "listed once, rewritten once";
    EXPECT_EQ(TextOf(view), "hud_level@Japanese");
}

TEST_F(LocalizationSetterTest, AfterASceneUnloadOnlyTheApplicationListIsRewritten) {
    PlainView &sceneView = View("Shop", {"shop_title"});
    PlainView &loading = View("Loading", {"ui_loading"});
    setter->InitLocalizable(&sceneView);
    setter->InitLocalizableProject(&loading);
    UnloadScene();
    provider.ChangeLanguage("Japanese");
    // The view still exists, so its old text proves that the setter forgot it and not that it was
    // gone.
    EXPECT_EQ(TextOf(sceneView), "shop_title@English");
    EXPECT_EQ(TextOf(loading), "ui_loading@Japanese");
}

TEST_F(LocalizationSetterTest, RewritesTheSceneListBeforeTheApplicationList) {
    PlainView &loading = View("Loading", {"ui_loading"});
    PlainView &sceneView = View("Shop", {"shop_title", "shop_buy"});
    // Registered in the opposite order to the expected one, so the result can't come from
    // registration order. Within a view the items keep their own order.
    setter->InitLocalizableProject(&loading);
    setter->InitLocalizable(&sceneView);
    provider.asked.clear();
    provider.ChangeLanguage("Japanese");
    EXPECT_EQ(provider.asked, (std::vector<std::string>{"shop_title", "shop_buy", "ui_loading"}));
}

TEST_F(LocalizationSetterTest, RemoveTakesAViewOutOfEveryList) {
    PlainView &loading = View("Loading", {"ui_loading"});
    PlainView &both = View("Both", {"both"});
    setter->InitLocalizableProject(&loading);
    setter->InitLocalizableProject(&both);
    setter->InitLocalizable(&both);
    setter->Remove(&loading);
    // One call has to clear both lists; a leftover entry in either would show up as a request.
    setter->Remove(&both);
    provider.gets = 0;
    provider.ChangeLanguage("Japanese");
    EXPECT_EQ(provider.gets, 0);
    EXPECT_EQ(TextOf(loading), "ui_loading@English");
}

TEST_F(LocalizationSetterTest, AViewDestroyedBeforeTheUnloadIsSkippedAndDropped) {
    PlainView &gone = View("Gone", {"gone"});
    PlainView &kept = View("Kept", {"kept"});
    setter->InitLocalizable(&gone);
    setter->InitLocalizableProject(&gone);
    setter->InitLocalizable(&kept);
    // The setter still lists this view twice when its object goes, and must notice that without
    // touching it. The reference gone is not usable from here on.
    tree.scenes.DestroyImmediate(gone.GameObject());
    provider.gets = 0;
    provider.ChangeLanguage("Japanese");
    EXPECT_EQ(provider.gets, 1);
    EXPECT_EQ(TextOf(kept), "kept@Japanese");
    UnloadScene();
    provider.ChangeLanguage("English");
    // Still 1, from the previous change: the unload emptied the scene list that held kept, and the
    // application list held nothing but the destroyed view.
    EXPECT_EQ(provider.gets, 1);
}

TEST_F(LocalizationSetterTest, ALanguageFontGoesFirstAndTheDefaultOrderComesBack) {
    EXPECT_EQ(FallbackNames(), (std::vector<std::string>{"DejaVuSansMono", "none", "NotoSansCJK"}));
    engine::LogCapture log;
    provider.ChangeLanguage("Japanese");
    EXPECT_EQ(FallbackNames(), (std::vector<std::string>{"NotoSansCJK", "DejaVuSansMono", "none"}));
    provider.ChangeLanguage("English");
    // The order is not quite the starting one: the two real fonts take the first places and the
    // empty slot, which began in the middle, ends up last.
    EXPECT_EQ(FallbackNames(), (std::vector<std::string>{"DejaVuSansMono", "NotoSansCJK", "none"}))
        << "the saved fallbacks (missing ones skipped) go back to their places";
    provider.ChangeLanguage("Japanese");
    // Applying the same override twice must not list the font twice or lose another one.
    provider.ChangeLanguage("Japanese");
    EXPECT_EQ(FallbackNames(), (std::vector<std::string>{"NotoSansCJK", "DejaVuSansMono", "none"}));

    std::vector<std::string> lines;
    for (const engine::LogLine &line : log.Lines())
        lines.push_back(line.text);
    // Seven lines for four changes: each Japanese one logs the decision and then the apply, the
    // English one the decision alone. The comparison is exact, so any other line logged meanwhile
    // would fail it. Neighbouring literals join into one line.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[LocalizationSetter] TryOverrideFont language = Japanese; hasOverrideFontAsset = True; "
                         "fontAssetName = NotoSansCJK",
                         "[LocalizationSetter] TryOverrideFont apply fontAssetName = NotoSansCJK",
                         "[LocalizationSetter] TryOverrideFont language = English; hasOverrideFontAsset = False; "
                         "fontAssetName = ",
                         "[LocalizationSetter] TryOverrideFont language = Japanese; hasOverrideFontAsset = True; "
                         "fontAssetName = NotoSansCJK",
                         "[LocalizationSetter] TryOverrideFont apply fontAssetName = NotoSansCJK",
                         "[LocalizationSetter] TryOverrideFont language = Japanese; hasOverrideFontAsset = True; "
                         "fontAssetName = NotoSansCJK",
                         "[LocalizationSetter] TryOverrideFont apply fontAssetName = NotoSansCJK",
                     }));
}

TEST_F(LocalizationSetterTest, AnOverrideFontMissingFromTheFallbacksChangesNothing) {
    // Japanese asks for NotoSansCJK, which is no longer among the fallbacks. The setter is rebuilt
    // so that it starts from this shorter list.
    font.SetFallbacks({&mono});
    // Disposed by hand first, because the assignment below creates the new setter before it
    // destroys the old one.
    setter->Dispose();
    setter = std::make_unique<game::LocalizationSetter>(config, &font, provider, tree.scenes);
    setter->Initialize();
    engine::LogCapture log;
    provider.ChangeLanguage("Japanese");
    EXPECT_EQ(FallbackNames(), (std::vector<std::string>{"DejaVuSansMono"}));
    EXPECT_FALSE(log.Contains("apply"));
}

TEST(LocalizationSetterProvider, TheNewestSettersProviderServesEverySetterUntilThatSetterGoes) {
    HeadlessScene tree;
    game::GameConfig config;
    FakeProvider appProvider, childProvider;
    // This test does not use the fixture, so it clears the static provider itself.
    game::LocalizationSetter::ResetProvider();
    PlainView &view = tree.Object("View").AddComponent<PlainView>();
    engine::Text &text = tree.Object("Text").AddComponent<engine::Text>();
    view.localizationFields.push_back({engine::ObjectRef<engine::Text>(text), "key"});

    // Construction alone publishes the provider; neither setter is initialized in this test.
    auto app = std::make_unique<game::LocalizationSetter>(config, nullptr, appProvider, tree.scenes);
    EXPECT_EQ(game::LocalizationSetter::Provider(), &appProvider);
    auto child = std::make_unique<game::LocalizationSetter>(config, nullptr, childProvider, tree.scenes);
    EXPECT_EQ(game::LocalizationSetter::Provider(), &childProvider);
    // Registered with the older setter, yet the newer one's provider is asked, because writing
    // goes through the static provider and not the setter's own.
    app->InitLocalizable(&view);
    EXPECT_EQ(childProvider.gets, 1) << "the shared provider writes for every setter";

    child.reset();
    EXPECT_EQ(game::LocalizationSetter::Provider(), &appProvider) << "never left on a provider that may go";
    // Registering a listed view again writes nothing, so it is taken out first to make the next
    // call ask the restored provider.
    app->Remove(&view);
    app->InitLocalizable(&view);
    EXPECT_EQ(appProvider.gets, 1);

    app.reset();
    EXPECT_EQ(game::LocalizationSetter::Provider(), nullptr);
    // Blanked so that a write by the next call would be visible.
    text.SetText("");
    game::LocalizationSetter::ApplyLocalization(view); // no provider: nothing written, nothing breaks
    EXPECT_EQ(text.GetText(), "");
}

TEST(LocalizationHelper, WritesItsTextsWhenInjectedAndOnEveryChangeWhileItLives) {
    HeadlessScene tree;
    FakeProvider provider;
    engine::SceneObject &object = tree.Object("Sign");
    auto &helper = object.AddComponent<game::LocalizationHelper>();
    engine::Text &text = tree.Object("SignText", &object).AddComponent<engine::Text>();
    helper.localizationFields.push_back({engine::ObjectRef<engine::Text>(text), "sign"});
    helper.localizationFields.push_back({engine::ObjectRef<engine::Text>(), "no_text"});
    // Construct both writes the current texts and subscribes, so the fields have to be filled
    // before it. The item without a text element is passed over.
    helper.Construct(provider);
    EXPECT_EQ(text.GetText(), "sign@English");
    provider.ChangeLanguage("Japanese");
    EXPECT_EQ(text.GetText(), "sign@Japanese");
    // Takes the helper and its child text with it, so text and helper must not be used after this.
    // A subscription that outlived them would show up as a request.
    tree.scenes.DestroyImmediate(object);
    provider.gets = 0;
    provider.ChangeLanguage("English");
    EXPECT_EQ(provider.gets, 0) << "the subscription ends with the object";
}

TEST(LocalizationHelper, IsInjectedFromTheScopeLikeEverySceneObject) {
    HeadlessScene tree;
    FakeProvider provider;
    // Injection below sees the helper as a plain Component, so its type has to be registered for
    // its Construct to be found.
    game::LocalizationHelper::RegisterType(tree.types);
    engine::Time time;
    engine::Scope scope("level", time);
    scope.Bind<game::ILocalizationProvider>().FromInstance(&provider);
    // An assertion that ends the test, since injecting from a scope that failed to build would say
    // nothing about the helper.
    ASSERT_TRUE(scope.Build());
    auto &helper = tree.Object("Sign").AddComponent<game::LocalizationHelper>();
    engine::Text &text = tree.Object("SignText").AddComponent<engine::Text>();
    // Added before the injection, which is the moment the text is written.
    helper.localizationFields.push_back({engine::ObjectRef<engine::Text>(text), "sign"});
    EXPECT_EQ(engine::Injectors::Shared().Inject<engine::Component>(scope, helper), engine::InjectResult::Injected);
    EXPECT_EQ(text.GetText(), "sign@English");
    scope.Dispose();
}

// The two services together, as the application scope starts them: the
// setter listens before the provider announces the start language.
TEST_F(LocalizationSetterTest, RemoteConfigurationArrivingLaterRewritesEveryRegisteredText) {
    // The fixture's setter works over the fake provider, so it is retired before one over the real
    // provider takes its place.
    setter->Dispose();
    setter.reset();
    sdk::OfflineVexolt &vexolt = StartSdk(sdk::VexoltLanguage::English, 1);
    remote.isInitialized = false;
    game::LocalizationProviderVexolt real(config, remote, prefs, &device);
    setter = std::make_unique<game::LocalizationSetter>(config, &font, real, tree.scenes);
    PlainView &hud = View("Hud", {"greeting"});
    PlainView &loading = View("Loading", {"day"});
    setter->Initialize();
    real.Initialize();
    setter->InitLocalizable(&hud);
    setter->InitLocalizableProject(&loading);
    // Without texts the SDK hands back the key, so the key itself is shown until the rewrite.
    // After the frame and the signal, "greeting" turns into "Hello" and "day" into "d", one view
    // from each list.
    EXPECT_EQ(TextOf(hud), "greeting") << "the SDK has no texts yet";

    vexolt.OnFrame();
    engine::LogCapture log;
    remote.BecomeReady();
    EXPECT_TRUE(log.Contains("[LocalizationProviderVexolt] RemoteConfigInitialized"));
    EXPECT_EQ(TextOf(hud), "Hello");
    EXPECT_EQ(TextOf(loading), "d");
    real.Dispose();
    // The setter is a member and would outlive the local provider it refers to, so it is disposed
    // and released before the test body ends.
    setter->Dispose();
    setter.reset();
}

} // namespace
