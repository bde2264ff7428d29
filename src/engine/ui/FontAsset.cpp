/*
 * Loads a font file on first use and measures text with stb_truetype. Queries reach the font data
 * through GetFace, which tries the file once and then borrows the default font's face; if that is
 * missing too, sizes come from fixed fractions of the pixel size. MeasureWidth decodes UTF-8 one
 * codepoint at a time and asks FontFor which font supplies it, so one string can mix fonts.
 * SetFile drops the loaded face and lets the next query load again.
 */
#include "engine/ui/FontAsset.h"

#include "engine/kernel/Log.h"
#include "engine/scene/TypeRegistry.h"

#include <stb_truetype.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace engine {

namespace {

constexpr const char *kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char *kSystemFontFolders[] = {"/usr/share/fonts/truetype/", "/usr/share/fonts/opentype/",
                                              "/usr/share/fonts/"};
// Without any face, glyphs measure as half an em so layout still spreads text out.
constexpr float kFallbackAdvance = 0.5f;

std::optional<std::string> ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Absolute paths pass through unchanged. Relative names are tried in the system folders in order,
// and the first regular file wins; with no match the name is returned as is, to be opened relative
// to the working directory. The error_code overload keeps a failed lookup from throwing.
std::string ResolveFontFile(const std::string &file) {
    namespace fs = std::filesystem;
    if (fs::path(file).is_absolute())
        return file;
    for (const char *folder : kSystemFontFolders) {
        std::string candidate = std::string(folder) + file;
        std::error_code error;
        if (fs::is_regular_file(candidate, error))
            return candidate;
    }
    return file;
}

} // namespace

// The stb_truetype info keeps a pointer into bytes, so bytes must stay unchanged and in place once
// Init has run. Faces are held by unique_ptr, so handing one over does not move the string.
struct FontAsset::Face {
    std::string bytes;
    stbtt_fontinfo info{};

    bool Init() {
        const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
        // Index 0 picks the first font of a collection and also works for a single-font file; a
        // negative offset means the data is not recognised.
        int offset = stbtt_GetFontOffsetForIndex(data, 0);
        return offset >= 0 && stbtt_InitFont(&info, data, offset) != 0;
    }
};

FontAsset::FontAsset() = default;
// Defined here, where Face is a complete type that the owning pointer can delete.
FontAsset::~FontAsset() = default;

void FontAsset::RegisterFields(TypeRegistry &registry) {
    registry.Type<FontAsset>("FontAsset").Field("file", &FontAsset::_file).Field("fallbacks", &FontAsset::_fallbacks);
}

std::unique_ptr<FontAsset> FontAsset::FromBytes(std::string_view filePath, std::string bytes) {
    auto font = std::make_unique<FontAsset>();
    font->_file = std::string(filePath);
    // The bytes are already supplied, so GetFace must not try to read filePath, which only serves
    // as a name here. Unreadable data gives nullptr.
    font->_hasTriedLoad = true;
    auto face = std::make_unique<Face>();
    face->bytes = std::move(bytes);
    if (!face->Init()) {
        Log::ErrorF("FontAsset", "\"{0}\" holds no font this game reads", filePath);
        return nullptr;
    }
    font->_face = std::move(face);
    return font;
}

FontAsset &FontAsset::Default() {
    static FontAsset *font = [] {
        auto *made = new FontAsset(); // lives for the run: fonts of every text may borrow it
        made->_file = kDefaultFontFile;
        made->SetIdentity("", "DejaVuSans");
        return made;
    }();
    return *font;
}

// Pointers obtained earlier from FaceBytes for this font's own face are invalid after this call.
void FontAsset::SetFile(std::string file) {
    _file = std::move(file);
    _face.reset();
    _hasTriedLoad = false;
}

FontAsset::Face *FontAsset::GetFace() {
    if (!_hasTriedLoad) {
        // Set before the attempt, so a bad file is read and reported once, not for each glyph
        // measured.
        _hasTriedLoad = true;
        std::string path = ResolveFontFile(_file);
        std::optional<std::string> bytes = _file.empty() ? std::nullopt : ReadFile(path);
        auto face = std::make_unique<Face>();
        if (bytes)
            face->bytes = std::move(*bytes);
        if (bytes && face->Init()) {
            _face = std::move(face);
        } else {
            Log::ErrorF("FontAsset", "{0}: cannot read the font file \"{1}\"; using the default font",
                        Name().empty() ? std::string("(unnamed)") : Name(), _file);
        }
    }
    if (_face)
        return _face.get();
    // The default font has nothing further to borrow from; without this check the call below would
    // recurse forever.
    if (this == &Default())
        return nullptr;
    return Default().GetFace();
}

// The string belongs to this font or to the default font, whichever supplied the face.
const std::string *FontAsset::FaceBytes() {
    Face *face = GetFace();
    return face != nullptr ? &face->bytes : nullptr;
}

bool FontAsset::IsLoaded() {
    // GetFace runs first to trigger the load, then _face tells an own face from a borrowed one.
    return GetFace() != nullptr && _face != nullptr;
}

bool FontAsset::HasGlyph(char32_t codepoint) {
    Face *face = GetFace();
    // Glyph index 0 means the font has no glyph for the codepoint.
    return face != nullptr && stbtt_FindGlyphIndex(&face->info, static_cast<int>(codepoint)) != 0;
}

// Searches depth first: if this font lists B and C, and B lists D, the order is B, D, C. The
// visited list is shared by all branches, so a font is tested at most once per search.
bool FontAsset::SearchFallbacks(char32_t codepoint, std::vector<FontAsset *> &visited, FontAsset *&found) {
    for (FontAsset *fallback : _fallbacks) {
        // A list that names a font twice, or itself, must not loop.
        if (fallback == nullptr || std::find(visited.begin(), visited.end(), fallback) != visited.end())
            continue;
        visited.push_back(fallback);
        if (fallback->HasGlyph(codepoint)) {
            found = fallback;
            return true;
        }
        if (fallback->SearchFallbacks(codepoint, visited, found))
            return true;
    }
    return false;
}

FontAsset &FontAsset::FontFor(char32_t codepoint) {
    // A font without its own face borrows the default's, so name that one as the drawing font.
    if (HasGlyph(codepoint))
        return _face ? *this : Default();
    std::vector<FontAsset *> visited{this};
    FontAsset *found = nullptr;
    // When no font has the glyph, this font is returned and its missing-glyph advance gets
    // measured.
    return SearchFallbacks(codepoint, visited, found) ? *found : *this;
}

float FontAsset::Advance(char32_t codepoint, float pixelSize) {
    Face *face = GetFace();
    if (face == nullptr)
        return kFallbackAdvance * pixelSize;
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&face->info, static_cast<int>(codepoint), &advance, &bearing);
    // Advances are in font units. With ascent 1600, descent -400 and pixelSize 20 the scale is 20
    // / 2000 = 0.01, so an advance of 1000 measures 10 pixels.
    return static_cast<float>(advance) * stbtt_ScaleForPixelHeight(&face->info, pixelSize);
}

FontMetrics FontAsset::Metrics(float pixelSize) {
    Face *face = GetFace();
    if (face == nullptr)
        return {pixelSize * 0.8f, -pixelSize * 0.2f, 0.0f};
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &lineGap);
    float scale = stbtt_ScaleForPixelHeight(&face->info, pixelSize);
    return {static_cast<float>(ascent) * scale, static_cast<float>(descent) * scale,
            static_cast<float>(lineGap) * scale};
}

float FontAsset::MeasureWidth(std::string_view text, float pixelSize) {
    float width = 0.0f;
    for (size_t offset = 0; offset < text.size();) {
        char32_t codepoint = NextCodepoint(text, offset);
        // Advances are simply summed, without kerning between neighbours.
        width += FontFor(codepoint).Advance(codepoint, pixelSize);
    }
    return width;
}

// Requires offset < text.size(). Each call moves offset forward by at least one byte, so decoding
// loops end even on malformed text; a bad sequence yields U+FFFD and skips one byte, and decoding
// resumes at the next.
char32_t NextCodepoint(std::string_view text, size_t &offset) {
    constexpr char32_t kReplacement = 0xFFFD;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(offset);
    // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or an
    // invalid lead.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || offset + static_cast<size_t>(length) > text.size()) {
        ++offset;
        return kReplacement;
    }
    // The mask strips the length bits. For E2 82 AC the lead leaves 2, the next byte makes 0x82
    // and the last makes 0x20AC.
    char32_t codepoint = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        unsigned char next = byte(offset + static_cast<size_t>(i));
        if ((next >> 6) != 0x2) {
            ++offset;
            return kReplacement;
        }
        codepoint = (codepoint << 6) | (next & 0x3F);
    }
    offset += static_cast<size_t>(length);
    return codepoint;
}

} // namespace engine
