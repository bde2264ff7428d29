/*
 * Renders scenes and their canvases into an offscreen window, saves the picture and measures it.
 * Take lays out the canvases for the window's real size, draws, reads the pixels back and writes
 * the PNG; Load turns such a file into the same kind of frame. The probes share one path:
 * ScreenRectOf maps a node to frame pixels, and ColourAt, InsideSafeArea and TextContrast work
 * from that rectangle. Frames and rectangles both start at the bottom left, so coordinates pass
 * between them without flipping. The window is opened once and shared by all shots in the process.
 */
#include "game/screens/support/ScreenShot.h"

#include "platform/CanvasPainter.h"
#include "platform/SceneRenderer.h"
#include "platform/SdlWindow.h"

#include "engine/camera/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiSpace.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

// The GL driver keeps allocations for the life of the process.
extern "C" const char *__asan_default_options() {
    // Only leak detection is switched off; the other address checks stay on. The sanitizer finds
    // this hook by its plain C name, so the linkage and the spelling must not change.
    return "detect_leaks=0";
}

namespace screens_test {
namespace {

// Returns the shared window, or null with the reason in error. The statics run once, so a failed
// opening is remembered too and later calls report the same text without trying again. openError
// is declared first because the window's initialiser writes to it.
platform::SdlWindow *Window(std::string &error) {
    static std::string openError;
    static std::unique_ptr<platform::SdlWindow> window = [] {
        platform::WindowSettings settings;
        settings.width = ScreenShot::kWidth;
        settings.height = ScreenShot::kHeight;
        return platform::SdlWindow::Open(settings, openError);
    }();
    error = openError;
    return window.get();
}

// Undoes the sRGB curve for one 0 to 255 channel. Values up to 10 take the straight part, as 10 /
// 255 is 0.039; 11 and above take the power. For example, 128 gives about 0.216, not 0.5.
float Linear(int channel) {
    const float c = static_cast<float>(channel) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The weights add up to 1, so black gives 0 and white gives 1. They apply to linear light, which
// is why each channel is converted first.
float Luminance(ShotRgb c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

// Clamps before scaling so that out-of-range colours stay within a byte, then rounds: 0.56 becomes
// 142.8 and so 143. Alpha is dropped.
ShotRgb FromColor(const engine::Color &c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

} // namespace

std::string Describe(ShotRgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Drops the fraction and clamps to the border, so a point outside reads the nearest edge pixel.
// The frame must hold at least one pixel. In a frame 720 wide, (10.7, 2.2) reads pixel (10, 2) at
// byte (2 * 720 + 10) * 4 = 5800.
ShotRgb ShotFrame::At(glm::vec2 pixel) const {
    const int x = std::clamp(static_cast<int>(pixel.x), 0, width - 1);
    const int y = std::clamp(static_cast<int>(pixel.y), 0, height - 1);
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

bool ScreenShot::Available(std::string &error) {
    return Window(error) != nullptr;
}

std::string ScreenShot::PathOf(const std::string &name) {
    return std::string(CASTLE_SHOTS_DIR) + "/" + name + ".png";
}

// Returns an empty frame, width 0, when there is no window or renderer, and writes no file then.
// Otherwise the screen size stays at the window's drawable size after the call, which the
// rectangle probes rely on.
ShotFrame ScreenShot::Take(const std::string &name, engine::SceneManager &scenes, engine::UiEventSystem &events,
                           engine::IContentFiles &content) {
    std::string error;
    platform::SdlWindow *window = Window(error);
    if (window == nullptr)
        return {};
    // Created after the window because it draws into it, and made anew for each shot. The painter
    // holds on to it and is declared later, so it is destroyed first.
    auto renderer = platform::SceneRenderer::Create(error);
    if (!renderer)
        return {};
    platform::CanvasPainter painter(content, *renderer);
    const int width = window->DrawableWidth();
    const int height = window->DrawableHeight();
    // The size must be set before the layout is refreshed, and the draw list built after that;
    // otherwise the items would keep positions from the previous screen size.
    engine::Screen::SetSize(width, height);
    events.RefreshLayout();
    const std::vector<engine::UiDrawItem> items = engine::UiDrawList::Build(events.Canvases());
    painter.PrepareFonts(items);
    window->BeginFrame();
    renderer->Render(scenes, width, height, 0.0f);
    // Painted after the scene so that the canvases lie on top of it.
    painter.Paint(items, scenes, width, height);
    window->EndFrame();
    // Read before Present, since a back buffer's content is not guaranteed after it has been
    // shown.
    ShotFrame frame{width, height, window->ReadFrame()};
    window->Present();

    std::filesystem::create_directories(CASTLE_SHOTS_DIR);
    // The file is top row first.
    stbi_flip_vertically_on_write(1);
    stbi_write_png(PathOf(name).c_str(), width, height, 4, frame.pixels.data(), width * 4);
    // The flip flag is global to the image library, so it is put back for other writers in the
    // process.
    stbi_flip_vertically_on_write(0);
    return frame;
}

// The objects belong to the scene manager; the returned reference lets a test move or adjust the
// camera.
engine::SceneObject &ScreenShot::BuildLitBox(engine::SceneManager &scenes) {
    engine::SceneObject &cameraObject = scenes.CreateObject("Camera");
    // This tag makes it the main camera, which ScreenRectOf falls back on for world-space
    // canvases.
    cameraObject.SetTag(engine::Camera::kMainCameraTag);
    auto &camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetBackgroundColor({0.56f, 0.8f, 0.96f, 1.0f});
    camera.SetFieldOfView(50.0f);
    cameraObject.GetTransform().SetPosition({0.0f, 4.2f, -10.0f});
    cameraObject.GetTransform().SetEulerAngles({26.0f, 0.0f, 0.0f});

    engine::SceneObject &sun = scenes.CreateObject("Sun");
    sun.AddComponent<engine::Light>().color = {1.0f, 0.96f, 0.88f, 1.0f};
    sun.GetTransform().SetEulerAngles({50.0f, -30.0f, 0.0f});

    engine::SceneObject &lawn = scenes.CreateObject("Lawn");
    lawn.AddComponent<engine::MeshRenderer>().color = {0.45f, 0.72f, 0.35f, 1.0f};
    lawn.GetTransform().SetLocalScale({30.0f, 0.2f, 30.0f});
    // For a unit mesh centred on its origin, a height of 0.2 at y = -0.1 puts the lawn's top at 0.
    // The box, 1.6 high and centred at 0.8, then stands exactly on it.
    lawn.GetTransform().SetPosition({0.0f, -0.1f, 0.0f});
    engine::SceneObject &box = scenes.CreateObject("Storehouse");
    box.AddComponent<engine::MeshRenderer>().color = {0.8f, 0.56f, 0.34f, 1.0f};
    box.GetTransform().SetLocalScale({2.4f, 1.6f, 2.4f});
    box.GetTransform().SetPosition({0.0f, 0.8f, 2.0f});
    return cameraObject;
}

ShotFrame ScreenShot::Load(const std::string &path) {
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_set_flip_vertically_on_load(1); // frames keep their bottom row first
    // The last argument asks for four channels whatever the file holds, so the copy below can
    // count on 4 bytes a pixel. channels only receives the file's own count.
    stbi_uc *data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    stbi_set_flip_vertically_on_load(0);
    ShotFrame frame;
    if (data == nullptr)
        return frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(data);
    return frame;
}

// Projects the four corners and returns the upright box around them, so a rotated node gives a
// larger rectangle than its own outline. A camera is used for world-space canvases and the canvas
// mapping for the rest; without a canvas, world x and y are taken as pixels.
engine::UiRect ScreenShot::ScreenRectOf(engine::RectTransform &node) {
    engine::Canvas *canvas = engine::ui_space::CanvasOf(node.GameObject());
    const auto corners = node.WorldCorners();
    // Starting from infinities lets the first corner set both bounds.
    glm::vec2 min(INFINITY);
    glm::vec2 max(-INFINITY);
    engine::SceneObject *cameraObject =
        canvas != nullptr && !canvas->IsScreenSpace() ? canvas->worldCamera.Get() : nullptr;
    engine::Camera *camera = cameraObject != nullptr ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    // A world-space canvas without a camera of its own is drawn through the main camera.
    if (camera == nullptr && canvas != nullptr && !canvas->IsScreenSpace() && canvas->GameObject().Manager() != nullptr)
        camera = engine::Camera::Main(*canvas->GameObject().Manager());
    for (const glm::vec3 &corner : corners) {
        glm::vec2 screen(corner);
        if (camera != nullptr)
            screen = glm::vec2(camera->WorldToScreenPoint(corner));
        else if (canvas != nullptr)
            screen = canvas->WorldToScreen(corner);
        min = glm::min(min, screen);
        max = glm::max(max, screen);
    }
    return engine::UiRect::FromMinMax(min, max);
}

// A share of (0, 0) is the bottom-left corner and (0.5, 0.5) the centre. With x = 100 and width
// 200, a share of 0.25 reads x = 150.
ShotRgb ScreenShot::ColourAt(const ShotFrame &frame, engine::RectTransform &node, glm::vec2 share) {
    const engine::UiRect rect = ScreenRectOf(node);
    return frame.At({rect.x + rect.width * share.x, rect.y + rect.height * share.y});
}

// Each channel is compared on its own and the limit is included: with tolerance 24, 200 matches
// 224 but not 225.
bool ScreenShot::Near(ShotRgb actual, ShotRgb expected, int tolerance) {
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

bool ScreenShot::InsideSafeArea(engine::RectTransform &node) {
    const engine::UiRect rect = ScreenRectOf(node);
    const engine::UiRect safe = engine::Screen::SafeArea();
    // Half a pixel of slack absorbs rounding in the projected corners.
    constexpr float kSlack = 0.5f;
    return rect.x >= safe.x - kSlack && rect.y >= safe.y - kSlack &&
           rect.x + rect.width <= safe.x + safe.width + kSlack && rect.y + rect.height <= safe.y + safe.height + kSlack;
}

float ScreenShot::TextContrast(const ShotFrame &frame, engine::Text &label) {
    auto *rect = label.GetComponent<engine::RectTransform>();
    if (rect == nullptr)
        return 0.0f;
    const engine::UiRect area = ScreenRectOf(*rect);
    const ShotRgb ink = FromColor(label.color);
    std::map<int, std::pair<int, ShotRgb>> backgrounds; // quantised colour -> count, a sample
    int inkPixels = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y) {
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
            // Samples the middle of the pixel; At drops the fraction and lands on x and y again.
            const ShotRgb c = frame.At({x + 0.5f, y + 0.5f});
            // Anything this close to the label's colour counts as ink, even if it is background. A
            // label over a matching background therefore leaves no other colour and yields 0.
            if (Near(c, ink, 24)) {
                ++inkPixels;
                continue;
            }
            // Keeps the top four bits of each channel, so slight shading falls into one bucket.
            // For example, (200, 100, 50) gives 12, 6 and 3, and the key 3171. Blended glyph edges
            // spread over several buckets and seldom outnumber the real background.
            const int key = (c.r / 16) << 8 | (c.g / 16) << 4 | (c.b / 16);
            auto &slot = backgrounds[key];
            ++slot.first;
            // Keeps the last colour seen in the bucket, so the contrast is computed from a drawn
            // colour and not from the rounded key.
            slot.second = c;
        }
    }
    if (inkPixels == 0 || backgrounds.empty())
        return 0.0f;
    const auto most = std::max_element(backgrounds.begin(), backgrounds.end(),
                                       [](const auto &a, const auto &b) { return a.second.first < b.second.first; });
    const float a = Luminance(ink);
    const float b = Luminance(most->second.second);
    // The lighter value goes on top, so light text on dark and dark on light score alike. Grey 128
    // on white gives 1.05 / 0.266, about 3.9.
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

} // namespace screens_test
