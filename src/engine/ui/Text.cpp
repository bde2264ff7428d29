/*
 * Lays text out into positioned runs, each with one font and one colour. The string is split into
 * colour runs, these into glyphs with a font and an advance, and the glyphs into lines; only then
 * are the lines aligned in the rectangle and neighbouring glyphs joined again into runs. Glyphs
 * refer to the colour runs by index and by view, so the runs have to stay alive and unchanged
 * until the layout is built. The preferred size comes from the same path with wrapping off.
 */
#include "engine/ui/Text.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

#include <algorithm>

namespace engine {

namespace {

// `bytes` is a view into its colour run's text and owns nothing.
struct Glyph {
    char32_t codepoint;
    std::string_view bytes;
    size_t runIndex; // into the colour runs
    FontAsset *font;
    float advance;
};

struct Line {
    size_t begin;
    size_t end; // one past the last glyph drawn
    float width;
};

std::vector<Glyph> ShapeGlyphs(const std::vector<ColorRun> &runs, FontAsset &font, float size) {
    std::vector<Glyph> glyphs;
    for (size_t r = 0; r < runs.size(); ++r) {
        std::string_view text = runs[r].text;
        for (size_t offset = 0; offset < text.size();) {
            size_t start = offset;
            // NextCodepoint moves `offset` past the character, so the bytes between `start` and
            // `offset` are its encoding.
            char32_t codepoint = NextCodepoint(text, offset);
            FontAsset &drawing = font.FontFor(codepoint);
            float advance = codepoint == U'\n' ? 0.0f : drawing.Advance(codepoint, size);
            glyphs.push_back({codepoint, text.substr(start, offset - start), r, &drawing, advance});
        }
    }
    return glyphs;
}

float WidthOf(const std::vector<Glyph> &glyphs, size_t begin, size_t end) {
    float width = 0.0f;
    for (size_t i = begin; i < end; ++i)
        width += glyphs[i].advance;
    return width;
}

// Greedy breaking: at newlines, and at the last space before a glyph that
// would cross `maxWidth`; a word longer than the line breaks where it must.
std::vector<Line> BreakLines(const std::vector<Glyph> &glyphs, float maxWidth, bool wraps) {
    std::vector<Line> lines;
    size_t begin = 0;
    size_t lastSpace = SIZE_MAX;
    float width = 0.0f;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph &glyph = glyphs[i];
        if (glyph.codepoint == U'\n') {
            // The newline itself falls between the lines and belongs to neither.
            lines.push_back({begin, i, width});
            begin = i + 1;
            lastSpace = SIZE_MAX;
            width = 0.0f;
            continue;
        }
        // With `i > begin` each line takes at least one glyph, even if that glyph alone is too
        // wide. Spaces never force a break, so they may hang past the edge.
        if (wraps && i > begin && width + glyph.advance > maxWidth && glyph.codepoint != U' ') {
            if (lastSpace != SIZE_MAX) {
                // With advances of 10 and a maxWidth of 35, "ab cd" overflows at c (30 + 10): the
                // first line is "ab", 20 wide, the space is dropped, and the next line starts at
                // c.
                lines.push_back({begin, lastSpace, WidthOf(glyphs, begin, lastSpace)});
                begin = lastSpace + 1;
            } else {
                lines.push_back({begin, i, width});
                begin = i;
            }
            // The old space lies before the new line; keeping it would make a later break go
            // backwards.
            lastSpace = SIZE_MAX;
            // Glyphs after the dropped space already belong to the new line, so their width is
            // counted again here.
            width = WidthOf(glyphs, begin, i);
        }
        if (glyph.codepoint == U' ')
            lastSpace = i;
        width += glyph.advance;
    }
    // Runs even with no glyphs left, so empty text has one line and a trailing newline adds an
    // empty one.
    lines.push_back({begin, glyphs.size(), width});
    return lines;
}

float AlignFraction(int column) {
    // Gives 0, 0.5 or 1: the share of the free space placed before the text. Rows use it the same
    // way, from the top.
    return static_cast<float>(column) * 0.5f;
}

} // namespace

void Text::RegisterFields(TypeRegistry &registry) {
    registry.Enum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                             {"UpperCenter", TextAnchor::UpperCenter},
                                             {"UpperRight", TextAnchor::UpperRight},
                                             {"MiddleLeft", TextAnchor::MiddleLeft},
                                             {"MiddleCenter", TextAnchor::MiddleCenter},
                                             {"MiddleRight", TextAnchor::MiddleRight},
                                             {"LowerLeft", TextAnchor::LowerLeft},
                                             {"LowerCenter", TextAnchor::LowerCenter},
                                             {"LowerRight", TextAnchor::LowerRight}});
    registry.Type<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing);
}

FontAsset &Text::FontOrDefault() const {
    return font != nullptr ? *font : FontAsset::Default();
}

TextLayout Text::Layout() const {
    RectTransform *rect = Rect();
    float width = rect != nullptr ? rect->Rect().width : 0.0f;
    // A rectangle with no width has nothing to wrap to; the text runs on unwrapped.
    return LayoutIn(width, wrap && width > 0.0f);
}

glm::vec2 Text::PreferredSize() const {
    return LayoutIn(0.0f, false).size;
}

TextLayout Text::LayoutIn(float maxWidth, bool wraps) const {
    // A negative font size counts as zero.
    float size = static_cast<float>(std::max(fontSize, 0));
    FontAsset &baseFont = FontOrDefault();
    std::vector<ColorRun> colours = richText ? RichText::Parse(text, color) : std::vector<ColorRun>{{text, color}};
    std::vector<Glyph> glyphs = ShapeGlyphs(colours, baseFont, size);
    std::vector<Line> lines = BreakLines(glyphs, maxWidth, wraps);

    TextLayout layout;
    layout.lineCount = static_cast<int>(lines.size());
    layout.lineHeight = size * lineSpacing;
    layout.ascent = baseFont.Metrics(size).ascent;
    for (const Line &line : lines)
        layout.size.x = std::max(layout.size.x, line.width);
    layout.size.y = layout.lineHeight * static_cast<float>(lines.size());

    RectTransform *rectTransform = Rect();
    // Without a rectangle the text's own size serves as the box, leaving no free height to share
    // out.
    UiRect rect = rectTransform != nullptr ? rectTransform->Rect() : UiRect{0.0f, 0.0f, layout.size.x, layout.size.y};
    // Relies on the anchors being numbered row by row from the upper left, three to a row: 5 gives
    // column 2 and row 1, the middle right.
    int column = static_cast<int>(alignment) % 3;
    int row = static_cast<int>(alignment) / 3;
    // y grows upward. Text 40 high centred in a rectangle 100 high has 60 free, so its top is 30
    // below the rectangle's.
    float top = rect.y + rect.height - (rect.height - layout.size.y) * AlignFraction(row);
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line &line = lines[l];
        // Each line is aligned by its own width, not by that of the widest.
        float x = rect.x + (rect.width - line.width) * AlignFraction(column);
        float y = top - layout.lineHeight * static_cast<float>(l);
        for (size_t i = line.begin; i < line.end;) {
            TextRun run{std::string(), glyphs[i].font, colours[glyphs[i].runIndex].color, {x, y}, 0.0f};
            size_t j = i;
            // A run ends where the font or the colour run changes, so a fallback glyph in mid-word
            // splits it. The first glyph always matches itself, which keeps the outer loop
            // advancing.
            for (; j < line.end && glyphs[j].font == run.font && glyphs[j].runIndex == glyphs[i].runIndex; ++j) {
                run.text += glyphs[j].bytes;
                run.width += glyphs[j].advance;
            }
            // The next run on the line starts where this one ends.
            x += run.width;
            layout.runs.push_back(std::move(run));
            i = j;
        }
    }
    return layout;
}

} // namespace engine
