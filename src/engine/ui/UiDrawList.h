#pragma once
// What the renderer draws of the canvases this frame, read from the model
// and never written back. Items come in draw order: canvases by ascending
// sort order, inside each parents before children and siblings in order.
//
// Screen-space items give their quad in screen pixels (origin bottom-left,
// y up: flip for top-left APIs). World-space items give world corners for
// the renderer to project, and their text runs in the graphic's local space.
// Colours already carry the canvas groups' alpha.

#include "engine/scene/Color.h"
#include "engine/scene/ObjectRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Canvas;
class FontAsset;
class Graphic;
class Sprite;

enum class UiDrawKind { Image, RawImage, Text };

struct UiDrawRun {
    std::string text;                // UTF-8, tags removed
    const FontAsset *font = nullptr; // the face that has these glyphs
    Color color;                     // with group alpha
    glm::vec2 topLeft{0.0f};         // of the line box: screen pixels, or local units in world space
    float pixelSize = 0.0f;          // font size in the same units
};

struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Image;
    ObjectRef<Graphic> source;
    int sortingOrder = 0;
    bool isWorldSpace = false;
    ObjectRef<SceneObject> worldCamera; // of the canvas, for camera and world-space canvases

    // Bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec2, 4> screenCorners{};
    std::array<glm::vec3, 4> worldCorners{};
    UiRect screenRect;          // bounds of the screen corners
    std::optional<UiRect> clip; // scroll viewports, screen pixels
    Color color;

    // Images: a sprite or none (a plain quad of the colour).
    const Sprite *sprite = nullptr;
    ImageType imageType = ImageType::Simple;
    glm::vec4 sliceBorder{0.0f}; // left, bottom, right, top in screen pixels
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;

    // Raw images: the render target's name and the part of it shown.
    std::string texture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    // Texts.
    std::vector<UiDrawRun> runs;
    float ascent = 0.0f; // baseline below each line's top, same units as the runs
};

class UiDrawList {
public:
    // The items of these canvases (from `UiEventSystem::Canvases()`).
    static std::vector<UiDrawItem> Build(const std::vector<Canvas *> &canvases);
};

} // namespace engine
