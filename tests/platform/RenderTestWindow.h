#pragma once
// A small offscreen window shared by the render tests, with helpers to find
// where a world point lands and what colour a pixel has.

#include "platform/RenderCamera.h"
#include "platform/SdlWindow.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace render_test {

struct Rgb {
    int r, g, b;
};

inline std::string Describe(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Pixels as the window or a target gives them: RGBA, bottom row first.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    // `at` in pixels from the bottom-left corner.
    Rgb At(glm::vec2 at) const {
        const int x = glm::clamp(static_cast<int>(at.x), 0, width - 1);
        const int y = glm::clamp(static_cast<int>(at.y), 0, height - 1);
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
};

// Where a world point lands on a `width` × `height` image seen by `camera`.
inline glm::vec2 Project(const platform::RenderCamera &camera, glm::vec3 world, int width, int height) {
    const glm::vec4 clip = camera.Projection(static_cast<float>(width) / height) * camera.view * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * width, (ndc.y * 0.5f + 0.5f) * height};
}

inline bool Near(Rgb actual, Rgb expected, int tolerance) {
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

// Opens the window once for every test of the executable.
class RenderWindowEnvironment {
public:
    static platform::SdlWindow *Get() {
        static std::unique_ptr<platform::SdlWindow> window = [] {
            std::string error;
            platform::WindowSettings settings;
            settings.width = 180;
            settings.height = 320;
            auto opened = platform::SdlWindow::Open(settings, error);
            if (!opened)
                ADD_FAILURE() << "no offscreen window: " << error;
            return opened;
        }();
        return window.get();
    }
};

} // namespace render_test
