#include "game/core/composition/VexoltApp.h"

#include "sdk/vexolt/Vexolt.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A fresh SDK that is slow to start, and the settings file put back afterwards.
class VexoltAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        _shipped = game::VexoltApp::SettingsFile();
        sdk::OfflineSettings settings;
        // With three frames to go, the SDK cannot be ready right after init(), which the first
        // test relies on.
        settings.initFrames = 3;
        sdk::Vexolt::Reset(settings);
        // One folder per test: ctest runs the tests of this suite side by side.
        _folder = fs::path(::testing::TempDir()) /
                  (std::string("castle_vexolt_app_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an interrupted run would otherwise leak old settings into this one.
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override {
        // The path is put back here because a later test in the same process would otherwise read
        // a file from the deleted folder.
        game::VexoltApp::SetSettingsFile(_shipped);
        sdk::Vexolt::Reset({});
        fs::remove_all(_folder);
    }
    std::string WriteSettings(const std::string &text) {
        const fs::path path = _folder / "vexolt_settings.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned.
        std::ofstream(path) << text;
        return path.string();
    }

    std::string _shipped;
    fs::path _folder;
};

TEST_F(VexoltAppTest, InitHandsTheShippedKeyAndReturnsAtOnce) {
    game::VexoltApp::init();
    EXPECT_TRUE(sdk::Vexolt::Offline().WasInitCalled());
    EXPECT_FALSE(sdk::Vexolt::isInitialized()) << "nothing waits for the SDK";
    EXPECT_EQ(sdk::Vexolt::Offline().AppKey(), "wexumop");
}

TEST_F(VexoltAppTest, EditingTheSettingsFileChangesTheKeyAndTheKeyIsNeverLogged) {
    game::VexoltApp::SetSettingsFile(WriteSettings(R"({"appKey": "qzvbnmk", "otherPlatform": {"secret": "s3"}})"));
    // The capture must exist before init(), as that is the call whose log output is searched.
    engine::LogCapture capture;
    game::VexoltApp::init();
    EXPECT_EQ(sdk::Vexolt::Offline().AppKey(), "qzvbnmk");
    EXPECT_FALSE(capture.Contains("qzvbnmk"));
    EXPECT_FALSE(capture.Contains("s3"));
}

TEST_F(VexoltAppTest, AMissingOrBrokenSettingsFileIsLoggedAndTheSdkStillStarts) {
    struct Row {
        const char *name;
        std::string path;
    };
    const std::vector<Row> rows = {{"missing", (_folder / "absent.json").string()},
                                   {"broken", WriteSettings("{\"appKey\": ")},
                                   {"wrong type", WriteSettings(R"({"appKey": 7})")}};
    for (const Row &row : rows) {
        sdk::OfflineSettings settings;
        // Zero frames make the SDK ready within init(), so isInitialized() can be checked without
        // running frames.
        settings.initFrames = 0;
        // Resetting for each row keeps WasInitCalled() from reporting the call made for the
        // previous row.
        sdk::Vexolt::Reset(settings);
        game::VexoltApp::SetSettingsFile(row.path);
        engine::LogCapture capture;
        game::VexoltApp::init();
        EXPECT_TRUE(sdk::Vexolt::Offline().WasInitCalled()) << row.name;
        EXPECT_TRUE(sdk::Vexolt::isInitialized()) << row.name;
        EXPECT_EQ(sdk::Vexolt::Offline().AppKey(), "") << row.name;
        EXPECT_GE(capture.Count(engine::LogLevel::Error), 1u) << row.name;
    }
}

TEST(VexoltAppSettings, ReadsTheOtherPlatformEntries) {
    const fs::path path = fs::path(::testing::TempDir()) / "castle_vexolt_other.json";
    // The name appKey occurs at two levels with different values, so a mix-up between the outer
    // and the nested entry would show.
    std::ofstream(path)
        << R"({"appKey": "abcdefg", "otherPlatform": {"appName": "n", "bundle": "b", "appKey": "k", "secret": "s"}})";
    game::VexoltAppSettings settings = game::VexoltAppSettings::Read(path.string());
    EXPECT_EQ(settings.appKey, "abcdefg");
    EXPECT_EQ(settings.otherPlatform.appName, "n");
    EXPECT_EQ(settings.otherPlatform.bundle, "b");
    EXPECT_EQ(settings.otherPlatform.appKey, "k");
    EXPECT_EQ(settings.otherPlatform.secret, "s");
    fs::remove(path);
}

// The key lives in the settings file only.
TEST(VexoltAppSettings, NoSourceFileHoldsTheApplicationKey) {
    const std::string key = game::VexoltAppSettings::Read(game::VexoltApp::SettingsFile()).appKey;
    // Stops early if the key was not read: find() with an empty key returns 0, so every file would
    // seem to contain it.
    ASSERT_EQ(key.size(), 7u);
    // The sources are taken to lie beside the content folder. A trailing slash in the macro would
    // break this, as parent_path() would then strip just the slash.
    const fs::path src = fs::path(CASTLE_CONTENT_DIR).parent_path() / "src";
    ASSERT_TRUE(fs::exists(src));
    for (const auto &entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream text;
        // The file is searched as one string, so the key cannot be missed by falling across two
        // chunks.
        text << file.rdbuf();
        EXPECT_EQ(text.str().find(key), std::string::npos) << entry.path();
    }
}

} // namespace
