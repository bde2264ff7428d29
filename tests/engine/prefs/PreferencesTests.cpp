/*
 * Checks that preferences read back with the type they were set with, in memory and through a JSON
 * file, and that a damaged file is set aside instead of lost. FilePreferences reads its file when
 * constructed and writes only on Save, so a second object on the same path plays the part of a new
 * run. The fixture gives each test a folder named after it, where tests plant raw files and look
 * at what is left.
 */
#include "engine/kernel/Log.h"
#include "platform/FilePreferences.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace engine;

namespace {

class FilePreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               ("castle-prefs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that broke off may have left files here, and an old prefs.json or copy would
        // change the result.
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }
    std::string PrefsPath() const { return (_dir / "prefs.json").string(); }
    void WriteRaw(const std::string &text) const { std::ofstream(PrefsPath()) << text; }
    // The texts of the copies set aside, sorted.
    std::vector<std::string> AsideCopies() const {
        std::vector<std::string> texts;
        for (const auto &entry : std::filesystem::directory_iterator(_dir)) {
            // Searching from position 0 only makes this a test for the prefix.
            if (entry.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) {
                std::ifstream in(entry.path());
                texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        }
        // A directory is listed in no fixed order, so the texts are sorted to be comparable.
        std::sort(texts.begin(), texts.end());
        return texts;
    }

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
    // An int is not converted either: the stored 0 is passed over and the fallback comes back.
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
        // The object goes away without Save, and its destructor must not write.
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
    EXPECT_EQ(AsideCopies(), std::vector<std::string>{"{ not json"}) << "the unreadable file must be kept";
    prefs.SetInt("SoundOn", 1);
    prefs.Save();
    EXPECT_EQ(FilePreferences(PrefsPath()).GetInt("SoundOn"), 1);
}

TEST_F(FilePreferencesTest, EachDamagedFileKeepsItsOwnCopy) {
    // The second text is valid JSON, but its root is an array and not an object, which counts as
    // damaged too.
    for (const char *text : {"{ first", "[\"second\"]", "third"}) {
        WriteRaw(text);
        FilePreferences prefs(PrefsPath());
        prefs.SetInt("SoundOn", 1);
        prefs.Save();
    }
    EXPECT_EQ(AsideCopies(), (std::vector<std::string>{"[\"second\"]", "third", "{ first"}))
        << "no copy replaces an earlier one";
}

// Only a frozen folder stops the move: as root through the immutable flag,
// else through its mode.
bool Freeze(const std::filesystem::path &folder, bool frozen) {
    // Root is not held back by the folder's mode, hence the immutable flag. Setting it can fail,
    // for example where chattr is absent or the file system does not support it; the test is then
    // skipped.
    if (::geteuid() == 0)
        return std::system(
                   ("chattr " + std::string(frozen ? "+i " : "-i ") + folder.string() + " 2>/dev/null").c_str()) == 0;
    // Without write permission on the folder no entry can be renamed, created or removed in it.
    std::filesystem::permissions(folder, frozen
                                             ? std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec
                                             : std::filesystem::perms::owner_all);
    return true;
}

TEST_F(FilePreferencesTest, DamagedFileThatCannotBeMovedIsNeverSavedOver) {
    WriteRaw("{ not json");
    if (!Freeze(_dir, true))
        GTEST_SKIP() << "cannot freeze " << _dir;
    LogCapture capture;
    FilePreferences prefs(PrefsPath());
    prefs.SetInt("SoundOn", 1);
    prefs.Save();
    // Thawed before the checks, because TearDown could not remove the file from a frozen folder.
    Freeze(_dir, false);
    EXPECT_TRUE(capture.Contains("cannot be moved"));
    EXPECT_EQ(prefs.GetInt("SoundOn"), 1) << "the values still serve this run";
    std::ifstream in(PrefsPath());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{ not json");
}

TEST_F(FilePreferencesTest, OutOfRangeValuesAreRefusedAndWrittenBackAsRead) {
    // Big and Low lie outside 32 bits, Low by just one, and 1e39 is above the largest float of
    // about 3.4e38. Top is the largest int and must still be accepted.
    WriteRaw(R"({"Big": {"int": 99999999999}, "Low": {"int": -2147483649}, "Huge": {"float": 1e39},)"
             R"( "Top": {"int": 2147483647}, "SoundOn": {"int": 0}})");
    LogCapture capture;
    {
        FilePreferences prefs(PrefsPath());
        EXPECT_EQ(prefs.GetInt("Big", 7), 7);
        EXPECT_EQ(prefs.GetInt("Low", 7), 7);
        EXPECT_FLOAT_EQ(prefs.GetFloat("Huge", 0.5f), 0.5f);
        EXPECT_EQ(prefs.GetInt("Top"), 2147483647);
        for (const char *key : {"'Big'", "'Low'", "'Huge'"})
            EXPECT_TRUE(capture.Contains(key)) << key << " is not named in a warning";
        EXPECT_EQ(capture.Count(LogLevel::Warning), 3u);
        prefs.SetInt("SoundOn", 1);
        prefs.Save();
    }
    std::ifstream in(PrefsPath());
    const auto root = nlohmann::json::parse(in);
    // Read as raw JSON with wider types, since the preferences themselves would refuse these
    // numbers.
    EXPECT_EQ(root["Big"]["int"].get<int64_t>(), 99999999999);
    EXPECT_EQ(root["Low"]["int"].get<int64_t>(), -2147483649);
    EXPECT_EQ(root["Huge"]["float"].get<double>(), 1e39);
    EXPECT_EQ(root["SoundOn"]["int"].get<int>(), 1);

    FilePreferences again(PrefsPath());
    again.SetInt("Big", 3); // a value the game sets replaces what was refused
    // Deleting has to drop the refused raw value as well, or the next Save would write it back.
    again.DeleteKey("Low");
    again.Save();
    FilePreferences third(PrefsPath());
    EXPECT_EQ(third.GetInt("Big"), 3);
    EXPECT_FALSE(third.HasKey("Low"));
}

TEST_F(FilePreferencesTest, AStaleTemporaryFileIsRemovedAtLoad) {
    std::ofstream(PrefsPath() + ".tmp") << "{\"cut";
    FilePreferences prefs(PrefsPath());
    EXPECT_FALSE(std::filesystem::exists(PrefsPath() + ".tmp"));
}

TEST_F(FilePreferencesTest, BadEntryIsSkippedOthersKept) {
    // One entry has the wrong type under its tag and one has no tag at all; either is dropped
    // alone.
    WriteRaw(R"({"SoundOn": {"int": 0}, "Broken": {"int": "x"}, "Odd": 5})");
    LogCapture capture;
    FilePreferences prefs(PrefsPath());
    EXPECT_EQ(prefs.GetInt("SoundOn", 1), 0);
    EXPECT_FALSE(prefs.HasKey("Broken"));
    EXPECT_FALSE(prefs.HasKey("Odd"));
    EXPECT_TRUE(capture.Contains("skipped bad value of 'Broken'"));
}
