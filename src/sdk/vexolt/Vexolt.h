#pragma once
// The publisher SDK as the game calls it: static operations by the SDK's own
// names. Behind them is one offline instance, which the app shell sets up
// and drives each frame, and which tests reset and script.

#include "sdk/vexolt/OfflineVexolt.h"

namespace sdk {

class Vexolt {
public:
    static void init(const VexoltConfig &config) { Offline().init(config); }
    static bool isInitialized() { return Offline().isInitialized(); }
    static const VexoltGameConfig &gameConfig() { return Offline().gameConfig(); }

    static std::string getLocalizedString(const std::string &key) { return Offline().getLocalizedString(key); }
    static bool hasLocalizedMessage(const std::string &key) { return Offline().hasLocalizedMessage(key); }
    static VexoltLanguage getCurrentLanguage() { return Offline().getCurrentLanguage(); }
    static void overrideSystemLanguage(VexoltLanguage language) { Offline().overrideSystemLanguage(language); }

    static void OpenSupportPage(const std::string &text) { Offline().OpenSupportPage(text); }
    static void trackApplicationLoaded() { Offline().trackApplicationLoaded(); }
    static void trackLevelStarted(const std::string &tag, int level, int score, const std::string &extra1) {
        Offline().trackLevelStarted(tag, level, score, extra1);
    }
    static void trackLevelCompleted(const std::string &tag, int level, int score, const std::string &extra1) {
        Offline().trackLevelCompleted(tag, level, score, extra1);
    }
    static void trackLevelFailed(const std::string &tag, int level, int score) {
        Offline().trackLevelFailed(tag, level, score);
    }
    static void trackLevelFailed(const std::string &tag, int level, int score, const std::string &extra1) {
        Offline().trackLevelFailed(tag, level, score, extra1);
    }
    static void trackEvent(const std::string &eventName) { Offline().trackEvent(eventName); }
    static void trackEvent(const std::string &eventName, const std::string &eventParam) {
        Offline().trackEvent(eventName, eventParam);
    }
    static void trackEvent(const std::string &eventName, int eventParam1, const std::string &eventParam2,
                           const std::string &eventParam3) {
        Offline().trackEvent(eventName, eventParam1, eventParam2, eventParam3);
    }
    static void trackTutorialStep(const std::string &tutorialName, const std::string &stepName) {
        Offline().trackTutorialStep(tutorialName, stepName);
    }
    static void trackRewardedOffer(const std::string &place, const std::string &extra) {
        Offline().trackRewardedOffer(place, extra);
    }
    static void trackPurchase(const VexoltPurchase &purchase) { Offline().trackPurchase(purchase); }
    static void showRateUsPopup() { Offline().showRateUsPopup(); }

    static bool showInterstitial(const std::string &place, std::function<void()> onClose, int countdown) {
        return Offline().showInterstitial(place, std::move(onClose), countdown);
    }
    static bool isRewardedAvailable(const std::string &place) { return Offline().isRewardedAvailable(place); }
    static void showRewarded(const std::string &place, std::function<void(bool)> onClose) {
        Offline().showRewarded(place, std::move(onClose));
    }

    static std::optional<bool> isGdprApplicable() { return Offline().isGdprApplicable(); }
    static void revokeGdprConsent() { Offline().revokeGdprConsent(); }
    static bool isPremium() { return Offline().isPremium(); }
    static std::string buildVersion() { return Offline().BuildVersion(); }
    static void enablePremium() { Offline().enablePremium(); }

    // The instance behind the calls. Until the first Reset it keeps no state
    // and reads the shipped SDK files of the content folder.
    static OfflineVexolt &Offline();
    // A fresh instance with these settings (a new run, as far as the SDK knows).
    static OfflineVexolt &Reset(OfflineSettings settings);
    // The settings of a run over the content folder's "sdk" files and a data folder.
    static OfflineSettings DefaultSettings(const std::string &dataFolder = {});
};

} // namespace sdk
