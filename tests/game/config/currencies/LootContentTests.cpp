// The shipped loot content: every currency's motion settings and model, and
// the loot-item template, load without a problem and carry what the pieces need.

#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/config/currencies/LootAnimationFactory.h"
#include "game/config/currencies/LootData.h"

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "platform/DirectoryContentFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Loads the real content directory through the same resource loader and type registry as the
// engine. `resources` is built on the two members declared before it, and the types are registered
// in the constructor, ahead of the first load.
class LootContent : public ::testing::Test {
protected:
    LootContent() {
        engine::RegisterRenderTypes(registry);
        engine::RegisterAnimTypes(registry);
        game::LootData::RegisterTypes(registry);
        game::LootAnimation::RegisterType(registry);
    }

    // Each shipped currency definition with its file name.
    std::vector<std::pair<std::string, game::CurrencyData::References>> Currencies() {
        // Just the file names and references are returned, as each definition is a local of the
        // loop. The order is that of the directory iterator, which is unspecified, so tests must
        // not depend on it. A missing folder makes the iterator throw.
        std::vector<std::pair<std::string, game::CurrencyData::References>> found;
        for (const auto &entry :
             std::filesystem::directory_iterator(std::filesystem::path(CASTLE_CONTENT_DIR) / "Game/Currency")) {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            game::CurrencyData currency;
            std::vector<std::string> errors;
            // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
            // returns a value. A file that fails to parse is still listed.
            EXPECT_TRUE(currency.ReadJson(text.str(), entry.path().filename().string(), errors));
            found.emplace_back(entry.path().filename().string(), currency.Refs());
        }
        return found;
    }

    engine::TypeRegistry registry;
    engine::DirectoryContentFiles files{CASTLE_CONTENT_DIR};
    engine::Resources resources{files, registry};
};

TEST_F(LootContent, EveryCurrencyHasMotionSettingsWithItsCurves) {
    for (const auto &[file, refs] : Currencies()) {
        auto *loot = resources.Load<game::LootData>(refs.lootData);
        // Stops the test here, since the curves below are read through this pointer; the message
        // names the currency file that holds the reference.
        ASSERT_NE(loot, nullptr) << file << " names " << refs.lootData;
        EXPECT_FALSE(loot->lootDropData.dropCurve.IsEmpty()) << refs.lootData;
        EXPECT_FALSE(loot->lootDropOnSpendData.dropCurve.IsEmpty()) << refs.lootData;
        EXPECT_FALSE(loot->lootDropOnGroundData.lootDropData.dropCurve.IsEmpty()) << refs.lootData;
        EXPECT_FALSE(loot->lootFlyToResourceData.dropCurve.IsEmpty()) << refs.lootData;
        EXPECT_GT(loot->lootDropData.dropCurve.Evaluate(0.5f), 0.0f) << refs.lootData << ": the arc rises";
    }
    // The report gathers the problems of all loads in this test. GoogleTest builds a new fixture
    // for each test, so nothing carries over from another one.
    EXPECT_TRUE(resources.Report().IsEmpty()) << resources.Report().ToString();
}

TEST_F(LootContent, EveryCurrencyModelHasAnAnimatorWithOnGroundAndAMesh) {
    for (const auto &[file, refs] : Currencies()) {
        auto *model = resources.Load<engine::Template>(refs.model3d);
        ASSERT_NE(model, nullptr) << file << " names " << refs.model3d;
        auto *animator = model->Root().GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr) << refs.model3d;
        ASSERT_NE(animator->Controller(), nullptr) << refs.model3d;
        // Stays true once some parameter bears the trigger's name; the parameter's type is not
        // compared.
        bool hasOnGround = false;
        for (const auto &parameter : animator->Controller()->Parameters()) {
            hasOnGround = hasOnGround || parameter.name == game::LootAnimation::kTriggerOnGround;
        }
        EXPECT_TRUE(hasOnGround) << refs.model3d;
        EXPECT_NE(model->Root().GetComponentInChildren<engine::MeshRenderer>(true), nullptr) << refs.model3d;
        // The root is reset on every reuse, so the authored shape sits below it.
        EXPECT_EQ(model->Root().GetTransform().LocalScale(), glm::vec3(1.0f)) << refs.model3d;
    }
    EXPECT_TRUE(resources.Report().IsEmpty()) << resources.Report().ToString();
}

TEST_F(LootContent, LootItemTemplateHasItsView) {
    auto *item = resources.Load<engine::Template>("Prefabs/Loot/LootAnimation");
    ASSERT_NE(item, nullptr);
    // The template's own root is examined, so no scene or instance is needed.
    auto *piece = item->Root().GetComponent<game::LootAnimation>();
    ASSERT_NE(piece, nullptr);
    ASSERT_NE(piece->View(), nullptr);
    EXPECT_EQ(piece->View()->GameObject().Name(), "view");
    EXPECT_TRUE(resources.Report().IsEmpty()) << resources.Report().ToString();
}

TEST_F(LootContent, FactoryPutsTheCurrencyModelUnderTheViewAndInjectsTheItem) {
    engine::SceneManager scenes(resources);
    auto *itemTemplate = resources.Load<engine::Template>("Prefabs/Loot/LootAnimation");
    int injected = 0;
    // Two layers are at work: this inner factory makes the bare item from its template, and the
    // outer one adds the model and motion settings of the currency. The callback stands in for
    // injection.
    game::LootAnimation::Factory make(itemTemplate, scenes, [&](engine::SceneObject &) { ++injected; });
    game::LootAnimationFactory factory(make);
    game::CurrencyData wood;
    // The currency is put together by hand, with its template and settings assigned directly, so
    // the factory finds them already loaded.
    wood.SetIdentity("Game/Currency/Wood", "Wood");
    wood.SetModel3d(resources.Load<engine::Template>("Prefabs/Loot/Wood"));
    wood.SetLootData(resources.Load<game::LootData>("Game/Loot/Default"));

    game::LootAnimation *piece = factory.Create(wood);
    ASSERT_NE(piece, nullptr);
    // One call for the whole piece: the item is injected, and the model placed under it causes no
    // second injection.
    EXPECT_EQ(injected, 1);
    // Exactly one child means the template's view starts empty and the model is added once.
    ASSERT_EQ(piece->View()->ChildCount(), 1);
    EXPECT_EQ(piece->View()->GetChild(0).GameObject().Name(), "Wood(Clone)");
    EXPECT_EQ(piece->GetLootData(), wood.GetLootData());
    ASSERT_NE(piece->Animator(), nullptr);
    EXPECT_FALSE(piece->Animator()->Enabled()) << "off until the piece lies on the ground";
    // The piece came straight from the factory and not from a pool, so it carries no pool id.
    EXPECT_TRUE(piece->PoolCurrencyDataId().empty());
}

} // namespace
