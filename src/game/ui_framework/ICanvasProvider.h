#pragma once
// The main canvas of the level's screens and the screen's shape.

namespace engine {
class Canvas;
}

namespace game {

class ICanvasProvider {
public:
    virtual ~ICanvasProvider() = default;

    virtual engine::Canvas *Canvas() const = 0;
    // Screen width divided by screen height.
    virtual float GetAspectFactor() const = 0;
};

} // namespace game
