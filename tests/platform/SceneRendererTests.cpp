/*
 * Renders a small scene into an offscreen window and judges the result by the colour of single
 * pixels. The fixture builds the scene and two camera descriptions, and Draw runs a whole frame,
 * with world first and canvas on top, and returns its pixels. Tests project a world point to find
 * the pixel to sample. Cameras are either passed to Draw directly or, when its list is empty,
 * taken from the scene, which needs AddSceneCameras first. The window is shared by the tests,
 * while the scene, renderer and painter are made anew for each.
 */
#include "platform/SceneRenderer.h"

#include "RenderTestWindow.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/camera/RenderTexture.h"
#include "engine/files/MemoryContentFiles.h"
#include "engine/kernel/Log.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "platform/CanvasPainter.h"

#include <gtest/gtest.h>

// The GL driver keeps allocations for the life of the process.
extern "C" const char *__asan_default_options() {
    // AddressSanitizer looks this hook up by its C name at start-up, and without the sanitizer
    // nothing calls it. Only leak detection is turned off; its other memory checks stay on.
    return "detect_leaks=0";
}

using namespace engine;
using namespace render_test;
using platform::CameraClear;
using platform::CanvasPainter;
using platform::RenderCamera;
using platform::SceneRenderer;

namespace {

// In bytes this is (51, 77, 153), the sky colour the tests compare with.
const Color kSky{0.2f, 0.3f, 0.6f, 1.0f};

// The small test scene: a green plane, a red box lit by a white directional
// light, and a yellow cube on "3dFx" standing behind the box, so only a
// second camera that clears depth can show it over the box.
class SceneRendererFixture : public ::testing::Test {
protected:
    void SetUp() override {
        window = RenderWindowEnvironment::Get();
        // A fatal failure here skips the test body but still runs TearDown, which copes with
        // members that are still null.
        ASSERT_NE(window, nullptr);
        std::string error;
        renderer = SceneRenderer::Create(error);
        ASSERT_NE(renderer, nullptr) << error;
        // The painter is built on the renderer, so it comes second here and goes first in
        // TearDown.
        painter = std::make_unique<CanvasPainter>(files, *renderer);
        Screen::SetSize({static_cast<float>(window->DrawableWidth()), static_cast<float>(window->DrawableHeight())});

        AddMesh("Ground", PrimitiveType::Plane, {0, 0, 0}, glm::vec3(1), {0, 0.8f, 0, 1});
        box = &AddMesh("Box", PrimitiveType::Box, {0, 0.5f, 0}, glm::vec3(1), {1, 0, 0, 1});
        // The box spans z from -0.5 to 0.5 and this cube from 0.75 to 1.25, while the camera looks
        // from z = -6.
        SceneObject &fx = AddMesh("FxCube", PrimitiveType::Box, {0.3f, 0.5f, 1.0f}, glm::vec3(0.5f), {1, 1, 0, 1});
        fx.SetLayer(Layers::NameToLayer("3dFx"));

        SceneObject &sun = scenes->CreateObject("Sun");
        sun.GetTransform().SetEulerAngles({50, -30, 0});
        light = &sun.AddComponent<Light>();
        light->ambient = {0.3f, 0.3f, 0.3f, 1.0f};

        // Despite its name this object carries no Camera component. It only supplies the pose for
        // the view matrix, so the renderer finds no camera in the scene until AddSceneCameras is
        // called.
        SceneObject &eye = scenes->CreateObject("Camera");
        eye.GetTransform().SetPosition({0, 3, -6});
        eye.GetTransform().SetEulerAngles({20, 0, 0});
        main.view = RenderCamera::ViewFrom(eye.GetTransform());
        main.background = kSky;
        // Every layer except "3dFx": the layer's single bit is shifted into place and the mask
        // inverted.
        main.cullingMask.bits = ~(1u << Layers::NameToLayer("3dFx"));
        // Copied after the view is set, so both cameras share one eye and a point projects to the
        // same pixel in either.
        fxCamera = main;
        fxCamera.depth = 1;
        fxCamera.clear = CameraClear::DepthOnly;
        fxCamera.cullingMask = Layers::GetMask({"3dFx"});
    }

    // The same two cameras as scene components.
    void AddSceneCameras() {
        SceneObject &eye = scenes->CreateObject("Main Camera");
        eye.SetTag(Camera::kMainCameraTag);
        eye.GetTransform().SetPosition({0, 3, -6});
        eye.GetTransform().SetEulerAngles({20, 0, 0});
        auto &camera = eye.AddComponent<Camera>();
        camera.SetBackgroundColor(kSky);
        // Takes the mask from main as it is now, so a test that changes main's mask afterwards
        // does not affect this component.
        camera.SetCullingMask(main.cullingMask);
        SceneObject &fxEye = scenes->CreateObject("Fx Camera");
        // The child gets no position or rotation of its own, so it looks from the main camera's
        // eye.
        fxEye.GetTransform().SetParent(&eye.GetTransform(), false);
        auto &fx = fxEye.AddComponent<Camera>();
        fx.SetDepth(1);
        fx.SetClearFlags(CameraClear::DepthOnly);
        fx.SetCullingMask(Layers::GetMask({"3dFx"}));
    }
    // The window is only borrowed and stays open for the next test.
    void TearDown() override {
        painter.reset();
        renderer.reset();
        scenes.reset();
        Screen::Reset();
    }

    // A screen-space canvas with a blue image low on the screen and a white
    // text up in the sky.
    void AddCanvas() {
        SceneObject &root = scenes->CreateObject("Canvas");
        root.SetTag("CanvasUI");
        root.AddComponent<RectTransform>();
        canvas = &root.AddComponent<Canvas>();
        panelRect = &AddRect(root, "Panel", {20, 20}, {60, 40});
        panelRect->GameObject().AddComponent<Image>().color = {0, 0, 1, 1};
        // Placed from the top edge: on a drawable 320 pixels high the label covers 260 to 300,
        // where only sky lies behind it.
        label = &AddRect(root, "Label", {10, static_cast<float>(window->DrawableHeight()) - 60}, {160, 40});
        auto &text = label->GameObject().AddComponent<Text>();
        text.text = "Hello";
        text.fontSize = 30;
        text.color = {1, 1, 1, 1};
        canvas->Refresh();
    }

    // With anchors and pivot all in the bottom-left corner, the position is the offset from the
    // parent's corner and the size delta is the whole size. The panel thus covers 20 to 80 across
    // and 20 to 60 up, in canvas units.
    RectTransform &AddRect(SceneObject &parent, const char *name, glm::vec2 bottomLeft, glm::vec2 size) {
        SceneObject &object = scenes->CreateObject(name);
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        auto &rect = object.AddComponent<RectTransform>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(bottomLeft);
        return rect;
    }

    // Corners 0 and 2 are diagonal opposites, bottom-left and top-right, which describe the
    // rectangle fully only while it is not rotated.
    static UiRect ScreenRectOf(RectTransform &rect) {
        const auto corners = rect.WorldCorners();
        return UiRect::FromMinMax(glm::vec2(corners[0]), glm::vec2(corners[2]));
    }

    SceneObject &AddMesh(const char *name, PrimitiveType type, glm::vec3 at, glm::vec3 scale, Color color) {
        SceneObject &object = scenes->CreateObject(name);
        object.GetTransform().SetPosition(at);
        object.GetTransform().SetLocalScale(scale);
        auto &mesh = object.AddComponent<MeshRenderer>();
        mesh.primitive = type;
        mesh.color = color;
        return object;
    }

    // Draws one frame and returns its pixels. An empty list means the scene's own cameras. The
    // default time step of zero holds particles still, so repeated draws can be compared.
    Frame Draw(std::vector<RenderCamera> cameras, float dt = 0.0f) {
        const int width = window->DrawableWidth();
        const int height = window->DrawableHeight();
        std::vector<UiDrawItem> items;
        if (canvas != nullptr)
            items = UiDrawList::Build({canvas});
        // The fonts are prepared before the frame begins, from the same items that are painted
        // later.
        painter->PrepareFonts(items);
        window->BeginFrame();
        if (cameras.empty())
            renderer->Render(*scenes, width, height, dt);
        else
            renderer->Render(*scenes, std::move(cameras), width, height, dt);
        painter->Paint(items, *scenes, width, height);
        window->EndFrame();
        // Read before Present, because the contents of a back buffer are not guaranteed after a
        // swap.
        Frame image{window->DrawableWidth(), window->DrawableHeight(), window->ReadFrame()};
        window->Present();
        return image;
    }

    // Uses main's view, which the fx camera and the scene cameras share. A test with another eye
    // has to project with its own camera.
    glm::vec2 ScreenOf(glm::vec3 world) const {
        return Project(main, world, window->DrawableWidth(), window->DrawableHeight());
    }

    platform::SdlWindow *window = nullptr;
    TypeRegistry registry;
    MemoryContentFiles files;
    Resources resources{files, registry};
    std::unique_ptr<SceneManager> scenes = std::make_unique<SceneManager>(resources);
    std::unique_ptr<SceneRenderer> renderer;
    std::unique_ptr<CanvasPainter> painter;
    // Null until AddCanvas runs, and Draw then builds no canvas items.
    Canvas *canvas = nullptr;
    RectTransform *panelRect = nullptr;
    RectTransform *label = nullptr;
    SceneObject *box = nullptr;
    Light *light = nullptr;
    RenderCamera main;
    RenderCamera fxCamera;
};

TEST_F(SceneRendererFixture, DrawsLitShapesSkyTheFxLayerOnTopAndTheCanvas) {
    AddSceneCameras();
    AddCanvas();
    const Frame image = Draw({}); // the scene's own cameras
    const Rgb sky = image.At({image.width / 2.0f, image.height - 2.0f});
    EXPECT_TRUE(Near(sky, {51, 77, 153}, 3)) << "sky " << Describe(sky);

    const Rgb face = image.At(ScreenOf({-0.25f, 0.3f, -0.5f})); // the box's front face, clear of the fx cube
    // Ambient light of 0.3 alone would give 77, so passing 150 takes the sun as well.
    EXPECT_GT(face.r, 150) << "a lit face is brighter than ambient alone " << Describe(face);
    EXPECT_LT(face.g + face.b, 40) << Describe(face);

    const Rgb ground = image.At(ScreenOf({-2.0f, 0.0f, -2.0f}));
    // The same reasoning holds for the ground: 0.8 × 0.3 in ambient light is only 61.
    EXPECT_GT(ground.g, 100) << Describe(ground);
    EXPECT_LT(ground.r + ground.b, 40) << Describe(ground);

    const Rgb fx = image.At(ScreenOf({0.3f, 0.5f, 1.0f}));
    // The box in front is pure red, so it is the green channel that tells the yellow cube from it.
    EXPECT_GT(fx.r, 150) << "the fx cube shows over the box " << Describe(fx);
    EXPECT_GT(fx.g, 150) << Describe(fx);
    EXPECT_LT(fx.b, 40) << Describe(fx);

    const Rgb panel = image.At(ScreenRectOf(*panelRect).Center());
    EXPECT_TRUE(Near(panel, {0, 0, 255}, 3)) << "the canvas image " << Describe(panel);

    const UiRect textRect = ScreenRectOf(*label);
    // This local count hides the fixture's Light pointer of the same name. The sky behind the
    // label has a red value of 51, so a pixel above 180 in all three channels comes from the text.
    int light = 0, total = 0;
    for (int y = static_cast<int>(textRect.y); y < static_cast<int>(textRect.y + textRect.height); ++y) {
        for (int x = static_cast<int>(textRect.x); x < static_cast<int>(textRect.x + textRect.width); ++x) {
            // Half a pixel is added to sample the pixel's centre; At truncates it back to the same
            // x and y.
            const Rgb c = image.At({x + 0.5f, y + 0.5f});
            light += (c.r > 180 && c.g > 180 && c.b > 180) ? 1 : 0;
            ++total;
        }
    }
    EXPECT_GT(light, 40) << "the text's glyphs are drawn";
    EXPECT_LT(light, total / 3) << "glyphs, not a filled box";
}

TEST_F(SceneRendererFixture, CamerasDrawInDepthOrderWhateverTheListOrder) {
    // The list is reversed on purpose. If it decided the order, main would clear the screen last
    // and wipe out the cube.
    const Frame image = Draw({fxCamera, main});
    const Rgb fx = image.At(ScreenOf({0.3f, 0.5f, 1.0f}));
    EXPECT_GT(fx.g, 150) << "the fx camera drew last " << Describe(fx);
    EXPECT_TRUE(Near(image.At({image.width / 2.0f, image.height - 2.0f}), {51, 77, 153}, 3));
}

TEST_F(SceneRendererFixture, LayerMaskAndDepthDecideWhatShows) {
    // Without the fx camera the cube stays hidden: the main camera skips its layer.
    main.cullingMask = Layers::GetMask({"Default"});
    Frame image = Draw({main});
    // The line from the eye at (0, 3, -6) to the cube's centre enters the box through its top at
    // (0.24, 1, -0.4), so this pixel shows the box whenever the box is drawn.
    Rgb behind = image.At(ScreenOf({0.3f, 0.5f, 1.0f}));
    EXPECT_GT(behind.r, 150) << Describe(behind);
    EXPECT_LT(behind.g, 40) << "the box, not the fx cube " << Describe(behind);

    // Drawn by the main camera itself, the cube is behind the box and hidden.
    main.cullingMask = LayerMask::Everything();
    image = Draw({main});
    behind = image.At(ScreenOf({0.3f, 0.5f, 1.0f}));
    EXPECT_LT(behind.g, 40) << "depth hides it " << Describe(behind);

    // An inactive object or a disabled renderer is not drawn.
    box->SetActive(false);
    image = Draw({main});
    EXPECT_GT(image.At(ScreenOf({0.3f, 0.5f, 1.0f})).g, 150) << "with the box gone the cube shows";
    // The object is switched back on, so that the next draw tests the disabled component alone.
    box->SetActive(true);
    box->GetComponent<MeshRenderer>()->SetEnabled(false);
    image = Draw({main});
    EXPECT_GT(image.At(ScreenOf({0.3f, 0.5f, 1.0f})).g, 150);
}

TEST_F(SceneRendererFixture, TheLightShadesFacesByTheirAngle) {
    const glm::vec3 front{-0.25f, 0.3f, -0.5f};
    light->intensity = 0.0f;
    const Rgb unlit = Draw({main}).At(ScreenOf(front));
    // 0.3 × 255 is 76.5, hence 77 in red and nothing in the other channels.
    EXPECT_TRUE(Near(unlit, {77, 0, 0}, 3)) << "ambient alone " << Describe(unlit);

    light->intensity = 1.0f;
    light->GetTransform().SetEulerAngles({0, 180, 0}); // shining along -Z: the front face is turned away
    const Rgb away = Draw({main}).At(ScreenOf(front));
    // A face turned away gets no light but must not lose any either: a negative angle term would
    // pull it below ambient.
    EXPECT_TRUE(Near(away, unlit, 3)) << Describe(away);

    light->GetTransform().SetEulerAngles({0, 0, 0}); // along +Z, straight at the front face
    const Rgb full = Draw({main}).At(ScreenOf(front));
    // Full light on top of the 0.3 ambient exceeds 1, so red saturates.
    EXPECT_GT(full.r, 250) << Describe(full);
}

TEST_F(SceneRendererFixture, CameraWithATargetDrawsOffscreen) {
    AddSceneCameras();
    RenderTexture texture;
    texture.SetIdentity("Textures/CharacterRender", "CharacterRender");
    texture.width = texture.height = 64;
    SceneObject &previewEye = scenes->CreateObject("Preview Camera");
    previewEye.GetTransform().SetPosition({0, 3, -6});
    previewEye.GetTransform().SetEulerAngles({20, 0, 0});
    auto &previewCamera = previewEye.AddComponent<Camera>();
    // A depth below that of the screen cameras puts the preview first in the order, and the last
    // check proves that it leaves their picture alone.
    previewCamera.SetDepth(-1);
    previewCamera.SetBackgroundColor({0, 0, 0, 1});
    previewCamera.SetTargetTexture(&texture);
    // A snapshot of the component, used only to project points into the square target, whose
    // aspect ratio differs from the window's.
    const RenderCamera preview = RenderCamera::From(previewCamera);

    const Frame screen = Draw({});
    EXPECT_NE(renderer->TargetTexture(&texture), 0u);
    // The lookup by name uses the second part of the identity, not the path.
    EXPECT_EQ(renderer->TargetTextureNamed("CharacterRender"), renderer->TargetTexture(&texture));

    const Frame target{64, 64, renderer->ReadTarget(&texture)};
    ASSERT_EQ(target.pixels.size(), 64u * 64u * 4u);
    // Rows run from the bottom, so row 62 of 64 is near the top edge.
    const Rgb top = target.At({32, 62});
    EXPECT_TRUE(Near(top, {0, 0, 0}, 2)) << "the target's own clear colour " << Describe(top);
    const Rgb face = target.At(Project(preview, {-0.25f, 0.3f, -0.5f}, 64, 64));
    EXPECT_GT(face.r, 150) << Describe(face);
    EXPECT_TRUE(Near(screen.At({screen.width / 2.0f, screen.height - 2.0f}), {51, 77, 153}, 3))
        << "the screen keeps its own sky";
}

TEST_F(SceneRendererFixture, ParticlesLinesAndSpritesDraw) {
    // The baseline is taken before the new objects exist and is compared with the masked draw
    // further down.
    const Frame empty = Draw({main});
    SceneObject &sparks = scenes->CreateObject("Sparks");
    sparks.GetTransform().SetPosition({-1.5f, 1.5f, -1.0f});
    auto &emitter = sparks.AddComponent<ParticleEmitter>();
    emitter.burst = 30;
    emitter.rate = 0;
    // Without speed the particles stay bunched at the emitter, and equal start and end colours
    // keep them white at any age.
    emitter.speed = 0;
    emitter.size = 0.6f;
    emitter.startColor = emitter.endColor = {1, 1, 1, 1};
    emitter.Play();

    SceneObject &rope = scenes->CreateObject("Rope");
    auto &line = rope.AddComponent<LineRenderer>();
    line.points = {{1.0f, 2.0f, -1.0f}, {2.0f, 2.0f, -1.0f}};
    line.width = 0.3f;
    line.color = {1, 0, 1, 1};

    SceneObject &sign = scenes->CreateObject("Sign");
    sign.GetTransform().SetPosition({0.0f, 2.2f, -1.0f});
    auto &sprite = sign.AddComponent<SpriteRenderer>();
    sprite.color = {0, 1, 1, 1};
    sprite.size = {0.5f, 0.5f};

    const Frame image = Draw({main}, 0.1f);
    EXPECT_TRUE(Near(image.At(ScreenOf({-1.5f, 1.5f, -1.0f})), {255, 255, 255}, 3)) << "particles";
    EXPECT_TRUE(Near(image.At(ScreenOf({1.5f, 2.0f, -1.0f})), {255, 0, 255}, 3)) << "line ribbon";
    EXPECT_TRUE(Near(image.At(ScreenOf({0.0f, 2.2f, -1.0f})), {0, 255, 255}, 3)) << "sprite without an image";

    // On "3dFx" they belong to the fx camera alone.
    for (SceneObject *object : {&sparks, &rope, &sign})
        object->SetLayer(Layers::NameToLayer("3dFx"));
    const Frame mainOnly = Draw({main}, 0.0f);
    for (glm::vec3 at : {glm::vec3(-1.5f, 1.5f, -1.0f), glm::vec3(1.5f, 2.0f, -1.0f), glm::vec3(0.0f, 2.2f, -1.0f)}) {
        // Compared with the baseline rather than a fixed colour, since what lies behind each point
        // can differ.
        EXPECT_TRUE(Near(mainOnly.At(ScreenOf(at)), empty.At(ScreenOf(at)), 3)) << "the main camera skips the fx layer";
    }
    const Frame both = Draw({main, fxCamera}, 0.0f);
    EXPECT_TRUE(Near(both.At(ScreenOf({-1.5f, 1.5f, -1.0f})), {255, 255, 255}, 3)) << "the fx camera draws them";
    EXPECT_TRUE(Near(both.At(ScreenOf({1.5f, 2.0f, -1.0f})), {255, 0, 255}, 3));
}

TEST_F(SceneRendererFixture, UndecodableSpriteIsLoggedOnceAndDrawnPlain) {
    Sprite picture(16, 16, "not a png");
    picture.SetIdentity("Icons/Missing", "Missing");
    SceneObject &sign = scenes->CreateObject("Sign");
    sign.GetTransform().SetPosition({0.0f, 2.2f, -1.0f});
    auto &sprite = sign.AddComponent<SpriteRenderer>();
    sprite.sprite = &picture;
    sprite.color = {0, 1, 1, 1};

    // Capturing starts before the first draw, so the count covers both frames. The second one must
    // remember the failed decode instead of trying and logging again.
    LogCapture log;
    Draw({main});
    const Frame image = Draw({main});
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Icons/Missing"));
    EXPECT_TRUE(Near(image.At(ScreenOf({0.0f, 2.2f, -1.0f})), {0, 255, 255}, 3));
}

TEST_F(SceneRendererFixture, AnimatedModelsSquashAboutTheirAnimator) {
    AnimatorController controller;
    controller.AddClip({"Attack", 1.0f, false, {}});
    AnimatorState attack;
    attack.name = "Attack";
    attack.clip = "Attack";
    controller.AddState(attack);
    SceneObject &hero = scenes->CreateObject("Hero");
    hero.GetTransform().SetPosition({2, 0, 0});
    auto &animator = hero.AddComponent<Animator>();
    // The body is 2 high and its centre is set 1 above the hero, so its underside rests at the
    // hero's origin. The local position is set after parenting, which puts the centre at (2, 1, 0)
    // in the world.
    SceneObject &body = AddMesh("Body", PrimitiveType::Box, {0, 0, 0}, {1, 2, 1}, {1, 0, 1, 1});
    body.GetTransform().SetParent(&hero.GetTransform(), false);
    body.GetTransform().SetLocalPosition({0, 1, 0});

    // Seen level from the front, so the top face stays out of sight.
    SceneObject &eye = scenes->CreateObject("Level Eye");
    eye.GetTransform().SetPosition({2, 1, -6});
    RenderCamera level = main;
    level.view = RenderCamera::ViewFrom(eye.GetTransform());
    auto at = [&](glm::vec3 world) { return Project(level, world, window->DrawableWidth(), window->DrawableHeight()); };
    // The body reaches up to 2, so a squash about the ground has to shrink it below 1.85 / 2 =
    // 0.925 of its height to uncover this point, and sky shows there instead.
    const glm::vec3 nearTop{2.0f, 1.85f, -0.5f};
    const glm::vec3 nearFoot{2.0f, 0.1f, -0.5f};
    // The wide tolerance accepts magenta down to 165, because the sun strikes the front face at a
    // slant. The controller is attached only after this draw, so the body is measured at rest.
    EXPECT_TRUE(Near(Draw({level}).At(at(nearTop)), {255, 0, 255}, 90)) << "standing at full height";
    animator.SetController(&controller);
    scenes->Update(0.5f);
    const Frame squashed = Draw({level});
    EXPECT_FALSE(Near(squashed.At(at(nearTop)), {255, 0, 255}, 90)) << "mid-attack the top comes down";
    // A squash about the body's own centre would lift its underside, so this point tells the two
    // pivots apart.
    EXPECT_TRUE(Near(squashed.At(at(nearFoot)), {255, 0, 255}, 90)) << "the feet stay on the ground";
}

} // namespace
