/*
 * Checks a presenter group that is filled from a dependency scope: its members, the search for a
 * shown one, locking, group-wide show and hide, and sibling reordering with restore. The fixture
 * binds fake presenters, builds the scope and then resolves the scheme, so the group and the tests
 * work on the same instances. Calls on the group appear as lines in one shared journal, in the
 * order they were made. The sibling tests add a scene tree whose child order can be read back as
 * names, and the last test checks the matching group for views.
 */
#include "UiWindowsFixture.h"

#include "game/ui_framework/UiSchemeBuilder.h"
#include "game/ui_framework/UiSchemeViewBuilder.h"

#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"

namespace {

using namespace ui_windows_test;

struct TopBar final : FakePresenter {};
struct Shop final : FakePresenter {};
struct Settings final : FakePresenter {};
struct NotInGroup final : FakePresenter {};
struct NeverBound final : FakePresenter {};

// The fixture never calls Initialize on this scheme and expects its members to be there once the
// scope has resolved it. A scheme built outside the scope, such as Broken below, has to be
// initialised by hand.
class TestScheme final : public game::UiSchemeBuilder {
public:
    using UiSchemeBuilder::UiSchemeBuilder;
    // The order of these calls is the group order, which the journal checks and the search for the
    // first shown member rely on.
    void Initialize() override {
        AddPresenter<TopBar>();
        AddPresenter<Shop>();
        AddPresenter<Settings>();
    }
};

class TestViewScheme final : public game::UiSchemeViewBuilder {
public:
    using UiSchemeViewBuilder::UiSchemeViewBuilder;
    void Initialize() override { AddView<PlainView>(); }
};

// A level scope holding three grouped presenters and one outside the group,
// each named after its type and journalling into `journal`.
class UiSchemeBuilderTest : public ::testing::Test {
protected:
    // Bindings come before Build and names after it, because a name is written into the instance
    // the scope resolves. NotInGroup is bound and journals like the others, so a group call that
    // reached it by mistake would be seen.
    void SetUp() override {
        scope.Bind<TopBar>().AsSelf();
        scope.Bind<Shop>().AsSelf();
        scope.Bind<Settings>().AsSelf();
        scope.Bind<NotInGroup>().AsSelf();
        scope.Bind<TestScheme>().AsSelf().WithDeps<engine::Scope>();
        ASSERT_TRUE(scope.Build());
        Name<TopBar>("TopBar");
        Name<Shop>("Shop");
        Name<Settings>("Settings");
        Name<NotInGroup>("NotInGroup");
        scheme = &scope.Resolve<TestScheme>();
    }
    // Members are destroyed in reverse order, so the journal would go before the scope. Disposing
    // here ends the scope while the journal its presenters point to still exists.
    void TearDown() override { scope.Dispose(); }

    template <class T> void Name(const char *name) {
        auto &presenter = scope.Resolve<T>();
        presenter.name = name;
        presenter.journal = &journal;
    }

    engine::Time time;
    engine::Scope scope{"level", time};
    Journal journal;
    TestScheme *scheme = nullptr;
};

TEST_F(UiSchemeBuilderTest, HoldsTheScopesOwnInstancesInTheOrderAdded) {
    const std::vector<game::IUiPresenter *> expected{&scope.Resolve<TopBar>(), &scope.Resolve<Shop>(),
                                                     &scope.Resolve<Settings>()};
    EXPECT_EQ(scheme->GetPresenters(), expected);
}

TEST_F(UiSchemeBuilderTest, HasShowAnyGivesTheFirstShownMemberInGroupOrder) {
    struct Row {
        const char *name;
        bool topBar, shop, settings, outsider;
        const char *expected; // nullptr: none shown
    };
    const Row rows[] = {
        {"nothing shown", false, false, false, false, nullptr},
        {"only a non-member shown", false, false, false, true, nullptr},
        {"one shown", false, true, false, false, "Shop"},
        {"several shown", false, true, true, true, "Shop"},
        {"all shown", true, true, true, true, "TopBar"},
    };
    // Each row sets all four flags, so nothing carries over from the row before.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        scope.Resolve<TopBar>().isShown = row.topBar;
        scope.Resolve<Shop>().isShown = row.shop;
        scope.Resolve<Settings>().isShown = row.settings;
        scope.Resolve<NotInGroup>().isShown = row.outsider;
        game::IUiPresenter *found = &scope.Resolve<NotInGroup>(); // must be overwritten
        const bool any = scheme->HasShowAny(found);
        EXPECT_EQ(any, row.expected != nullptr);
        if (row.expected == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            // This has to be an ASSERT because the next line dereferences the result.
            ASSERT_NE(found, nullptr) << "expected " << row.expected;
            EXPECT_EQ(dynamic_cast<FakePresenter *>(found)->name, row.expected);
        }
    }
}

TEST_F(UiSchemeBuilderTest, LocksOnlyTheNamedMemberAndNothingForAStranger) {
    // A stranger and a null pointer must leave no trace. Checking that the journal is empty first
    // also means the comparison below covers just the two later calls.
    scheme->LockPresenter(&scope.Resolve<NotInGroup>());
    scheme->UnlockPresenter(&scope.Resolve<NotInGroup>());
    scheme->LockPresenter(nullptr);
    EXPECT_TRUE(journal.empty());

    scheme->LockPresenter(&scope.Resolve<Shop>());
    scheme->UnlockPresenter(&scope.Resolve<Settings>());
    EXPECT_EQ(journal, (Journal{"Lock Shop", "Unlock Settings"}));
}

TEST_F(UiSchemeBuilderTest, GroupOperationsReachEveryMemberInOrder) {
    // The flag chooses the animated form: false gives Show or Hide, true gives ShowWithAnimation
    // or HideWithAnimation. Six calls on three members make 18 lines, and each call goes through
    // the whole group before the next one starts.
    scheme->Show(false);
    scheme->Hide(true);
    scheme->Lock();
    scheme->UnLock();
    scheme->Show(true);
    scheme->Hide(false);
    EXPECT_EQ(journal, (Journal{"Show TopBar", "Show Shop", "Show Settings",                                        //
                                "HideWithAnimation TopBar", "HideWithAnimation Shop", "HideWithAnimation Settings", //
                                "Lock TopBar", "Lock Shop", "Lock Settings",                                        //
                                "Unlock TopBar", "Unlock Shop", "Unlock Settings",                                  //
                                "ShowWithAnimation TopBar", "ShowWithAnimation Shop", "ShowWithAnimation Settings", //
                                "Hide TopBar", "Hide Shop", "Hide Settings"}));
    EXPECT_FALSE(scope.Resolve<NotInGroup>().isShown);
}

TEST_F(UiSchemeBuilderTest, APresenterTheScopeLacksIsLoggedAndSkipped) {
    class Broken final : public game::UiSchemeBuilder {
    public:
        using UiSchemeBuilder::UiSchemeBuilder;
        void Initialize() override {
            AddPresenter<NeverBound>();
            AddPresenter<Shop>();
        }
    };
    engine::LogCapture log;
    // NeverBound has no binding in the scope, so adding it logs one error and adds nothing, and
    // the Shop added after it still gets in. The capture must exist before Initialize for the
    // error to be counted.
    Broken broken(scope);
    broken.Initialize();
    EXPECT_EQ(broken.GetPresenters(), (std::vector<game::IUiPresenter *>{&scope.Resolve<Shop>()}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

// Two grouped views among siblings that are not in the group.
class UiSchemeSiblingTest : public UiSchemeBuilderTest {
protected:
    // The base set-up runs first because the views are attached to resolved presenters. Children
    // are created in list order, so TopBarView starts at index 1 and ShopView at index 3. Settings
    // gets no view, so reordering must cope with a member whose view is null.
    void SetUp() override {
        UiSchemeBuilderTest::SetUp();
        engine::SceneObject &canvas = tree.Object("Canvas");
        for (const char *name : {"Back", "TopBarView", "Middle", "ShopView", "Front"})
            tree.Object(name, &canvas);
        parent = &canvas.GetTransform();
        scope.Resolve<TopBar>().view = &parent->Find("TopBarView")->GameObject().AddComponent<PlainView>();
        scope.Resolve<Shop>().view = &parent->Find("ShopView")->GameObject().AddComponent<PlainView>();
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (int i = 0; i < parent->ChildCount(); ++i)
            names.push_back(parent->GetChild(i).GameObject().Name());
        return names;
    }

    HeadlessScene tree;
    engine::Transform *parent = nullptr;
};

TEST_F(UiSchemeSiblingTest, RestoreBeforeAnyReorderingChangesNothing) {
    const auto before = Order();
    scheme->RestoreSibling();
    EXPECT_EQ(Order(), before);
}

TEST_F(UiSchemeSiblingTest, LastSiblingDrawsTheGroupOnTopAndRestorePutsItBack) {
    const auto before = Order();
    scheme->SetAsLastSibling();
    EXPECT_EQ(Order(), (std::vector<std::string>{"Back", "Middle", "Front", "TopBarView", "ShopView"}));
    scheme->RestoreSibling();
    EXPECT_EQ(Order(), before);
    // The records stay: restoring again is harmless.
    scheme->RestoreSibling();
    EXPECT_EQ(Order(), before);
}

TEST_F(UiSchemeSiblingTest, FirstSiblingMovesTheGroupBehindTheRestAndRestorePutsItBack) {
    const auto before = Order();
    scheme->SetAsFirstSibling();
    // TopBarView moves to index 0 first, then ShopView takes index 0 and pushes it to 1, so the
    // group comes out reversed. Writing back the old indices 1 and 3 in group order would leave
    // TopBarView at the front, so a restore needs more than that.
    EXPECT_EQ(Order(), (std::vector<std::string>{"ShopView", "TopBarView", "Back", "Middle", "Front"}));
    scheme->RestoreSibling();
    EXPECT_EQ(Order(), before);
}

TEST_F(UiSchemeSiblingTest, ARepeatedMoveKeepsTheOrderOfTheLatestRecord) {
    scheme->SetAsLastSibling();
    const auto onTop = Order();
    scheme->SetAsLastSibling(); // records the on-top order now
    // The second move replaced the original record, so this leads back to the on-top order and not
    // to the order before the first move.
    scheme->RestoreSibling();
    EXPECT_EQ(Order(), onTop);
}

TEST(UiSchemeViewBuilder, ContainsOnlyTheViewsItAdded) {
    HeadlessScene tree;
    PlainView &added = tree.Object("Added").AddComponent<PlainView>();
    PlainView &other = tree.Object("Other").AddComponent<PlainView>();
    engine::Time time;
    engine::Scope scope("level", time);
    // Both views have the same type but just this instance is bound, so the checks below show that
    // matching is by instance and not by type.
    scope.Bind<PlainView>().FromInstance(&added);
    scope.Bind<TestViewScheme>().AsSelf().WithDeps<engine::Scope>();
    ASSERT_TRUE(scope.Build());
    auto &scheme = scope.Resolve<TestViewScheme>();

    EXPECT_TRUE(scheme.Contains(&added));
    EXPECT_FALSE(scheme.Contains(&other));
    EXPECT_FALSE(scheme.Contains(nullptr));
    // The object goes at once, without a frame step, so the next check already meets a dead view.
    tree.scenes.DestroyImmediate(added.GameObject());
    EXPECT_FALSE(scheme.Contains(&added)) << "a destroyed view must not match";
    scope.Dispose();
}

} // namespace
