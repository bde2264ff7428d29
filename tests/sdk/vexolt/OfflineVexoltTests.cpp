/*
 * Drives an OfflineVexolt by hand: init() begins the start, OnFrame() moves the start and open ads
 * forward, and the tests look at answers, log lines and files in between. A temporary folder holds
 * shipped files under content, and overrides and saved state under data. Saved state counts from
 * construction on, while configuration and texts apply once the start is complete. A second object
 * over the same folder stands for the next run. The static Vexolt calls share one instance, which
 * Reset replaces.
 */
#include "sdk/vexolt/Vexolt.h"

#include "TempFolder.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using sdk::OfflineSettings;
using sdk::OfflineVexolt;
using sdk::Vexolt;
using sdk::VexoltCall;
using sdk::VexoltLanguage;

// A content folder with the SDK's files and a separate data folder.
class OfflineVexoltTest : public ::testing::Test {
protected:
    // The config values differ from the built-in defaults, which are camera_preset 2 and
    // missions_enabled 1, so a 4 or a 0 can only come from this file. German has no "ui_title", to
    // show what a text missing from one language gives.
    void SetUp() override {
        folder.Write("content/vexolt_game_config.json", R"({"camera_preset": 4, "missions_enabled": 0})");
        folder.Write("content/texts/English.json", R"({"ui_ok": "OK", "ui_title": "Castle"})");
        folder.Write("content/texts/German.json", R"({"ui_ok": "Gut"})");
    }

    // With 0 frames init() completes the start itself, so a test that passes 0 needs no OnFrame
    // before it looks at files or texts.
    OfflineSettings Settings(int initFrames = 2) const {
        OfflineSettings settings;
        settings.contentFolder = folder.Sub("content");
        settings.dataFolder = folder.Sub("data");
        settings.initFrames = initFrames;
        return settings;
    }

    // Starts the SDK and runs frames until it reports itself initialised.
    static void InitAndWait(OfflineVexolt &vexolt) {
        vexolt.init({"abcdefg"});
        // The limit of 100 frames makes a start that never completes fail the assertion below
        // instead of hanging the test.
        for (int i = 0; i < 100 && !vexolt.isInitialized(); ++i)
            vexolt.OnFrame();
        ASSERT_TRUE(vexolt.isInitialized());
    }

    sdk_test::TempFolder folder;
};

TEST_F(OfflineVexoltTest, InitReturnsAtOnceAndReportsReadyAfterTheSetFrames) {
    for (int frames : {0, 1, 3}) {
        OfflineVexolt vexolt(Settings(frames));
        vexolt.init({"abcdefg"});
        int ran = 0;
        // For 0 frames the loop must not run at all, so init() alone has to complete the start.
        // The limit of 10 ends the loop if the start never does.
        while (!vexolt.isInitialized() && ran < 10) {
            vexolt.OnFrame();
            ++ran;
        }
        EXPECT_EQ(ran, frames) << "with " << frames << " frames";
        EXPECT_EQ(vexolt.AppKey(), "abcdefg");
    }
    OfflineVexolt never(Settings(0));
    never.OnFrame();
    EXPECT_FALSE(never.isInitialized()) << "nothing initialises without init";
}

TEST_F(OfflineVexoltTest, TheKeyIsNeverLogged) {
    // Made before init() so that it catches the lines written during the start.
    engine::LogCapture capture;
    OfflineVexolt vexolt(Settings(0));
    vexolt.init({"qwzxkey"});
    EXPECT_TRUE(vexolt.isInitialized());
    EXPECT_FALSE(capture.Contains("qwzxkey"));
}

TEST_F(OfflineVexoltTest, GameConfigHoldsDefaultsUntilInitialisedThenTheFile) {
    OfflineVexolt vexolt(Settings(2));
    vexolt.init({"abcdefg"});
    // One of two frames has run, so the getters still give the defaults 2 and 1. The second frame
    // brings in the file's 4 and 0.
    vexolt.OnFrame();
    EXPECT_EQ(vexolt.gameConfig().camera_preset, 2);
    EXPECT_EQ(vexolt.gameConfig().missions_enabled, 1);
    vexolt.OnFrame();
    ASSERT_TRUE(vexolt.isInitialized());
    EXPECT_EQ(vexolt.gameConfig().camera_preset, 4);
    EXPECT_EQ(vexolt.gameConfig().missions_enabled, 0);
    EXPECT_EQ(vexolt.gameConfig().some_param, 12345) << "a field the file lacks keeps its default";
}

TEST_F(OfflineVexoltTest, AFileInTheDataFolderOverridesTheShippedOne) {
    // The file in the data folder replaces the shipped one as a whole. The shipped file sets
    // missions_enabled to 0, yet the result is the default 1, so the two are not merged field by
    // field.
    folder.Write("data/vexolt_game_config.json", R"({"camera_preset": 1})");
    OfflineVexolt vexolt(Settings(0));
    vexolt.init({"abcdefg"});
    EXPECT_EQ(vexolt.gameConfig().camera_preset, 1);
    EXPECT_EQ(vexolt.gameConfig().missions_enabled, 1);
}

TEST_F(OfflineVexoltTest, ABrokenFileIsLoggedAndTheDefaultsStay) {
    // The text stops after the colon, so nothing in it can be used. camera_preset is then the
    // default 2 and not the shipped 4: a broken override does not fall back to the shipped file.
    folder.Write("data/vexolt_game_config.json", "{\"camera_preset\": ");
    engine::LogCapture capture;
    OfflineVexolt vexolt(Settings(0));
    vexolt.init({"abcdefg"});
    EXPECT_TRUE(vexolt.isInitialized()) << "play goes on";
    EXPECT_EQ(vexolt.gameConfig().camera_preset, 2);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains("vexolt_game_config.json"));
}

TEST_F(OfflineVexoltTest, AWrongTypedFieldIsLoggedByNameAndTheOthersApply) {
    folder.Write("data/vexolt_game_config.json", R"({"camera_preset": "three", "rateus_enabled": 0})");
    engine::LogCapture capture;
    OfflineVexolt vexolt(Settings(0));
    vexolt.init({"abcdefg"});
    EXPECT_EQ(vexolt.gameConfig().camera_preset, 2);
    EXPECT_EQ(vexolt.gameConfig().rateus_enabled, 0);
    // The log names the file and then the field, so the bad value can be found. The field beside
    // it still applies.
    EXPECT_TRUE(capture.Contains("vexolt_game_config.json camera_preset"));
}

TEST_F(OfflineVexoltTest, TextsComeFromTheCurrentLanguageOnceInitialised) {
    OfflineVexolt vexolt(Settings(1));
    vexolt.init({"abcdefg"});
    EXPECT_EQ(vexolt.getLocalizedString("ui_ok"), "ui_ok") << "no texts before initialisation";
    vexolt.OnFrame();
    EXPECT_EQ(vexolt.getLocalizedString("ui_ok"), "OK");
    EXPECT_TRUE(vexolt.hasLocalizedMessage("ui_title"));
    EXPECT_EQ(vexolt.getLocalizedString("no_such_key"), "no_such_key");
    EXPECT_FALSE(vexolt.hasLocalizedMessage("no_such_key"));

    // The switch takes effect at once, without a frame or another init(). "ui_title" is missing in
    // German and comes back as its key, not as the English text.
    vexolt.overrideSystemLanguage(VexoltLanguage::German);
    EXPECT_EQ(vexolt.getCurrentLanguage(), VexoltLanguage::German);
    EXPECT_EQ(vexolt.getLocalizedString("ui_ok"), "Gut");
    EXPECT_EQ(vexolt.getLocalizedString("ui_title"), "ui_title");
}

TEST_F(OfflineVexoltTest, StartsInTheSystemLanguage) {
    OfflineSettings settings = Settings(0);
    // The language is known from construction on, as no init() is called here.
    settings.systemLanguage = VexoltLanguage::French;
    OfflineVexolt vexolt(settings);
    EXPECT_EQ(vexolt.getCurrentLanguage(), VexoltLanguage::French);
}

// Neither object calls init(): saved state is read at construction and does not depend on the
// start.
TEST_F(OfflineVexoltTest, OverridePremiumAndRevokedConsentSurviveASecondRun) {
    {
        OfflineVexolt first(Settings(0));
        EXPECT_FALSE(first.isPremium());
        EXPECT_FALSE(first.isGdprConsentRevoked());
        first.overrideSystemLanguage(VexoltLanguage::German);
        first.enablePremium();
        first.revokeGdprConsent();
    }
    // A leftover temporary file would mean that a write of the state was not completed.
    EXPECT_FALSE(folder.Exists("data/vexolt_state.json.tmp"));
    OfflineSettings settings = Settings(0);
    // French differs from the saved German, so the language found below can only come from the
    // state file.
    settings.systemLanguage = VexoltLanguage::French;
    OfflineVexolt second(settings);
    EXPECT_EQ(second.getCurrentLanguage(), VexoltLanguage::German) << "the override beats the system language";
    EXPECT_TRUE(second.isPremium());
    EXPECT_TRUE(second.isGdprConsentRevoked());
}

// The texts of the state files set aside, sorted.
std::vector<std::string> AsideStates(const sdk_test::TempFolder &folder) {
    std::vector<std::string> texts;
    // The iterator throws if the data folder does not exist, so a test must have written something
    // there before it calls this.
    for (const auto &entry : std::filesystem::directory_iterator(folder.Sub("data"))) {
        if (entry.path().filename().string().rfind("vexolt_state.json.bad-", 0) == 0) {
            std::ifstream in(entry.path(), std::ios::binary);
            texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    // A directory is listed in no fixed order, so the texts are sorted to be compared with a fixed
    // list.
    std::sort(texts.begin(), texts.end());
    return texts;
}

TEST_F(OfflineVexoltTest, AnUnreadableStateFileIsMovedAsideNotOverwritten) {
    // Cut off inside the word "true", so the whole file is unreadable and premium takes its
    // default, false. The copy set aside must hold exactly this text.
    folder.Write("data/vexolt_state.json", "{\"premium\": tru");
    engine::LogCapture capture;
    OfflineVexolt vexolt(Settings(0));
    EXPECT_FALSE(vexolt.isPremium());
    EXPECT_TRUE(capture.Contains("vexolt_state.json"));
    EXPECT_EQ(AsideStates(folder), std::vector<std::string>{"{\"premium\": tru"});
    vexolt.enablePremium();
    // The first object is still alive, so premium can be read here only because enablePremium()
    // wrote the file at once and did not wait for the destructor.
    OfflineVexolt next(Settings(0));
    EXPECT_TRUE(next.isPremium());
}

TEST_F(OfflineVexoltTest, EveryUnreadableStateFileKeepsItsOwnCopy) {
    // enablePremium() writes a good state file, which the next round replaces with unreadable
    // text. Three rounds must leave three copies, so a copy may not take the name of an earlier
    // one. Sorted, "three" comes before "two".
    for (const char *text : {"one", "two", "three"}) {
        folder.Write("data/vexolt_state.json", text);
        OfflineVexolt vexolt(Settings(0));
        vexolt.enablePremium();
    }
    EXPECT_EQ(AsideStates(folder), (std::vector<std::string>{"one", "three", "two"}));
}

// One state file with a single bad field, and the values expected of all three fields after it is
// read.
struct StateFieldRow {
    const char *name;
    const char *state;
    const char *badField;
    bool isPremium;
    bool isConsentRevoked;
    // German shows that the saved language was kept, French that the system language took its
    // place.
    VexoltLanguage language;
};

void PrintTo(const StateFieldRow &row, std::ostream *out) {
    *out << row.name;
}

// WithParamInterface adds the parameter to a fixture that is already a test class. TestWithParam
// would bring in a second testing::Test base.
class OfflineVexoltStateField : public OfflineVexoltTest, public ::testing::WithParamInterface<StateFieldRow> {};

TEST_P(OfflineVexoltStateField, ABadFieldTakesItsDefaultAndTheOthersKeepTheirValues) {
    const StateFieldRow &row = GetParam();
    folder.Write("data/vexolt_state.json", row.state);
    engine::LogCapture capture;
    OfflineSettings settings = Settings(0);
    settings.systemLanguage = VexoltLanguage::French;
    OfflineVexolt vexolt(settings);
    EXPECT_EQ(vexolt.isPremium(), row.isPremium);
    EXPECT_EQ(vexolt.isGdprConsentRevoked(), row.isConsentRevoked);
    EXPECT_EQ(vexolt.getCurrentLanguage(), row.language);
    EXPECT_TRUE(capture.Contains(std::string("vexolt_state.json ") + row.badField)) << "the warning names the field";
    // Exactly one warning, so a field that is merely absent, such as gdprConsentRevoked in
    // "LanguageNotText", takes its default without one.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(AsideStates(folder).empty()) << "a readable file with one bad field is not set aside";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OfflineVexoltStateField,
    ::testing::Values(
        StateFieldRow{"UnknownLanguage", R"({"language": "Klingon", "premium": true, "gdprConsentRevoked": true})",
                      "language", true, true, VexoltLanguage::French},
        StateFieldRow{"LanguageNotText", R"({"language": 3, "premium": true})", "language", true, false,
                      VexoltLanguage::French},
        StateFieldRow{"PremiumNotBool", R"({"language": "German", "premium": "yes", "gdprConsentRevoked": true})",
                      "premium", false, true, VexoltLanguage::German},
        StateFieldRow{"ConsentNotBool", R"({"language": "German", "premium": true, "gdprConsentRevoked": 1})",
                      "gdprConsentRevoked", true, false, VexoltLanguage::German}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(OfflineVexoltTest, AStaleTemporaryStateFileIsRemovedAtStart) {
    // What an interrupted write would leave behind. Construction alone removes it, without init()
    // or a change of state.
    folder.Write("data/vexolt_state.json.tmp", "{\"prem");
    OfflineVexolt vexolt(Settings(0));
    EXPECT_FALSE(folder.Exists("data/vexolt_state.json.tmp"));
}

TEST_F(OfflineVexoltTest, CallsAreRecordedInOrder) {
    OfflineVexolt vexolt(Settings(0));
    InitAndWait(vexolt);
    // Empties the record so that it holds exactly the calls below.
    vexolt.ClearCalls();
    vexolt.trackLevelStarted("", 7, 3, "step started");
    vexolt.showInterstitial("ad_interstitial_event_delay", {}, 0);
    vexolt.trackEvent("custom_ctr", 2, "ad_rewarded_reward_screen", "show");
    vexolt.showRewarded("ad_rewarded_ballista_refresh", {});
    vexolt.trackTutorialStep("DefaultTutorial", "Level4_Finished");
    vexolt.OpenSupportPage("");
    vexolt.trackApplicationLoaded();
    vexolt.trackPurchase({"noads", "T-1", "{}"});
    vexolt.showRateUsPopup();
    // Numbers are recorded as text and ad callbacks are not recorded at all. trackPurchase keeps
    // the first two of its three values and leaves out the "{}". An empty argument still counts,
    // as in OpenSupportPage.
    const std::vector<VexoltCall> expected = {
        {"trackLevelStarted", {"", "7", "3", "step started"}},
        {"showInterstitial", {"ad_interstitial_event_delay", "0"}},
        {"trackEvent", {"custom_ctr", "2", "ad_rewarded_reward_screen", "show"}},
        {"showRewarded", {"ad_rewarded_ballista_refresh"}},
        {"trackTutorialStep", {"DefaultTutorial", "Level4_Finished"}},
        {"OpenSupportPage", {""}},
        {"trackApplicationLoaded", {}},
        {"trackPurchase", {"noads", "T-1"}},
        {"showRateUsPopup", {}},
    };
    EXPECT_EQ(vexolt.Calls(), expected);
}

TEST_F(OfflineVexoltTest, AnInterstitialClosesOnALaterFrame) {
    OfflineVexolt vexolt(Settings(0));
    InitAndWait(vexolt);
    // A counter and not a flag, so that a second close would show: 0 after the call, 1 after the
    // first frame and still 1 after the second.
    int closes = 0;
    ASSERT_TRUE(vexolt.showInterstitial(
        "ad_interstitial_event_delay", [&] { ++closes; }, 0));
    EXPECT_EQ(closes, 0) << "never inside the call";
    vexolt.OnFrame();
    EXPECT_EQ(closes, 1);
    vexolt.OnFrame();
    EXPECT_EQ(closes, 1);
}

TEST_F(OfflineVexoltTest, NoInterstitialStartsBeforeInitialisationOrWhenNoneIsAvailable) {
    // This one needs five frames and has run none, so it refuses because the start is not
    // complete. The other below has started but has no ad to show.
    OfflineVexolt waiting(Settings(5));
    waiting.init({"abcdefg"});
    bool closed = false;
    EXPECT_FALSE(waiting.showInterstitial(
        "ad_interstitial_x", [&] { closed = true; }, 0));
    OfflineSettings settings = Settings(0);
    settings.interstitialAvailable = false;
    OfflineVexolt none(settings);
    InitAndWait(none);
    EXPECT_FALSE(none.showInterstitial(
        "ad_interstitial_x", [&] { closed = true; }, 0));
    // A refused ad must not call its callback later either, so both objects get a frame before the
    // flag is checked.
    waiting.OnFrame();
    none.OnFrame();
    EXPECT_FALSE(closed);
}

TEST_F(OfflineVexoltTest, RewardedAnswersFromSettings) {
    OfflineSettings settings = Settings(0);
    settings.rewardedUnavailablePlaces = {"ad_rewarded_upgrades_addgold"};
    OfflineVexolt vexolt(settings);
    EXPECT_FALSE(vexolt.isRewardedAvailable("ad_rewarded_reward_screen")) << "not before initialisation";
    InitAndWait(vexolt);
    EXPECT_TRUE(vexolt.isRewardedAvailable("ad_rewarded_reward_screen"));
    EXPECT_FALSE(vexolt.isRewardedAvailable("ad_rewarded_upgrades_addgold"));

    std::vector<bool> results;
    vexolt.showRewarded("ad_rewarded_reward_screen", [&](bool earned) { results.push_back(earned); });
    // An unavailable placement may still be asked for. Its callback comes on a later frame like
    // the others, with false, so a caller that waits for an answer gets one.
    vexolt.showRewarded("ad_rewarded_upgrades_addgold", [&](bool earned) { results.push_back(earned); });
    EXPECT_TRUE(results.empty());
    vexolt.OnFrame();
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

TEST_F(OfflineVexoltTest, APlacementsOwnRewardedResultOverridesTheGlobalOne) {
    OfflineSettings settings = Settings(0);
    // With the global answer false, a true can only come from a placement's own setting. The
    // screen has its own true, the ballista its own false, the debug placement has none and takes
    // the global false, and the last has its own true but is unavailable.
    settings.rewardedEarned = false;
    settings.rewardedEarnedByPlace = {{"ad_rewarded_reward_screen", true},
                                      {"ad_rewarded_ballista_refresh", false},
                                      {"ad_rewarded_upgrades_addgold", true}};
    settings.rewardedUnavailablePlaces = {"ad_rewarded_upgrades_addgold"};
    OfflineVexolt vexolt(settings);
    InitAndWait(vexolt);
    std::vector<std::pair<std::string, bool>> results;
    // The callback copies the place, because it runs in OnFrame, after this loop and its variable
    // are gone.
    for (const char *place : {"ad_rewarded_reward_screen", "ad_rewarded_ballista_refresh", "ad_rewarded_debug_test",
                              "ad_rewarded_upgrades_addgold"})
        vexolt.showRewarded(place, [&results, place](bool earned) { results.emplace_back(place, earned); });
    vexolt.OnFrame();
    const std::vector<std::pair<std::string, bool>> expected = {{"ad_rewarded_reward_screen", true},
                                                                {"ad_rewarded_ballista_refresh", false},
                                                                {"ad_rewarded_debug_test", false},
                                                                {"ad_rewarded_upgrades_addgold", false}};
    EXPECT_EQ(results, expected) << "an unavailable placement earns nothing whatever its own result";
}

TEST_F(OfflineVexoltTest, AdsCloseAfterTheSetFramesAndAnAdShownOnCloseWaitsItsOwnFrames) {
    OfflineSettings settings = Settings(0);
    // The first ad is shown before frame 1 and closes on frame 3. The second is shown during frame
    // 3, which does not count for it, so it closes on frame 6 and not on 5. The seventh frame
    // would show a close that comes twice.
    settings.adCloseFrames = 3;
    OfflineVexolt vexolt(settings);
    InitAndWait(vexolt);
    std::vector<std::string> closes;
    // Captured by reference, so a callback notes the number of the frame that is running when the
    // ad closes.
    int frame = 0;
    vexolt.showInterstitial(
        "first",
        [&] {
            closes.push_back("first@" + std::to_string(frame));
            vexolt.showRewarded("second", [&](bool) { closes.push_back("second@" + std::to_string(frame)); });
        },
        0);
    for (frame = 1; frame <= 7; ++frame)
        vexolt.OnFrame();
    EXPECT_EQ(closes, (std::vector<std::string>{"first@3", "second@6"}));
    EXPECT_EQ(vexolt.OpenAdCount(), 0u);
}

TEST_F(OfflineVexoltTest, HeldAdsStayOpenUntilReleasedThenCloseInShownOrder) {
    OfflineSettings settings = Settings(0);
    // Held ads take no notice of the frame count, so 600 frames close none of them.
    // ReleaseAdCloses() then runs both callbacks inside the call, without another frame.
    settings.holdAdCloses = true;
    OfflineVexolt vexolt(settings);
    InitAndWait(vexolt);
    std::vector<std::string> closes;
    vexolt.showRewarded("a", [&](bool earned) { closes.push_back(earned ? "a earned" : "a not earned"); });
    vexolt.showInterstitial(
        "b", [&] { closes.push_back("b"); }, 0);
    for (int frame = 0; frame < 600; ++frame)
        vexolt.OnFrame();
    EXPECT_TRUE(closes.empty());
    EXPECT_EQ(vexolt.OpenAdCount(), 2u);
    vexolt.ReleaseAdCloses();
    EXPECT_EQ(closes, (std::vector<std::string>{"a earned", "b"}));
    vexolt.ReleaseAdCloses();
    EXPECT_EQ(closes.size(), 2u) << "each ad closes once";
}

TEST_F(OfflineVexoltTest, ConsentAnswersYesNoOrNothing) {
    // An empty optional means that there is no answer, which a caller must be able to tell from a
    // no.
    for (std::optional<bool> answer : {std::optional<bool>(true), std::optional<bool>(false), std::optional<bool>()}) {
        OfflineSettings settings = Settings(0);
        settings.gdprApplicable = answer;
        OfflineVexolt vexolt(settings);
        EXPECT_EQ(vexolt.isGdprApplicable(), answer);
    }
}

TEST_F(OfflineVexoltTest, OfflineSettingsFileOverlaysAndSkipsBadFields) {
    folder.Write("offline.json",
                 R"({"initFrames": 5, "systemLanguage": "Hungarian", "gdprApplicable": null,
                     "rewardedEarned": "yes", "rewardedUnavailablePlaces": ["a", "b"]})");
    engine::LogCapture capture;
    OfflineSettings settings;
    // Set beforehand so that the null in the file can be seen to clear it; a setting that was
    // empty already would prove nothing.
    settings.gdprApplicable = true;
    settings.ReadFile(folder.Sub("offline.json"));
    EXPECT_EQ(settings.initFrames, 5);
    // The file's text "Hungarian" maps to the enumerator spelled Hugarian, so the two spellings
    // differ here.
    EXPECT_EQ(settings.systemLanguage, VexoltLanguage::Hugarian);
    EXPECT_EQ(settings.gdprApplicable, std::nullopt);
    // The text "yes" is no bool, so the setting keeps its default, true, and the log names the
    // field.
    EXPECT_TRUE(settings.rewardedEarned);
    EXPECT_EQ(settings.rewardedUnavailablePlaces, (std::set<std::string>{"a", "b"}));
    EXPECT_TRUE(capture.Contains("rewardedEarned"));
}

TEST(VexoltFacade, ResetGivesAFreshInstanceBehindTheStaticCalls) {
    sdk::OfflineSettings settings;
    settings.initFrames = 0;
    Vexolt::Reset(settings);
    Vexolt::enablePremium();
    EXPECT_TRUE(Vexolt::isPremium());
    // These settings name no data folder, so the new instance has nowhere to read the premium flag
    // from and starts without it.
    Vexolt::Reset(settings);
    EXPECT_FALSE(Vexolt::isPremium()) << "no data folder keeps no state";
    Vexolt::init({"abcdefg"});
    EXPECT_TRUE(Vexolt::isInitialized());
    // init() and isInitialized() have been called on this instance, and neither is entered in the
    // record.
    EXPECT_EQ(Vexolt::Offline().Calls().size(), 0u);
}

TEST(VexoltFacade, ShippedFilesReadCleanly) {
    // Made before the files are read, so it also catches complaints about the settings file
    // itself.
    engine::LogCapture capture;
    sdk::OfflineSettings settings = Vexolt::DefaultSettings();
    settings.ReadFile(settings.contentFolder + "/vexolt_offline.json");
    // Set after ReadFile, which could otherwise put the file's own number in its place. With 0 the
    // config and texts are loaded inside init(), before the log is checked.
    settings.initFrames = 0;
    OfflineVexolt vexolt(settings);
    vexolt.init({"abcdefg"});
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0u);
    EXPECT_TRUE(vexolt.hasLocalizedMessage("ui_ok"));
}

} // namespace
