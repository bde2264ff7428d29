/*
 * Gives localisation tests a known starting state and clears the process-wide parts afterwards.
 * SetUp writes the text tables and fills the config rows but does not start the SDK; a test calls
 * StartSdk when it needs texts, sets the remote and device fakes, and then builds the object under
 * test over these members. The SDK instance and the LocalizationSetter provider are static, so
 * they are reset around each test to keep one test from seeing another's.
 */
#pragma once
// The localisation tests' world: the offline SDK over a temporary folder of
// text tables (English and Japanese), settings rows that offer languages,
// in-memory preferences, a remote-config watcher the test makes ready, and
// a device language the test sets.

#include "game/config/tables/GameConfig.h"
#include "game/core/services/IRemoteConfigController.h"
#include "game/ui_framework/LocalizationSetter.h"
#include "game/ui_framework/SystemLanguage.h"

#include "sdk/vexolt/Vexolt.h"

#include "engine/prefs/MemoryPreferences.h"
#include "engine/reactive/Subject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace l10n_test {

// Starts out ready, so a test of a late arrival must set isInitialized to false before it starts
// the provider.
class FakeRemoteConfig final : public game::IRemoteConfigController {
public:
    engine::Observable<engine::Unit> OnInitialized() const override { return ready.AsObservable(); }
    bool IsInitialized() const override { return isInitialized; }
    // The flag goes up before the signal, so a subscriber that asks IsInitialized during the
    // notification gets true. Completing afterwards makes this a one-time event for the object.
    void BecomeReady() {
        isInitialized = true;
        ready.OnNext();
        ready.OnCompleted();
    }

    bool isInitialized = true;
    engine::Subject<engine::Unit> ready;
};

class FixedSystemLanguage final : public game::ISystemLanguage {
public:
    sdk::VexoltLanguage GetSystemLanguage() const override { return language; }
    sdk::VexoltLanguage language = sdk::VexoltLanguage::English;
};

using Texts = std::map<std::string, std::string>;

class LocalizationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game::LocalizationSetter::ResetProvider();
        // The process id and test name keep parallel runs out of each other's folder; the removal
        // that follows clears what an aborted run left under the same name.
        folder =
            std::filesystem::temp_directory_path() / ("castle_l10n_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "sdk" / "texts");
        std::filesystem::create_directories(folder / "data");
        WriteTexts("English", {{"greeting", "Hello"},
                               {"two_lines", "One\\nTwo {0}"},
                               {"placeholder", "{0}"},
                               {"second_arg", "{0} and {1}"},
                               {"braces", "{{{0}}} {{x}}"},
                               {"day", "d"},
                               {"hour", "h"},
                               {"min", "m"},
                               {"seconds", "s"}});
        WriteTexts("Japanese",
                   {{"greeting", "こんにちは"}, {"day", "日"}, {"hour", "時間"}, {"min", "分"}, {"seconds", "秒"}});
        Offer({"English", "Japanese"});
    }
    void TearDown() override {
        game::LocalizationSetter::ResetProvider();
        sdk::Vexolt::Reset({});
        std::filesystem::remove_all(folder);
    }

    void WriteTexts(const std::string &language, const Texts &texts) {
        std::ofstream out(folder / "sdk" / "texts" / (language + ".json"));
        out << "{";
        bool first = true;
        for (const auto &[key, text] : texts) {
            out << (first ? "" : ",") << "\"" << key << "\": \"";
            // A backslash is doubled for JSON, so the two characters \n in a text are read back as
            // those two characters and not as a line break. Nothing else is escaped, so keys and
            // texts must not contain double quotes or control characters.
            for (char c : text)
                out << (c == '\\' ? std::string("\\\\") : std::string(1, c));
            out << "\"";
            first = false;
        }
        out << "}";
    }

    // Settings rows offering these languages in order; Japanese overrides the font.
    void Offer(const std::vector<std::string> &languages) {
        config.ConfigTableData.clear();
        // A row without a language, present even when nothing is offered; whoever collects
        // languages from the table has to pass over it.
        config.ConfigTableData.push_back({"respawnMainPlayerDelay", "1", "", "", "", ""});
        for (const std::string &language : languages)
            config.ConfigTableData.push_back({"", "", language, "language_title_" + language,
                                              language == "Japanese" ? "Japanese" : "",
                                              language == "Japanese" ? "NotoSansCJK" : ""});
    }

    // A fresh install of the SDK over the folder (no state from earlier
    // runs), starting in `system`, ready at once unless `initFrames` is given.
    sdk::OfflineVexolt &StartSdk(sdk::VexoltLanguage system = sdk::VexoltLanguage::English, int initFrames = 0) {
        // The text tables under sdk stay in place, so StartSdk can be called once per row in the
        // table-driven tests.
        std::filesystem::remove_all(folder / "data");
        std::filesystem::create_directories(folder / "data");
        sdk::OfflineSettings settings;
        settings.contentFolder = (folder / "sdk").string();
        settings.dataFolder = (folder / "data").string();
        settings.initFrames = initFrames;
        settings.systemLanguage = system;
        sdk::OfflineVexolt &vexolt = sdk::Vexolt::Reset(settings);
        vexolt.init({"test-key"});
        return vexolt;
    }

    // Keeps call order and repeats, so a language told twice shows up twice.
    std::vector<std::string> LanguageOverrides() const {
        std::vector<std::string> told;
        for (const sdk::VexoltCall &call : sdk::Vexolt::Offline().Calls()) {
            if (call.name == "overrideSystemLanguage")
                told.push_back(call.args.at(0));
        }
        return told;
    }

    std::filesystem::path folder;
    game::GameConfig config;
    engine::MemoryPreferences prefs;
    FakeRemoteConfig remote;
    FixedSystemLanguage device;
};

} // namespace l10n_test
