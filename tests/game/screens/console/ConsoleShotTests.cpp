// The developer console as a person sees it over the shipped main level, in a
// debug run: the saves tab open with two stored saves listed by a loopback
// store, rendered offscreen into <build>/screens/console_saves.png; probes on
// the selected tab's strip, the panel's place and the names' contrast.

#include "game/screens/support/ScreenShot.h"
#include "game/screens/support/ShippedLevelShot.h"
#include "platform/net/LoopbackServer.h"

#include "game/config/tables/GameConfig.h"
#include "game/screens/console/UiDebugConsoleViewPresenter.h"
#include "game/screens/console/UiDebugSavesView.h"
#include "game/ui_framework/ToggleState.h"

#include "platform/net/CurlRestClient.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEventSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>

namespace {

using screens_test::Describe;
using screens_test::ScreenShot;
using screens_test::ShotFrame;
using screens_test::ShotRgb;

engine::RectTransform &RectOf(const engine::SceneObject &object) {
    return *object.GetComponent<engine::RectTransform>();
}

bool IsStripGold(ShotRgb c) {
    return ScreenShot::Near(c, {240, 176, 48}, 40);
}

class ConsoleShot : public shipped_test::ShippedLevelShot {
protected:
    void SetUp() override {
        ShippedLevelShot::SetUp();
        if (IsSkipped())
            return;
        server.Http().Get("/DebugSaves/.json", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(R"({"before-boss": true, "day-two": true})", "application/json");
        });
    }

    // The level as `castle --debug` starts it, its store the loopback server.
    engine::Scope *StartDebugLevel() {
        services.isDebugVersion = true;
        services.restClient = std::make_unique<platform::CurlRestClient>(kernel.RootScheduler());
        LoadGame();
        services.gameConfig->SetFirebasedb("http://" + server.Host());
        engine::Scope *scope = nullptr;
        EXPECT_TRUE(
            RunUntil([&] { return (scope = LevelScopeWith<game::UiDebugConsoleViewPresenter>()) != nullptr; }, 600))
            << "a debug run has the console";
        return scope;
    }

    testnet::LoopbackServer server;
};

TEST_F(ConsoleShot, TheSavesTabWithTwoListedSavesOverTheMainLevel) {
    engine::Scope *scope = StartDebugLevel();
    ASSERT_NE(scope, nullptr);
    RunFrames(240); // the camera introduction
    auto &console = scope->Resolve<game::UiDebugConsoleViewPresenter>();
    console.Show();
    const auto &tabs = console.ToggleStates();
    ASSERT_EQ(tabs.size(), 6u);
    game::ToggleState &savesTab = *tabs[4].Get();
    savesTab.Toggle.Get()->SetIsOn(true);
    auto *saves = dynamic_cast<game::UiDebugSavesView *>(savesTab.View.Get());
    ASSERT_NE(saves, nullptr);
    saves->buttonImport.Get()->Click();
    auto &items = *saves->importView.Get()->collectionDebugSaveItems.Get();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (items.GetItems().size() < 2 && std::chrono::steady_clock::now() < deadline) {
        kernel.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(items.GetItems().size(), 2u) << "the store's two names are listed";
    RunFrames(30);

    engine::UiEventSystem events(*services.scenes);
    const ShotFrame frame = ScreenShot::Take("console_saves", *services.scenes, events, *services.content);
    ASSERT_GT(frame.width, 0);

    // The selected tab carries the gold strip, the others none.
    for (size_t i = 0; i < tabs.size(); ++i) {
        engine::SceneObject &tab = tabs[i].Get()->GameObject();
        const ShotRgb strip = ScreenShot::ColourAt(frame, RectOf(tab), {0.5f, 0.04f});
        EXPECT_EQ(IsStripGold(strip), i == 4) << tab.Name() << "'s strip " << Describe(strip);
    }
    engine::SceneObject *panel = console.View()->GameObject().FindChild("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(ScreenShot::InsideSafeArea(RectOf(*panel))) << "the console's panel";
    std::vector<std::string> names;
    for (game::UiDebugSaveItem *item : items.GetItems()) {
        engine::Text &caption = *item->caption.Get();
        names.push_back(caption.GetText());
        EXPECT_TRUE(ScreenShot::InsideSafeArea(RectOf(item->GameObject()))) << caption.GetText();
        EXPECT_GE(ScreenShot::TextContrast(frame, caption), 4.5f) << "the name \"" << caption.GetText() << "\"";
    }
    EXPECT_EQ(names, (std::vector<std::string>{"before-boss", "day-two"}));
    // The level is drawn around the panel: many colours beside it, not one flat
    // backdrop; the panel itself is nearly opaque.
    const engine::UiRect drawn = ScreenShot::ScreenRectOf(RectOf(*panel));
    std::set<int> colours;
    for (int y = 4; y < ScreenShot::kHeight; y += 12)
        for (int x = 4; x < ScreenShot::kWidth; x += 12) {
            if (x >= drawn.x && x < drawn.x + drawn.width && y >= drawn.y && y < drawn.y + drawn.height)
                continue;
            const ShotRgb c = frame.At({x, y});
            colours.insert((c.r / 32) * 64 + (c.g / 32) * 8 + c.b / 32);
        }
    EXPECT_GE(colours.size(), 6u) << "colour groups of the level around the panel";
    ExpectNoError();
}

} // namespace
