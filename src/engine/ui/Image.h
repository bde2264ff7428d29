#pragma once
// A sprite (or, with none, a plain rectangle of its colour) stretched over
// the rectangle: simple, sliced by the sprite's border, or filled to a
// fraction along a direction or around a centre.

#include "engine/ui/Graphic.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {

class Sprite;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom,
// 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left (corners for Radial90:
// 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right).
using FillOrigin = int;

class Image : public Graphic {
public:
    static void RegisterFields(TypeRegistry &registry);

    const Sprite *sprite = nullptr;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    FillOrigin fillOrigin = 0;
    bool fillClockwise = true;

    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

private:
    float _fillAmount = 1.0f;
};

// The picture a render target holds, such as a camera rendering offscreen.
// The renderer binds the target named `texture` ("CharacterRender").
class RawImage : public Graphic {
public:
    static void RegisterFields(TypeRegistry &registry);

    std::string texture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f}; // x, y, width, height
};

} // namespace engine
