/*
 * Follows text from its source string to what is drawn: colour tags become runs, each character
 * takes its glyph from a font or its fallbacks, lines are wrapped and aligned inside a rectangle,
 * and the draw list converts the result to screen pixels. The font tests compare addresses,
 * because a lookup answers with the very font object that supplies the glyph. Tests that need
 * installed font files skip themselves when those are absent. The layout tests build a small
 * canvas and refresh it before asking for draw items.
 */
#include "UiTestScene.h"

#include "engine/kernel/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

#include <filesystem>
#include <ostream>
#include <vector>

namespace ui_test {
namespace {

// The colour handed to the parser for text outside tags; the row on merging relies on it being
// equal to #ffffffff.
const Color kBase{1.0f, 1.0f, 1.0f, 1.0f};
const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};

struct TagCase {
    const char *name;
    const char *text;
    // Runs in text order. An empty list means that the parser must return no run at all, not one
    // empty run.
    std::vector<ColorRun> expected;

    friend void PrintTo(const TagCase &row, std::ostream *out) { *out << row.name; }
};

class ColourTags : public ::testing::TestWithParam<TagCase> {};

TEST_P(ColourTags, ParseIntoRuns) {
    EXPECT_EQ(RichText::Parse(GetParam().text, kBase), GetParam().expected) << GetParam().name;
}

// A closing tag returns to the enclosing colour, so nested tags behave like a stack. Whatever is
// not a complete colour tag with a hexadecimal value stays in the text, character for character.
// Neighbours of equal colour join: white "a" and white "b" give the single run "ab". Colours are
// compared exactly, so alpha 80 in hexadecimal, which is 128, must come out as 128 / 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColourTags,
    ::testing::Values(
        TagCase{"PlainText", "Wood 12", {{"Wood 12", kBase}}},
        TagCase{"OneTag", "a<color=#ff0000ff>b</color>c", {{"a", kBase}, {"b", kRed}, {"c", kBase}}},
        TagCase{"OpaqueShortForm", "<color=#0000ff>x</color>", {{"x", kBlue}}},
        TagCase{
            "Nested", "<color=#ff0000>x<color=#00ff00>y</color>z</color>", {{"x", kRed}, {"y", kGreen}, {"z", kRed}}},
        TagCase{"LeftOpenRunsToTheEnd", "a<color=#0000ff>b", {{"a", kBase}, {"b", kBlue}}},
        TagCase{"StrayCloseIsText", "a</color>b", {{"a</color>b", kBase}}},
        TagCase{"NamedColourIsText", "<color=red>x</color>", {{"<color=red>x</color>", kBase}}},
        TagCase{"OtherTagsAreText", "<b>1.5K</b> < 2", {{"<b>1.5K</b> < 2", kBase}}},
        TagCase{"UnterminatedTagIsText", "<color=#ff0000", {{"<color=#ff0000", kBase}}},
        TagCase{"EqualColoursMerge", "<color=#ffffffff>a</color>b", {{"ab", kBase}}},
        TagCase{"EmptyTagsGiveNoRuns", "<color=#ff0000></color>", {}},
        TagCase{"AlphaKept", "<color=#ff000080>x</color>", {{"x", Color{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}}}}),
    [](const ::testing::TestParamInfo<TagCase> &info) { return std::string(info.param.name); });

const char *kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char *kNoto = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
// The three UTF-8 bytes carry the bits 6, 3C and 22 in hexadecimal: 0x6000 + 0xF00 + 0x22 =
// 0x6F22, the same code point as the constant below.
const char *kKanji = "\xE6\xBC\xA2"; // U+6F22, which DejaVu Sans lacks
constexpr char32_t kKanjiCode = 0x6F22;

// The caller owns the font, while fallback lists take raw pointers, so a font must outlive its use
// as a fallback. The name given here is what an error message is expected to contain.
std::unique_ptr<FontAsset> MakeFont(const std::string &file, const std::string &name) {
    auto font = std::make_unique<FontAsset>();
    font->SetIdentity("Fonts/" + name, name);
    font->SetFile(file);
    return font;
}

class FontAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also skips the test body, so no test runs with the two font pointers
        // still null.
        if (!std::filesystem::exists(kDejaVu) || !std::filesystem::exists(kNoto))
            GTEST_SKIP() << "fonts not installed";
        latin = MakeFont(kDejaVu, "DejaVu");
        cjk = MakeFont(kNoto, "NotoCJK");
    }
    std::unique_ptr<FontAsset> latin;
    std::unique_ptr<FontAsset> cjk;
};

TEST_F(FontAssetTest, MissingGlyphComesFromTheFirstFallbackThatHasIt) {
    // Loaded from the same file as the first font, so it lacks the kanji as well, and the search
    // has to go past it to the second fallback.
    auto second = MakeFont(kDejaVu, "AlsoLatin");
    latin->SetFallbacks({second.get(), cjk.get()});
    ASSERT_FALSE(latin->HasGlyph(kKanjiCode));
    EXPECT_EQ(&latin->FontFor(kKanjiCode), cjk.get());
    EXPECT_EQ(&latin->FontFor(U'W'), latin.get());
    float kanjiWidth = cjk->Advance(kKanjiCode, 32.0f);
    // A kanji at 32 pixels is roughly as wide as it is high, so a zero or narrow advance would
    // fail here.
    EXPECT_GT(kanjiWidth, 20.0f);
    // Measuring decodes UTF-8 and adds up the advances, each taken from the font that supplies the
    // character.
    EXPECT_FLOAT_EQ(latin->MeasureWidth(std::string("W") + kKanji, 32.0f), latin->Advance(U'W', 32.0f) + kanjiWidth);

    latin->SetFallbacks({});
    EXPECT_EQ(&latin->FontFor(kKanjiCode), latin.get()) << "with no fallback the font draws its own missing-glyph box";
}

TEST_F(FontAssetTest, FallbackCyclesEnd) {
    auto other = MakeFont(kDejaVu, "Other");
    // The first font lists itself and is listed by its own fallback, so a search that did not
    // remember visited fonts would go round without end.
    latin->SetFallbacks({other.get(), latin.get()});
    other->SetFallbacks({latin.get(), cjk.get()});
    EXPECT_EQ(&latin->FontFor(kKanjiCode), cjk.get()) << "found through the fallback's own list";
    // No font in the loop has this code point, so the whole cycle is walked before the search
    // gives up and answers with the font that was asked.
    EXPECT_EQ(&latin->FontFor(0x10FFFD), latin.get()) << "a glyph nobody has";
}

TEST_F(FontAssetTest, MeasuringScalesWithSize) {
    float small = latin->MeasureWidth("Castle", 20.0f);
    EXPECT_GT(small, 0.0f);
    EXPECT_NEAR(latin->MeasureWidth("Castle", 40.0f), small * 2.0f, 1e-3f);
    FontMetrics metrics = latin->Metrics(40.0f);
    // The descent is negative, below the baseline, so subtracting it adds its depth to the ascent.
    EXPECT_NEAR(metrics.ascent - metrics.descent, 40.0f, 0.01f) << "sizes are pixel heights";
}

TEST(FontAsset, UnreadableFileLogsOnceAndMeasuresWithTheDefault) {
    if (!std::filesystem::exists(kDejaVu))
        GTEST_SKIP() << "fonts not installed";
    LogCapture log;
    auto broken = MakeFont("no/such/font.ttf", "Broken");
    float width = broken->MeasureWidth("abc", 20.0f);
    // The second measurement is there for the count below: a font that retried and logged on every
    // use would report two errors.
    broken->MeasureWidth("abc", 20.0f);
    EXPECT_FLOAT_EQ(width, FontAsset::Default().MeasureWidth("abc", 20.0f));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Broken")) << "names the font";
    EXPECT_EQ(&broken->FontFor(U'a'), &FontAsset::Default()) << "the renderer is sent to the face that has the glyph";
    // Font lookup and face data must agree, or glyphs chosen from one face would be drawn from
    // another.
    EXPECT_EQ(broken->FaceBytes(), FontAsset::Default().FaceBytes());
}

TEST(FontAsset, BytesThatHoldNoFontAreRefused) {
    LogCapture log;
    EXPECT_EQ(FontAsset::FromBytes("Fonts/Fake.ttf", "not a font at all"), nullptr);
    EXPECT_TRUE(log.Contains("Fonts/Fake.ttf"));
}

class TextLayoutTest : public UiTestScene {
protected:
    // Every call makes its own canvas. With the pivot at the lower-left corner, layout positions
    // count up from the bottom of the rectangle, and the font size of 20 is also the line height
    // the tests expect.
    Text &MakeText(const std::string &value, glm::vec2 size, TextAnchor alignment = TextAnchor::UpperLeft) {
        RectTransform &rect = MakeRect(MakeCanvas("Ui"), "Text", {.pivot = {0, 0}, .size = size});
        Text &text = rect.GameObject().AddComponent<Text>();
        text.text = value;
        text.fontSize = 20;
        text.alignment = alignment;
        return text;
    }
};

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheWidth) {
    FontAsset &font = FontAsset::Default();
    float oneWord = font.MeasureWidth("Upgrade", 20.0f);
    // Room for "Upgrade th" but not for "Upgrade the", so the first break must fall after
    // "Upgrade". Measuring the font keeps this true whatever its glyph widths are.
    Text &text = MakeText("Upgrade the keep now", {oneWord + font.MeasureWidth(" th", 20.0f), 200.0f});
    TextLayout layout = text.Layout();
    ASSERT_EQ(layout.lineCount, 3);
    std::vector<std::string> lines;
    for (const TextRun &run : layout.runs)
        lines.push_back(run.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Upgrade", "the keep", "now"}));
    // A run's y is the top of its line, counted upwards: 200 for the first line, 180 for the
    // second.
    EXPECT_FLOAT_EQ(layout.runs[1].position.y, 200.0f - 20.0f) << "second line one line height down";
    // The space at the break is not part of the run, so the width is that of the word alone.
    EXPECT_FLOAT_EQ(layout.runs[0].width, oneWord);

    text.wrap = false;
    EXPECT_EQ(text.Layout().lineCount, 1);
}

TEST_F(TextLayoutTest, AlignsLinesAndSplitsRunsByColour) {
    Text &text = MakeText("ab<color=#ff0000>cd</color>", {300.0f, 100.0f}, TextAnchor::MiddleCenter);
    TextLayout layout = text.Layout();
    ASSERT_EQ(layout.runs.size(), 2u);
    float total = layout.runs[0].width + layout.runs[1].width;
    // Both runs form one line, so they are centred together: half of the space left over from 300
    // lies before the first.
    EXPECT_NEAR(layout.runs[0].position.x, (300.0f - total) / 2.0f, 1e-3f);
    EXPECT_NEAR(layout.runs[1].position.x, layout.runs[0].position.x + layout.runs[0].width, 1e-3f);
    // The middle is at 50 and half a line is 10, which puts the top of the line at 60.
    EXPECT_NEAR(layout.runs[0].position.y, 60.0f, 1e-3f) << "a 20-high line centred in 100";
    EXPECT_EQ(layout.runs[1].text, "cd");
    EXPECT_EQ(layout.runs[1].color, kRed);
}

TEST_F(TextLayoutTest, DrawListGivesRunsInScreenPixelsWithGroupAlpha) {
    Canvas &canvas = MakeCanvas("Ui");
    auto &scaler = canvas.GameObject().AddComponent<CanvasScaler>();
    scaler.referenceResolution = {360.0f, 640.0f}; // two pixels per unit
    RectTransform &panel =
        MakeRect(canvas, "Panel",
                 {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {10, 10}, .size = {200, 50}});
    panel.GameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    Image &image = panel.GameObject().AddComponent<Image>();
    image.color = kBlue;
    Text &text = MakeRect(panel, "Label", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}})
                     .GameObject()
                     .AddComponent<Text>();
    text.text = "Hi";
    text.fontSize = 10;
    events->RefreshLayout();

    std::vector<UiDrawItem> items = UiDrawList::Build(events->Canvases());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, UiDrawKind::Image) << "parent before child";
    // At two pixels per unit, position 10 becomes 20 and size 200 by 50 becomes 400 by 100.
    ExpectRect(items[0].screenRect, {20, 20, 400, 100}, "image quad");
    EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);
    ASSERT_EQ(items[1].runs.size(), 1u);
    EXPECT_NEAR(items[1].runs[0].topLeft.x, 20.0f, 1e-3f);
    // The label fills the panel, whose top edge is at 20 + 100 = 120 pixels.
    EXPECT_NEAR(items[1].runs[0].topLeft.y, 120.0f, 1e-3f);
    EXPECT_NEAR(items[1].runs[0].pixelSize, 20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(items[1].runs[0].color.a, 0.5f);
}

TEST_F(TextLayoutTest, WorldSpaceCanvasKeepsItsPlacementAndIsNoScreenPlane) {
    SceneObject &building = scenes->CreateObject("Building");
    building.GetTransform().SetPosition({10.0f, 0.0f, 5.0f});
    SceneObject &bar = scenes->CreateObject("HealthBar");
    bar.GetTransform().SetParent(&building.GetTransform(), false);
    auto &rect = bar.AddComponent<RectTransform>();
    Canvas &canvas = bar.AddComponent<Canvas>();
    canvas.renderMode = CanvasRenderMode::WorldSpace;
    // Sized and placed after the switch: a screen-space canvas owns its rectangle and transform.
    rect.SetSizeDelta({200.0f, 20.0f});
    bar.GetTransform().SetLocalPosition({0.0f, 3.0f, 0.0f});
    // The quaternion constructor takes w first, so this is the identity rotation.
    bar.GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    bar.GetTransform().SetLocalScale(glm::vec3(0.01f));
    Button &button = MakeButton(canvas, "Fill", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    events->RefreshLayout();

    EXPECT_EQ(bar.GetTransform().Position(), glm::vec3(10.0f, 3.0f, 5.0f));
    std::vector<UiDrawItem> items = UiDrawList::Build(events->Canvases());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].isWorldSpace);
    // Scaled by 0.01, the bar is 2 wide and 0.2 high around (10, 3): its left edge is at 9 and its
    // top at 3.1.
    EXPECT_NEAR(items[0].worldCorners[0].x, 9.0f, 1e-4f);
    EXPECT_NEAR(items[0].worldCorners[2].y, 3.1f, 1e-4f);
    int clicks = 0;
    button.OnClick().Subscribe([&] { ++clicks; });
    // These are the button's world x and y used as pixels, so a canvas wrongly treated as a screen
    // plane would register a click.
    events->Tap({10.0f, 3.0f});
    EXPECT_EQ(clicks, 0);
}

} // namespace
} // namespace ui_test
