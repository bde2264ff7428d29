#pragma once
// A TrueType or OpenType font (a .ttf/.otf file, or the first face of a
// .ttc collection) with an ordered list of fallback fonts. A glyph the font
// lacks is taken from the first fallback that has it, searched depth first,
// both when measuring and when drawing; the renderer draws each text run
// with the font the run names. Sizes are pixel heights (ascent to descent),
// so a run measured here at size s spans what the renderer draws at size s.
//
// Content gives a font as a definition {"type": "FontAsset", "fields":
// {"file": "dejavu/DejaVuSans.ttf", "fallbacks": [...]}}; a relative file is
// looked up under the system font folders. Font files in the content folder
// load as fonts directly. A font whose file cannot be read logs one line
// naming it and measures with the built-in default face.

#include "engine/scene/Asset.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TypeRegistry;

struct FontMetrics {
    float ascent = 0.0f;  // above the baseline, positive
    float descent = 0.0f; // below the baseline, negative
    float lineGap = 0.0f;
};

class FontAsset final : public Asset {
public:
    FontAsset();
    ~FontAsset() override;

    static void RegisterFields(TypeRegistry &registry);
    // A font made from a file's bytes; none (logged) when they hold no font.
    static std::unique_ptr<FontAsset> FromBytes(std::string_view filePath, std::string bytes);
    // DejaVu Sans from the system, shared by every font that cannot load its own file.
    static FontAsset &Default();

    const std::string &File() const { return _file; }
    void SetFile(std::string file);
    bool IsLoaded();
    // The font file's bytes of the face this font measures with (its own, or
    // the default's when its file cannot be read); nullptr when none loads.
    // The renderer bakes its glyphs from these, so drawing matches measuring.
    const std::string *FaceBytes();

    // Fallbacks in the order they are searched; localisation rewrites it.
    const std::vector<FontAsset *> &Fallbacks() const { return _fallbacks; }
    void SetFallbacks(std::vector<FontAsset *> fallbacks) { _fallbacks = std::move(fallbacks); }

    // Whether this face itself has the glyph.
    bool HasGlyph(char32_t codepoint);
    // The font that draws the glyph: this one, a fallback, or this one again
    // (its missing-glyph box) when none has it.
    FontAsset &FontFor(char32_t codepoint);
    // Advance of one glyph in this face at `pixelSize`.
    float Advance(char32_t codepoint, float pixelSize);
    FontMetrics Metrics(float pixelSize);
    // Width of a line of UTF-8 text, each glyph from the font that draws it.
    float MeasureWidth(std::string_view text, float pixelSize);

private:
    struct Face;
    Face *GetFace(); // nullptr when no face can be loaded at all
    bool SearchFallbacks(char32_t codepoint, std::vector<FontAsset *> &visited, FontAsset *&found);

    std::string _file;
    std::vector<FontAsset *> _fallbacks;
    std::unique_ptr<Face> _face;
    bool _hasTriedLoad = false;
};

// UTF-8 decoding shared by measuring and layout: the next codepoint at
// `offset`, which moves past it; a broken sequence gives U+FFFD and one byte.
char32_t NextCodepoint(std::string_view text, size_t &offset);

} // namespace engine
