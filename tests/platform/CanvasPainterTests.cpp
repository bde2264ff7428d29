/*
 * Draws hand-made canvas items in a window and checks the pixels read back. The helpers build
 * items directly, with no canvas or layout behind them, so a test sets the rectangle, fill, clip
 * or texture itself. Draw then takes the items through one whole frame, with the cameras first and
 * the items on top. Painter, renderer and scene last for a whole test, so a second Draw can show
 * what is kept between frames, such as glyphs or an error already logged. Screen positions are in
 * pixels with y pointing up.
 */
#include "platform/CanvasPainter.h"

#include "RenderTestWindow.h"
#include "engine/camera/Camera.h"
#include "engine/camera/RenderTexture.h"
#include "engine/files/MemoryContentFiles.h"
#include "engine/kernel/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/Sprite.h"
#include "platform/SceneRenderer.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

using namespace engine;
using namespace render_test;
using platform::CanvasPainter;
using platform::RenderCamera;
using platform::SceneRenderer;

namespace {

// A PNG of `size` × `size` pixels whose colour `paint(x, y)` gives (y from the top).
template <class F> std::string MakePng(int size, F paint) {
    // Four bytes per pixel with full alpha, stored row by row from the top as PNG expects, which
    // is why the row stride below is size * 4.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Rgb c = paint(x, y);
            pixels.insert(pixels.end(),
                          {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b), 255});
        }
    }
    std::string out;
    // The writer passes its bytes to the callback together with the context pointer, here the
    // output string. Appending works whether the data comes in one piece or several.
    stbi_write_png_to_func(
        [](void *context, void *data, int size) {
            static_cast<std::string *>(context)->append(static_cast<const char *>(data), static_cast<size_t>(size));
        },
        &out, size, size, 4, pixels.data(), size * 4);
    return out;
}

// Draws hand-made canvas items over a black screen.
class CanvasPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = RenderWindowEnvironment::Get();
        // The later steps need the window, so a missing one ends the test here and not in a null
        // dereference.
        ASSERT_NE(window, nullptr);
        std::string error;
        renderer = SceneRenderer::Create(error);
        ASSERT_NE(renderer, nullptr) << error;
        painter = std::make_unique<CanvasPainter>(files, *renderer);
        black.background = {0, 0, 0, 1};
        width = window->DrawableWidth();
        height = window->DrawableHeight();
    }
    // The painter was built on the renderer, so it is released first, and the scene manager goes
    // after both.
    void TearDown() override {
        painter.reset();
        renderer.reset();
        scenes.reset();
    }

    Frame Draw(const std::vector<UiDrawItem> &items, std::vector<RenderCamera> cameras = {}) {
        // A test that names no camera gets the black one, so each pixel the items leave alone
        // reads as black.
        if (cameras.empty())
            cameras.push_back(black);
        // Fonts are prepared before the frame begins, so the glyphs are ready when Paint needs
        // them.
        painter->PrepareFonts(items);
        window->BeginFrame();
        renderer->Render(*scenes, std::move(cameras), width, height, 0.0f);
        painter->Paint(items, *scenes, width, height);
        window->EndFrame();
        // The pixels are read after the frame has ended but before Present hands it over.
        Frame frame{width, height, window->ReadFrame()};
        window->Present();
        return frame;
    }

    // A screen-space image item over `rect`.
    static UiDrawItem ImageItem(UiRect rect, Color color = {1, 1, 1, 1}) {
        UiDrawItem item;
        item.kind = UiDrawKind::Image;
        item.screenRect = rect;
        // Corners run from bottom-left through top-left and top-right to bottom-right. The
        // quarters in the fill test and the world corners below use the same order.
        item.screenCorners = {rect.Min(), glm::vec2(rect.x, rect.y + rect.height), rect.Max(),
                              glm::vec2(rect.x + rect.width, rect.y)};
        item.color = color;
        return item;
    }

    // Makes an item with a single white run. As y points up, the text hangs down from topLeft:
    // starting at 260 with size 40, it falls inside a box that spans 200 to 260.
    static UiDrawItem TextItem(const std::string &text, const FontAsset *font, glm::vec2 topLeft, float size) {
        UiDrawItem item;
        item.kind = UiDrawKind::Text;
        UiDrawRun run;
        run.text = text;
        run.font = font;
        run.color = {1, 1, 1, 1};
        run.topLeft = topLeft;
        run.pixelSize = size;
        item.runs.push_back(run);
        item.ascent = size * 0.76f;
        return item;
    }

    // Samples pixel centres, hence the added half. A pixel counts only when all three channels are
    // above 150, so the faint edges of glyphs are left out.
    static int LightPixels(const Frame &frame, UiRect rect) {
        int light = 0;
        for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y) {
            for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x) {
                const Rgb c = frame.At({x + 0.5f, y + 0.5f});
                light += (c.r > 150 && c.g > 150 && c.b > 150) ? 1 : 0;
            }
        }
        return light;
    }

    platform::SdlWindow *window = nullptr;
    TypeRegistry registry;
    MemoryContentFiles files;
    Resources resources{files, registry};
    std::unique_ptr<SceneManager> scenes = std::make_unique<SceneManager>(resources);
    std::unique_ptr<SceneRenderer> renderer;
    std::unique_ptr<CanvasPainter> painter;
    RenderCamera black;
    int width = 0;
    int height = 0;
};

struct FillCase {
    const char *name;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    // Which quarter-centres of the rectangle are filled: bottom-left,
    // top-left, top-right, bottom-right.
    std::array<bool, 4> filled;
};

TEST_F(CanvasPainterTest, FilledImagesCoverTheirShare) {
    // Clockwise from the bottom means going up the left side first, so a quarter turn fills the
    // bottom-left. From the top, three quarters pass through top-right, bottom-right and
    // bottom-left and leave top-left empty. The amounts 0 and 1 must give nothing and everything,
    // whatever the origin.
    const FillCase cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0, true, 0.5f, {true, true, false, false}},
        {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.5f, {false, false, true, true}},
        {"vertical from the top", FillMethod::Vertical, 1, true, 0.5f, {false, true, true, false}},
        {"radial 360 from the bottom, clockwise", FillMethod::Radial360, 0, true, 0.25f, {true, false, false, false}},
        {"radial 360 from the bottom, anticlockwise",
         FillMethod::Radial360,
         0,
         false,
         0.25f,
         {false, false, false, true}},
        {"radial 360 from the top, clockwise, three quarters",
         FillMethod::Radial360,
         2,
         true,
         0.75f,
         {true, false, true, true}},
        {"radial 180 from the bottom, clockwise", FillMethod::Radial180, 0, true, 0.5f, {true, true, false, false}},
        {"radial 90 from the bottom-left, clockwise", FillMethod::Radial90, 0, true, 0.5f, {false, true, false, false}},
        {"nothing", FillMethod::Radial360, 0, true, 0.0f, {false, false, false, false}},
        {"everything", FillMethod::Radial360, 3, false, 1.0f, {true, true, true, true}},
    };
    const UiRect rect{40, 100, 100, 100};
    // The rectangle spans 40 to 140 across and 100 to 200 up, so its quarter centres lie at 65 and
    // 115 across and at 125 and 175 up.
    const glm::vec2 quarters[4] = {{65, 125}, {65, 175}, {115, 175}, {115, 125}};
    for (const FillCase &c : cases) {
        UiDrawItem item = ImageItem(rect);
        item.imageType = ImageType::Filled;
        item.fillMethod = c.method;
        item.fillOrigin = c.origin;
        item.fillClockwise = c.clockwise;
        item.fillAmount = c.amount;
        const Frame frame = Draw({item});
        for (int q = 0; q < 4; ++q) {
            const Rgb at = frame.At(quarters[q]);
            // White on black leaves a filled quarter near 255 and an empty one near 0, so the
            // halfway mark separates them clearly.
            EXPECT_EQ(at.r > 128, c.filled[q]) << c.name << ", quarter " << q << " " << Describe(at);
        }
    }
}

TEST_F(CanvasPainterTest, SpritesDrawSimpleAndSliced) {
    // 12 × 12: red 4-pixel corners, green edges, blue middle.
    Sprite framed(12, 12, MakePng(12, [](int x, int y) {
                      // Pixels 0 to 3 and 8 to 11 are edges on each axis and 4 to 7 are the
                      // middle. The pattern is symmetric, so it looks the same whether y is
                      // counted from the top or the bottom.
                      const bool edgeX = x < 4 || x >= 8, edgeY = y < 4 || y >= 8;
                      if (edgeX && edgeY)
                          return Rgb{255, 0, 0};
                      if (edgeX || edgeY)
                          return Rgb{0, 255, 0};
                      return Rgb{0, 0, 255};
                  }));
    // This border is measured in sprite pixels, while sliceBorder below is in screen pixels, so a
    // 4-pixel corner is drawn 8 pixels wide.
    framed.SetBorder({4, 4, 4, 4});

    UiDrawItem sliced = ImageItem({20, 60, 120, 120});
    sliced.sprite = &framed;
    sliced.imageType = ImageType::Sliced;
    sliced.sliceBorder = {8, 8, 8, 8};
    Frame frame = Draw({sliced});
    // The item covers 20 to 140 across and 60 to 180 up, so the bottom-left corner takes 20 to 28
    // and 60 to 68. The point at height 177 lies in the top strip, which starts at 172.
    EXPECT_TRUE(Near(frame.At({23, 63}), {255, 0, 0}, 10)) << "a corner keeps its colour";
    EXPECT_TRUE(Near(frame.At({23, 120}), {0, 255, 0}, 10)) << "the left edge stretches";
    EXPECT_TRUE(Near(frame.At({80, 120}), {0, 0, 255}, 10)) << "the middle stretches";
    EXPECT_TRUE(Near(frame.At({80, 177}), {0, 255, 0}, 10)) << "the top edge";

    UiDrawItem simple = ImageItem({20, 60, 120, 120});
    simple.sprite = &framed;
    frame = Draw({simple});
    // Without slicing each sprite pixel becomes 10 screen pixels and a corner 40. The point (40,
    // 80) is 20 in from both sides and so still red, whereas in the sliced image it would fall in
    // the blue middle.
    EXPECT_TRUE(Near(frame.At({40, 80}), {255, 0, 0}, 10)) << "a simple image stretches the corner with the rest";
    EXPECT_TRUE(Near(frame.At({80, 120}), {0, 0, 255}, 10));

    Sprite broken(4, 4, "garbage");
    UiDrawItem plain = ImageItem({20, 60, 120, 120}, {1, 1, 0, 1});
    plain.sprite = &broken;
    LogCapture log;
    // The same sprite is drawn twice and one error is expected, so a failed decode must be
    // remembered and not logged again each frame.
    Draw({plain});
    frame = Draw({plain});
    EXPECT_TRUE(Near(frame.At({80, 120}), {255, 255, 0}, 3)) << "an undecodable sprite draws its colour";
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(CanvasPainterTest, ClipAndAlphaApply) {
    UiDrawItem clipped = ImageItem({20, 20, 140, 140});
    clipped.clip = UiRect{20, 20, 70, 140};
    UiDrawItem faded = ImageItem({20, 200, 100, 50}, {1, 1, 1, 0.5f});
    const Frame frame = Draw({clipped, faded});
    // The clip ends at x = 90. The points at 50 and 130 are both inside the image, which reaches
    // 160, so only the clip can make them differ.
    EXPECT_TRUE(Near(frame.At({50, 90}), {255, 255, 255}, 3)) << "inside the viewport";
    EXPECT_TRUE(Near(frame.At({130, 90}), {0, 0, 0}, 3)) << "outside the viewport";
    EXPECT_TRUE(Near(frame.At({60, 225}), {128, 128, 128}, 3)) << "half alpha over black";
}

TEST_F(CanvasPainterTest, RawImageShowsTheCameraTarget) {
    SceneObject &cube = scenes->CreateObject("Soldier");
    cube.GetTransform().SetPosition({0, 0, 3});
    cube.AddComponent<MeshRenderer>().color = {1, 0, 0, 1};
    RenderTexture texture;
    texture.SetIdentity("Textures/CharacterRender", "CharacterRender");
    texture.width = texture.height = 32;
    RenderCamera preview;
    // The Preview object has no Camera component and serves only as the pose from which the view
    // is taken.
    preview.view = RenderCamera::ViewFrom(scenes->CreateObject("Preview").GetTransform());
    preview.background = {0, 1, 0, 1};
    preview.depth = -1;
    preview.target = {&texture, "CharacterRender", 32, 32};

    UiDrawItem raw = ImageItem({20, 20, 100, 100});
    raw.kind = UiDrawKind::RawImage;
    // The item refers to the target by name, which must equal the name given to the preview camera
    // above.
    raw.texture = "CharacterRender";
    black.cullingMask = LayerMask{}; // the screen shows nothing of the scene itself
    const Frame frame = Draw({raw}, {preview, black});
    const Rgb middle = frame.At({70, 70});
    EXPECT_TRUE(middle.r > 80 && middle.g < 30) << "the unlit cube in the middle of the preview " << Describe(middle);
    // This point is just inside the top-left corner of the image, which spans 20 to 120, and away
    // from the cube in the centre.
    EXPECT_TRUE(Near(frame.At({23, 117}), {0, 255, 0}, 10)) << "the preview's own background";

    // A name that no camera renders to falls back to the item's own colour. Two draws with one
    // expected error show that the missing target is reported once and not every frame.
    UiDrawItem orphan = raw;
    orphan.texture = "NoSuchTarget";
    orphan.color = {0, 0, 1, 1};
    LogCapture log;
    Draw({orphan});
    const Frame plain = Draw({orphan});
    EXPECT_TRUE(Near(plain.At({70, 70}), {0, 0, 255}, 3));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("NoSuchTarget"));
}

TEST_F(CanvasPainterTest, WorldSpaceItemsProjectThroughTheirCamera) {
    SceneObject &eye = scenes->CreateObject("Eye");
    // This camera is not passed to Draw. It is reached through the scene, where the tag marks it
    // as the main one.
    eye.SetTag(Camera::kMainCameraTag);
    eye.AddComponent<Camera>();
    // The screen rectangle stays empty because a world-space item is placed by its world corners:
    // a 2 × 2 square, 5 units in front of the camera.
    UiDrawItem sign = ImageItem({});
    sign.isWorldSpace = true;
    sign.worldCorners = {glm::vec3(-1, -1, 5), glm::vec3(-1, 1, 5), glm::vec3(1, 1, 5), glm::vec3(1, -1, 5)};
    Frame frame = Draw({sign});
    EXPECT_TRUE(Near(frame.At({width / 2.0f, height / 2.0f}), {255, 255, 255}, 3)) << "straight ahead";
    EXPECT_TRUE(Near(frame.At({5, 5}), {0, 0, 0}, 3));

    // After half a turn the sign is behind the eye. Dividing by a negative depth would mirror its
    // corners back around the screen centre, so the painter must reject such points, and the
    // centre pixel shows whether it did.
    eye.GetTransform().SetEulerAngles({0, 180, 0});
    frame = Draw({sign});
    EXPECT_TRUE(Near(frame.At({width / 2.0f, height / 2.0f}), {0, 0, 0}, 3)) << "behind the camera: not drawn";
}

TEST_F(CanvasPainterTest, AtlasIsRebuiltOnlyForNewGlyphs) {
    FontAsset cjk;
    cjk.SetFile("noto/NotoSansCJK-Regular.ttc");
    const UiRect box{10, 200, 160, 60};
    Draw({TextItem("Castle", nullptr, {10, 260}, 40)});
    const int first = painter->AtlasBuilds();
    EXPECT_GE(first, 1);
    // Every letter of this word also occurs in Castle, so the atlas must not grow.
    Frame frame = Draw({TextItem("last", nullptr, {10, 260}, 40)});
    EXPECT_EQ(painter->AtlasBuilds(), first) << "the glyphs were there already";
    // The build count alone would also pass if no text were drawn, so light pixels are counted
    // too.
    EXPECT_GT(LightPixels(frame, box), 40);

    frame = Draw({TextItem("城堡", &cjk, {10, 260}, 40)});
    EXPECT_EQ(painter->AtlasBuilds(), first + 1) << "a new language brings new glyphs";
    EXPECT_GT(LightPixels(frame, box), 40) << "CJK glyphs come from their own face";
    // Drawing the same text again must find its glyphs in the atlas, which shows that newly added
    // ones are kept for later frames.
    Draw({TextItem("城堡", &cjk, {10, 260}, 40)});
    EXPECT_EQ(painter->AtlasBuilds(), first + 1);
}

} // namespace
