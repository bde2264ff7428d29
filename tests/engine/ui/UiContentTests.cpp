/*
 * Runs authored UI content through the resource system: JSON layouts, PNG sprites and font
 * descriptions are added as files, loaded by path without extension, instantiated under a canvas
 * and then clicked or turned into draw items. Loaders and files have to be in place before the
 * first load. References between assets are checked by pointer, since a path is expected to lead
 * to the same object each time. Small helpers build the PNG data in memory, including an extra
 * text chunk that carries a sprite's nine-slice border.
 */
#include "UiTestScene.h"

#include "engine/kernel/Log.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDrawList.h"

#include <stb_image_write.h>

#include <filesystem>

namespace ui_test {
namespace {

// Returns an encoded PNG of opaque white pixels, four bytes each.
std::string TinyPng(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 4), 255);
    std::string out;
    // The library hands over encoded bytes through a plain function pointer, so the callback
    // cannot capture and receives the output string as its context. Appending keeps the result
    // right even if the data comes in several pieces.
    stbi_write_png_to_func(
        [](void *context, void *data, int size) {
            static_cast<std::string *>(context)->append(static_cast<const char *>(data), static_cast<size_t>(size));
        },
        &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

// The CRC-32 that PNG stores after each chunk, computed bit by bit from the low end. A wrong value
// could make a decoder refuse the chunk.
uint32_t Crc32(std::string_view bytes) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // Subtracting the low bit from zero gives all ones when it is set and zero otherwise, so
        // the polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its integers with the highest byte first: 14 becomes 00 00 00 0E.
std::string BigEndian(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// The PNG with a text chunk placed right after its header chunk.
std::string WithTextChunk(const std::string &png, const std::string &keyword, const std::string &text) {
    // The zero byte separates keyword from text. It is built by count because a string literal
    // holding only a zero byte would be read as empty.
    const std::string body = "tEXt" + keyword + std::string(1, '\0') + text;
    // The length covers the data alone, the CRC the type and the data. For "border" and "4 3 2 1"
    // the body has 4 + 6 + 1 + 7 = 18 bytes, so the stored length is 14.
    const std::string chunk = BigEndian(static_cast<uint32_t>(body.size() - 4)) + body + BigEndian(Crc32(body));
    // After the 8-byte signature the header chunk takes 4 + 4 + 13 + 4 = 25 bytes, so the new
    // chunk starts at offset 33.
    const size_t afterHeader = 8 + 25; // signature, then IHDR's length, type, 13 bytes and CRC
    return png.substr(0, afterHeader) + chunk + png.substr(afterHeader);
}

// The root's alpha of 0.5 applies to everything below it. Both toggles name their group by a path
// that starts with the layout's own name, and one of them starts on. The tab objects carry no
// graphic, so they add nothing to the draw list.
constexpr const char *kShop = R"({"root": {
  "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "CanvasGroup", "fields": {"alpha": 0.5}}],
  "children": [
    {"name": "Buy", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                           "anchoredPosition": [0, 40], "sizeDelta": [200, 80]}},
      {"type": "Image", "fields": {"sprite": "Ui/Button", "color": "#00ff00ff", "type": "Sliced"}},
      {"type": "Button"}]},
    {"name": "Title", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                           "sizeDelta": [0, 60]}},
      {"type": "Text", "fields": {"text": "<color=#ffcc00ff>Shop</color>", "font": "Fonts/Main", "fontSize": 40,
                                  "alignment": "MiddleCenter", "raycastTarget": false}}]},
    {"name": "Tabs", "components": [{"type": "RectTransform"}, {"type": "ToggleGroup"}],
     "children": [
       {"name": "Coins", "components": [{"type": "RectTransform"}, {"type": "Toggle", "fields": {"group": "Shop/Tabs"}}]},
       {"name": "Gems", "components": [{"type": "RectTransform"}, {"type": "Toggle", "fields": {"group": "Shop/Tabs", "isOn": true}}]}]}]
}})";

class UiContentTest : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        // Must come before any load, since the tests rely on these loaders for sprites, fonts and
        // layouts.
        AddUiLoaders(resources);
        files.Add("Ui/Button.png", TinyPng(12, 8));
        files.Add("Fonts/Main.json", R"({"type": "FontAsset", "fields": {"file": "dejavu/DejaVuSans.ttf",
                                         "fallbacks": ["Fonts/Cjk"]}})");
        files.Add("Fonts/Cjk.json", R"({"type": "FontAsset", "fields": {"file": "noto/NotoSansCJK-Regular.ttc"}})");
        files.Add("Ui/Shop.json", kShop);
    }
};

TEST_F(UiContentTest, AuthoredLayoutLoadsAndItsButtonClicks) {
    auto *shop = resources.Load<Template>("Ui/Shop");
    ASSERT_NE(shop, nullptr);
    // A reference that cannot be resolved is reported instead of failing the load, so a non-null
    // layout alone does not prove that it is complete.
    ASSERT_TRUE(resources.Report().IsEmpty()) << resources.Report().ToString();
    Canvas &canvas = MakeCanvas("Ui");
    SceneObject *screen = scenes->Instantiate(*shop, &canvas.GetTransform());
    ASSERT_NE(screen, nullptr);
    events->RefreshLayout();

    Button *buy = screen->FindChild("Buy")->GetComponent<Button>();
    ASSERT_NE(buy, nullptr);
    // Anchored at half of 720 with a centred pivot, the left edge is 360 - 100 = 260. The tap
    // below hits the centre, (360, 80).
    ExpectRect(ScreenRect(*buy->Rect()), {260, 40, 200, 80}, "authored rectangle");
    int clicks = 0;
    buy->OnClick().Subscribe([&] { ++clicks; });
    events->Tap({360, 80});
    EXPECT_EQ(clicks, 1);

    const Sprite *sprite = buy->GetComponent<Image>()->sprite;
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Width(), 12);
    EXPECT_EQ(sprite->Height(), 8);

    auto *gems = screen->FindChild("Tabs/Gems")->GetComponent<Toggle>();
    auto *coins = screen->FindChild("Tabs/Coins")->GetComponent<Toggle>();
    EXPECT_TRUE(gems->IsOn());
    EXPECT_FALSE(coins->IsOn());
    // The copy needs references to its own group; toggles still tied to the template's group could
    // leave both on.
    coins->SetIsOn(true);
    EXPECT_FALSE(gems->IsOn()) << "the copy's toggles share the copy's group";

    std::vector<UiDrawItem> items = UiDrawList::Build(events->Canvases());
    // Only the button's image and the title's text draw anything.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].sprite, sprite);
    EXPECT_FLOAT_EQ(items[0].color.a, 0.5f) << "group alpha";
    ASSERT_EQ(items[1].runs.size(), 1u);
    EXPECT_EQ(items[1].runs[0].text, "Shop");
    EXPECT_EQ(items[1].runs[0].font, resources.Load<FontAsset>("Fonts/Main"));
}

TEST_F(UiContentTest, FontFallbacksComeFromContentAndCanBeRewritten) {
    if (!std::filesystem::exists("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"))
        GTEST_SKIP() << "no CJK font";
    auto *main = resources.Load<FontAsset>("Fonts/Main");
    auto *cjk = resources.Load<FontAsset>("Fonts/Cjk");
    ASSERT_NE(main, nullptr);
    // The fallback named in the JSON must be the very object that loading its path returns.
    ASSERT_EQ(main->Fallbacks(), (std::vector<FontAsset *>{cjk}));
    EXPECT_EQ(&main->FontFor(0x6F22), cjk);
    main->SetFallbacks({});
    EXPECT_EQ(&main->FontFor(0x6F22), main);
}

TEST_F(UiContentTest, BrokenImageAndMissingSpriteAreReportedByName) {
    LogCapture log;
    files.Add("Ui/Broken.png", "definitely not a png");
    // A file that cannot be decoded gives null and a log entry with its path.
    EXPECT_EQ(resources.LoadAsset("Ui/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("Ui/Broken")) << "the bad file is named";

    files.Add("Ui/Lost.json", R"({"root": {"components": [{"type": "RectTransform"},
        {"type": "Image", "fields": {"sprite": "Ui/Nowhere"}}]}})");
    auto *lost = resources.Load<Template>("Ui/Lost");
    ASSERT_NE(lost, nullptr) << "the layout still loads";
    EXPECT_EQ(lost->Root().GetComponent<Image>()->sprite, nullptr) << "drawn as a plain quad";
    EXPECT_NE(resources.Report().ToString().find("Ui/Nowhere"), std::string::npos) << resources.Report().ToString();
}

TEST_F(UiContentTest, APngBorderChunkSetsTheNineSliceBorder) {
    struct Case {
        const char *name;
        std::string keyword;
        std::string text;
        glm::vec4 border;
    };
    // A border counts only with the right keyword and four numbers, none negative; otherwise all
    // four sides stay zero instead of being partly filled.
    const std::vector<Case> cases = {
        {"left bottom right top", "border", "4 3 2 1", {4, 3, 2, 1}},
        {"another keyword", "comment", "4 3 2 1", {0, 0, 0, 0}},
        {"too few numbers", "border", "4 3", {0, 0, 0, 0}},
        {"negative side", "border", "4 -3 2 1", {0, 0, 0, 0}},
    };
    for (const Case &row : cases) {
        std::unique_ptr<Sprite> sprite =
            Sprite::FromEncoded(row.name, WithTextChunk(TinyPng(12, 8), row.keyword, row.text));
        ASSERT_NE(sprite, nullptr) << row.name;
        // The added chunk must not disturb the decoding of the picture itself.
        EXPECT_EQ(sprite->Width(), 12) << row.name;
        EXPECT_EQ(sprite->Border(), row.border) << row.name;
    }
}

TEST_F(UiContentTest, AControlThatIsNotInteractableDrawsItsOwnGraphicInTheDisabledColour) {
    Canvas &canvas = MakeCanvas("Ui");
    Button &button = MakeButton(canvas, "Buy");
    Image &image = *button.GetComponent<Image>();
    image.color = {0.5f, 1.0f, 0.8f, 1.0f};
    Image &child = MakeRect(button.GameObject(), "Icon").GameObject().AddComponent<Image>();
    child.color = {1.0f, 1.0f, 1.0f, 1.0f};
    button.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    // An alpha other than 1 makes it visible below whether the disabled colour replaces the alpha
    // or scales it.
    image.color.a = 0.8f;

    std::vector<UiDrawItem> items = UiDrawList::Build(events->Canvases());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].color, image.color) << "interactable: as authored";

    button.interactable = false;
    items = UiDrawList::Build(events->Canvases());
    ASSERT_EQ(items.size(), 2u);
    // Red, green and blue come from the disabled colour, while the alphas multiply: 0.5 * 0.8 =
    // 0.4. Multiplying every channel would have given a red of 0.25.
    EXPECT_EQ(items[0].color, (Color{0.5f, 0.5f, 0.5f, 0.4f})) << "the button's own image goes grey";
    EXPECT_EQ(items[1].color, child.color) << "graphics of other objects are not";
    EXPECT_EQ(image.color, (Color{0.5f, 1.0f, 0.8f, 0.8f})) << "the model keeps its colour";
}

TEST_F(UiContentTest, CanvasesAreFoundByTag) {
    Canvas &canvas = MakeCanvas("Main");
    canvas.GameObject().SetTag(std::string(CanvasTags::kUi));
    EXPECT_EQ(Canvas::FindByTag(*scenes, CanvasTags::kUi), &canvas);
    LogCapture log;
    // An unknown tag gives null and a log entry, so a caller has to test the result.
    EXPECT_EQ(Canvas::FindByTag(*scenes, CanvasTags::kDebug), nullptr);
    EXPECT_TRUE(log.Contains("Canvas CanvasDebug not found"));
}

} // namespace
} // namespace ui_test
