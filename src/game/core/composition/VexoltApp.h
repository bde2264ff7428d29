#pragma once
// The start-up of the publisher SDK, once per run before any scene loads,
// with the application key from the build's SDK settings file.

#include <string>

namespace game {

// The build's SDK settings. Keys and secrets live in this file, not in code.
struct VexoltAppSettings {
    struct Platform {
        std::string appName;
        std::string bundle;
        std::string appKey;
        std::string secret;
    };

    std::string appKey;       // this platform's key: 7 lower-case letters
    std::string buildVersion; // the SDK build, shown on the settings screen
    Platform otherPlatform;   // declared for the SDK; nothing on this platform reads it

    // The settings in the JSON file at `path`; a missing or broken file, or a
    // wrong-typed field, is logged and leaves the field empty.
    static VexoltAppSettings Read(const std::string &path);
};

class VexoltApp {
public:
    static constexpr const char *AD_INTERSTITIAL = "ad_interstitial";
    static constexpr const char *AD_REWARDED = "ad_rewarded";
    static constexpr bool notificationsEnabled = true;
    static inline bool purchasesEnabled = true;

    // Hands the SDK a new configuration with the application key and returns
    // at once; nothing waits for the SDK to become ready.
    static void init();

    // The settings file; by default the content folder's "sdk/vexolt_settings.json".
    static void SetSettingsFile(std::string path);
    static const std::string &SettingsFile();
};

} // namespace game
