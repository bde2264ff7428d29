#pragma once
// The application scope's input: the window's or the replay's, known only
// once the window is open, and none before that.

#include "engine/input/IInput.h"

namespace app {

class InputRelay final : public engine::IInput {
public:
    void SetTarget(const engine::IInput *target) { _target = target; }

    int TouchCount() const override { return _target != nullptr ? _target->TouchCount() : 0; }
    engine::Touch GetTouch(int index) const override { return _target->GetTouch(index); }
    bool IsKeyHeld(engine::Key key) const override { return _target != nullptr && _target->IsKeyHeld(key); }
    std::string TextTyped() const override { return _target != nullptr ? _target->TextTyped() : std::string(); }

private:
    const engine::IInput *_target = nullptr;
};

} // namespace app
