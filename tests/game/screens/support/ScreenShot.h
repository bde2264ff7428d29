#pragma once
// One frame of the scenes and their canvases, rendered offscreen at
// 720 × 1280 and saved as <build>/screens/NAME.png, with the probes a
// person's eye would make: the colour under a node, whether a node stays
// inside the safe area, and whether a label stands out from what is behind it.

#include "engine/scene/Color.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class IContentFiles;
class RectTransform;
class SceneManager;
class SceneObject;
class Text;
class UiEventSystem;
} // namespace engine

namespace screens_test {

struct ShotRgb {
    int r = 0, g = 0, b = 0;
};

std::string Describe(ShotRgb c);

// A rendered frame: RGBA, bottom row first, origin bottom-left.
struct ShotFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    ShotRgb At(glm::vec2 pixel) const;
};

class ScreenShot {
public:
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 1280;

    // Opens the offscreen window (once per run); false when there is none.
    static bool Available(std::string &error);

    // The shots' backdrop: a camera over a lit box on a lawn; returns the camera's object.
    static engine::SceneObject &BuildLitBox(engine::SceneManager &scenes);

    // Renders the scenes' cameras and canvases and saves the frame as NAME.png.
    static ShotFrame Take(const std::string &name, engine::SceneManager &scenes, engine::UiEventSystem &events,
                          engine::IContentFiles &content);
    static std::string PathOf(const std::string &name);
    // A PNG read back as a frame; empty (width 0) when it cannot be read.
    static ShotFrame Load(const std::string &path);

    // The node's rectangle in frame pixels (bottom-left origin).
    static engine::UiRect ScreenRectOf(engine::RectTransform &node);
    // The colour at a point of the node, given as a share of its width and height.
    static ShotRgb ColourAt(const ShotFrame &frame, engine::RectTransform &node, glm::vec2 share = {0.5f, 0.5f});
    static bool Near(ShotRgb actual, ShotRgb expected, int tolerance);
    // The node's rectangle lies inside the screen's safe area.
    static bool InsideSafeArea(engine::RectTransform &node);
    // The contrast ratio between the label's drawn colour and the most common
    // colour behind it in its rectangle (1 none, 21 black on white); 0 when
    // no pixel of the label's colour was drawn.
    static float TextContrast(const ShotFrame &frame, engine::Text &label);
};

} // namespace screens_test
