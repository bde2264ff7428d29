/*
 * Turns JSON text into joystick vectors and taps keyed by frame, then replays them as touches.
 * Parse gives up only when the outer shape is wrong; a bad entry is skipped and the rest still
 * load. The player keeps no stick state of its own: it asks the input whether the stick touch is
 * held and from that picks a press, a move or a release.
 */
#include "engine/input/InputScript.h"

#include "engine/kernel/Log.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

std::optional<glm::vec2> ReadVector(const nlohmann::json &json) {
    if (!json.is_array() || json.size() != 2 || !json[0].is_number() || !json[1].is_number())
        return std::nullopt;
    return glm::vec2(json[0].get<float>(), json[1].get<float>());
}

} // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check catches.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error("InputScript", "Parse: the script is not a JSON object");
        return std::nullopt;
    }
    auto frames = root.find("frames");
    if (frames == root.end() || !frames->is_array()) {
        Log::Error("InputScript", "Parse: \"frames\" must be a list");
        return std::nullopt;
    }
    InputScript script;
    for (size_t i = 0; i < frames->size(); ++i) {
        const nlohmann::json &entry = (*frames)[i];
        auto frame = entry.is_object() ? entry.find("frame") : entry.end();
        // The number is checked at 64 bits before it is narrowed to int below, so 3000000000 is
        // skipped instead of turning into some other frame.
        if (frame == entry.end() || !frame->is_number_integer() || frame->get<int64_t>() < 0 ||
            frame->get<int64_t>() > INT32_MAX) {
            Log::ErrorF("InputScript", "Parse: /frames/{0} needs a \"frame\" number >= 0; skipped", i);
            continue;
        }
        int at = frame->get<int>();
        bool used = false;
        // One entry may carry both a joystick and a tap; they are read separately, so a malformed
        // one does not cost the other.
        if (auto stick = entry.find("joystick"); stick != entry.end()) {
            std::optional<glm::vec2> vector = ReadVector(*stick);
            if (vector) {
                // A script can ask for more than a full tilt; the stick cannot give it.
                if (glm::length(*vector) > 1.0f)
                    *vector = glm::normalize(*vector);
                script.SetJoystick(at, *vector);
                used = true;
            } else {
                Log::ErrorF("InputScript", "Parse: /frames/{0}/joystick must be [x, y]; skipped", i);
            }
        }
        if (auto tap = entry.find("tap"); tap != entry.end()) {
            std::optional<glm::vec2> point = ReadVector(*tap);
            if (point) {
                script.AddTap(at, *point);
                used = true;
            } else {
                Log::ErrorF("InputScript", "Parse: /frames/{0}/tap must be [x, y]; skipped", i);
            }
        }
        // An entry whose only field was malformed is also unused but has been logged above, so the
        // lookups limit this message to entries with neither field.
        if (!used && entry.find("joystick") == entry.end() && entry.find("tap") == entry.end()) {
            Log::ErrorF("InputScript", "Parse: /frames/{0} has neither \"joystick\" nor \"tap\"; skipped", i);
        }
    }
    return script;
}

glm::vec2 InputScript::JoystickAt(int frame) const {
    // Finds the first entry after the frame, so the one before it is in effect: with entries at 0
    // and 30, frame 29 uses the first and frame 30 the second.
    auto it = _joystick.upper_bound(frame);
    if (it == _joystick.begin())
        return glm::vec2(0.0f);
    return std::prev(it)->second;
}

std::vector<glm::vec2> InputScript::TapsAt(int frame) const {
    auto it = _taps.find(frame);
    return it == _taps.end() ? std::vector<glm::vec2>{} : it->second;
}

int InputScript::LastFrame() const {
    int last = -1;
    if (!_joystick.empty())
        last = std::max(last, _joystick.rbegin()->first);
    if (!_taps.empty())
        last = std::max(last, _taps.rbegin()->first);
    return last;
}

void InputScriptPlayer::ApplyFrame(int frame, ScriptedInput &input, std::optional<StickGeometry> stick) {
    glm::vec2 vector = _script.JoystickAt(frame);
    bool wantsStick = stick.has_value() && glm::dot(vector, vector) > 0.0f;
    if (wantsStick) {
        // With centre (100, 100), radius 50 and vector (0, 1), the touch lands at (100, 150).
        glm::vec2 point = stick->centre + vector * stick->radius;
        if (input.IsHeld(kStickTouchId))
            input.Move(kStickTouchId, point);
        else
            input.Press(kStickTouchId, point);
    } else if (input.IsHeld(kStickTouchId)) {
        // Reached as well when the stick disappears while held, so its touch is not left down.
        input.Release(kStickTouchId);
    }
    int id = kFirstTapTouchId;
    for (glm::vec2 point : _script.TapsAt(frame)) {
        // Pressing and lifting in one frame leaves an ended touch that still has beganThisFrame
        // set. As it is no longer held, the next frame can start again from the same id.
        input.Press(id, point);
        input.Release(id);
        ++id;
    }
}

} // namespace engine
