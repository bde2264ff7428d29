#pragma once
// Draws the canvases' draw list over the 3D pass through ImGui's background
// draw list: images (plain, simple, sliced, filled, radial included), raw
// images showing a camera's render target, texts with the glyphs of their
// own font files, scroll-viewport clipping, and world-space canvases
// projected through their camera. The font atlas holds only the glyphs the
// current texts use; it is rebuilt when a text needs one it lacks (a new
// language, a new name).

#include "engine/ui/UiDrawList.h"
#include "platform/GlTexture.h"

#include <glm/glm.hpp>
#include <imgui.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
class FontAsset;
class IContentFiles;
class SceneManager;
} // namespace engine

namespace platform {

class SceneRenderer;

class CanvasPainter {
public:
    // Content fonts are read through `content`; raw images ask `renderer`.
    CanvasPainter(engine::IContentFiles &content, const SceneRenderer &renderer);
    ~CanvasPainter();
    CanvasPainter(const CanvasPainter &) = delete;
    CanvasPainter &operator=(const CanvasPainter &) = delete;

    // Before the ImGui frame opens (the atlas is locked inside it): makes
    // sure the atlas holds every glyph the items' texts use.
    void PrepareFonts(const std::vector<engine::UiDrawItem> &items);
    // Inside the ImGui frame, after the 3D pass. Screen pixels are drawable
    // pixels of a `width` × `height` surface.
    void Paint(const std::vector<engine::UiDrawItem> &items, const engine::SceneManager &scenes, int width, int height);

    // How often the atlas was built (tests watch the rebuild rule).
    int AtlasBuilds() const { return _atlasBuilds; }

private:
    struct Surface; // one Paint call's conversions

    // The key of the file a font draws from (its bytes go to _fontBytes); ""
    // when no file can be read.
    std::string KeyOf(const engine::FontAsset *font);
    void BuildAtlas();
    // Turns a world-space item into screen pixels through its canvas's camera
    // (the main camera without one); false when it is not in front of one.
    static bool ProjectWorldItem(engine::UiDrawItem &item, const engine::SceneManager &scenes, int width, int height);
    void PaintImage(const engine::UiDrawItem &item, const Surface &surface);
    void PaintFilled(const engine::UiDrawItem &item, const Surface &surface, unsigned texture);
    void PaintSliced(const engine::UiDrawItem &item, const Surface &surface, unsigned texture);
    void PaintRawImage(const engine::UiDrawItem &item, const Surface &surface);
    void PaintText(const engine::UiDrawItem &item, const Surface &surface);

    engine::IContentFiles &_content;
    const SceneRenderer &_renderer;
    std::unordered_map<const engine::FontAsset *, std::string> _fontKeys;
    std::map<std::string, std::string> _fontBytes;     // key -> file bytes, read by the atlas as it builds
    std::map<std::string, std::set<char32_t>> _glyphs; // what the atlas holds, per font key
    std::map<std::string, ImFont *> _fonts;            // in the atlas now (null: did not bake)
    std::vector<std::vector<ImWchar>> _ranges;         // glyph ranges, alive while the atlas builds
    SpriteTextures _spriteTextures{"CanvasPainter"};
    std::unordered_set<std::string> _missingTargets; // logged once each
    int _atlasBuilds = 0;
};

} // namespace platform
