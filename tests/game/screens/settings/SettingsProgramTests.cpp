// The shipped program, driven as a player would: a scripted headless run taps
// the gear, the music switch, the language row, Japanese and OK at the points
// the shipped templates take at 720 × 1280; the preferences then hold the
// music switched off, and the next run starts in Japanese. Windowed offscreen
// runs under an English and a Japanese system show the gear on the level and,
// with the gear tapped, the settings screen.

#include "game/screens/settings/SettingsFixture.h"
#include "game/screens/support/ScreenShot.h"

#include "game/screens/common/UiPalette.h"

#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace screens_test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty text.
std::string ReadAll(const fs::path &path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Error lines of a run ("E [Owner] ..." or a critical "C ..."), one per line.
std::string ErrorLines(const std::string &output) {
    std::istringstream in(output);
    std::string line, errors;
    while (std::getline(in, line)) {
        // Searching backwards from position 0 matches a prefix only: "E [Shop] lost" counts,
        // "LANGUAGE E " does not. An empty result means the run logged no errors.
        if (line.rfind("E ", 0) == 0 || line.rfind("C ", 0) == 0)
            errors += line + '\n';
    }
    return errors;
}

struct Tap {
    int frame;
    glm::vec2 point; // pixels, origin bottom-left
};

class SettingsProgram : public SettingsFixture, public ::testing::Test {
protected:
    void SetUp() override {
#ifndef CASTLE_BINARY
        // A skip in SetUp keeps the test body from running, so a build without the program reports
        // these tests as skipped instead of passed.
        GTEST_SKIP() << "no game program in this build";
#else
        // Each test has its own folder. The name of a parameterised test holds a slash, as in
        // ".../level_english", so the folder is nested and its parents must be created too.
        work = fs::path(CASTLE_SHOTS_DIR) /
               ("castle-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Preferences left by an earlier run would change the starting language and the music
        // switch.
        fs::remove_all(work);
        fs::create_directories(work / "data");
        LayOut();
#endif
    }

    static glm::vec2 Centre(engine::Component &node) {
        // Gives the point a tap needs, in screen pixels: a node at x 100 with a width of 40 is
        // tapped at x 120.
        const engine::UiRect rect = ScreenShot::ScreenRectOf(*node.GetComponent<engine::RectTransform>());
        return {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
    }

    // The points of the shipped panel, screen and language list on a screen without a cut-out.
    void LayOut() {
        // Walks through the screens in this process to learn where the program will draw them. The
        // steps follow the player's path, as each point is measured once its screen or list is
        // open.
        StartScreens();
        ASSERT_EQ(languages.GetAvailableLanguages(), services.gameConfig->GetAvailableLanguages())
            << "the list the points come from is the shipped one";
        gear = Centre(*panelView->buttonSettings);
        settingsScreen->Open();
        // Lets the opening clip finish, so the points are taken with the card at rest.
        Seconds(0.6f);
        music = Centre(*settingsView->musicSettingItem->button);
        languageRow = Centre(*settingsView->buttonSelectLanguage);
        settingsView->buttonSelectLanguage->Click();
        Frame();
        for (game::UiSettingsItemLang *item :
             settingsView->uiLangSelectView->collectionUiSettingsItemLang->GetItems()) {
            if (item->SystemLanguage == "Japanese")
                japanese = Centre(*item->buttonSelect);
        }
        ok = Centre(*settingsView->uiLangSelectView->buttonOk);
        // Zero is the starting value and marks a language that was not found.
        EXPECT_NE(japanese, glm::vec2(0.0f)) << "no Japanese in the list";
    }

    fs::path WriteScript(const std::string &name, const std::vector<Tap> &taps) {
        std::ostringstream json;
        // One tap at frame 200 on (360, 1200) gives {"frames": [{"frame": 200, "tap": [360,
        // 1200]}]}.
        json << "{\"frames\": [";
        for (size_t i = 0; i < taps.size(); ++i)
            json << (i ? ", " : "") << "{\"frame\": " << taps[i].frame << ", \"tap\": [" << taps[i].point.x << ", "
                 << taps[i].point.y << "]}";
        json << "]}";
        const fs::path path = work / (name + ".json");
        // The unnamed stream closes at the end of this statement, so the script is fully written
        // before the program starts.
        std::ofstream(path) << json.str();
        return path;
    }

    // Runs the program with `arguments` and the environment `env`; its output is left in `output`.
    int Run(const std::string &env, const std::string &arguments, std::string &output) {
        // Output and errors share this log, which the next run overwrites. The paths are quoted
        // for the shell, while `env` is left bare so that it can hold several NAME=value words.
        const fs::path log = work / "run.log";
        // The GL driver's own allocations leave a leak report that cannot be suppressed.
        const std::string command = "env -u DISPLAY ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " + env + " '" +
                                    std::string(CASTLE_BINARY) + "' " + arguments + " >'" + log.string() + "' 2>&1";
        // Blocks until the program ends, so the log is complete when read. The result is the
        // shell's status, of which the tests use only that 0 means success.
        const int code = std::system(command.c_str());
        output = ReadAll(log);
        return code;
    }

    fs::path work;
    glm::vec2 gear{0.0f}, music{0.0f}, languageRow{0.0f}, japanese{0.0f}, ok{0.0f};
};

#ifdef CASTLE_BINARY
// Printing the value again as JSON gives it one fixed spelling to compare, such as {"int": 0}. A
// missing key gives "null", and a pipe that cannot be opened gives an empty string.
std::string PythonReads(const fs::path &prefs, const std::string &key) {
    const std::string command = "python3 -c 'import json,sys; v=json.load(open(sys.argv[1])).get(sys.argv[2]); "
                                "print(json.dumps(v))' '" +
                                prefs.string() + "' '" + key + "'";
    std::string result;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr)
            result += buffer;
        pclose(pipe);
    }
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r'))
        result.pop_back();
    return result;
}
#endif

TEST_F(SettingsProgram, TappingThroughTheSettingsFlipsTheMusicAndTheNextRunStartsInJapanese) {
#ifdef CASTLE_BINARY
    // The 60 frames after the gear's tap let the settings screen open before the music switch is
    // touched, and the run goes on for 60 more after OK.
    const fs::path script =
        WriteScript("taps", {{240, gear}, {300, music}, {340, languageRow}, {380, japanese}, {420, ok}});
    const std::string data = "'" + (work / "data").string() + "'";
    std::string output;
    ASSERT_EQ(Run("LANG=en_US.UTF-8",
                  "--headless --verbose --data-dir " + data + " --input '" + script.string() + "' --frames 480",
                  output),
              0)
        << output;
    EXPECT_EQ(ErrorLines(output), "");
    EXPECT_EQ(output.find("input script"), std::string::npos) << "the script was not used";
    const fs::path prefs = work / "data" / "prefs.json";
    EXPECT_EQ(PythonReads(prefs, "MusicOn"), "{\"int\": 0}") << ReadAll(prefs);
    EXPECT_NE(output.find("overrideSystemLanguage(Japanese)"), std::string::npos) << "OK never chose Japanese";

    // Same data folder, same English system and no taps: Japanese can only come from the
    // preferences the first run saved.
    ASSERT_EQ(Run("LANG=en_US.UTF-8", "--headless --verbose --data-dir " + data + " --frames 60", output), 0);
    EXPECT_EQ(ErrorLines(output), "");
    EXPECT_NE(output.find("TryOverrideFont language = Japanese"), std::string::npos)
        << "the second run did not start in Japanese:\n"
        << output;
#endif
}

struct WindowRow {
    const char *name;
    const char *lang;
    bool tapsTheGear;
};

// GoogleTest finds this through the row's namespace and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const WindowRow &row, std::ostream *out) {
    *out << row.name;
}

// The base is already a Test, so only the parameter interface is added; TestWithParam would bring
// in a second Test.
class SettingsWindow : public SettingsProgram, public ::testing::WithParamInterface<WindowRow> {};

TEST_P(SettingsWindow, TheLevelShowsTheGearAndTappingItTheSettingsScreen) {
#ifdef CASTLE_BINARY
    std::string error;
    if (!ScreenShot::Available(error))
        GTEST_SKIP() << "no offscreen window: " << error;
    const WindowRow &row = GetParam();
    const fs::path shot = ScreenShot::PathOf(std::string("castle_") + row.name);
    std::string arguments =
        "--frames 300 --data-dir '" + (work / "data").string() + "' --screenshot '" + shot.string() + "'";
    // Tapped at frame 200 of 300, which leaves 100 frames for the settings screen to open.
    if (row.tapsTheGear)
        arguments += " --input '" + WriteScript("gear", {{200, gear}}).string() + "'";
    std::string output;
    ASSERT_EQ(Run(std::string("SDL_VIDEODRIVER=offscreen LANG=") + row.lang, arguments, output), 0) << output;
    EXPECT_EQ(ErrorLines(output), "");
    // The picture comes from the program, while the places to look at come from the views laid out
    // in this process. The two match only as long as both use the same screen size.
    const ShotFrame frame = ScreenShot::Load(shot.string());
    ASSERT_EQ(frame.width, ScreenShot::kWidth) << "no picture at " << shot;
    // A point 34 pixels above the gear's centre, on the disc around it; y grows upwards.
    const ShotRgb disc = frame.At(gear + glm::vec2(0.0f, 34.0f));
    // The card's margin beside the rows.
    const ShotRgb card = ScreenShot::ColourAt(frame, *settingsView->Body, {0.04f, 0.5f});
    const ShotRgb blue{game::palette::HeaderBlue.r, game::palette::HeaderBlue.g, game::palette::HeaderBlue.b};
    const ShotRgb cream{game::palette::PanelCream.r, game::palette::PanelCream.g, game::palette::PanelCream.b};
    if (!row.tapsTheGear) {
        EXPECT_TRUE(ScreenShot::Near(disc, blue, 30)) << "the gear's disc " << Describe(disc);
        // The same point of the card is sampled in both cases, so cream has to appear with the tap
        // and be absent without it.
        EXPECT_FALSE(ScreenShot::Near(card, cream, 30)) << "no settings without a tap";
    } else {
        EXPECT_TRUE(ScreenShot::Near(card, cream, 30)) << "the settings card " << Describe(card);
        auto &header = *settingsView->Body->GameObject().FindChild("Header")->GetComponent<engine::RectTransform>();
        const ShotRgb band = frame.At(Centre(header) + glm::vec2(-150.0f, 0.0f));
        EXPECT_TRUE(ScreenShot::Near(band, blue, 30)) << "the settings header " << Describe(band);
    }
#endif
}

// The row's name ends the test's name and also names its work folder and picture, so it must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Systems, SettingsWindow,
                         ::testing::Values(WindowRow{"level_english", "en_US.UTF-8", false},
                                           WindowRow{"level_japanese", "ja_JP.UTF-8", false},
                                           WindowRow{"settings_english", "en_US.UTF-8", true},
                                           WindowRow{"settings_japanese", "ja_JP.UTF-8", true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace screens_test
