/*
 * Turns SDL events into a list of touches, a table of held keys and the text typed this frame.
 * HandleEvent converts positions to drawable pixels and passes them to Press, Move or Release,
 * which look up the touch by device and finger; the left mouse button takes part as one more
 * finger. BeginFrame has to run before a frame's events, because it drops what ended in the last
 * frame and resets the phases that new events then set.
 */
#include "platform/SdlInput.h"

#include <SDL.h>

#include <algorithm>

namespace platform {
namespace {

// The mouse's own key among touch devices.
constexpr int64_t kMouseDevice = -1000;

// Goes by scancode, the key's physical place, so W, A, S and D keep their positions on other
// keyboard layouts. Returns -1 for a key that is not tracked.
int KeyIndex(SDL_Scancode code) {
    using engine::Key;
    switch (code) {
    case SDL_SCANCODE_UP:
        return static_cast<int>(Key::Up);
    case SDL_SCANCODE_DOWN:
        return static_cast<int>(Key::Down);
    case SDL_SCANCODE_LEFT:
        return static_cast<int>(Key::Left);
    case SDL_SCANCODE_RIGHT:
        return static_cast<int>(Key::Right);
    case SDL_SCANCODE_W:
        return static_cast<int>(Key::W);
    case SDL_SCANCODE_A:
        return static_cast<int>(Key::A);
    case SDL_SCANCODE_S:
        return static_cast<int>(Key::S);
    case SDL_SCANCODE_D:
        return static_cast<int>(Key::D);
    case SDL_SCANCODE_BACKSPACE:
        return static_cast<int>(Key::Backspace);
    case SDL_SCANCODE_RETURN:
        return static_cast<int>(Key::Return);
    case SDL_SCANCODE_ESCAPE:
        return static_cast<int>(Key::Escape);
    case SDL_SCANCODE_F12:
        return static_cast<int>(Key::F12);
    default:
        return -1;
    }
}

} // namespace

void SdlInput::BeginFrame() {
    // Ended touches go before the phases are reset; the other way round they would turn Stationary
    // and stay in the list.
    std::erase_if(_touches, [](const Tracked &t) { return t.touch.IsEnded(); });
    for (Tracked &t : _touches) {
        t.touch.phase = engine::TouchPhase::Stationary;
        t.touch.beganThisFrame = false;
    }
    _text.clear();
}

void SdlInput::HandleEvent(const SDL_Event &event) {
    switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent &f = event.tfinger;
        if (f.touchId == SDL_MOUSE_TOUCHID)
            return; // the mouse comes through its own events
        const glm::vec2 at = FromNormalised(f.x, f.y);
        if (event.type == SDL_FINGERDOWN)
            Press(f.touchId, f.fingerId, at);
        else if (event.type == SDL_FINGERMOTION)
            Move(f.touchId, f.fingerId, at);
        else
            Release(f.touchId, f.fingerId, at);
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent &b = event.button;
        if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT)
            return;
        const glm::vec2 at = FromWindow(static_cast<float>(b.x), static_cast<float>(b.y));
        if (event.type == SDL_MOUSEBUTTONDOWN)
            Press(kMouseDevice, 0, at);
        else
            Release(kMouseDevice, 0, at);
        return;
    }
    case SDL_MOUSEMOTION: {
        const SDL_MouseMotionEvent &m = event.motion;
        if (m.which == SDL_TOUCH_MOUSEID)
            return;
        Move(kMouseDevice, 0, FromWindow(static_cast<float>(m.x), static_cast<float>(m.y)));
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const int index = KeyIndex(event.key.keysym.scancode);
        if (index >= 0)
            _held[static_cast<size_t>(index)] = event.type == SDL_KEYDOWN;
        return;
    }
    case SDL_TEXTINPUT:
        _text += event.text.text;
        return;
    default:
        return;
    }
}

// The index is a place in the list, not a touch id, and may shift when BeginFrame removes ended
// touches. Out of range gives a default touch.
engine::Touch SdlInput::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount())
        return {};
    return _touches[static_cast<size_t>(index)].touch;
}

bool SdlInput::IsKeyHeld(engine::Key key) const {
    const auto index = static_cast<size_t>(key);
    return index < _held.size() && _held[index];
}

void SdlInput::Press(int64_t device, int64_t finger, glm::vec2 position) {
    Tracked *tracked = Find(device, finger);
    if (tracked != nullptr && !tracked->touch.IsEnded()) {
        tracked->touch.position = position; // a lost release: carry on with the same touch
        return;
    }
    // An ended touch of the same finger stays listed beside the new one, so a release and a new
    // press in one frame are both seen.
    engine::Touch touch;
    touch.id = FreeId();
    touch.position = position;
    touch.phase = engine::TouchPhase::Began;
    touch.beganThisFrame = true;
    _touches.push_back({device, finger, touch});
}

void SdlInput::Move(int64_t device, int64_t finger, glm::vec2 position) {
    Tracked *tracked = Find(device, finger);
    if (tracked == nullptr || tracked->touch.IsEnded())
        return; // the mouse moving with no button held
    tracked->touch.position = position;
    // A touch that moves in its first frame keeps Began, so readers do not miss the start.
    if (!tracked->touch.beganThisFrame)
        tracked->touch.phase = engine::TouchPhase::Moved;
}

void SdlInput::Release(int64_t device, int64_t finger, glm::vec2 position) {
    Tracked *tracked = Find(device, finger);
    if (tracked == nullptr || tracked->touch.IsEnded())
        return;
    tracked->touch.position = position;
    // beganThisFrame is left alone, so a tap pressed and released within one frame shows as both
    // begun and ended.
    tracked->touch.phase = engine::TouchPhase::Ended;
}

// The pointer goes into _touches and holds only until a touch is added or removed.
SdlInput::Tracked *SdlInput::Find(int64_t device, int64_t finger) {
    // The newest first: an ended touch and a new press of the same finger can share a frame.
    for (auto it = _touches.rbegin(); it != _touches.rend(); ++it) {
        if (it->device == device && it->finger == finger)
            return &*it;
    }
    return nullptr;
}

// Gives the lowest id not in the list. Ended touches keep theirs until BeginFrame: with 0 ended
// and 1 held, a new press gets 2.
int SdlInput::FreeId() const {
    for (int id = 0;; ++id) {
        bool isTaken =
            std::any_of(_touches.begin(), _touches.end(), [id](const Tracked &t) { return t.touch.id == id; });
        if (!isTaken)
            return id;
    }
}

glm::vec2 SdlInput::FromWindow(float x, float y) const {
    int w = 1, h = 1, dw = 1, dh = 1;
    if (_window != nullptr) {
        SDL_GetWindowSize(_window, &w, &h);
        SDL_GL_GetDrawableSize(_window, &dw, &dh);
    }
    // A window without size would mean dividing by zero, so the point comes back unscaled and
    // unflipped.
    if (w <= 0 || h <= 0)
        return {x, y};
    const float sx = static_cast<float>(dw) / static_cast<float>(w);
    const float sy = static_cast<float>(dh) / static_cast<float>(h);
    // The y axis is flipped after scaling: in a 720 by 1280 window with a 1440 by 2560 drawable,
    // (100, 200) becomes (200, 2160).
    return {x * sx, static_cast<float>(dh) - y * sy};
}

glm::vec2 SdlInput::FromNormalised(float x, float y) const {
    int dw = 1, dh = 1;
    if (_window != nullptr)
        SDL_GL_GetDrawableSize(_window, &dw, &dh);
    return {x * static_cast<float>(dw), (1.0f - y) * static_cast<float>(dh)};
}

} // namespace platform
