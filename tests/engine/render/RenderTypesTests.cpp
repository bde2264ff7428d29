/*
 * Loads templates from JSON held in memory and checks what the render components make of their
 * fields. Text goes into files, Load turns it into a Template and notes problems in the resources'
 * report, and Instantiate makes the live copy in a scene. Component types and the sprite loader
 * have to be registered before the first load, which SetUp does.
 */
#include "engine/render/RenderTypes.h"

#include "engine/files/MemoryContentFiles.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class RenderContent : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderTypes(registry);
        // The size is fixed at 8 by 8 instead of being read from the data, so plain text will do
        // as image content.
        resources.AddLoader("png", [](std::string_view, const std::string &bytes) -> std::unique_ptr<Asset> {
            return std::make_unique<Sprite>(8, 8, bytes);
        });
    }
    // Ends the live objects while the resources they point into, such as sprites, still exist.
    void TearDown() override { scenes.reset(); }

    // The file is stored with its extension but asked for without it. The resources keep ownership
    // of the returned template.
    const Template *Load(const std::string &json) {
        files.Add("Prefabs/Model.json", json);
        return resources.Load<Template>("Prefabs/Model");
    }

    TypeRegistry registry;
    MemoryContentFiles files;
    // Declaration order matters from here: resources refers to files and registry, and scenes
    // refers to resources, so each must be built after what it uses.
    Resources resources{files, registry};
    std::unique_ptr<SceneManager> scenes = std::make_unique<SceneManager>(resources);
};

TEST_F(RenderContent, TemplatesAuthorEveryRenderComponent) {
    files.Add("Icons/Flag.png", "png bytes");
    const Template *model = Load(R"({"root": {"components": [
        {"type": "MeshRenderer", "fields": {"primitive": "Cone", "color": "#ff8000ff"}},
        {"type": "Light", "fields": {"color": "#ffffeeff", "intensity": 0.8, "ambient": "#202020ff"}},
        {"type": "ParticleEmitter", "fields": {"rate": 5, "burst": 20, "lifetime": 0.5, "speed": 3, "size": 0.1,
            "startColor": "#ffffffff", "endColor": "#ff000000", "gravity": 9.8, "playOnAwake": false}},
        {"type": "LineRenderer", "fields": {"points": [[0, 0, 0], [1, 2, 3]], "width": 0.25, "color": "#00ff00ff",
            "useWorldSpace": false}},
        {"type": "SpriteRenderer", "fields": {"sprite": "Icons/Flag", "color": "#0000ffff", "size": [2, 1]}}]}})");
    ASSERT_NE(model, nullptr);
    // Checked before copying, so a rejected field shows up with the report's text rather than as a
    // wrong value further down.
    ASSERT_TRUE(resources.Report().IsEmpty()) << resources.Report().ToString();

    // The checks read the copy, not the template, so each value must survive both loading and
    // instantiation.
    SceneObject *copy = scenes->Instantiate(*model);
    ASSERT_NE(copy, nullptr);
    const auto &mesh = *copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(mesh.primitive, PrimitiveType::Cone);
    EXPECT_EQ(mesh.color.ToHex(), "#ff8000ff");
    const auto &light = *copy->GetComponent<Light>();
    // 0.8 has no exact binary form, hence the tolerant comparison; the whole numbers in points can
    // be compared exactly.
    EXPECT_FLOAT_EQ(light.intensity, 0.8f);
    EXPECT_EQ(light.ambient.ToHex(), "#202020ff");
    const auto &emitter = *copy->GetComponent<ParticleEmitter>();
    EXPECT_EQ(emitter.burst, 20);
    EXPECT_FLOAT_EQ(emitter.gravity, 9.8f);
    EXPECT_EQ(emitter.endColor.ToHex(), "#ff000000");
    EXPECT_FALSE(emitter.IsPlaying()) << "playOnAwake false keeps the copy quiet";
    const auto &line = *copy->GetComponent<LineRenderer>();
    ASSERT_EQ(line.points.size(), 2u);
    EXPECT_EQ(line.points[1], glm::vec3(1, 2, 3));
    EXPECT_FALSE(line.useWorldSpace);
    const auto &sprite = *copy->GetComponent<SpriteRenderer>();
    ASSERT_NE(sprite.sprite, nullptr);
    EXPECT_EQ(sprite.sprite->Path(), "Icons/Flag");
    EXPECT_EQ(sprite.size, glm::vec2(2, 1));
}

TEST_F(RenderContent, EmittersPlayOnAwakeOnlyOnceAlive) {
    const Template *model = Load(R"({"root": {"components": [{"type": "ParticleEmitter", "fields": {"burst": 4}}]}})");
    ASSERT_NE(model, nullptr);
    // Reads the component on the template itself. It has the same fields as the copy, but only the
    // copy in a scene starts to play.
    const auto &original = *model->Root().GetComponent<ParticleEmitter>();
    EXPECT_FALSE(original.IsPlaying()) << "a template never plays";
    auto &live = *scenes->Instantiate(*model)->GetComponent<ParticleEmitter>();
    EXPECT_TRUE(live.IsPlaying());
    EXPECT_EQ(live.PlayCount(), 1);
    // Deactivating the object is enough to stop the emitter; nothing is called on the emitter
    // itself.
    live.GameObject().SetActive(false);
    EXPECT_FALSE(live.IsPlaying()) << "an inactive emitter does not emit";
}

TEST_F(RenderContent, BadValuesAreReportedAtTheirPath) {
    // Neither "Torus" nor "red" can be read. Loading goes on after each one, so the template
    // exists, the report names both fields and the file, and the mesh keeps its defaults.
    const Template *model = Load(R"({"root": {"components": [
        {"type": "MeshRenderer", "fields": {"primitive": "Torus", "color": "red"}}]}})");
    ASSERT_NE(model, nullptr);
    const std::string report = resources.Report().ToString();
    EXPECT_NE(report.find("Prefabs/Model.json"), std::string::npos) << report;
    EXPECT_NE(report.find("primitive"), std::string::npos) << report;
    EXPECT_NE(report.find("color"), std::string::npos) << report;
    const auto &mesh = *model->Root().GetComponent<MeshRenderer>();
    EXPECT_EQ(mesh.primitive, PrimitiveType::Box) << "a bad value leaves the default";
    EXPECT_EQ(mesh.color, Color{});
}

} // namespace
