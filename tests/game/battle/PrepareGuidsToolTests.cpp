// The offline guid authoring over a fixture scene file: which objects get
// new guids, what the rewritten file keeps, and files it must not touch.

#include "game/battle/PrepareGuidsTool.h"
#include "game/config/collectables/InteractiveObject.h"
#include "game/core/scenes/SceneTypes.h"

#include "engine/files/MemoryContentFiles.h"
#include "engine/kernel/Log.h"
#include "engine/scene/Random.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using OrderedJson = nlohmann::ordered_json;

// The three guids must differ from one another. If kUnique equalled kShared, for example, the
// object "Unique" would become one more holder of the shared guid and the sharing test could no
// longer expect it to be kept.
constexpr const char *kUnique = "4b1d6c52-8f0e-4a3b-9c57-2e61f0a8d913";
constexpr const char *kShared = "9e3f27a4-51c8-4d02-b6f1-7a0c93e4d258";
constexpr const char *kScenery = "d2c7e915-3a64-4f8b-8e0d-51b9a6c4f7e2";

// Reads in binary mode so that comparisons see the exact bytes. A file that cannot be opened gives
// an empty text instead of an error, so a wrong path shows up in the comparison or the JSON parse
// that follows.
std::string ReadText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Two collectables share a guid: "A" at the root, "B" below "Group". "Echo"
// repeats the guid of "Scenery", which is no saved object.
std::string FixtureScene(bool isAActive, bool isGroupActive) {
    // The flags are pasted in as bare words, so the file holds JSON booleans and not strings.
    const std::string a = isAActive ? "true" : "false";
    const std::string group = isGroupActive ? "true" : "false";
    // Each raw piece ends at its )" mark, so the quote just before that mark belongs to the JSON.
    // The piece ending in "_guid": " followed by kUnique and then by "}} yields a quoted guid. "A"
    // lists its MapGuid before its InteractiveObject and "B" after it, so both component orders
    // are covered.
    return std::string(R"({"objects": [
  {"name": "Unique", "transform": {"position": [1.5, 0, -2.25], "scale": 2}, "components": [
    {"type": "InteractiveObject", "fields": {"health": 12.5, "shouldRepair": true, "maxInDrop": 3}},
    {"type": "MapGuid", "fields": {"_guid": ")") +
           kUnique + R"("}}]},
  {"name": "A", "active": )" +
           a +
           R"(, "components": [
    {"type": "MapGuid", "fields": {"_guid": ")" +
           kShared + R"("}},
    {"type": "InteractiveObject", "enabled": false}]},
  {"name": "Group", "active": )" +
           group + R"(, "children": [
    {"name": "B", "tag": "Stone", "components": [
      {"type": "InteractiveObject"},
      {"type": "MapGuid", "fields": {"_guid": ")" +
           kShared + R"("}}]}]},
  {"name": "NoGuid", "components": [{"type": "InteractiveObject", "fields": {"dropOnTheGround": true}}]},
  {"name": "Bare"},
  {"name": "Scenery", "components": [{"type": "MapGuid", "fields": {"_guid": ")" +
           kScenery + R"("}}]},
  {"name": "Echo", "components": [{"type": "InteractiveObject"}, {"type": "MapGuid", "fields": {"_guid": ")" +
           kScenery + R"("}}]}
]}
)";
}

// The file's node of a root object (or of "B").
const OrderedJson *Node(const OrderedJson &scene, const std::string &name) {
    // Looks at the roots and their direct children only; an object nested deeper is not found.
    // Every node needs a "name", because the const operator[] of nlohmann::json does not allow a
    // missing key. The result points into the given scene and is valid only as long as that scene
    // lives.
    for (const OrderedJson &root : scene["objects"]) {
        if (root["name"] == name)
            return &root;
        if (root.contains("children")) {
            for (const OrderedJson &child : root["children"]) {
                if (child["name"] == name)
                    return &child;
            }
        }
    }
    return nullptr;
}

// Returns a copy, so a temporary scene may be passed in. The empty string covers three cases: no
// such node, no component list, and no MapGuid in the list. A misspelt name therefore looks the
// same as an object without a guid.
std::string GuidIn(const OrderedJson &scene, const std::string &name) {
    const OrderedJson *node = Node(scene, name);
    if (node == nullptr || !node->contains("components"))
        return "";
    for (const OrderedJson &component : (*node)["components"]) {
        if (component["type"] == "MapGuid")
            return component["fields"]["_guid"].get<std::string>();
    }
    return "";
}

// The scene with every MapGuid entry taken out.
OrderedJson WithoutGuids(OrderedJson node) {
    // Works on its own copy and goes down through arrays and objects, so the caller's scene stays
    // whole. Comparing two results with == is strict about member order too, because ordered_json
    // keeps its members in a sequence.
    if (node.is_array()) {
        // Starting from an explicit array keeps an emptied list as [] and not null: the components
        // of "Scenery", which hold one MapGuid, become [].
        OrderedJson kept = OrderedJson::array();
        for (const OrderedJson &item : node) {
            // The is_object test has to come first: value() throws on anything that is not an
            // object, such as the numbers in a "position" array.
            if (!(item.is_object() && item.value("type", "") == "MapGuid"))
                kept.push_back(WithoutGuids(item));
        }
        return kept;
    }
    if (node.is_object()) {
        for (auto &[key, value] : node.items())
            value = WithoutGuids(value);
    }
    return node;
}

// Gives each test a folder of its own and a registry that knows the scene types and
// InteractiveObject. It shares its name with the class under test, which is why Run has to spell
// out game::PrepareGuidsTool.
class PrepareGuidsTool : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterSceneTypes(types);
        game::InteractiveObject::RegisterType(types);
        // Restarts the random sequence for each test, so what is drawn from engine::Random does
        // not depend on the tests that ran before.
        engine::Random::Seed(11);
        // The process id keeps test processes running side by side out of each other's folders.
        // The name of a parameterized test contains a slash, as in
        // "SharedGuidsPartAndUniqueOnesStay/BothActive", so the path can be nested and needs
        // create_directories to make its parents.
        folder =
            fs::temp_directory_path() /
            ("castle-prepare-guids-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The file name is fixed, so a second Write in one test replaces the first scene. The stream
    // is a temporary that closes at the end of its statement, which puts the whole text on disk
    // before the path is handed out.
    std::string Write(const std::string &text) {
        const std::string path = (folder / "level.json").string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // With remove left false the guids are filled in; with true they are taken out of the saved
    // objects.
    bool Run(const std::string &path, bool remove = false) {
        return game::PrepareGuidsTool::Run(path, remove, resources);
    }

    // The order of these members matters: resources is built from references to files and types,
    // so both must be constructed before it and destroyed after it.
    engine::TypeRegistry types;
    engine::MemoryContentFiles files;
    engine::Resources resources{files, types};
    fs::path folder;
};

struct ShareRow {
    const char *name;
    bool isAActive;
    bool isGroupActive;
    const char *keeper; // the holder of the shared guid that keeps it
    const char *renewed;

    // Lets googletest print the row's name in its messages; without it the struct would be shown
    // as raw bytes.
    friend void PrintTo(const ShareRow &row, std::ostream *out) { *out << row.name; }
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class PrepareGuidsSharing : public PrepareGuidsTool, public ::testing::WithParamInterface<ShareRow> {};

TEST_P(PrepareGuidsSharing, SharedGuidsPartAndUniqueOnesStay) {
    const ShareRow &row = GetParam();
    const std::string path = Write(FixtureScene(row.isAActive, row.isGroupActive));
    engine::LogCapture log;
    ASSERT_TRUE(Run(path));
    const OrderedJson scene = OrderedJson::parse(ReadText(path));

    EXPECT_EQ(GuidIn(scene, row.keeper), kShared);
    const std::string renewed = GuidIn(scene, row.renewed);
    // The form is checked as well as the difference from kShared, because GuidIn gives an empty
    // string for a missing guid and that would pass the inequality alone.
    EXPECT_TRUE(engine::IsGuid(renewed)) << renewed;
    EXPECT_NE(renewed, kShared);
    EXPECT_TRUE(log.Contains("set guid " + renewed + " for " + row.renewed));
    EXPECT_EQ(GuidIn(scene, "Unique"), kUnique) << "a unique guid is kept";
    EXPECT_EQ(GuidIn(scene, "Scenery"), kScenery) << "an object that is not saved is never renewed";
    // "Scenery" has no InteractiveObject and cannot give way, so "Echo" must, although "Echo" is
    // the only saved object with that guid. Counting duplicates among saved objects alone would
    // miss this.
    EXPECT_NE(GuidIn(scene, "Echo"), kScenery) << "a saved object repeating any MapGuid of the scene is";
    EXPECT_EQ(Node(scene, "Bare")->contains("components"), false) << "objects that save nothing are left alone";
}

// An active holder wins over an inactive one, and between equals the first in the file keeps the
// guid. In BothInactive "B" carries no active member of its own; only its parent is off. If the
// parent were ignored, "B" would count as active and keep the guid, as it does in FirstInactive.
INSTANTIATE_TEST_SUITE_P(Holders, PrepareGuidsSharing,
                         ::testing::Values(ShareRow{"BothActive", true, true, "A", "B"},
                                           ShareRow{"FirstInactive", false, true, "B", "A"},
                                           ShareRow{"SecondInactiveByItsParent", true, false, "A", "B"},
                                           ShareRow{"BothInactive", false, false, "A", "B"}),
                         [](const ::testing::TestParamInfo<ShareRow> &info) { return std::string(info.param.name); });

TEST_F(PrepareGuidsTool, AnObjectWithoutAGuidGetsOneWithItsLogLine) {
    const std::string path = Write(FixtureScene(true, true));
    engine::LogCapture log;
    ASSERT_TRUE(Run(path));
    const std::string guid = GuidIn(OrderedJson::parse(ReadText(path)), "NoGuid");
    EXPECT_TRUE(engine::IsGuid(guid)) << guid;
    bool found = false;
    // Compares whole lines for equality, so extra text before or after the expected words fails
    // here.
    for (const engine::LogLine &line : log.Lines())
        found = found || line.text == "set guid " + guid + " for NoGuid";
    EXPECT_TRUE(found) << "the exact line, without an owner";
}

TEST_F(PrepareGuidsTool, ApartFromTheGuidsTheFileReadsBackEqual) {
    const std::string original = FixtureScene(false, false);
    const std::string path = Write(original);
    ASSERT_TRUE(Run(path));
    const OrderedJson written = OrderedJson::parse(ReadText(path));
    EXPECT_EQ(WithoutGuids(written), WithoutGuids(OrderedJson::parse(original)))
        << "members, their order and values stay";
    // The quotes are part of the search text, so neither "_guid" nor "MapGuid" matches. Only a
    // member or value written exactly as "Guid" would.
    EXPECT_EQ(written.dump().find("\"Guid\""), std::string::npos);
}

// Runs the tool three times over one file: the first fills in and parts the guids, the second
// finds them all in order, the third removes them. The second result is compared as text, not as
// parsed JSON, so a mere change of layout would fail too.
TEST_F(PrepareGuidsTool, ASecondRunChangesNothingAndRemoveTakesTheGuidsAway) {
    const std::string original = FixtureScene(true, false);
    const std::string path = Write(original);
    ASSERT_TRUE(Run(path));
    const std::string prepared = ReadText(path);
    ASSERT_TRUE(Run(path));
    EXPECT_EQ(ReadText(path), prepared) << "the second run writes nothing";

    ASSERT_TRUE(Run(path, true));
    const OrderedJson removed = OrderedJson::parse(ReadText(path));
    for (const char *name : {"Unique", "A", "B", "NoGuid", "Echo"})
        EXPECT_EQ(GuidIn(removed, name), "") << name;
    EXPECT_EQ(GuidIn(removed, "Scenery"), kScenery) << "only the saved objects' guids go";
    // "NoGuid" had no MapGuid entry at the start, gained one in the first run and lost it in the
    // last. Both sides go through WithoutGuids because the original still holds its guids.
    EXPECT_EQ(WithoutGuids(removed), WithoutGuids(OrderedJson::parse(original)));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

struct BrokenRow {
    const char *name;
    const char *text;

    friend void PrintTo(const BrokenRow &row, std::ostream *out) { *out << row.name; }
};

class PrepareGuidsBroken : public PrepareGuidsTool, public ::testing::WithParamInterface<BrokenRow> {};

// The text is compared after a failed run, and no path + ".tmp" may remain beside the file, so a
// refusal leaves neither a half-written scene nor a stray one.
TEST_P(PrepareGuidsBroken, IsLeftByteForByteWithALogLine) {
    const std::string path = Write(GetParam().text);
    engine::LogCapture log;
    EXPECT_FALSE(Run(path));
    EXPECT_EQ(ReadText(path), GetParam().text);
    EXPECT_TRUE(log.Contains(path)) << "the line names the file";
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

// The rows break at different depths. NotJson stops in the middle of an object; NoObjectList
// parses but has no "objects"; OldGuidMember spells the guid's field "Guid" where the tool's
// scenes have "_guid"; UnknownComponent names a type that the fixture does not register.
INSTANTIATE_TEST_SUITE_P(
    Files, PrepareGuidsBroken,
    ::testing::Values(BrokenRow{"NotJson", "{\"objects\": [ {\"name\": \"A\","},
                      BrokenRow{"NoObjectList", "{\"roots\": []}"},
                      BrokenRow{"OldGuidMember",
                                R"({"objects": [{"name": "A", "components": [{"type": "InteractiveObject"},
  {"type": "MapGuid", "fields": {"Guid": "9e3f27a4-51c8-4d02-b6f1-7a0c93e4d258"}}]}]})"},
                      BrokenRow{"UnknownComponent",
                                R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})"}),
    [](const ::testing::TestParamInfo<BrokenRow> &info) { return std::string(info.param.name); });

// The InteractiveObject of "Rock1" comes from the template, and its node in the scene has no
// "components" at all. GuidIn looks in that node, so the tool has to create the list there and
// leave the template alone.
TEST_F(PrepareGuidsTool, AnInstanceRootTakesItsGuidInItsOwnNodeButATemplatesChildIsRefused) {
    files.Add("Prefabs/Rock.json", R"({"root": {"name": "Rock", "components": [{"type": "InteractiveObject"}]}})");
    files.Add(
        "Prefabs/Quarry.json",
        R"({"root": {"name": "Quarry", "children": [{"name": "Ore", "components": [{"type": "InteractiveObject"}]}]}})");
    const std::string path = Write(R"({"objects": [{"template": "Prefabs/Rock", "name": "Rock1"}]})");
    ASSERT_TRUE(Run(path));
    EXPECT_TRUE(engine::IsGuid(GuidIn(OrderedJson::parse(ReadText(path)), "Rock1")));
    ASSERT_TRUE(Run(path));
    ASSERT_TRUE(Run(path, true));
    // WithoutGuids would turn a list that held only a MapGuid into "components": [], and the
    // expected scene has no such member. The removal must therefore drop the emptied list too, not
    // just the entry.
    EXPECT_EQ(WithoutGuids(OrderedJson::parse(ReadText(path))),
              OrderedJson::parse(R"({"objects": [{"template": "Prefabs/Rock", "name": "Rock1"}]})"));

    // "Ore" exists only inside the template, so there is no node in the scene that could carry its
    // guid. The run must fail, name the object in the log and leave the text as it was.
    const std::string quarry = R"({"objects": [{"template": "Prefabs/Quarry", "name": "Quarry1"}]})";
    const std::string quarryPath = Write(quarry);
    engine::LogCapture log;
    EXPECT_FALSE(Run(quarryPath)) << "the file holds no node for the template's child";
    EXPECT_EQ(ReadText(quarryPath), quarry);
    EXPECT_TRUE(log.Contains("Ore"));
}

TEST_F(PrepareGuidsTool, AGuidOfAnotherFormIsKeptAndPointedOut) {
    const std::string text =
        R"({"objects": [{"name": "Old", "components": [{"type": "InteractiveObject"}, {"type": "MapGuid", "fields": {"_guid": "keep-1"}}]}]})";
    const std::string path = Write(text);
    engine::LogCapture log;
    // A guid of another form is a message and not a failure: Run returns true and the file keeps
    // its exact bytes.
    EXPECT_TRUE(Run(path));
    EXPECT_EQ(ReadText(path), text);
    EXPECT_TRUE(log.Contains("the guid \"keep-1\" of Old is not"));
}

TEST_F(PrepareGuidsTool, AMissingFileIsReported) {
    engine::LogCapture log;
    const std::string path = (folder / "absent.json").string();
    // The failed run must not create the file it was asked for, which the last check makes sure
    // of.
    EXPECT_FALSE(Run(path));
    EXPECT_TRUE(log.Contains(path));
    EXPECT_FALSE(fs::exists(path));
}

} // namespace
