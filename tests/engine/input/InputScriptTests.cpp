/*
 * Checks the two halves of scripted input: parsing a JSON script into joystick vectors and taps by
 * frame, and stepping simulated touches through their phases. A script that is malformed as a
 * whole is refused with one logged error, while a bad entry costs only itself. Touch state depends
 * on the order of calls, since NextFrame settles new touches and drops ended ones.
 */
#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInput.h"
#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace engine;

TEST(InputScript, VectorsHoldUntilChangedAndTapsBelongToTheirFrame) {
    std::optional<InputScript> script = InputScript::Parse(R"({"frames": [
        {"frame": 10, "joystick": [0, 1]},
        {"frame": 20, "joystick": [2, 0], "tap": [5, 6]},
        {"frame": 20, "tap": [7, 8]}
    ]})");
    ASSERT_TRUE(script.has_value());
    // Before the first entry the vector is zero; frame 15 still holds what frame 10 set.
    EXPECT_EQ(script->JoystickAt(9), glm::vec2(0.0f));
    EXPECT_EQ(script->JoystickAt(15), glm::vec2(0.0f, 1.0f));
    EXPECT_EQ(script->JoystickAt(500), glm::vec2(1.0f, 0.0f)) << "beyond a full tilt is cut to length 1";
    // Two entries may share a frame: their taps add up in file order, and the second, having no
    // joystick, leaves the vector alone.
    EXPECT_EQ(script->TapsAt(20), (std::vector<glm::vec2>{{5, 6}, {7, 8}}));
    EXPECT_TRUE(script->TapsAt(21).empty());
    EXPECT_EQ(script->LastFrame(), 20);
}

struct BrokenScript {
    const char *name;
    const char *text;

    // GoogleTest finds this by argument-dependent lookup and prints the name on failure instead of
    // the struct's raw bytes.
    friend void PrintTo(const BrokenScript &row, std::ostream *out) { *out << row.name; }
};

class InputScriptRefuses : public ::testing::TestWithParam<BrokenScript> {};

TEST_P(InputScriptRefuses, ABrokenFileWithALogLine) {
    LogCapture log;
    EXPECT_FALSE(InputScript::Parse(GetParam().text).has_value()) << GetParam().name;
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Cases, InputScriptRefuses,
                         ::testing::Values(BrokenScript{"NotJson", "{frames"}, BrokenScript{"NotAnObject", "[1, 2]"},
                                           BrokenScript{"NoFrames", R"({"steps": []})"},
                                           BrokenScript{"FramesNotAList", R"({"frames": 3})"}),
                         [](const ::testing::TestParamInfo<BrokenScript> &info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must be unique within the suite.
                             return std::string(info.param.name);
                         });

TEST(InputScript, BrokenEntriesAreSkippedAndNamed) {
    LogCapture log;
    std::optional<InputScript> script = InputScript::Parse(R"({"frames": [
        {"frame": -1, "joystick": [1, 0]},
        {"frame": 2, "joystick": [1]},
        {"frame": 3, "tap": "here"},
        {"frame": 4},
        "nonsense",
        {"frame": 5, "joystick": [0, -1]}
    ]})");
    ASSERT_TRUE(script.has_value());
    // One error for each of the first five entries; an entry with a frame but neither joystick nor
    // tap counts as broken too.
    EXPECT_EQ(log.Count(LogLevel::Error), 5u);
    // The path counts entries from zero, so index 1 is the entry for frame 2.
    EXPECT_TRUE(log.Contains("/frames/1/joystick"));
    EXPECT_EQ(script->JoystickAt(4), glm::vec2(0.0f));
    EXPECT_EQ(script->JoystickAt(5), glm::vec2(0.0f, -1.0f));
    EXPECT_EQ(script->LastFrame(), 5);
}

TEST(ScriptedInput, TouchesGoThroughTheirPhases) {
    ScriptedInput input;
    input.Press(1, {10, 10});
    // GetTouch takes an index below TouchCount, not the touch id 1 used by Press and Move.
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_TRUE(input.GetTouch(0).beganThisFrame);
    input.Move(1, {20, 10});
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began) << "a press is not lost to a move in its own frame";
    input.NextFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(input.GetTouch(0).beganThisFrame);
    input.Move(1, {30, 10});
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    input.Release(1);
    // An ended touch stays listed until NextFrame, so a reader can still see the release.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    input.NextFrame();
    EXPECT_EQ(input.TouchCount(), 0);

    LogCapture log;
    input.Move(9, {0, 0});
    input.Release(9);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u) << "unknown touches are refused";
    EXPECT_EQ(input.TouchCount(), 0);
}

} // namespace
