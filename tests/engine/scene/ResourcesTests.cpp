/*
 * Checks how world.resources turns an extensionless path into an asset. Each test adds files with
 * their content to world.files, asks for them by path and type, then compares the pointers, names
 * and log lines that come back. GoogleTest builds a new fixture, and so a new World, for each
 * test, which keeps loaded instances and access counts from leaking between tests. Failed lookups
 * give null and log a line, so the failure tests hold a LogCapture while they call.
 */
#include "SceneTestTypes.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace scene_test;

namespace {

// Stands in for what the platform adds (sprites, sounds).
class Sprite : public Asset {
public:
    explicit Sprite(size_t bytes) : size(bytes) {}
    size_t size;
};

class ResourcesFixture : public ::testing::Test {
protected:
    World world;
};

TEST_F(ResourcesFixture, TextAssetsByPath) {
    world.files.Add("Json/BuildingsData.json", R"({"rows": []})");
    world.files.Add("Texts/Notes.txt", "hello");
    TextAsset *table = world.resources.Load<TextAsset>("Json/BuildingsData");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Text(), R"({"rows": []})");
    EXPECT_EQ(table->Name(), "BuildingsData");
    EXPECT_EQ(world.resources.Load<TextAsset>("Json/BuildingsData"), table) << "one instance per path";
    EXPECT_EQ(world.resources.LoadAsset("Json/BuildingsData"), table) << "plain JSON is text";
    EXPECT_EQ(world.resources.Load<TextAsset>("Texts/Notes")->Text(), "hello");
}

TEST_F(ResourcesFixture, MissingOrMistypedAssetLogsAndGivesNone) {
    world.files.Add("Game/Currency/Wood.json", R"({"type": "Definition"})");
    LogCapture log;
    EXPECT_EQ(world.resources.Load<Definition>("Game/Currency/Iron"), nullptr);
    EXPECT_TRUE(log.Contains("[Resources] Load: no asset at \"Game/Currency/Iron\""));
    // The file exists but holds a Definition, so this call fails on the type asked for and not on
    // the path.
    EXPECT_EQ(world.resources.Load<Template>("Game/Currency/Wood"), nullptr);
    EXPECT_TRUE(log.Contains("another kind of asset"));
    EXPECT_EQ(world.resources.Load<TextAsset>("Nothing/Here"), nullptr);
    // One error for each of the three failed calls; none is dropped or logged twice.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

TEST_F(ResourcesFixture, PathsLeavingContentAreRefusedWithoutFileAccess) {
    world.files.Add("Game/Currency/Wood.json", R"({"type": "Definition"})");
    // Each row breaks the path form in its own way: parent steps, a leading slash, backslashes, an
    // empty segment, a leading dot, a drive letter, and no path at all.
    for (const char *path : {"../secret", "Game/../../etc/passwd", "/etc/passwd", "Game\\Currency\\Wood", "Game//Wood",
                             "./Game/Currency/Wood", "C:/Windows", ""}) {
        LogCapture log;
        int before = world.files.AccessCount();
        EXPECT_EQ(world.resources.LoadAsset(path), nullptr) << path;
        EXPECT_EQ(world.resources.LoadText(path), nullptr) << path;
        // The empty path is exempt here and from the access count below, so LoadAll may walk files
        // for it.
        EXPECT_TRUE(world.resources.LoadAll<Asset>(path).empty() || std::string(path).empty()) << path;
        EXPECT_TRUE(log.Contains("refused path outside content")) << path;
        if (!std::string(path).empty()) {
            EXPECT_EQ(world.files.AccessCount(), before) << path;
        }
    }
}

TEST_F(ResourcesFixture, LoadAllWalksSubfoldersInPathOrder) {
    world.files.Add("Game/Currency/Wood.json", R"({"type": "Definition"})");
    world.files.Add("Game/Currency/Gold.json", R"({"type": "SpecialDefinition"})");
    world.files.Add("Game/Currency/Rare/Amber.json", R"({"type": "Definition"})");
    world.files.Add("Game/Currency/Readme.txt", "not a definition");
    // Shares the text "Game/Currency" but lies in another folder, so matching by bare prefix would
    // wrongly bring Stone in.
    world.files.Add("Game/CurrencyOther/Stone.json", R"({"type": "Definition"})");
    std::vector<std::string> names;
    for (Definition *d : world.resources.LoadAll<Definition>("Game/Currency"))
        names.push_back(d->Path());
    EXPECT_EQ(names,
              (std::vector<std::string>{"Game/Currency/Gold", "Game/Currency/Rare/Amber", "Game/Currency/Wood"}));
    // Gold is in the Definition list above and is also the one match here, so asking for a base
    // kind includes derived kinds.
    EXPECT_EQ(world.resources.LoadAll<SpecialDefinition>("Game/Currency").size(), 1u);
    EXPECT_EQ(world.resources.LoadAll<Definition>("Game/Currency").front(),
              world.resources.Load<Definition>("Game/Currency/Gold"));
}

TEST_F(ResourcesFixture, PlatformLoadersServeTheirExtensions) {
    world.files.Add("Icons/Wood.png", std::string(12, 'x'));
    // The zero-byte file drives the loader's null branch below.
    world.files.Add("Icons/Broken.png", "");
    world.resources.AddLoader("png", [](std::string_view, const std::string &bytes) -> std::unique_ptr<Asset> {
        if (bytes.empty())
            return nullptr;
        return std::make_unique<Sprite>(bytes.size());
    });
    Sprite *wood = world.resources.Load<Sprite>("Icons/Wood");
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(wood->size, 12u);
    EXPECT_EQ(wood->Name(), "Wood");
    LogCapture log;
    EXPECT_EQ(world.resources.Load<Sprite>("Icons/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("could not be read"));
    // Broken.png is left out of the list and does not spoil it: two files, one sprite.
    EXPECT_EQ(world.resources.LoadAll<Sprite>("Icons").size(), 1u);
}

} // namespace
