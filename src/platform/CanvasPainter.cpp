/*
 * Draws a frame's UI items through ImGui's background draw list, turning images into textured
 * quads or fans and texts into ImGui text. PrepareFonts goes first, outside an ImGui frame: it
 * collects the characters the items use and rebuilds the font atlas when some are missing. Paint
 * then runs inside the frame, projects world-space items to the screen and hands each item to the
 * painter of its kind. KeyOf links both stages: it names the font file behind a font asset, and
 * the glyph sets, font bytes and baked faces are all stored under that name.
 */
#include "platform/CanvasPainter.h"

#include "engine/camera/Camera.h"
#include "engine/files/IContentFiles.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/Sprite.h"
#include "platform/GlTexture.h"
#include "platform/RenderCamera.h"
#include "platform/SceneRenderer.h"

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace platform {
namespace {

constexpr const char *kOwner = "CanvasPainter";
// Glyphs are baked at this pixel height and scaled when drawn.
constexpr float kBakeSize = 48.0f;
// Tried in this order, and only directly inside each folder; subfolders are not searched.
constexpr const char *kSystemFontFolders[] = {"/usr/share/fonts/truetype/", "/usr/share/fonts/opentype/",
                                              "/usr/share/fonts/"};

// ImGui treats the id as opaque; its OpenGL backend turns it back into the texture name when it
// binds.
ImTextureID AsTextureId(unsigned texture) {
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture));
}

ImU32 ToImColor(const engine::Color &c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                                 std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

std::optional<std::string> ReadDiskFile(const std::string &path) {
    // The error_code overload makes a missing or unreadable path answer false instead of throwing.
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The edge point of `rect` (min, max) seen from `centre` at `angle` radians.
glm::vec2 EdgePoint(glm::vec2 centre, float angle, glm::vec2 min, glm::vec2 max) {
    // Finds how far the ray can go before it leaves the box: the smallest distance to the sides it
    // heads for. From (50, 25) in a 100 by 50 box at angle 0, only the right side counts, t is 50
    // and the result is (100, 25).
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    float t = 1e9f;
    // An axis along which the ray hardly moves is left out, which avoids a division by almost
    // zero.
    if (d.x > 1e-6f)
        t = std::min(t, (max.x - centre.x) / d.x);
    if (d.x < -1e-6f)
        t = std::min(t, (min.x - centre.x) / d.x);
    if (d.y > 1e-6f)
        t = std::min(t, (max.y - centre.y) / d.y);
    if (d.y < -1e-6f)
        t = std::min(t, (min.y - centre.y) / d.y);
    // A centre lying on the edge can give a slightly negative distance through rounding; the ray
    // then stays at the centre.
    return centre + d * std::max(t, 0.0f);
}

} // namespace

// Screen pixels (bottom-left origin) to ImGui's points (top-left origin).
struct CanvasPainter::Surface {
    ImDrawList *list;
    float height;
    ImVec2 scale; // drawable pixels per ImGui point

    // The flip needs the height in drawable pixels, so it comes before the division. At height
    // 1080 and scale 2, (100, 80) becomes (50, 500).
    ImVec2 ToIm(glm::vec2 p) const { return ImVec2(p.x / scale.x, (height - p.y) / scale.y); }
};

CanvasPainter::CanvasPainter(engine::IContentFiles &content, const SceneRenderer &renderer)
    : _content(content), _renderer(renderer) {}

CanvasPainter::~CanvasPainter() {}

// Finds the font's file once and remembers the result by the asset's address. An absolute path is
// read as it is; another name is looked for in the system folders and then in the game's content.
// An empty key means that no file was found and the built-in face is used.
std::string CanvasPainter::KeyOf(const engine::FontAsset *font) {
    if (font == nullptr)
        font = &engine::FontAsset::Default();
    auto known = _fontKeys.find(font);
    if (known != _fontKeys.end())
        return known->second;

    const std::string &file = font->File();
    std::string key;
    std::optional<std::string> bytes;
    if (std::filesystem::path(file).is_absolute()) {
        bytes = ReadDiskFile(file);
        key = file;
    } else if (!file.empty()) {
        for (const char *folder : kSystemFontFolders) {
            key = std::string(folder) + file;
            if ((bytes = ReadDiskFile(key)))
                break;
        }
        if (!bytes && engine::IsSafeContentPath(file)) {
            // The prefix keeps a content file apart from a disk file of the same name.
            key = "content:" + file;
            bytes = _content.Read(file);
        }
    }
    if (!bytes && font != &engine::FontAsset::Default()) {
        // FontAsset measured this text with the default face; draw it with that face too.
        std::string fallback = KeyOf(&engine::FontAsset::Default());
        // The fallback is stored under the asked font too, so its files are searched for only
        // once. The recursion is one level deep, since the default font does not enter this
        // branch.
        _fontKeys[font] = fallback;
        return fallback;
    }
    if (!bytes) {
        // Storing the empty key below also keeps this error from being logged for every text.
        key = "";
        engine::Log::ErrorF(kOwner, "no font file \"{0}\": texts use the built-in face", file);
    }
    // Two assets may lead to one file. emplace keeps the bytes already held, which the atlas may
    // still point to.
    if (!key.empty())
        _fontBytes.emplace(key, std::move(*bytes));
    _fontKeys[font] = key;
    return key;
}

// Rebuilding the atlas is costly, so it happens only when a needed glyph is missing. With a, b and
// c held, texts using a and c change nothing, while a and d cause a rebuild that keeps only a and
// d, besides the ASCII characters BuildAtlas adds.
void CanvasPainter::PrepareFonts(const std::vector<engine::UiDrawItem> &items) {
    std::map<std::string, std::set<char32_t>> wanted;
    for (const engine::UiDrawItem &item : items) {
        for (const engine::UiDrawRun &run : item.runs) {
            const std::string key = KeyOf(run.font);
            if (key.empty())
                continue;
            std::set<char32_t> &glyphs = wanted[key];
            // NextCodepoint moves the position forward by itself, hence the loop without a step.
            for (size_t at = 0; at < run.text.size();)
                glyphs.insert(engine::NextCodepoint(run.text, at));
        }
    }
    bool isMissing = false;
    for (const auto &[key, glyphs] : wanted) {
        auto held = _glyphs.find(key);
        // std::includes needs both ranges sorted, which std::set guarantees.
        isMissing = held == _glyphs.end() ||
                    !std::includes(held->second.begin(), held->second.end(), glyphs.begin(), glyphs.end());
        if (isMissing)
            break;
    }
    if (!isMissing)
        return;
    // ImGui locks the atlas between NewFrame and the end of the frame. Returning before _glyphs is
    // replaced lets the next call notice the same gap again.
    if (ImGui::GetIO().Fonts->Locked) {
        engine::Log::Error(kOwner, "PrepareFonts inside an ImGui frame: new glyphs wait for the next call outside one");
        return;
    }
    // Only what the current texts use: the glyphs of a language left behind go.
    _glyphs = std::move(wanted);
    BuildAtlas();
}

void CanvasPainter::BuildAtlas() {
    ImFontAtlas &atlas = *ImGui::GetIO().Fonts;
    // Before its first frame the backend has no texture yet and makes it itself.
    const bool hasTexture = atlas.TexID != ImTextureID{};
    // Clear destroys the atlas's fonts, so the pointers in _fonts become invalid and are dropped
    // with it.
    atlas.Clear();
    atlas.AddFontDefault(); // the developer console's face stays first
    _fonts.clear();
    _ranges.clear();
    for (const auto &[key, glyphs] : _glyphs) {
        ImFontGlyphRangesBuilder builder;
        // Printable ASCII is baked for each face, so changing digits or Latin letters do not cause
        // a rebuild.
        for (char c = 32; c < 127; ++c)
            builder.AddChar(static_cast<ImWchar>(c));
        for (char32_t codepoint : glyphs) {
            // Characters beyond what ImGui was built to hold are skipped; a cast would turn them
            // into other characters.
            if (codepoint <= IM_UNICODE_CODEPOINT_MAX)
                builder.AddChar(static_cast<ImWchar>(codepoint));
        }
        ImVector<ImWchar> built;
        builder.BuildRanges(&built);
        // ImGui keeps only a pointer to the ranges until the atlas is built, so they are stored in
        // a member. The copy includes the closing zero that BuildRanges writes.
        _ranges.emplace_back(built.begin(), built.end());
        std::string &bytes = _fontBytes[key];
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false; // the bytes live in _fontBytes
        ImFont *font = atlas.AddFontFromMemoryTTF(bytes.data(), static_cast<int>(bytes.size()), kBakeSize, &config,
                                                  _ranges.back().data());
        if (font == nullptr)
            engine::Log::ErrorF(kOwner, "font \"{0}\" does not bake", key);
        // A face that failed is stored as null, and PaintText then takes the built-in one.
        _fonts[key] = font;
    }
    atlas.Build();
    ++_atlasBuilds;
    // The texture on the graphics card still shows the old atlas, so it is replaced by one made
    // from the new pixels.
    if (hasTexture) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
}

void CanvasPainter::Paint(const std::vector<engine::UiDrawItem> &items, const engine::SceneManager &scenes, int width,
                          int height) {
    // The background list lies behind ImGui's windows, so a console window stays on top of the UI.
    // Items are drawn in the order given, later ones over earlier ones. A framebuffer scale of 0
    // is read as 1 to keep the divisions valid.
    const ImGuiIO &io = ImGui::GetIO();
    Surface surface{ImGui::GetBackgroundDrawList(), static_cast<float>(height),
                    ImVec2(io.DisplayFramebufferScale.x > 0 ? io.DisplayFramebufferScale.x : 1.0f,
                           io.DisplayFramebufferScale.y > 0 ? io.DisplayFramebufferScale.y : 1.0f)};
    // Taken by value, since projecting a world item rewrites its corners, runs and ascent.
    for (engine::UiDrawItem item : items) {
        if (item.isWorldSpace && !ProjectWorldItem(item, scenes, width, height))
            continue;
        if (item.clip) {
            const engine::UiRect &c = *item.clip;
            // ImGui wants the top-left corner first, which with y running up is the one at y plus
            // height. The last argument intersects the rectangle with the clip already in force.
            surface.list->PushClipRect(surface.ToIm({c.x, c.y + c.height}), surface.ToIm({c.x + c.width, c.y}), true);
        }
        switch (item.kind) {
        case engine::UiDrawKind::Image:
            PaintImage(item, surface);
            break;
        case engine::UiDrawKind::RawImage:
            PaintRawImage(item, surface);
            break;
        case engine::UiDrawKind::Text:
            PaintText(item, surface);
            break;
        }
        if (item.clip)
            surface.list->PopClipRect();
    }
}

// Fills in the screen-space fields from the world corners, after which the painters treat the item
// like any other. The item's own camera is preferred, then the main one; without a camera or with
// an empty window the item is skipped.
bool CanvasPainter::ProjectWorldItem(engine::UiDrawItem &item, const engine::SceneManager &scenes, int width,
                                     int height) {
    const engine::Camera *camera = nullptr;
    if (engine::SceneObject *eye = item.worldCamera.Get())
        camera = eye->GetComponent<engine::Camera>();
    if (camera == nullptr)
        camera = engine::Camera::Main(scenes);
    if (camera == nullptr || width <= 0 || height <= 0)
        return false;
    const RenderCamera reading = RenderCamera::From(*camera);
    const glm::mat4 toClip = reading.Projection(static_cast<float>(width) / static_cast<float>(height)) * reading.view;
    bool isVisible = true;
    auto project = [&](const glm::vec3 &world) {
        const glm::vec4 clip = toClip * glm::vec4(world, 1.0f);
        // A point at or behind the camera has no usable projection, since dividing by w would
        // mirror or blow it up. One such point hides the whole item; it is not cut at the near
        // plane.
        if (clip.w <= 1e-5f) {
            isVisible = false;
            return glm::vec2(0.0f);
        }
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        // Maps -1..1 to pixels: on a 1920 by 1080 window, (0, 0) lands at (960, 540).
        return glm::vec2((ndc.x * 0.5f + 0.5f) * width, (ndc.y * 0.5f + 0.5f) * height);
    };
    glm::vec2 min(1e9f), max(-1e9f);
    for (size_t i = 0; i < 4; ++i) {
        item.screenCorners[i] = project(item.worldCorners[i]);
        min = glm::min(min, item.screenCorners[i]);
        max = glm::max(max, item.screenCorners[i]);
    }
    // This is the upright box around the four projected corners. Sliced and filled images are
    // drawn from it, while plain images use the corners themselves and can appear turned.
    item.screenRect = engine::UiRect::FromMinMax(min, max);
    engine::Graphic *graphic = item.source.Get();
    if (!item.runs.empty() && graphic != nullptr) {
        const engine::Transform &transform = graphic->GetTransform();
        const glm::vec2 origin = project(transform.TransformPoint({0, 0, 0}));
        // The length on screen of one local unit upwards. A text of size 32 seen at 0.5 pixels per
        // unit is drawn at 16, and the ascent shrinks with it to keep the baseline in place.
        const float unit = glm::length(project(transform.TransformPoint({0, 1, 0})) - origin);
        for (engine::UiDrawRun &run : item.runs) {
            run.topLeft = project(transform.TransformPoint({run.topLeft, 0.0f}));
            run.pixelSize *= unit;
        }
        item.ascent *= unit;
    }
    return isVisible;
}

void CanvasPainter::PaintImage(const engine::UiDrawItem &item, const Surface &surface) {
    const unsigned texture = item.sprite != nullptr ? _spriteTextures.For(*item.sprite) : 0;
    // Filled comes first because it also works without a texture. A sliced image without one falls
    // through to the flat quad, where borders have no meaning.
    if (item.imageType == engine::ImageType::Filled) {
        PaintFilled(item, surface, texture);
        return;
    }
    if (item.imageType == engine::ImageType::Sliced && texture != 0) {
        PaintSliced(item, surface, texture);
        return;
    }
    const auto &c = item.screenCorners; // bottom-left, top-left, top-right, bottom-right
    const ImU32 color = ToImColor(item.color);
    if (texture == 0) {
        surface.list->AddQuadFilled(surface.ToIm(c[1]), surface.ToIm(c[2]), surface.ToIm(c[3]), surface.ToIm(c[0]),
                                    color);
        return;
    }
    // Corners are passed from the top left clockwise to match the texture coordinates, in which v
    // 0 is the sprite's top row.
    surface.list->AddImageQuad(AsTextureId(texture), surface.ToIm(c[1]), surface.ToIm(c[2]), surface.ToIm(c[3]),
                               surface.ToIm(c[0]), ImVec2(0, 0), ImVec2(1, 0), ImVec2(1, 1), ImVec2(0, 1), color);
}

// Nine patches: the corners keep their size, edges stretch one way, the middle both.
void CanvasPainter::PaintSliced(const engine::UiDrawItem &item, const Surface &surface, unsigned texture) {
    const engine::UiRect &r = item.screenRect;
    const glm::vec4 b = item.sliceBorder;      // left, bottom, right, top: screen pixels
    const glm::vec4 t = item.sprite->Border(); // the same in the sprite's pixels
    const float w = static_cast<float>(std::max(item.sprite->Width(), 1));
    const float h = static_cast<float>(std::max(item.sprite->Height(), 1));
    // Four cuts bound three columns. At x 0, width 100, left border 10 and right border 20, they
    // are 0, 10, 80 and 100.
    const float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
    const float ys[4] = {r.y + r.height, r.y + r.height - b.w, r.y + b.y, r.y}; // top down
    // Texture cuts are fractions of the sprite: a left border of 16 in a sprite 64 wide cuts at
    // 0.25. The rows run from the top down, so the top border comes first in vs.
    const float us[4] = {0.0f, t.x / w, 1.0f - t.z / w, 1.0f};
    const float vs[4] = {0.0f, t.w / h, 1.0f - t.y / h, 1.0f};
    const ImU32 color = ToImColor(item.color);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Skips patches with no area, as a border of 0 makes, and those turned inside out when
            // the borders are larger than the rectangle.
            if (xs[col + 1] <= xs[col] || ys[row + 1] >= ys[row])
                continue;
            surface.list->AddImage(AsTextureId(texture), surface.ToIm({xs[col], ys[row]}),
                                   surface.ToIm({xs[col + 1], ys[row + 1]}), ImVec2(us[col], vs[row]),
                                   ImVec2(us[col + 1], vs[row + 1]), color);
        }
    }
}

// Builds the visible part as a fan of points around its first point, then writes it as triangles.
// Horizontal and vertical fills are a shortened rectangle; radial fills sweep from a start angle
// by a share of their full range.
void CanvasPainter::PaintFilled(const engine::UiDrawItem &item, const Surface &surface, unsigned texture) {
    const engine::UiRect &r = item.screenRect;
    const float amount = std::clamp(item.fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f || r.width <= 0.0f || r.height <= 0.0f)
        return;
    const glm::vec2 min = r.Min(), max = r.Max();
    std::vector<glm::vec2> fan; // centre first, then the edge points in sweep order
    using engine::FillMethod;
    if (item.fillMethod == FillMethod::Horizontal || item.fillMethod == FillMethod::Vertical) {
        glm::vec2 lo = min, hi = max;
        const bool isHorizontal = item.fillMethod == FillMethod::Horizontal;
        const int axis = isHorizontal ? 0 : 1;
        // A quarter fill of a rectangle 200 wide covers 50, measured from the left or bottom for
        // origin 0 and from the opposite side for other values.
        const float span = (max[axis] - min[axis]) * amount;
        if (item.fillOrigin == 0)
            hi[axis] = min[axis] + span;
        else
            lo[axis] = max[axis] - span;
        fan = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}}; // a quad as a fan from one corner
    } else {
        glm::vec2 centre = r.Center();
        float start = 0.0f, range = glm::two_pi<float>();
        const float quarter = glm::half_pi<float>();
        // The second modulo brings negative origins into 0..3, so -1 becomes 3.
        const int origin = ((item.fillOrigin % 4) + 4) % 4;
        if (item.fillMethod == FillMethod::Radial360) {
            start = -quarter + quarter * static_cast<float>(origin); // bottom, right, top, left
        } else if (item.fillMethod == FillMethod::Radial180) {
            // The half turn pivots on the middle of one side. For the bottom side inward is 90
            // degrees, so a clockwise fill starts at 180, along the left, and ends at 0.
            const glm::vec2 edges[4] = {{centre.x, min.y}, {max.x, centre.y}, {centre.x, max.y}, {min.x, centre.y}};
            centre = edges[origin];
            const float inward = quarter + quarter * static_cast<float>(origin); // up, left, down, right
            start = item.fillClockwise ? inward + quarter : inward - quarter;
            range = glm::pi<float>();
        } else {
            // The quarter turn pivots on a corner. At the bottom left the diagonal points to 45
            // degrees, so a clockwise fill runs from 90 down to 0.
            const glm::vec2 corners[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
            centre = corners[origin];
            const float inward = quarter * 0.5f - quarter * static_cast<float>(origin); // the diagonal in
            start = item.fillClockwise ? inward + quarter * 0.5f : inward - quarter * 0.5f;
            range = quarter;
        }
        const float sign = item.fillClockwise ? -1.0f : 1.0f; // clockwise turns the angle down (y up)
        const float sweep = range * amount;
        fan.push_back(centre);
        fan.push_back(EdgePoint(centre, start, min, max));
        // Edge points between are straight along the rectangle, so the corners are all that is needed.
        std::vector<float> steps;
        const glm::vec2 rectCorners[4] = {min, {min.x, max.y}, max, {max.x, min.y}};
        for (const glm::vec2 &corner : rectCorners) {
            const glm::vec2 d = corner - centre;
            // A quarter fill's pivot is itself a corner; it has no direction from the centre and
            // is already in the fan.
            if (glm::dot(d, d) < 1e-6f)
                continue;
            // Measures how far the sweep must turn to reach the corner, wrapped to 0..360 degrees.
            // On a square filled half clockwise from the top, the corners lie at 45, 135, 225 and
            // 315; only the first two fall inside 180, so the fan has five points.
            float turned = sign * (std::atan2(d.y, d.x) - start);
            turned = std::fmod(std::fmod(turned, glm::two_pi<float>()) + glm::two_pi<float>(), glm::two_pi<float>());
            // The margins drop a corner that coincides with the first or last edge point, which
            // would add a triangle without area.
            if (turned > 1e-5f && turned < sweep - 1e-5f)
                steps.push_back(turned);
        }
        // The corners were visited in a fixed order; unsorted, the triangles would overlap.
        std::sort(steps.begin(), steps.end());
        for (float step : steps)
            fan.push_back(EdgePoint(centre, start + sign * step, min, max));
        fan.push_back(EdgePoint(centre, start + sign * sweep, min, max));
    }

    ImDrawList &list = *surface.list;
    const ImU32 color = ToImColor(item.color);
    // The texture belongs to the draw command, so it is set before any vertices are reserved.
    if (texture != 0)
        list.PushTextureID(AsTextureId(texture));
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    const int count = static_cast<int>(fan.size());
    // The reserved numbers must match what is written below: five points make three triangles, so
    // 9 indices and 5 vertices.
    list.PrimReserve((count - 2) * 3, count);
    // Read after the reservation, which may open a new command and restart the vertex numbering.
    const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    for (const glm::vec2 &p : fan) {
        // Coordinates are taken over the whole rectangle, so a partial fill uncovers the sprite
        // instead of squeezing it. Without a texture, each vertex points at the atlas's white
        // pixel and shows the plain colour.
        const ImVec2 uv = texture != 0 ? ImVec2((p.x - min.x) / r.width, 1.0f - (p.y - min.y) / r.height) : white;
        list.PrimWriteVtx(surface.ToIm(p), uv, color);
    }
    for (int i = 1; i + 1 < count; ++i) {
        list.PrimWriteIdx(base);
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
    if (texture != 0)
        list.PopTextureID();
}

void CanvasPainter::PaintRawImage(const engine::UiDrawItem &item, const Surface &surface) {
    const unsigned texture = _renderer.TargetTextureNamed(item.texture);
    const auto &c = item.screenCorners;
    const ImU32 color = ToImColor(item.color);
    if (texture == 0) {
        // insert reports whether the name is new, so each missing target is logged once and not
        // every frame.
        if (_missingTargets.insert(item.texture).second)
            engine::Log::ErrorF(kOwner, "no camera draws into \"{0}\": the raw image shows its colour", item.texture);
        surface.list->AddQuadFilled(surface.ToIm(c[1]), surface.ToIm(c[2]), surface.ToIm(c[3]), surface.ToIm(c[0]),
                                    color);
        return;
    }
    // Render targets keep their bottom row first, so v runs up.
    const glm::vec4 uv = item.uvRect;
    // With the full rectangle (0, 0, 1, 1), the top-left corner gets (0, 1) and the bottom-left
    // (0, 0).
    surface.list->AddImageQuad(AsTextureId(texture), surface.ToIm(c[1]), surface.ToIm(c[2]), surface.ToIm(c[3]),
                               surface.ToIm(c[0]), ImVec2(uv.x, uv.y + uv.w), ImVec2(uv.x + uv.z, uv.y + uv.w),
                               ImVec2(uv.x + uv.z, uv.y), ImVec2(uv.x, uv.y), color);
}

void CanvasPainter::PaintText(const engine::UiDrawItem &item, const Surface &surface) {
    for (const engine::UiDrawRun &run : item.runs) {
        auto found = _fonts.find(KeyOf(run.font));
        // Faces that were not baked use the atlas's first font, which BuildAtlas adds before the
        // others.
        ImFont *font =
            found != _fonts.end() && found->second != nullptr ? found->second : ImGui::GetIO().Fonts->Fonts[0];
        const float size = run.pixelSize / surface.scale.y;
        // The run's line top, down to the baseline, then up by this face's ascent at this size.
        const ImVec2 baseline = surface.ToIm({run.topLeft.x, run.topLeft.y - item.ascent});
        // AddText wants the top of the line, and faces differ in ascent, so the text is aligned by
        // its baseline. With line top 500, ascent 20, height 1080 and scale 1, the baseline is at
        // 600; a face with ascent 40 at 48, drawn at 24, rises 20, so the text starts at 580.
        const ImVec2 at(baseline.x, baseline.y - font->Ascent * size / font->FontSize);
        surface.list->AddText(font, size, at, ToImColor(run.color), run.text.data(), run.text.data() + run.text.size());
    }
}

} // namespace platform
