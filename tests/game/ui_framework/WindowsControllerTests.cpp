/*
 * Checks a service that hides the shown screens on one bus signal and shows them again on another.
 * Tests set screen flags, fire the signals and read the outcome from a journal shared by four fake
 * screens. The signals must be declared on the bus before the service is set up on it. What the
 * service hides goes into a list that grows over several hide requests and is emptied by a
 * restore.
 */
#include "UiWindowsFixture.h"

#include "game/core/signals/AppSignals.h"
#include "game/ui_framework/WindowsController.h"

#include "engine/signals/SignalBus.h"

#include <memory>

namespace {

using namespace ui_windows_test;

// Four screens of a level in registration order; the service listens on the bus.
class WindowsControllerTest : public ::testing::Test {
protected:
    void SetUp() override { MakeLevel(); }
    // One test disposes the service itself before this runs, so Dispose has to accept a second
    // call.
    void TearDown() override { windows->Dispose(); }

    // Can be called again within a test for a fresh start. The old service is disposed first,
    // while the bus and the screens it was given still exist.
    void MakeLevel() {
        if (windows)
            windows->Dispose();
        journal.clear();
        screens.clear();
        bus = std::make_unique<engine::SignalBus>();
        game::DeclareAppSignals(*bus);
        for (const char *name : {"Hud", "Shop", "Map", "Result"})
            screens.push_back(std::make_unique<FakePresenter>(name, &journal));
        std::vector<game::IUiPresenter *> all;
        for (auto &screen : screens)
            all.push_back(screen.get());
        windows = std::make_unique<game::WindowsController>(all, *bus);
        windows->Initialize();
    }

    FakePresenter &Screen(size_t index) { return *screens[index]; }
    // Sets the flags directly, so preparing a state leaves nothing in the journal.
    void ShowOnly(std::initializer_list<size_t> shown) {
        for (auto &screen : screens)
            screen->isShown = false;
        for (size_t index : shown)
            Screen(index).isShown = true;
    }
    void HideAll(game::IUiPresenter *keep = nullptr) { bus->Fire(game::SignalHideAllUi{keep}); }
    void Restore() { bus->Fire(game::SignalRestoreHiddenUi{}); }

    std::unique_ptr<engine::SignalBus> bus;
    Journal journal;
    std::vector<std::unique_ptr<FakePresenter>> screens;
    std::unique_ptr<game::WindowsController> windows;
};

TEST_F(WindowsControllerTest, HideAllHidesEveryShownScreenButTheOneNamed) {
    struct Row {
        const char *name;
        std::initializer_list<size_t> shown;
        int keep; // index of the screen to leave open, -1 for none
        Journal hidden;
    };
    const Row rows[] = {
        {"none named: every shown screen", {0, 1, 3}, -1, {"Hide Hud", "Hide Shop", "Hide Result"}},
        {"named screen stays open", {0, 1, 3}, 3, {"Hide Hud", "Hide Shop"}},
        {"named screen that is hidden anyway", {1}, 0, {"Hide Shop"}},
        {"nothing shown", {}, -1, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // No restore is fired here, so without a new level the hidden list would keep the screens
        // of earlier rows and its size would not match.
        MakeLevel();
        ShowOnly(row.shown);
        journal.clear();
        HideAll(row.keep < 0 ? nullptr : &Screen(static_cast<size_t>(row.keep)));
        EXPECT_EQ(journal, row.hidden);
        if (row.keep >= 0) {
            // Of the rows that name a screen, one shows three screens including the named one, and
            // the other shows a single different screen. A count above one therefore tells whether
            // the named screen should still be open.
            EXPECT_EQ(Screen(static_cast<size_t>(row.keep)).isShown, row.shown.size() > 1);
        }
        EXPECT_EQ(windows->Hidden().size(), row.hidden.size());
    }
}

TEST_F(WindowsControllerTest, RestoreWithNothingHiddenDoesNothing) {
    ShowOnly({1});
    Restore();
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(Screen(1).isShown);
    EXPECT_FALSE(Screen(0).isShown);
}

TEST_F(WindowsControllerTest, TwoRequestsThenARestoreShowEverythingInHideOrder) {
    ShowOnly({0, 2});
    HideAll();        // Hud, Map
    Screen(1).Show(); // another screen opens Shop and Hud meanwhile
    Screen(0).Show();
    Screen(2).isShown = false;
    HideAll(); // Hud again, then Shop
    journal.clear();
    Screen(3).Show(); // opened and closed again before the restore
    Screen(3).Hide();
    journal.clear();

    Restore();
    // The first request recorded Hud and Map, the second Hud and Shop. The list keeps duplicates,
    // so Hud is shown twice.
    EXPECT_EQ(journal, (Journal{"Show Hud", "Show Map", "Show Hud", "Show Shop"}));
    EXPECT_TRUE(windows->Hidden().empty());

    journal.clear();
    Restore();
    EXPECT_TRUE(journal.empty()) << "a restore forgets what it showed";
}

TEST_F(WindowsControllerTest, RestoreShowsScreensThatWereReopenedMeanwhile) {
    ShowOnly({1});
    HideAll();
    // Opening the screen by hand does not take it off the hidden list, so the restore shows it
    // once more.
    Screen(1).Show();
    journal.clear();
    Restore();
    EXPECT_EQ(journal, (Journal{"Show Shop"}));
}

TEST_F(WindowsControllerTest, StopsListeningWhenDisposed) {
    ShowOnly({0, 1});
    windows->Dispose();
    HideAll();
    Restore();
    EXPECT_TRUE(journal.empty());
}

} // namespace
