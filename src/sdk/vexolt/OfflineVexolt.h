#pragma once
// The publisher SDK without a network: it initialises after a set number of
// frames, serves its remote configuration and texts from local JSON files,
// records every tracking, ad, consent and support call (and logs it), plays
// ads that close on a later frame, and keeps the language override, the
// premium state and a revoked consent in a state file of the data folder.

#include "sdk/vexolt/VexoltConfig.h"
#include "sdk/vexolt/VexoltGameConfig.h"
#include "sdk/vexolt/VexoltLanguage.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sdk {

// How the offline SDK behaves; the app reads it from the SDK's settings file,
// tests set it directly.
struct OfflineSettings {
    std::string contentFolder; // the shipped SDK files (remote config, texts)
    std::string dataFolder;    // the state file and the remote-config override; empty keeps no state
    int initFrames = 3;        // frames after `init` until the SDK reports itself initialised
    VexoltLanguage systemLanguage = VexoltLanguage::English;
    std::optional<bool> gdprApplicable; // the consent question's answer; none means "no answer"
    bool interstitialAvailable = true;
    bool rewardedAvailable = true;
    std::set<std::string> rewardedUnavailablePlaces;
    bool rewardedEarned = true; // what a shown rewarded ad reports when it closes
    // Per placement, in place of `rewardedEarned`.
    std::map<std::string, bool> rewardedEarnedByPlace;
    // Frames after a show until the ad closes (below 1 counts as 1); with
    // `holdAdCloses` an ad stays open until `ReleaseAdCloses`.
    int adCloseFrames = 1;
    bool holdAdCloses = false;

    // Overlays the fields of the JSON file at `path`; a missing file changes
    // nothing, a broken one or a wrong-typed field is logged and skipped.
    void ReadFile(const std::string &path);
};

// One call the game made, with its arguments as text.
struct VexoltCall {
    std::string name;
    std::vector<std::string> args;

    // "name(arg1, arg2)"
    std::string ToString() const;
    bool operator==(const VexoltCall &) const = default;
};

class OfflineVexolt {
public:
    static constexpr const char *kGameConfigFile = "vexolt_game_config.json";
    static constexpr const char *kStateFile = "vexolt_state.json";
    static constexpr const char *kTextsFolder = "texts";

    explicit OfflineVexolt(OfflineSettings settings);

    // --- Start-up and remote configuration ---
    void init(const VexoltConfig &config);
    bool isInitialized() const { return _isInitialized; }
    // The defaults until initialisation, then the remote values.
    const VexoltGameConfig &gameConfig() const { return _gameConfig; }

    // --- Texts and language ---
    std::string getLocalizedString(const std::string &key) const;
    bool hasLocalizedMessage(const std::string &key) const;
    VexoltLanguage getCurrentLanguage() const { return _language; }
    void overrideSystemLanguage(VexoltLanguage language);

    // --- Support, tracking and rating ---
    void OpenSupportPage(const std::string &text);
    void trackApplicationLoaded();
    void trackLevelStarted(const std::string &tag, int level, int score, const std::string &extra1);
    void trackLevelCompleted(const std::string &tag, int level, int score, const std::string &extra1);
    void trackLevelFailed(const std::string &tag, int level, int score);
    void trackLevelFailed(const std::string &tag, int level, int score, const std::string &extra1);
    void trackEvent(const std::string &eventName);
    void trackEvent(const std::string &eventName, const std::string &eventParam);
    void trackEvent(const std::string &eventName, int eventParam1, const std::string &eventParam2,
                    const std::string &eventParam3);
    void trackTutorialStep(const std::string &tutorialName, const std::string &stepName);
    void trackRewardedOffer(const std::string &place, const std::string &extra);
    void trackPurchase(const VexoltPurchase &purchase);
    // The custom rate-the-app popup.
    void showRateUsPopup();

    // --- Ads ---
    // Whether an interstitial started; `onClose` runs when it closes, on a later frame.
    bool showInterstitial(const std::string &place, std::function<void()> onClose, int countdown);
    bool isRewardedAvailable(const std::string &place) const;
    // `onClose` gets whether the reward was earned, on a later frame.
    void showRewarded(const std::string &place, std::function<void(bool)> onClose);

    // --- Consent and premium ---
    std::optional<bool> isGdprApplicable() const;
    void revokeGdprConsent();
    bool isGdprConsentRevoked() const { return _isConsentRevoked; }
    bool isPremium() const { return _isPremium; }
    void enablePremium();

    // --- Driving and inspecting (the app shell and tests) ---
    // Once per frame: counts down the initialisation and closes shown ads.
    void OnFrame();
    // Closes every ad still open, in the order shown, whatever the frame count.
    void ReleaseAdCloses();
    size_t OpenAdCount() const { return _openAds.size(); }
    // Rewarded availability questions the game asked (they are not logged).
    int RewardedQueryCount() const { return _rewardedQueryCount; }
    const std::vector<VexoltCall> &Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }
    bool WasInitCalled() const { return _wasInitCalled; }
    // The key `init` received; for checks, never printed.
    const std::string &AppKey() const { return _appKey; }
    // The build version handed to init; empty before it.
    const std::string &BuildVersion() const { return _buildVersion; }
    const OfflineSettings &Settings() const { return _settings; }

private:
    void Record(std::string name, std::vector<std::string> args);
    void CompleteInitialisation();
    void LoadGameConfig();
    std::optional<std::string> ReadOverride(const std::string &path);
    void LoadTexts();
    void LoadState();
    void SetStateAside(const std::string &path, const std::string &reason);
    void SaveState();
    std::string DataPath(const char *file) const;

    OfflineSettings _settings;
    std::vector<VexoltCall> _calls;
    VexoltGameConfig _gameConfig;
    std::map<std::string, std::string> _texts;
    VexoltLanguage _language;
    std::string _appKey;
    std::string _buildVersion;
    bool _wasInitCalled = false;
    bool _isInitialized = false;
    int _framesToInit = 0;
    bool _isPremium = false;
    bool _isConsentRevoked = false;
    bool _hasLanguageOverride = false;
    bool _isStateWritable = true; // false when an unreadable state file could not be moved aside
    struct OpenAd {
        int framesLeft;
        std::function<void()> close;
    };
    void OpenAdUntilClosed(std::function<void()> close);
    bool HasRewarded(const std::string &place) const;
    std::vector<OpenAd> _openAds; // in the order shown
    mutable int _rewardedQueryCount = 0;
};

} // namespace sdk
