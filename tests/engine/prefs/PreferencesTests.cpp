#include "engine/kernel/Log.h"
#include "platform/FilePreferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

class FilePreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               ("castle-prefs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }
    std::string PrefsPath() const { return (_dir / "prefs.json").string(); }
    void WriteRaw(const std::string &text) const { std::ofstream(PrefsPath()) << text; }

    std::filesystem::path _dir;
};

} // namespace

TEST(MemoryPreferences, TypedReadsFallBackOnMissingOrOtherType) {
    MemoryPreferences prefs;
    prefs.SetInt("MusicOn", 0);
    prefs.SetString("TimePassedSeconds", "42");
    EXPECT_EQ(prefs.GetInt("MusicOn", 1), 0);
    EXPECT_EQ(prefs.GetInt("Absent", 1), 1);
    EXPECT_EQ(prefs.GetInt("TimePassedSeconds", 7), 7) << "a text value must not read as an int";
    EXPECT_FLOAT_EQ(prefs.GetFloat("MusicOn", 0.5f), 0.5f);
    EXPECT_EQ(prefs.GetString("TimePassedSeconds"), "42");
    prefs.DeleteKey("MusicOn");
    EXPECT_FALSE(prefs.HasKey("MusicOn"));
}

TEST_F(FilePreferencesTest, ValuesSurviveANewRunWithTheirTypes) {
    {
        FilePreferences prefs(PrefsPath());
        prefs.SetInt("SoundOn", 0);
        prefs.SetFloat("MusicVolume", 0.25f);
        prefs.SetString("Language", "English");
        prefs.Save();
    }
    FilePreferences again(PrefsPath());
    EXPECT_EQ(again.GetInt("SoundOn", 1), 0);
    EXPECT_FLOAT_EQ(again.GetFloat("MusicVolume"), 0.25f);
    EXPECT_EQ(again.GetString("Language"), "English");
    EXPECT_FALSE(std::filesystem::exists(PrefsPath() + ".tmp"));
}

TEST_F(FilePreferencesTest, UnsavedValuesAreNotWritten) {
    {
        FilePreferences prefs(PrefsPath());
        prefs.SetInt("HapticOn", 0);
    }
    FilePreferences again(PrefsPath());
    EXPECT_FALSE(again.HasKey("HapticOn"));
}

TEST_F(FilePreferencesTest, DamagedFileIsMovedAsideAndDefaultsServe) {
    WriteRaw("{ not json");
    LogCapture capture;
    FilePreferences prefs(PrefsPath());
    EXPECT_FALSE(prefs.HasKey("SoundOn"));
    EXPECT_TRUE(capture.Contains("is damaged"));
    EXPECT_TRUE(std::filesystem::exists(PrefsPath() + ".damaged")) << "the unreadable file must be kept";
    prefs.SetInt("SoundOn", 1);
    prefs.Save();
    EXPECT_EQ(FilePreferences(PrefsPath()).GetInt("SoundOn"), 1);
}

TEST_F(FilePreferencesTest, DamagedFileThatCannotBeMovedIsNeverSavedOver) {
    WriteRaw("{ not json");
    std::filesystem::create_directories(PrefsPath() + ".damaged/taken"); // the name aside is taken by a folder
    LogCapture capture;
    FilePreferences prefs(PrefsPath());
    EXPECT_TRUE(capture.Contains("cannot be moved"));
    prefs.SetInt("SoundOn", 1);
    prefs.Save();
    EXPECT_EQ(prefs.GetInt("SoundOn"), 1) << "the values still serve this run";
    std::ifstream in(PrefsPath());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{ not json");
}

TEST_F(FilePreferencesTest, BadEntryIsSkippedOthersKept) {
    WriteRaw(R"({"SoundOn": {"int": 0}, "Broken": {"int": "x"}, "Odd": 5})");
    LogCapture capture;
    FilePreferences prefs(PrefsPath());
    EXPECT_EQ(prefs.GetInt("SoundOn", 1), 0);
    EXPECT_FALSE(prefs.HasKey("Broken"));
    EXPECT_FALSE(prefs.HasKey("Odd"));
    EXPECT_TRUE(capture.Contains("skipped bad value of 'Broken'"));
}
