#pragma once
// Placeholder: the queue of camera fly-outs. Its owner replaces it.

namespace game {

class ICameraHighlightController {
public:
    virtual ~ICameraHighlightController() = default;
};

} // namespace game
