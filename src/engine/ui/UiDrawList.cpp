/*
 * Flattens canvases into a list of draw items that hold what a renderer needs. For each graphic
 * that ForEachGraphic visits, Build works out corners, bounds, clip and colour, then the graphic's
 * concrete type decides which remaining fields are filled. Screen-space canvases are converted to
 * pixels here, while world-space ones keep world corners and local text positions.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSpace.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Color WithAlpha(Color color, float alpha) {
    color.a *= alpha;
    return color;
}

// The sprite's border is multiplied by the caller's scale: a border of 8 on a canvas with scale
// factor 2 becomes 16 pixels. World-space canvases pass 1 and keep the sprite's own units.
void FillImage(UiDrawItem &item, const Image &image, float scale) {
    item.kind = UiDrawKind::Image;
    item.sprite = image.sprite;
    item.imageType = image.type;
    if (image.sprite != nullptr)
        item.sliceBorder = image.sprite->Border() * scale;
    item.fillMethod = image.fillMethod;
    item.fillOrigin = image.fillOrigin;
    item.fillAmount = std::clamp(image.FillAmount(), 0.0f, 1.0f);
    item.fillClockwise = image.fillClockwise;
}

void FillText(UiDrawItem &item, const Text &text, const Canvas &canvas, RectTransform &rect, float groupAlpha) {
    item.kind = UiDrawKind::Text;
    TextLayout layout = text.Layout();
    // Texts scale with the canvas and with the transforms between it and the text.
    float scale = 1.0f;
    // Pixels per local unit, measured by projecting the local origin and the point one unit above
    // it. If they land 3 pixels apart, a font size of 14 gives a pixelSize of 42. World-space text
    // keeps scale 1, as its runs stay in local units.
    if (!item.isWorldSpace) {
        const Transform &transform = rect.GetTransform();
        glm::vec2 origin = canvas.WorldToScreen(transform.TransformPoint(glm::vec3(0.0f)));
        glm::vec2 up = canvas.WorldToScreen(transform.TransformPoint({0.0f, 1.0f, 0.0f}));
        scale = glm::length(up - origin);
    }
    item.ascent = layout.ascent * scale;
    for (const TextRun &run : layout.runs) {
        UiDrawRun drawn;
        drawn.text = run.text;
        drawn.font = run.font;
        drawn.color = WithAlpha(run.color, groupAlpha);
        drawn.pixelSize = static_cast<float>(text.fontSize) * scale;
        if (item.isWorldSpace) {
            drawn.topLeft = run.position;
        } else {
            glm::vec3 world = rect.GetTransform().TransformPoint({run.position.x, run.position.y, 0.0f});
            drawn.topLeft = canvas.WorldToScreen(world);
        }
        item.runs.push_back(std::move(drawn));
    }
}

} // namespace

// Nothing is sorted here: the items follow the order of the given canvases and, inside each, the
// order of the walk.
std::vector<UiDrawItem> UiDrawList::Build(const std::vector<Canvas *> &canvases) {
    std::vector<UiDrawItem> items;
    for (Canvas *canvas : canvases) {
        bool isWorld = !canvas->IsScreenSpace();
        ui_space::ForEachGraphic(*canvas, [&](Graphic &graphic, const std::optional<UiRect> &clip) {
            RectTransform *rect = graphic.Rect();
            if (rect == nullptr)
                return;
            UiDrawItem item;
            item.source = &graphic;
            item.sortingOrder = canvas->sortingOrder;
            item.isWorldSpace = isWorld;
            item.worldCamera = canvas->worldCamera;
            item.worldCorners = rect->WorldCorners();
            item.clip = clip;
            // Starting from opposite infinities lets the first corner replace both bounds. All
            // four corners are needed because a rotated rectangle's extremes may lie at any of
            // them.
            glm::vec2 min(INFINITY);
            glm::vec2 max(-INFINITY);
            for (size_t i = 0; i < 4; ++i) {
                // On a world-space canvas these are just the x and y of the world corners, so
                // screenRect is in world units there too.
                item.screenCorners[i] =
                    isWorld ? glm::vec2(item.worldCorners[i]) : canvas->WorldToScreen(item.worldCorners[i]);
                min = glm::min(min, item.screenCorners[i]);
                max = glm::max(max, item.screenCorners[i]);
            }
            item.screenRect = UiRect::FromMinMax(min, max);
            // Group alpha multiplies the colour's own: 0.8 under a group at 0.5 draws at 0.4. Text
            // runs carry their own colours, so FillText applies it to each of them as well.
            float groupAlpha = CanvasGroup::EffectiveAlpha(graphic.GameObject());
            item.color = WithAlpha(Selectable::DrawnColor(graphic.GameObject(), graphic.color), groupAlpha);
            if (const auto *image = dynamic_cast<const Image *>(&graphic)) {
                FillImage(item, *image, isWorld ? 1.0f : canvas->ScaleFactor());
            } else if (const auto *raw = dynamic_cast<const RawImage *>(&graphic)) {
                item.kind = UiDrawKind::RawImage;
                item.texture = raw->texture;
                item.uvRect = raw->uvRect;
            } else if (const auto *text = dynamic_cast<const Text *>(&graphic)) {
                FillText(item, *text, *canvas, *rect, groupAlpha);
            } else {
                // A graphic of another kind yields no item at all, as the push below is skipped.
                return;
            }
            items.push_back(std::move(item));
        });
    }
    return items;
}

} // namespace engine
