#pragma once
// A text drawn in its rectangle: a font asset (the default face when none),
// a size in canvas units, a colour, an alignment, optional colour tags, and
// wrapping at spaces to the rectangle's width.
//
// `Layout()` gives what the renderer draws: runs of one font and one colour,
// each placed by the top-left corner of its line box in the rectangle's
// local space (canvas units, y up, so a box extends down from its corner).
// A line is `fontSize × lineSpacing` high and its glyphs sit on a baseline
// `ascent` below the line's top.

#include "engine/ui/Graphic.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {

class FontAsset;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextRun {
    std::string text; // UTF-8, tags removed
    FontAsset *font = nullptr;
    Color color;
    glm::vec2 position{0.0f}; // top-left of the run's line box
    float width = 0.0f;
};

struct TextLayout {
    std::vector<TextRun> runs;
    int lineCount = 0;
    float lineHeight = 0.0f;
    float ascent = 0.0f;  // of the text's own font at its size
    glm::vec2 size{0.0f}; // widest line by the lines' total height
};

class Text : public Graphic {
public:
    static void RegisterFields(TypeRegistry &registry);

    std::string text;
    FontAsset *font = nullptr;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;
    float lineSpacing = 1.0f;

    const std::string &GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    FontAsset &FontOrDefault() const;

    TextLayout Layout() const;
    // Width and height the text takes unwrapped.
    glm::vec2 PreferredSize() const;

private:
    TextLayout LayoutIn(float width, bool wraps) const;
};

} // namespace engine
