#pragma once
// A recorded session for scripted runs (`--input FILE`, headless or in a
// window): per-frame joystick vectors and taps, as JSON:
//
//     {"frames": [
//         {"frame": 0, "joystick": [0, 1]},
//         {"frame": 30, "joystick": [0, 0]},
//         {"frame": 45, "tap": [360, 200]}
//     ]}
//
// A joystick vector holds from its frame until a later entry changes it; a
// tap is a press and a lift at that screen point (pixels, origin bottom-left)
// in one frame. `InputScriptPlayer` plays it into a `ScriptedInput` as
// touches, so the replay goes through the same pointer events as a player.

#include "engine/input/ScriptedInput.h"

#include <glm/glm.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputScript {
public:
    // Parses the script; a broken file gives none and a log line, a broken
    // entry is logged and skipped.
    static std::optional<InputScript> Parse(std::string_view text);

    // The joystick vector in effect at `frame` (zero before the first entry).
    glm::vec2 JoystickAt(int frame) const;
    // Taps scheduled for exactly `frame`.
    std::vector<glm::vec2> TapsAt(int frame) const;
    // The last frame any entry names; -1 for an empty script.
    int LastFrame() const;

    void SetJoystick(int frame, glm::vec2 vector) { _joystick[frame] = vector; }
    void AddTap(int frame, glm::vec2 point) { _taps[frame].push_back(point); }

private:
    std::map<int, glm::vec2> _joystick;
    std::map<int, std::vector<glm::vec2>> _taps;
};

// Where the on-screen joystick sits this frame, in screen pixels.
struct StickGeometry {
    glm::vec2 centre{0.0f};
    float radius = 1.0f; // pixels for a full tilt
};

class InputScriptPlayer {
public:
    static constexpr int kStickTouchId = 1000;
    static constexpr int kFirstTapTouchId = 1001;

    explicit InputScriptPlayer(InputScript script) : _script(std::move(script)) {}

    // Feeds frame `frame` into `input` (call before the frame's UI update,
    // after `input.NextFrame()`). A non-zero vector holds a touch at
    // centre + vector × radius; a zero vector or no stick lifts it.
    void ApplyFrame(int frame, ScriptedInput &input, std::optional<StickGeometry> stick);

    const InputScript &Script() const { return _script; }

private:
    InputScript _script;
};

} // namespace engine
