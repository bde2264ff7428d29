// The news banners on their shipped templates: the building banner's
// duration from its clip, a second build replacing the texts and restarting
// the full duration, no banner without a caption, and the inert map banner.

#include "game/screens/unregistered/PanelsFixture.h"

#include "game/buildings/components/BuildingView.h"
#include "game/screens/hud/UiUnlockViewPresenters.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace unregistered_test {
namespace {

// Texts by key; a key without a text reads empty.
class Captions final : public game::ILocalizationProvider {
public:
    std::map<std::string, std::string> texts;
    engine::Observable<std::string> OnChangeLanguage() const override { return {}; }
    // Ignores the format arguments. An empty result stands for a missing caption, the case in
    // which the banner must stay hidden.
    std::string Get(const std::string &key, const std::vector<std::string> &) override {
        auto found = texts.find(key);
        return found != texts.end() ? found->second : std::string();
    }
    bool HasKey(const std::string &key) override { return texts.count(key) != 0; }
    std::string GetCurrentLanguage() override { return "English"; }
    std::vector<std::string> GetAvailableLanguages() override { return {"English"}; }
    void ChangeLanguage(const std::string &) override {}
    std::string GetTime(int64_t) override { return {}; }
    void ChangeLocalization() override {}
    std::string GetTimeFormatFull() override { return {}; }
    std::string GetTimeFormatHoursMinutes() override { return {}; }
    std::string GetTimeFormatMinutesSeconds() override { return {}; }
};

class UnlockBanner : public PanelsFixture {
protected:
    // Keys end in the building's id. Quarry gets no entry, which makes it the building without a
    // caption.
    UnlockBanner() {
        captions.texts = {{"building_caption_Farm", "Farm"},
                          {"building_description_Farm", "Grows wheat"},
                          {"building_caption_Mill", "Mill"},
                          {"building_description_Mill", "Grinds flour"}};
        view = PlaceView<game::UiUnlockBuildingView>("Ui/Views/UiUnlockBuildingView");
        banner = &Start<game::UiUnlockBuildingViewPresenter>(*view, builds);
    }

    // The banner takes its texts through the building, so each building made here is pointed at
    // the fixture's captions before it is announced.
    game::BuildingView &Built(const std::string &id) {
        game::BuildingView &building =
            *Building(id, 1, [](engine::SceneObject &, game::GameEntity &) {}).buildingView().BuildingView;
        building.localizationProvider = &captions;
        return building;
    }

    BuildStream builds;
    Captions captions;
    game::UiUnlockBuildingView *view = nullptr;
    game::UiUnlockBuildingViewPresenter *banner = nullptr;
};

TEST_F(UnlockBanner, StaysForItsClipLengthOfUnscaledTimeAfterTheLastBuild) {
    ASSERT_FALSE(view->IsShow());
    const float duration = banner->Duration();
    // Fatal, because the waits below are computed from the duration and would mean nothing for a
    // very short clip.
    ASSERT_GT(duration, 1.0f) << "the shipped banner has its clip";

    game::BuildingView &farm = Built("Farm");
    game::BuildingView &mill = Built("Mill");
    builds.built.OnNext(&farm);
    ASSERT_TRUE(view->IsShow());
    EXPECT_EQ(view->textBuildingName->GetText(), "Farm");
    EXPECT_EQ(view->textDescription->GetText(), "Grows wheat");

    time.SetTimeScale(0.0f); // the banner counts unscaled time
    // With a duration of 2 seconds: Farm shows at 0 and Mill at 1.0, the checks fall at 2.9 and
    // 3.1. Farm's own hide would have come at 2.0, so a banner still up at 2.9 proves that the
    // full duration began again with Mill.
    Seconds(duration * 0.5f);
    builds.built.OnNext(&mill);
    EXPECT_EQ(view->textBuildingName->GetText(), "Mill");
    EXPECT_EQ(view->textDescription->GetText(), "Grinds flour");
    Seconds(duration - 0.1f);
    EXPECT_TRUE(view->IsShow()) << "the first build's hide was replaced";
    Seconds(0.2f);
    EXPECT_FALSE(view->IsShow());
}

TEST_F(UnlockBanner, ABuildingWithoutACaptionShowsNoBanner) {
    builds.built.OnNext(&Built("Quarry"));
    EXPECT_FALSE(view->IsShow());
}

TEST_F(UnlockBanner, WithoutAMatchingClipTheDurationIsZero) {
    engine::SceneObject &object = scenes->CreateObject("BareBanner");
    auto &bare = object.AddComponent<game::UiUnlockBuildingView>();
    // The animator is present but has no clips, so the zero comes from a failed search for the
    // clip and not from a missing animator.
    bare.animator = &object.AddComponent<engine::Animator>();
    auto &presenter = Start<game::UiUnlockBuildingViewPresenter>(bare, builds);
    EXPECT_EQ(presenter.Duration(), 0.0f);
    EXPECT_FALSE(object.ActiveSelf()) << "hidden at start-up";
}

// The map presenter receives only its view, and the build signal that opens the other banner must
// leave this one hidden.
TEST_F(UnlockBanner, TheMapBannerStartsHiddenAndNothingOpensIt) {
    auto *map = PlaceView<game::UiUnlockMapView>("Ui/Views/UiUnlockMapView");
    ASSERT_NE(map, nullptr);
    auto &presenter = Start<game::UiUnlockMapViewPresenter>(*map);
    builds.built.OnNext(&Built("Farm"));
    Seconds(0.5f);
    EXPECT_FALSE(presenter.IsShow());
}

} // namespace
} // namespace unregistered_test
