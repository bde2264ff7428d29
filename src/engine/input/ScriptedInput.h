#pragma once
// The in-memory input: tests and headless runs press, move and lift touches
// and hold keys by hand, then call `NextFrame` between frames. Touches follow
// the same phases as on a device: Began in the frame they go down, Moved or
// Stationary while held, Ended in the frame they lift, gone after that.

#include "engine/input/IInput.h"

#include <array>
#include <vector>

namespace engine {

class ScriptedInput final : public IInput {
public:
    int TouchCount() const override { return static_cast<int>(_touches.size()); }
    Touch GetTouch(int index) const override { return _touches[static_cast<size_t>(index)]; }
    bool IsKeyHeld(Key key) const override { return _keys[static_cast<size_t>(key)]; }
    std::string TextTyped() const override { return _typed; }

    // Touches; a repeated press of a held id, or a move or lift of an
    // unknown one, is logged and ignored.
    void Press(int id, glm::vec2 position);
    void Move(int id, glm::vec2 position);
    void Release(int id);
    bool IsHeld(int id) const;

    void SetKey(Key key, bool held) { _keys[static_cast<size_t>(key)] = held; }
    void Type(std::string text) { _typed += text; }

    // Ends the frame: ended touches go, the rest become Stationary, typed text clears.
    void NextFrame();

private:
    Touch *Find(int id);

    std::vector<Touch> _touches;
    std::array<bool, static_cast<size_t>(Key::Count)> _keys{};
    std::string _typed;
};

} // namespace engine
