// The persistent guid: its form, the scene field it is read from, and the
// readers that take it early (building views) or late (the shared lookup).

#include "game/core/ecs/WorldFixture.h"

#include "game/battle/MapGuid.h"
#include "game/battle/MapGuidLookup.h"
#include "game/core/providers/ProviderReads.h"
#include "game/core/scenes/SceneTypes.h"

#include "engine/files/MemoryContentFiles.h"
#include "engine/kernel/Log.h"
#include "engine/scene/Random.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

namespace {

// Compares the whole text, so a line with anything added before or after the expected words is not
// counted. An expected count of 1 checks the wording and that it was logged once.
size_t LinesEqualTo(const engine::LogCapture &log, const std::string &text) {
    size_t count = 0;
    for (const engine::LogLine &line : log.Lines())
        count += line.text == text ? 1 : 0;
    return count;
}

TEST(GuidForm, NewGuidsAreAllOfTheFormAndAllDistinct) {
    // With the seed fixed, whatever is drawn from engine::Random repeats from run to run, so a
    // failure can be reproduced.
    engine::Random::Seed(37);
    std::set<std::string> seen;
    for (int i = 0; i < 10000; ++i) {
        const std::string guid = engine::NewGuid();
        ASSERT_TRUE(engine::IsGuid(guid)) << guid;
        seen.insert(guid);
    }
    // The set drops duplicates, so a single repeated guid would leave 9999 entries.
    EXPECT_EQ(seen.size(), 10000u);
}

struct FormRow {
    const char *name;
    const char *text;
    bool isGuid;

    // GoogleTest finds this by argument-dependent lookup and prints the row's name; without it a
    // failing row would be shown as raw bytes.
    friend void PrintTo(const FormRow &row, std::ostream *out) { *out << row.name; }
};

class GuidFormCheck : public ::testing::TestWithParam<FormRow> {};

TEST_P(GuidFormCheck, AcceptsOnlyLowerCaseGroupsOf84448) {
    EXPECT_EQ(engine::IsGuid(GetParam().text), GetParam().isGuid) << GetParam().text;
}

// Several rejected texts have the right length of 36, so a length check alone would pass them:
// Braces is 34 characters inside two braces, and MissingHyphen makes up for the lost hyphen with a
// thirteenth digit in its last group. ThirtyFive and ThirtySeven are just off the length. The
// names become test name suffixes, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Texts, GuidFormCheck,
                         ::testing::Values(FormRow{"LowerCase", "4b1d6c52-8f0e-4a3b-9c57-2e61f0a8d913", true},
                                           FormRow{"AnyVersion", "00000000-0000-0000-0000-000000000000", true},
                                           FormRow{"UpperCase", "4B1D6C52-8F0E-4A3B-9C57-2E61F0A8D913", false},
                                           FormRow{"OneUpperDigit", "4b1d6c52-8f0e-4a3b-9c57-2e61f0a8d91F", false},
                                           FormRow{"Braces", "{4b1d6c52-8f0e-4a3b-9c57-2e61f0a8d9}", false},
                                           FormRow{"MissingHyphen", "4b1d6c528f0e-4a3b-9c57-2e61f0a8d9130", false},
                                           FormRow{"HyphenMoved", "4b1d6c5-28f0e-4a3b-9c57-2e61f0a8d913", false},
                                           FormRow{"ThirtyFive", "4b1d6c52-8f0e-4a3b-9c57-2e61f0a8d91", false},
                                           FormRow{"ThirtySeven", "4b1d6c52-8f0e-4a3b-9c57-2e61f0a8d913a", false},
                                           FormRow{"NotHex", "4b1d6c52-8f0e-4a3b-9c57-2e61f0a8d91g", false},
                                           FormRow{"Empty", "", false}),
                         [](const ::testing::TestParamInfo<FormRow> &info) { return std::string(info.param.name); });

// Scene files read through the game's scene registrations.
class MapGuidSceneFile : public ::testing::Test {
protected:
    void SetUp() override { game::RegisterSceneTypes(types); }

    // Pastes `fields` unchanged into a scene with one object and one MapGuid, so it must be a
    // complete JSON object, braces included. Use a new file name for each scene, because the
    // problems are looked up by file afterwards.
    const engine::SceneAsset *Load(const std::string &file, const std::string &fields) {
        files.Add(file,
                  R"({"objects": [{"name": "Keep", "components": [{"type": "MapGuid", "fields": )" + fields + "}]}]}");
        return resources.LoadSceneFile(file);
    }

    // The order matters: resources is initialised from files and types, so both must be declared
    // above it.
    engine::TypeRegistry types;
    engine::MemoryContentFiles files;
    engine::Resources resources{files, types};
};

TEST_F(MapGuidSceneFile, TheGuidFieldReachesGuidAndTheOldNameIsReportedWithItsFile) {
    const engine::SceneAsset *scene = Load("scenes/level.json", R"({"_guid": "4b1d6c52-8f0e-4a3b-9c57-2e61f0a8d913"})");
    ASSERT_NE(scene, nullptr);
    const auto *guid = scene->RootAt(0).GetComponent<game::MapGuid>();
    ASSERT_NE(guid, nullptr);
    EXPECT_EQ(guid->Guid(), "4b1d6c52-8f0e-4a3b-9c57-2e61f0a8d913");
    EXPECT_TRUE(resources.Report().IsEmpty()) << resources.Report().ToString();

    // Started after the first load, so the error counted at the end belongs to the old scene.
    engine::LogCapture log;
    const engine::SceneAsset *old =
        Load("scenes/old_level.json", R"({"Guid": "9e3f27a4-51c8-4d02-b6f1-7a0c93e4d258"})");
    ASSERT_NE(old, nullptr) << "the rest of the scene still loads";
    // An unknown field costs that field alone: the component is still created and its guid stays
    // empty.
    EXPECT_EQ(old->RootAt(0).GetComponent<game::MapGuid>()->Guid(), "") << "the old member is not read";
    const auto problems = resources.Report().ForFile("scenes/old_level.json");
    ASSERT_EQ(problems.size(), 1u) << resources.Report().ToString();
    EXPECT_NE(problems[0].ToString().find("scenes/old_level.json"), std::string::npos) << problems[0].ToString();
    EXPECT_NE(problems[0].message.find("\"Guid\""), std::string::npos) << problems[0].message;
    EXPECT_GT(log.Count(engine::LogLevel::Error), 0u);
}

class MapGuidReaders : public ::testing::Test, protected ecs_test::WorldFixture {};

TEST_F(MapGuidReaders, ABuildingCopiesItsGuidWhenInjectedAndLogsItsAbsence) {
    ecs_test::FakeBuilding keep("Keep");
    // Set before Construct, because the view takes its copy of the guid during that call.
    keep.object->guid = "4b1d6c52-8f0e-4a3b-9c57-2e61f0a8d913";
    keep.view->Construct(scope, context, nullptr, scope, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(keep.view->guid, "4b1d6c52-8f0e-4a3b-9c57-2e61f0a8d913");

    engine::LogCapture log;
    ecs_test::FakeBuilding mill("Mill");
    mill.view->Construct(scope, context, nullptr, scope, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(LinesEqualTo(log, "[BuildingView] error not set guid for Mill"), 1u);
    EXPECT_EQ(mill.view->guid, "");
    // A missing guid is reported but does not stop the injection: the view still gets its entity.
    EXPECT_NE(mill.view->Entity(), nullptr);
}

TEST_F(MapGuidReaders, TheSharedLookupLogsAMissingGuidAtTheFirstReadAndFindsOneAddedLater) {
    engine::SceneObject stone("Stone");
    game::MapGuidLookup lookup;
    engine::LogCapture log;
    // The object has no MapGuid yet, so both reads return an empty string; the first writes the
    // line and the second stays silent.
    EXPECT_EQ(lookup.Guid(stone), "");
    EXPECT_EQ(LinesEqualTo(log, "not found guid for Stone"), 1u) << "the line carries no owner of its own";
    EXPECT_EQ(lookup.Guid(stone), "");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << "logged once, not on every read";

    // The two failed reads must not have fixed the answer as empty; a lookup that remembered the
    // miss would still return "" here.
    stone.AddComponent<game::MapGuid>().SetGuid("9e3f27a4-51c8-4d02-b6f1-7a0c93e4d258");
    EXPECT_EQ(lookup.Guid(stone), "9e3f27a4-51c8-4d02-b6f1-7a0c93e4d258");
}

TEST_F(MapGuidReaders, TheSharedLookupKeepsTheComponentItFound) {
    engine::SceneObject chest("Chest");
    auto &first = chest.AddComponent<game::MapGuid>();
    first.SetGuid("4b1d6c52-8f0e-4a3b-9c57-2e61f0a8d913");
    game::MapGuidLookup lookup;
    engine::LogCapture log;
    // The address is kept on purpose. An equal address on the later read shows that the lookup
    // hands out a reference to the same string instead of a copy, so the changed text is also
    // visible through the old pointer.
    const std::string *read = &lookup.Guid(chest);
    EXPECT_EQ(*read, "4b1d6c52-8f0e-4a3b-9c57-2e61f0a8d913");
    first.SetGuid("d2c7e915-3a64-4f8b-8e0d-51b9a6c4f7e2");
    EXPECT_EQ(&lookup.Guid(chest), read) << "later reads come from the kept component";
    EXPECT_EQ(*read, "d2c7e915-3a64-4f8b-8e0d-51b9a6c4f7e2");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// Counts how often the character's object is asked for its guid.
class CountingObject final : public ecs_test::FakeViewObject {
public:
    // Mutable because MapGuid is const and still has to count its calls.
    mutable int asked = 0;
    std::optional<std::string> MapGuid() const override {
        ++asked;
        return FakeViewObject::MapGuid();
    }
};

TEST_F(MapGuidReaders, TheProvidersMatchACharacterByTheGuidItLooksUpOnce) {
    auto object = std::make_unique<CountingObject>();
    // Taken before the pointer is moved into the view. Moving a unique_ptr leaves the object where
    // it is, so the counter can still be read through this reference.
    CountingObject &counted = *object;
    counted.name = "Soldier";
    counted.guid = "d2c7e915-3a64-4f8b-8e0d-51b9a6c4f7e2";
    game::CharacterView soldier(std::move(object));
    EXPECT_TRUE(game::ProviderReads::HasGuid(soldier, "d2c7e915-3a64-4f8b-8e0d-51b9a6c4f7e2"));
    EXPECT_FALSE(game::ProviderReads::HasGuid(soldier, "4b1d6c52-8f0e-4a3b-9c57-2e61f0a8d913"));
    EXPECT_EQ(soldier.Guid(), "d2c7e915-3a64-4f8b-8e0d-51b9a6c4f7e2");
    // Three reads came before this, two through HasGuid and one through Guid, yet the object was
    // asked once.
    EXPECT_EQ(counted.asked, 1) << "the first read's answer is kept";

    auto bare = std::make_unique<CountingObject>();
    bare->name = "Enemy";
    game::CharacterView enemy(std::move(bare));
    engine::LogCapture log;
    // An empty search guid matches a character that has none, so a caller passing "" gets a match
    // rather than a refusal.
    EXPECT_TRUE(game::ProviderReads::HasGuid(enemy, "")) << "without a MapGuid the guid reads empty";
    EXPECT_FALSE(game::ProviderReads::HasGuid(enemy, "d2c7e915-3a64-4f8b-8e0d-51b9a6c4f7e2"));
    EXPECT_EQ(LinesEqualTo(log, "not found guid for Enemy"), 1u);
}

TEST(MapGuidAtRunTime, AnAddedComponentGivenANewGuidReadsItBack) {
    engine::Random::Seed(5);
    engine::SceneObject first("Soldier");
    engine::SceneObject second("Soldier");
    for (engine::SceneObject *unit : {&first, &second})
        unit->AddComponent<game::MapGuid>().SetGuid(engine::NewGuid());
    // A lookup keeps the component it found, so each unit is given its own.
    game::MapGuidLookup firstLookup;
    game::MapGuidLookup secondLookup;
    const std::string &guid = firstLookup.Guid(first);
    EXPECT_TRUE(engine::IsGuid(guid)) << guid;
    EXPECT_EQ(guid, first.GetComponent<game::MapGuid>()->Guid());
    EXPECT_NE(guid, secondLookup.Guid(second)) << "units of one template get guids of their own";
}

} // namespace
