#pragma once
// Small shared UI operations: the short number format of every amount the
// game shows ("1.5K"), canvases by tag, colour and rectangle setters, bounds
// in another space and centring a vertical scroll view on a child.

#include "engine/tween/Ease.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Canvas;
class Image;
class RectTransform;
class SceneManager;
class ScrollView;
class Text;
class Transform;
} // namespace engine

namespace game {

// Centre and size of an axis-aligned box.
struct UiBounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
};

class ExtensionsUi {
public:
    // Unit suffixes by number of thousands.
    static constexpr std::array<std::string_view, 11> Units = {"",      "K",    "M",    "B",   "T",  "QUADR",
                                                               "QUINT", "SEXT", "SEPT", "OCT", "NON"};

    // Values up to 999 (negative ones included) as they are; above, the
    // thousands cut (never rounded) to one decimal with their suffix:
    // 1500 -> "1.5K", 1999 -> "1.9K", 1099999 -> "1M".
    static std::string FormatNumber(int32_t value);
    // The custom format "#": the nearest whole number, halves away from zero;
    // a value that rounds to 0 gives an empty text.
    static std::string FormatWhole(float value);
    // The custom format "#.#": at most one decimal, no trailing zero and no
    // leading zero (0.5 -> ".5"); a value that rounds to 0 gives an empty text.
    static std::string FormatOneDecimal(float value);
    // The shortest text that reads back to the same float, without ".0"
    // on whole values: 12 -> "12", 12.5 -> "12.5".
    static std::string FloatText(float value);

    // The canvas of the active object with the tag; none, logged, when no object has it.
    static engine::Canvas *GetCanvas(const engine::SceneManager &scenes, std::string_view tag);
    // The first canvas under `root` (itself included) whose object has the tag.
    static engine::Canvas *GetCanvasInChildren(std::string_view tag, engine::Transform &root);

    static void SetAlpha(engine::Image &image, float alpha);
    static void SetAlpha(engine::Text &text, float alpha);
    static void SetPositionAndSizeToRect(engine::RectTransform &transform, const engine::UiRect &position);

    // The box spanning `source`'s corners in `target`'s local space; empty
    // when there is no source.
    static UiBounds TransformBoundsTo(engine::RectTransform *source, engine::Transform &target);
    // `distance` as a share of how far the content can scroll along the axis
    // (0 x, 1 y, 2 z; others throw std::out_of_range). 0 when it cannot
    // scroll at all (content as large as the viewport).
    static float NormalizeScrollDistance(engine::ScrollView &scrollRect, int axis, float distance);
    // Moves the vertical position so `target` sits in the viewport's middle,
    // clamped to the ends; over `duration` of scaled time with the ease, or
    // at once (with `complete` before it returns) when duration <= 0.
    static void ScrollToCenter(engine::ScrollView &scrollRect, engine::RectTransform &target, float duration,
                               std::function<void()> complete, engine::Ease easeType);
};

} // namespace game
