/*
 * Plays the publisher SDK from local files and frame counts. A call to init starts a countdown
 * that OnFrame runs down; its end loads the remote configuration and the texts, and before that no
 * interstitial starts and no reward is earned. Tracking, ad, consent and support calls pass
 * through Record into the call list and the log. Shown ads wait in _openAds until OnFrame or
 * ReleaseAdCloses runs their close handlers. The constructor restores language, premium and
 * consent from the state file, and the methods that change them save it again at once.
 */
#include "sdk/vexolt/OfflineVexolt.h"

#include "engine/files/DataFile.h"
#include "engine/kernel/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace sdk {
namespace {

constexpr const char *kOwner = "Vexolt";

// Never blocks: anything but a regular file reads as nothing.
std::optional<std::string> ReadText(const std::string &path) {
    std::string text;
    if (!engine::ReadRegularFile(path, text))
        return std::nullopt;
    return text;
}

std::string Quote(bool value) {
    return value ? "True" : "False";
}

} // namespace

// Works field by field over the values already set, so a key that is absent keeps what the code
// gave it. Keys without a branch below pass silently. The two folders, the per-placement results
// and the ad-closing settings have no key here.
void OfflineSettings::ReadFile(const std::string &path) {
    std::optional<std::string> text = ReadText(path);
    if (!text)
        return;
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next check catches together with a root that is not an object.
    nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error(kOwner, path + ": expected a JSON object; the offline settings keep their defaults");
        return;
    }
    auto wrong = [&](const char *field, const char *expected) {
        engine::Log::Error(kOwner, path + " " + field + ": expected " + expected + "; the setting keeps its value");
    };
    for (const auto &[key, value] : root.items()) {
        if (key == "initFrames") {
            // The type is tested first because get throws on a string or an object. Both 0 and
            // 1000000 are accepted; -1 and 2.5 leave the old value.
            if (value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() <= 1000000)
                initFrames = value.get<int>();
            else
                wrong("initFrames", "a whole number of frames");
        } else if (key == "systemLanguage") {
            std::optional<VexoltLanguage> language =
                value.is_string() ? ParseLanguage(value.get<std::string>()) : std::nullopt;
            if (language)
                systemLanguage = *language;
            else
                wrong("systemLanguage", "a language name");
        } else if (key == "gdprApplicable") {
            // A null is an answer of its own: it clears an earlier true or false, while a wrong
            // type changes nothing.
            if (value.is_null())
                gdprApplicable.reset();
            else if (value.is_boolean())
                gdprApplicable = value.get<bool>();
            else
                wrong("gdprApplicable", "true, false or null");
        } else if (key == "interstitialAvailable" || key == "rewardedAvailable" || key == "rewardedEarned") {
            // Binds to the flag the key names so that the three share one check. A key added to
            // the condition above needs its own arm here, or its value would land in
            // rewardedEarned.
            bool &target = key == "interstitialAvailable" ? interstitialAvailable
                           : key == "rewardedAvailable"   ? rewardedAvailable
                                                          : rewardedEarned;
            if (value.is_boolean())
                target = value.get<bool>();
            else
                wrong(key.c_str(), "true or false");
        } else if (key == "rewardedUnavailablePlaces") {
            if (!value.is_array()) {
                wrong("rewardedUnavailablePlaces", "a list of placement names");
                continue;
            }
            // Filled apart and then moved in, so the file's list replaces the earlier one instead
            // of adding to it; an empty array clears it. Entries that are not strings are dropped
            // without a log line.
            std::set<std::string> places;
            for (const auto &place : value) {
                if (place.is_string())
                    places.insert(place.get<std::string>());
            }
            rewardedUnavailablePlaces = std::move(places);
        }
    }
}

std::string VexoltCall::ToString() const {
    std::string text = name + "(";
    // The separator goes before each argument but the first, so a call without arguments reads as
    // name().
    for (size_t i = 0; i < args.size(); ++i)
        text += (i == 0 ? "" : ", ") + args[i];
    return text + ")";
}

// The language comes from _settings, not from the parameter, which has been moved from by then.
// This relies on _settings being declared before _language. LoadState runs last so that a saved
// override wins over the system language.
OfflineVexolt::OfflineVexolt(OfflineSettings settings)
    : _settings(std::move(settings)), _language(_settings.systemLanguage) {
    LoadState();
}

// --- Start-up and remote configuration ---

void OfflineVexolt::init(const VexoltConfig &config) {
    // A repeated call must not replace the key or restart a countdown that is already running.
    if (_wasInitCalled) {
        engine::Log::Warning(kOwner, "init called again; the first call stands");
        return;
    }
    _wasInitCalled = true;
    _appKey = config.appKey;
    _buildVersion = config.buildVersion;
    // The key itself stays out of the log.
    engine::Log::Info(kOwner, std::string("init appKey set = ") + Quote(!_appKey.empty()));
    // An empty key is reported but does not stop the start-up; the countdown runs as usual.
    if (_appKey.empty())
        engine::Log::Error(kOwner, "init without an application key");
    // With 3, the third OnFrame after this call completes the initialisation. With 0 it completes
    // before init returns.
    _framesToInit = _settings.initFrames;
    if (_framesToInit <= 0)
        CompleteInitialisation();
}

// Runs once, from init or from OnFrame. The texts are read in the language in force at this
// moment, so an override made during the countdown is already respected.
void OfflineVexolt::CompleteInitialisation() {
    LoadGameConfig();
    LoadTexts();
    _isInitialized = true;
    engine::Log::Info(kOwner, "initialized");
}

void OfflineVexolt::LoadGameConfig() {
    // The override in the data folder is tried first, the shipped file second. The choice depends
    // on whether text could be read, not on whether it parses. The variable path follows the
    // choice, so later messages name the file really used.
    std::string path = DataPath(kGameConfigFile);
    std::optional<std::string> text;
    if (!path.empty())
        text = ReadOverride(path);
    if (!text) {
        path = _settings.contentFolder + "/" + kGameConfigFile;
        text = ReadText(path);
    }
    if (!text) {
        engine::Log::Warning(kOwner, "no remote configuration file " + path + "; the defaults stay");
        return;
    }
    // Parsing fills a fresh object, so fields the file lacks or gets wrong hold their defaults. It
    // replaces _gameConfig only if the root was an object; errors in single fields are logged and
    // do not prevent that.
    VexoltGameConfig read;
    std::vector<std::string> errors;
    bool isRead = ReadVexoltGameConfig(*text, path, read, errors);
    for (const std::string &error : errors)
        engine::Log::Error(kOwner, error);
    if (isRead)
        _gameConfig = std::move(read);
}

// The data folder's override of the remote configuration. Anything there
// that is not a regular file is moved aside, and the shipped file is used.
std::optional<std::string> OfflineVexolt::ReadOverride(const std::string &path) {
    // The kind is settled before any read. A missing override is the normal case and stays silent;
    // other kinds that are not regular files are logged along with the result of the move.
    const engine::DataFileKind kind = engine::InspectDataFile(path);
    if (kind == engine::DataFileKind::Missing)
        return std::nullopt;
    if (kind == engine::DataFileKind::Regular)
        return ReadText(path);
    std::string error;
    std::optional<std::string> aside = engine::MoveAsideOnDisk(path, "bad", error);
    engine::Log::Error(kOwner, path + ": " + std::string(engine::UnreadableReason(kind)) +
                                   (aside ? "; moved aside to " + *aside : "; cannot move it aside (" + error + ")") +
                                   "; the shipped configuration is used");
    return std::nullopt;
}

// --- Texts and language ---

void OfflineVexolt::LoadTexts() {
    // Cleared before reading, so a failed load leaves no texts of the previous language behind;
    // lookups then return their keys.
    _texts.clear();
    const std::string path = _settings.contentFolder + "/" + kTextsFolder + "/" + LanguageName(_language) + ".json";
    std::optional<std::string> text = ReadText(path);
    if (!text) {
        engine::Log::Warning(kOwner, "no texts for " + LanguageName(_language) + " at " + path);
        return;
    }
    nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error(kOwner, path + ": expected a JSON object of key to text; no texts loaded");
        return;
    }
    for (const auto &[key, value] : root.items()) {
        if (value.is_string())
            _texts.emplace(key, value.get<std::string>());
        else
            engine::Log::Error(kOwner, path + " " + key + ": expected a text; the key is skipped");
    }
}

std::string OfflineVexolt::getLocalizedString(const std::string &key) const {
    // An unknown key comes back as its own text, so the result alone cannot tell a missing text
    // from one equal to its key. hasLocalizedMessage can.
    auto found = _texts.find(key);
    return found != _texts.end() ? found->second : key;
}

bool OfflineVexolt::hasLocalizedMessage(const std::string &key) const {
    return _texts.count(key) != 0;
}

void OfflineVexolt::overrideSystemLanguage(VexoltLanguage language) {
    Record("overrideSystemLanguage", {LanguageName(language)});
    _language = language;
    // Must be set before SaveState, which writes the language only when this flag is on. Before
    // initialisation the texts are not loaded here, because CompleteInitialisation will read them
    // in the new language.
    _hasLanguageOverride = true;
    SaveState();
    if (_isInitialized)
        LoadTexts();
}

// --- Support, tracking and rating ---

void OfflineVexolt::OpenSupportPage(const std::string &text) {
    Record("OpenSupportPage", {text});
}
void OfflineVexolt::trackApplicationLoaded() {
    Record("trackApplicationLoaded", {});
}

void OfflineVexolt::trackLevelStarted(const std::string &tag, int level, int score, const std::string &extra1) {
    Record("trackLevelStarted", {tag, std::to_string(level), std::to_string(score), extra1});
}
void OfflineVexolt::trackLevelCompleted(const std::string &tag, int level, int score, const std::string &extra1) {
    Record("trackLevelCompleted", {tag, std::to_string(level), std::to_string(score), extra1});
}
// Both overloads record the same name and differ in the argument count: tag a, level 3, score 120
// gives trackLevelFailed(a, 3, 120), and the other one adds extra1 even when it is empty.
void OfflineVexolt::trackLevelFailed(const std::string &tag, int level, int score) {
    Record("trackLevelFailed", {tag, std::to_string(level), std::to_string(score)});
}
void OfflineVexolt::trackLevelFailed(const std::string &tag, int level, int score, const std::string &extra1) {
    Record("trackLevelFailed", {tag, std::to_string(level), std::to_string(score), extra1});
}
void OfflineVexolt::trackEvent(const std::string &eventName) {
    Record("trackEvent", {eventName});
}
void OfflineVexolt::trackEvent(const std::string &eventName, const std::string &eventParam) {
    Record("trackEvent", {eventName, eventParam});
}
void OfflineVexolt::trackEvent(const std::string &eventName, int eventParam1, const std::string &eventParam2,
                               const std::string &eventParam3) {
    Record("trackEvent", {eventName, std::to_string(eventParam1), eventParam2, eventParam3});
}
void OfflineVexolt::trackTutorialStep(const std::string &tutorialName, const std::string &stepName) {
    Record("trackTutorialStep", {tutorialName, stepName});
}
void OfflineVexolt::trackRewardedOffer(const std::string &place, const std::string &extra) {
    Record("trackRewardedOffer", {place, extra});
}
// The receipt is left out, so it reaches neither the call list nor the log.
void OfflineVexolt::trackPurchase(const VexoltPurchase &purchase) {
    Record("trackPurchase", {purchase.productId, purchase.transactionId});
}
void OfflineVexolt::showRateUsPopup() {
    Record("showRateUsPopup", {});
}

// --- Ads ---

bool OfflineVexolt::showInterstitial(const std::string &place, std::function<void()> onClose, int countdown) {
    // Recorded before the availability check, so refused attempts appear in the call list too.
    // After a false result onClose never runs. The countdown is recorded and has no effect on when
    // the ad closes.
    Record("showInterstitial", {place, std::to_string(countdown)});
    if (!_isInitialized || !_settings.interstitialAvailable)
        return false;
    // The wrapper absorbs an empty onClose, so the code that closes ads can call each stored
    // handler without testing it.
    OpenAdUntilClosed([onClose = std::move(onClose)] {
        if (onClose)
            onClose();
    });
    return true;
}

bool OfflineVexolt::isRewardedAvailable(const std::string &place) const {
    // Only questions from outside are counted; showRewarded asks HasRewarded directly and leaves
    // the number alone. The counter is mutable because this method is const.
    ++_rewardedQueryCount;
    return HasRewarded(place);
}

bool OfflineVexolt::HasRewarded(const std::string &place) const {
    return _isInitialized && _settings.rewardedAvailable && _settings.rewardedUnavailablePlaces.count(place) == 0;
}

void OfflineVexolt::showRewarded(const std::string &place, std::function<void(bool)> onClose) {
    Record("showRewarded", {place});
    // An entry for the placement beats the general setting: with rewardedEarned true and this
    // place mapped to false, the reward is not earned. Availability still comes first, so an entry
    // of true cannot earn anything from an unavailable ad.
    auto byPlace = _settings.rewardedEarnedByPlace.find(place);
    const bool isEarnedHere =
        byPlace != _settings.rewardedEarnedByPlace.end() ? byPlace->second : _settings.rewardedEarned;
    const bool isEarned = HasRewarded(place) && isEarnedHere;
    // Unlike an interstitial, a rewarded ad opens even when unavailable, so the caller gets its
    // answer, false, on a later frame. The result is fixed now, not when the ad closes.
    OpenAdUntilClosed([onClose = std::move(onClose), isEarned] {
        if (onClose)
            onClose(isEarned);
    });
}

// --- Consent and premium ---

std::optional<bool> OfflineVexolt::isGdprApplicable() const {
    return _settings.gdprApplicable;
}

void OfflineVexolt::revokeGdprConsent() {
    Record("revokeGdprConsent", {});
    _isConsentRevoked = true;
    SaveState();
}

void OfflineVexolt::enablePremium() {
    Record("enablePremium", {});
    _isPremium = true;
    SaveState();
}

// --- Driving ---

void OfflineVexolt::OnFrame() {
    // The decrement comes last in the condition, so the counter moves only between init and the
    // end of the start-up.
    if (_wasInitCalled && !_isInitialized && --_framesToInit <= 0)
        CompleteInitialisation();
    // Held ads do not count down either: framesLeft stays as it was. The initialisation above goes
    // on regardless.
    if (_settings.holdAdCloses)
        return;
    // A close handler may show the next ad; that one closes on a later frame.
    std::vector<std::function<void()>> closing;
    for (auto ad = _openAds.begin(); ad != _openAds.end();) {
        // An ad with 2 frames left drops to 1 and stays; on the next frame it reaches 0 and moves
        // to the closing list. Ads due together keep the order in which they were shown.
        if (--ad->framesLeft > 0) {
            ++ad;
            continue;
        }
        closing.push_back(std::move(ad->close));
        ad = _openAds.erase(ad);
    }
    // Handlers run after the loop, because one that shows an ad appends to _openAds and could
    // invalidate the iterator used above.
    for (auto &close : closing)
        close();
}

void OfflineVexolt::ReleaseAdCloses() {
    std::vector<OpenAd> open;
    // Emptying the list first lets a handler show another ad without disturbing this loop. That
    // new ad stays open until a later frame or release.
    open.swap(_openAds);
    for (auto &ad : open)
        ad.close();
}

void OfflineVexolt::OpenAdUntilClosed(std::function<void()> close) {
    // The minimum of 1 keeps a handler from running inside the show call: settings of 0 and 1 both
    // close on the next OnFrame that is not held.
    _openAds.push_back({std::max(_settings.adCloseFrames, 1), std::move(close)});
}

void OfflineVexolt::Record(std::string name, std::vector<std::string> args) {
    _calls.push_back({std::move(name), std::move(args)});
    engine::Log::Info(kOwner, _calls.back().ToString());
}

// --- State file ---

std::string OfflineVexolt::DataPath(const char *file) const {
    // The empty result means no data folder, and callers test for it. Without this check the path
    // would start at the file system root.
    if (_settings.dataFolder.empty())
        return {};
    return _settings.dataFolder + "/" + file;
}

void OfflineVexolt::LoadState() {
    const std::string path = DataPath(kStateFile);
    if (path.empty())
        return;
    engine::RemoveStaleTemporaryOnDisk(path);
    const engine::DataFileKind kind = engine::InspectDataFile(path);
    if (kind == engine::DataFileKind::Missing)
        return;
    std::optional<std::string> text;
    if (kind == engine::DataFileKind::Regular)
        text = ReadText(path);
    // Without text the root is a plain null, so parse is never given a missing value, and the test
    // below sends both cases to SetStateAside.
    nlohmann::json root = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!text || root.is_discarded() || !root.is_object()) {
        const std::string reason =
            kind == engine::DataFileKind::Regular ? "not a JSON object" : std::string(engine::UnreadableReason(kind));
        SetStateAside(path, reason);
        return;
    }
    // Field by field: one unusable value costs only that value.
    auto wrong = [&](const char *field, const char *expected) {
        engine::Log::Warning(kOwner, path + " " + field + ": expected " + expected + "; it takes its default");
    };
    if (root.contains("language")) {
        const auto &value = root["language"];
        std::optional<VexoltLanguage> language =
            value.is_string() ? ParseLanguage(value.get<std::string>()) : std::nullopt;
        if (language) {
            // Marking it as an override makes the next SaveState write the language again;
            // otherwise saving premium would drop it from the file.
            _language = *language;
            _hasLanguageOverride = true;
        } else {
            wrong("language", "a language name");
        }
    }
    for (auto [flag, target] :
         {std::pair{"premium", &_isPremium}, std::pair{"gdprConsentRevoked", &_isConsentRevoked}}) {
        // This check must precede the indexing, since operator[] on a non-const object would
        // insert a null for an absent flag, and that would then be reported as a wrong type.
        if (!root.contains(flag))
            continue;
        if (root[flag].is_boolean())
            *target = root[flag].get<bool>();
        else
            wrong(flag, "true or false");
    }
}

// Never overwrite what could not be read: move it aside first, under a name
// no earlier copy has.
void OfflineVexolt::SetStateAside(const std::string &path, const std::string &reason) {
    // If the move fails, saving stays off for the life of this instance, and later changes live in
    // memory only.
    if (!engine::SetUnreadableAside(kOwner, path, reason, "the SDK starts afresh", "the SDK state is not saved"))
        _isStateWritable = false;
}

void OfflineVexolt::SaveState() {
    const std::string path = DataPath(kStateFile);
    if (path.empty() || !_isStateWritable)
        return;
    // The file is rebuilt from memory on each save, so keys that LoadState does not know are not
    // carried over. The language is written only after an override; otherwise later runs keep
    // following systemLanguage.
    nlohmann::json root = nlohmann::json::object();
    if (_hasLanguageOverride)
        root["language"] = LanguageName(_language);
    root["premium"] = _isPremium;
    root["gdprConsentRevoked"] = _isConsentRevoked;
    // A failed write is only logged; the new values stay in force for this run.
    if (!engine::WriteTextAtomicOnDisk(path, root.dump(2)))
        engine::Log::Error(kOwner, "cannot write " + path);
}

} // namespace sdk
