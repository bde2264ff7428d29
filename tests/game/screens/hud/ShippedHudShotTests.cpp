// The shipped program on a new profile, as a player first sees it: its
// frame after 120 steps is saved as a picture and probed where the top
// bar's templates, laid out headless at 720 × 1280 over the shipped
// currencies, put an important currency's icon and the level badge.

#include "game/screens/hud/UiCastleProgressViewPresenter.h"
#include "game/screens/hud/UiPlayerResourcesViewPresenter.h"

#include "game/screens/hud/HudFixture.h"
#include "game/screens/support/ScreenShot.h"

#include "game/config/currencies/CurrencyController.h"
#include "game/core/save/GameDataVo.h"
#include "game/screens/common/UiPalette.h"
#include "game/screens/common/UiTemplatePaths.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace screens_test {
namespace {

namespace fs = std::filesystem;

ShotRgb Rgb(game::UiRgb c) {
    return {c.r, c.g, c.b};
}

// Error lines of the run ("E [Owner] ..." or a critical "C ..."), one per line.
std::string ErrorLines(const fs::path &log) {
    std::ifstream in(log);
    std::string line;
    std::ostringstream errors;
    while (std::getline(in, line)) {
        if (line.rfind("E ", 0) == 0 || line.rfind("C ", 0) == 0)
            errors << line << '\n';
    }
    return errors.str();
}

class ShippedHud : public HudFixture, public ::testing::Test {
protected:
    void SetUp() override {
#ifndef CASTLE_BINARY
        GTEST_SKIP() << "no game program in this build";
#else
        std::string error;
        if (!ScreenShot::Available(error))
            GTEST_SKIP() << "no offscreen window: " << error;
        LayOutTopBar();
#endif
    }

    // The top bar as the level's installer places it, over the shipped
    // currencies on a new profile.
    void LayOutTopBar() {
        currencies = std::make_unique<game::CurrencyController>(money.bus, money.time, money.pool, money.lootFactory,
                                                                money.applicationState, money.localization,
                                                                *services.gameConfig);
        resourcesView =
            PlaceView<game::UiPlayerResourcesView>(game::ui_templates::PlayerResourcesView, &canvas->GetTransform());
        progressView =
            PlaceView<game::UiCastleProgressView>(game::ui_templates::CastleProgressView, &canvas->GetTransform());
        ASSERT_TRUE(resourcesView && progressView);
        resources = &Start<game::UiPlayerResourcesViewPresenter>(*resourcesView, *currencies, sceneController);
        currencies->SetLoadedData(std::make_shared<game::GameDataVo>(), false);
        Start<game::UiCastleProgressViewPresenter>(*progressView, *services.gameConfig, sceneController, playerService);
        Seconds(0.5f);
    }

    ~ShippedHud() override {
        if (currencies)
            currencies->Dispose();
    }

    currency_test::CurrencyFixture money;
    std::unique_ptr<game::CurrencyController> currencies;
    game::UiPlayerResourcesView *resourcesView = nullptr;
    game::UiCastleProgressView *progressView = nullptr;
    game::UiPlayerResourcesViewPresenter *resources = nullptr;
};

TEST_F(ShippedHud, ANewProfileShowsTheMainLevelWithItsTopBar) {
#ifdef CASTLE_BINARY
    const fs::path work = fs::path(CASTLE_SHOTS_DIR) / "castle-new-profile";
    fs::remove_all(work);
    fs::create_directories(work / "data");
    const fs::path shot = ScreenShot::PathOf("hud_shipped");
    const fs::path log = work / "run.log";
    // The GL driver's own allocations leave a leak report that cannot be suppressed.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                                std::string(CASTLE_BINARY) + "' --frames 120 --data-dir '" + (work / "data").string() +
                                "' --screenshot '" + shot.string() + "' >'" + log.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "the game failed; its output is in " << log;
    EXPECT_EQ(ErrorLines(log), "") << "the run logged errors";
    const ShotFrame frame = ScreenShot::Load(shot.string());
    ASSERT_EQ(frame.width, ScreenShot::kWidth) << "no picture at " << shot;
    ASSERT_EQ(frame.height, ScreenShot::kHeight);

    game::UiResourceItemView *gold = resources->GetResourceItems().at("Gold");
    ASSERT_TRUE(gold->GameObject().ActiveInHierarchy()) << "an important currency is always shown";
    const ShotRgb coin =
        ScreenShot::ColourAt(frame, *gold->imageIcon->GetComponent<engine::RectTransform>(), {0.5f, 0.16f});
    EXPECT_TRUE(ScreenShot::Near(coin, Rgb(game::palette::StarGold), 40)) << "the gold icon " << Describe(coin);
    auto &badge = *progressView->levelRoot->GameObject().GetComponent<engine::RectTransform>();
    const ShotRgb shield = ScreenShot::ColourAt(frame, badge, {0.5f, 0.25f});
    EXPECT_TRUE(ScreenShot::Near(shield, Rgb(game::palette::HeaderBlue), 40)) << "the level badge " << Describe(shield);
#endif
}

} // namespace
} // namespace screens_test
