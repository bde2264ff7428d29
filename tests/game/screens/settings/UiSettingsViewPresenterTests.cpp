/*
 * Opens the settings screen, clicks its controls and checks both ends of each change: the stored
 * setting or service call, and the colour, slider or text shown. Settings that a test needs at the
 * start are written before StartScreens, which applies them, and OpenScreen follows so that the
 * buttons take clicks. The audio, haptic and language services record what they were asked to do,
 * so tests can also prove that nothing was requested. The consent tests replace the SDK before the
 * screens start, once for each possible answer.
 */
#include "game/screens/settings/UiSettingsViewPresenter.h"

#include "game/screens/settings/SettingsFixture.h"

#include "game/core/services/ApplicationVersion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace screens_test {
namespace {

class SettingsScreen : public SettingsFixture, public ::testing::Test {
protected:
    // Buttons of a hidden screen take no press: the screen is opened and faded in.
    void OpenScreen() {
        settingsScreen->Open();
        // At 60 frames a second this ticks 36 frames for the fade. A test that only reads state
        // can call Open alone, as the version test does.
        Seconds(0.6f);
    }
    game::UiSettingsItemView &Music() { return *settingsView->musicSettingItem; }
    game::UiSettingsItemView &Sound() { return *settingsView->soundSettingItem; }
    game::UiSettingsItemView &Haptic() { return *settingsView->hapticSettingItem; }
    game::UiLangSelectView &List() { return *settingsView->uiLangSelectView; }

    // Clicks each item whose language matches. An unknown language clicks nothing and reports
    // nothing, so the caller has to check the selection or the resulting change.
    void Pick(const std::string &language) {
        for (game::UiSettingsItemLang *item : List().collectionUiSettingsItemLang->GetItems()) {
            if (item->SystemLanguage == language)
                item->buttonSelect->Click();
        }
    }
    // Returns all marked languages in list order. Comparing the result with a one-element vector
    // therefore also proves that no second item is still marked.
    std::vector<std::string> SelectedItems() {
        std::vector<std::string> selected;
        for (game::UiSettingsItemLang *item : List().collectionUiSettingsItemLang->GetItems()) {
            if (item->rootSelected->ActiveSelf())
                selected.push_back(item->SystemLanguage);
        }
        return selected;
    }
};

TEST_F(SettingsScreen, MusicOnFromAllOffTurnsSoundOnLiftsThePauseAndPlaysTheTrack) {
    // Both flags are cleared before StartScreens so that the screen starts in the all-off state;
    // clearing them later would bypass the start-up step that pauses the audio.
    settings.music = false;
    settings.sound = false;
    StartScreens();
    OpenScreen();
    ASSERT_TRUE(audio.IsPaused()) << "sound off pauses every voice at the level start";
    EXPECT_EQ(ColourOf(Music()), settingsView->colorOff);

    Music().button->Click();

    EXPECT_TRUE(settings.music);
    EXPECT_TRUE(settings.sound);
    EXPECT_FALSE(audio.IsPaused());
    // Comparing the whole record checks the count as well as the value: one switch to on and no
    // repeat.
    EXPECT_EQ(sound.musicSwitches, std::vector<bool>{true});
    EXPECT_EQ(ColourOf(Music()), settingsView->colorOn);
    EXPECT_EQ(ColourOf(Sound()), settingsView->colorOn);
    EXPECT_FLOAT_EQ(SliderOf(Music()), 1.0f);
}

// Music shows as on only while both settings are on. With music true and sound false it takes the
// off colour and slider 0, yet the stored flag stays true, so turning sound back on restores it
// without a music click.
TEST_F(SettingsScreen, SoundOffKeepsMusicOnButShowsItOffUntilSoundIsBack) {
    StartScreens();
    OpenScreen();
    Sound().button->Click();
    EXPECT_TRUE(settings.music) << "the music switch is not the sound's";
    EXPECT_FALSE(settings.sound);
    EXPECT_TRUE(audio.IsPaused());
    EXPECT_EQ(ColourOf(Music()), settingsView->colorOff);
    EXPECT_FLOAT_EQ(SliderOf(Music()), 0.0f);
    // Muting works through the audio pause and must not send a switch to the music track.
    EXPECT_TRUE(sound.musicSwitches.empty());

    Sound().button->Click();
    EXPECT_FALSE(audio.IsPaused());
    EXPECT_EQ(ColourOf(Music()), settingsView->colorOn);
    EXPECT_FLOAT_EQ(SliderOf(Music()), 1.0f);
}

TEST_F(SettingsScreen, MusicOffStopsTheTrackAndLeavesSoundOn) {
    StartScreens();
    OpenScreen();
    Music().button->Click();
    EXPECT_FALSE(settings.music);
    EXPECT_TRUE(settings.sound);
    EXPECT_FALSE(audio.IsPaused());
    EXPECT_EQ(sound.musicSwitches, std::vector<bool>{false});
    EXPECT_EQ(ColourOf(Music()), settingsView->colorOff);
}

TEST_F(SettingsScreen, HapticsOffAuthorisesNoKindAndAsksForNoVibration) {
    StartScreens();
    OpenScreen();
    EXPECT_EQ(haptics.AuthorisedKinds(), engine::HapticAll);
    Haptic().button->Click();
    EXPECT_FALSE(settings.haptic);
    EXPECT_EQ(haptics.AuthorisedKinds(), engine::HapticNone);
    EXPECT_EQ(ColourOf(Haptic()), settingsView->colorOff);
    // The request is made while no kind is authorised and must be dropped, not queued. The count
    // of 1 after haptics return confirms it, as a queued request would make it 2.
    haptics.Vibrate(engine::HapticStrength::Medium);
    EXPECT_TRUE(haptics.Requests().empty());

    Haptic().button->Click();
    EXPECT_EQ(haptics.AuthorisedKinds(), engine::HapticAll);
    haptics.Vibrate(engine::HapticStrength::Medium);
    EXPECT_EQ(haptics.Requests().size(), 1u);
}

// Covers the start-up path: no click happens, so both the authorisation and the drawn state must
// come from the stored setting.
TEST_F(SettingsScreen, ALevelStartWithHapticsOffAuthorisesNothing) {
    settings.haptic = false;
    StartScreens();
    EXPECT_EQ(haptics.AuthorisedKinds(), engine::HapticNone);
    EXPECT_EQ(ColourOf(Haptic()), settingsView->colorOff);
    EXPECT_FLOAT_EQ(SliderOf(Haptic()), 0.0f);
}

// A pick only marks an item in the list; the language changes when OK is clicked. Cancel closes
// the list without dropping the pick, so OK after reopening applies Japanese although nothing was
// picked the second time.
TEST_F(SettingsScreen, APickKeptAcrossACancelIsAppliedByOkAfterReopening) {
    StartScreens();
    OpenScreen();
    EXPECT_FALSE(List().GameObject().ActiveSelf());
    settingsView->buttonSelectLanguage->Click();
    ASSERT_TRUE(List().GameObject().ActiveSelf());
    // Two items are expected here and again after reopening. A rebuild that failed to clear the
    // old items would give 4.
    ASSERT_EQ(List().collectionUiSettingsItemLang->Count(), 2);
    EXPECT_EQ(SelectedItems(), std::vector<std::string>{"English"}) << "the current language is marked";
    Pick("Japanese");
    EXPECT_EQ(SelectedItems(), std::vector<std::string>{"Japanese"});
    List().buttonCancel->Click();
    EXPECT_FALSE(List().GameObject().ActiveSelf());
    EXPECT_TRUE(languages.changes.empty()) << "cancel changes nothing";

    settingsView->buttonSelectLanguage->Click();
    EXPECT_EQ(List().collectionUiSettingsItemLang->Count(), 2) << "the list is rebuilt, not appended to";
    List().buttonOk->Click();
    EXPECT_EQ(languages.changes, std::vector<std::string>{"Japanese"});
    EXPECT_FALSE(List().GameObject().ActiveSelf());
    EXPECT_EQ(settingsView->texCurrentLanguage->GetText(), "<language_title_japanese>");
}

// Covers two ways to reach OK with nothing to change: no pick was ever made, or the pick equals
// the current language. The second also leaves through the close button, so the list is reopened
// before OK.
TEST_F(SettingsScreen, OkWithoutAPickOrWithTheCurrentLanguageChangesNothing) {
    StartScreens();
    OpenScreen();
    settingsView->buttonSelectLanguage->Click();
    List().buttonOk->Click();
    EXPECT_TRUE(languages.changes.empty());
    settingsView->buttonSelectLanguage->Click();
    Pick("English");
    List().buttonClose->Click();
    settingsView->buttonSelectLanguage->Click();
    List().buttonOk->Click();
    EXPECT_TRUE(languages.changes.empty());
}

TEST_F(SettingsScreen, OpeningShowsTheBuildsAndTheSdksVersionsAndTheLanguageTitle) {
    StartScreens();
    EXPECT_FALSE(settingsView->GameObject().ActiveSelf()) << "hidden until opened";
    settingsScreen->Open();
    EXPECT_TRUE(settingsScreen->IsShow());
    EXPECT_EQ(settingsView->textVersion->GetText(), std::string("<ui_settings_build>: ") + game::ApplicationVersion());
    EXPECT_EQ(settingsView->textConfigVersion->GetText(), "<ui_settings_config>: 7.3.0");
    EXPECT_EQ(settingsView->texCurrentLanguage->GetText(), "<language_title_english>");
    // The version check above would also pass if both sides were empty, so a non-empty version is
    // required separately.
    EXPECT_STRNE(game::ApplicationVersion(), "");
}

TEST_F(SettingsScreen, EitherCloseButtonFadesTheScreenOut) {
    StartScreens();
    // The second pass reopens the screen that the first pass closed, so this also covers opening
    // again after a fade-out. The button's name in the message tells which pass failed.
    for (engine::Button *close : {settingsView->buttonClose.Get(), settingsView->buttonCloseBack.Get()}) {
        settingsScreen->Open();
        Seconds(0.6f);
        Release(*close);
        Seconds(0.3f);
        EXPECT_FALSE(settingsScreen->IsShow()) << close->GameObject().Name();
    }
}

TEST_F(SettingsScreen, TheSupportButtonLogsAndOpensTheSupportPage) {
    StartScreens();
    OpenScreen();
    Release(*settingsView->buttonSupport);
    EXPECT_TRUE(Logged("[UiSettingsViewPresenter] call Vexolt.OpenSupportPage()"));
    int opened = 0;
    // Adds up the matching calls instead of stopping at the first, so a click that opened the page
    // twice fails as well.
    for (const sdk::VexoltCall &call : sdk::Vexolt::Offline().Calls())
        opened += call.name == "OpenSupportPage" && call.args == std::vector<std::string>{""} ? 1 : 0;
    EXPECT_EQ(opened, 1);
}

// One possible SDK answer and the visibility it must give. The empty optional stands for no
// answer, which is kept apart from a definite no although both hide the button.
struct ConsentRow {
    const char *name;
    std::optional<bool> applicable;
    bool isShown;
};

void PrintTo(const ConsentRow &row, std::ostream *out) {
    *out << row.name;
}

class ConsentButton : public SettingsScreen, public ::testing::WithParamInterface<ConsentRow> {};

TEST_P(ConsentButton, ShowsOnlyWhenTheSdkAnswersYes) {
    sdk::OfflineSettings sdkSettings = sdk::Vexolt::DefaultSettings(dataDir.string());
    // Zero start-up frames and the row's answer are set before init, and init comes before
    // StartScreens, so the screen is built against an SDK that already has this row's settings.
    sdkSettings.initFrames = 0;
    sdkSettings.gdprApplicable = GetParam().applicable;
    sdk::Vexolt::Reset(std::move(sdkSettings)).init({"abcdefg", "7.3.0"});
    StartScreens();
    OpenScreen();
    EXPECT_EQ(settingsView->buttonWithdrawConsent->GameObject().ActiveSelf(), GetParam().isShown);
    // Only the shown button is clicked; the rows that hide it end with the visibility check.
    if (GetParam().isShown) {
        settingsView->buttonWithdrawConsent->Click();
        EXPECT_TRUE(sdk::Vexolt::Offline().isGdprConsentRevoked());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentButton,
                         ::testing::Values(ConsentRow{"NoAnswer", std::nullopt, false}, ConsentRow{"No", false, false},
                                           ConsentRow{"Yes", true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace screens_test
