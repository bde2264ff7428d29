/*
 * Feeds JSON text to the resource loader from memory and checks what comes out: the object trees,
 * the copies made from them and the list of reported problems. A test adds its text under a path
 * ending in .json and then loads it by the same path without the ending. Most tests look at the
 * report before the loaded values, because an empty report shows that the loader accepted the
 * whole file. The later tests cover definition assets, a template nested in itself, the type
 * registry and colour text.
 */
#include "SceneTestTypes.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace engine;
using namespace scene_test;

namespace {

// Test framework rules give each test its own fixture object, so files, loaded assets and the
// problem report start afresh. The journal is the exception in how it is reached: recorders find
// it through a static pointer, which has to be set and cleared around each test.
class ContentFixture : public ::testing::Test {
protected:
    void SetUp() override { Recorder::DefaultJournal() = &journal; }
    void TearDown() override {
        // Members are destroyed in reverse order, so the journal would go before the world.
        // Dropping the scenes here means that anything recorded while objects are torn down still
        // lands in a living vector, and only then is the pointer cleared.
        world.scenes.reset();
        Recorder::DefaultJournal() = nullptr;
    }
    World world;
    std::vector<std::string> journal;
};

// The root has no name, so it takes the file's name, and object paths begin with it: "Tower" is
// the root and "Tower/Top" its child. The components refer to Top although it is described further
// down, so references can be bound only once all objects of the file exist.
constexpr const char *kTower = R"({"root": {
  "tag": "Building", "layer": "Enemy",
  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2},
  "components": [{"type": "Holder", "fields": {
      "flag": true, "count": 12, "speed": 2.5, "label": "tower", "offset": [0, 1, 0],
      "tint": "#ff000080", "side": "Enemy", "mask": ["Player", "Enemy"],
      "target": "Tower/Top", "peer": "Tower/Top", "anchor": "Tower/Top",
      "amounts": [{"currency": "Wood", "units": 3}, {"currency": "Stone", "units": 1}],
      "slots": ["Tower/Top", "Tower"]}},
    {"type": "Recorder"}],
  "children": [{"name": "Top", "active": false, "components": [{"type": "Holder", "enabled": false}]}]
}})";

TEST_F(ContentFixture, TemplateReadsEveryFieldKind) {
    world.files.Add("Prefabs/Tower.json", kTower);
    auto *tower = world.resources.Load<Template>("Prefabs/Tower");
    ASSERT_NE(tower, nullptr);
    // The report's text is printed on failure, which gives the loader's own reason before the
    // field checks below start to fail.
    EXPECT_TRUE(world.resources.Report().IsEmpty()) << world.resources.Report().ToString();
    EXPECT_EQ(tower->Name(), "Tower");

    const SceneObject &root = tower->Root();
    EXPECT_EQ(root.Name(), "Tower");
    EXPECT_EQ(root.Tag(), "Building");
    EXPECT_EQ(root.Layer(), Layers::NameToLayer("Enemy"));
    EXPECT_EQ(root.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    // A single number for the scale fills all three axes: 2 becomes (2, 2, 2).
    EXPECT_EQ(root.GetTransform().LocalScale(), glm::vec3(2));
    const SceneObject &top = root.ChildAt(0);
    EXPECT_FALSE(top.ActiveSelf());

    const Holder &holder = *root.GetComponent<Holder>();
    EXPECT_TRUE(holder.flag);
    EXPECT_EQ(holder.count, 12);
    EXPECT_FLOAT_EQ(holder.speed, 2.5f);
    EXPECT_EQ(holder.label, "tower");
    EXPECT_EQ(holder.offset, glm::vec3(0, 1, 0));
    EXPECT_EQ(holder.tint.ToHex(), "#ff000080");
    EXPECT_EQ(holder.side, Side::Enemy);
    // The expected mask is built from the same layer names, so the check does not depend on which
    // numbers the layers have.
    EXPECT_EQ(holder.mask, Layers::GetMask({"Player", "Enemy"}));
    // The same text, "Tower/Top", is used for three fields. The type of the field decides whether
    // it binds to the object, to its Holder or to its transform.
    EXPECT_EQ(holder.target.Get(), &top);
    EXPECT_EQ(holder.peer.Get(), top.GetComponent<Holder>());
    EXPECT_EQ(holder.anchor.Get(), &top.GetTransform());
    ASSERT_EQ(holder.amounts.size(), 2u);
    EXPECT_EQ(holder.amounts[1].currency, "Stone");
    EXPECT_EQ(holder.amounts[0].units, 3);
    ASSERT_EQ(holder.slots.size(), 2u);
    EXPECT_EQ(holder.slots[1].Get(), &root);
    EXPECT_FALSE(top.GetComponent<Holder>()->Enabled());
    // The root carries a Recorder and is not switched off, so an empty journal means that loading
    // itself runs no hooks.
    EXPECT_TRUE(journal.empty()) << "template components never run";
}

TEST_F(ContentFixture, InstantiateNamesCloneAndRemapsInnerRefs) {
    world.files.Add("Prefabs/Tower.json", kTower);
    auto *tower = world.resources.Load<Template>("Prefabs/Tower");
    ASSERT_NE(tower, nullptr);
    SceneObject &outside = world.scenes->CreateObject("Outside");
    // The file gives two slots, so this reference becomes slots[2]. It points to an object outside
    // the template's tree, the one kind of reference that copying must leave alone.
    tower->MutableRoot().GetComponent<Holder>()->slots.push_back(ObjectRef<SceneObject>(outside));

    SceneObject &parent = world.scenes->CreateObject("Parent");
    // A parent away from the origin makes local and world positions differ: local (1, 2, 3) under
    // x = 100 is world (101, 2, 3).
    parent.GetTransform().SetPosition({100, 0, 0});
    SceneObject *copy = world.scenes->Instantiate(*tower, &parent.GetTransform());
    ASSERT_NE(copy, nullptr);

    EXPECT_EQ(copy->Name(), "Tower(Clone)");
    EXPECT_EQ(copy->ChildAt(0).Name(), "Top") << "only the copied root is renamed";
    EXPECT_EQ(copy->GetTransform().LocalPosition(), glm::vec3(1, 2, 3)) << "local placement kept";
    EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(101, 2, 3));
    const Holder &holder = *copy->GetComponent<Holder>();
    const SceneObject &top = copy->ChildAt(0);
    EXPECT_EQ(holder.target.Get(), &top) << "inner reference points into the copy";
    EXPECT_EQ(holder.peer.Get(), top.GetComponent<Holder>());
    EXPECT_EQ(holder.anchor.Get(), &top.GetTransform());
    // The content says "Tower" but the copied root is called "Tower(Clone)", so the reference has
    // to follow the object and not its name.
    EXPECT_EQ(holder.slots[1].Get(), copy);
    EXPECT_EQ(holder.slots[2].Get(), &outside) << "an outside reference keeps its target";
    EXPECT_EQ(holder.amounts[0].currency, "Wood");
    EXPECT_FALSE(top.GetComponent<Holder>()->Enabled());
    EXPECT_NE(holder.target.Get(), &tower->Root().ChildAt(0));
    // The entries already carry the new name, so the copy is renamed before its hooks run, and
    // both hooks have run by the time Instantiate returns.
    EXPECT_EQ(journal, (std::vector<std::string>{"Tower(Clone).OnCreate", "Tower(Clone).OnEnable"}));

    // Unlike the call above, this one passes a position, and that is taken in world space even
    // though a parent is given. Under the parent at x = 100 the local x must therefore come out as
    // -95.
    SceneObject *placed =
        world.scenes->Instantiate(*tower, {5, 0, 5}, Transform::EulerToQuat({0, 0, 0}), &parent.GetTransform());
    EXPECT_EQ(placed->GetTransform().Position(), glm::vec3(5, 0, 5)) << "a given position is the world position";
}

TEST_F(ContentFixture, InstantiateOfALiveObjectStandsWhereItStands) {
    SceneObject &parent = world.scenes->CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    SceneObject &original = world.scenes->CreateObject("Original");
    original.GetTransform().SetParent(&parent.GetTransform(), false);
    // Set after attaching, so it counts from the parent: 10 + 1 puts the original at world x = 11.
    original.GetTransform().SetLocalPosition({1, 0, 0});
    Holder &holder = original.AddComponent<Holder>();
    holder.target = original;
    holder.count = 3;

    SceneObject *copy = world.scenes->Instantiate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Original(Clone)");
    EXPECT_EQ(copy->GetTransform().Parent(), nullptr);
    // The copy has no parent, so keeping the local (1, 0, 0) would move it. It takes the world
    // position (11, 0, 0) instead, whereas an instance of a template keeps its local placement.
    EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(11, 0, 0));
    EXPECT_EQ(copy->GetComponent<Holder>()->target.Get(), copy) << "a self reference follows the copy";
    EXPECT_EQ(copy->GetComponent<Holder>()->count, 3);
}

TEST_F(ContentFixture, TemplateInstancesTakeOverrides) {
    world.files.Add("Prefabs/Tower.json", kTower);
    // Override keys are paths below the nested root: "" is that root and "Top" its child. Inside
    // them come the component type and then its fields. An object path in an override starts at
    // the outer file's root, as "Castle/RightTower" does, and may name an object that is listed
    // later.
    world.files.Add("Prefabs/Castle.json", R"({"root": {"children": [
        {"template": "Prefabs/Tower", "name": "LeftTower",
         "overrides": {"": {"Holder": {"count": 99, "target": "Castle/RightTower"}},
                       "Top": {"Holder": {"label": "top"}}}},
        {"name": "RightTower"}]}})");
    auto *castle = world.resources.Load<Template>("Prefabs/Castle");
    ASSERT_NE(castle, nullptr);
    EXPECT_TRUE(world.resources.Report().IsEmpty()) << world.resources.Report().ToString();
    const SceneObject &left = castle->Root().ChildAt(0);
    EXPECT_EQ(left.Name(), "LeftTower");
    EXPECT_EQ(left.GetComponent<Holder>()->count, 99);
    EXPECT_EQ(left.GetComponent<Holder>()->speed, 2.5f) << "fields not overridden come from the template";
    EXPECT_EQ(left.GetComponent<Holder>()->target.Get(), &castle->Root().ChildAt(1));
    // This field is not overridden. It was written as "Tower/Top" in the other file, yet it must
    // point to the Top inside this nested copy, whose root is now called LeftTower.
    EXPECT_EQ(left.GetComponent<Holder>()->peer.Get(), left.ChildAt(0).GetComponent<Holder>());
    EXPECT_EQ(left.ChildAt(0).GetComponent<Holder>()->label, "top");
    // Loading the path again gives the same template instance, so an override that leaked into it
    // would show here as "top". The file sets no label on this Holder, which leaves the default
    // "none".
    EXPECT_EQ(world.resources.Load<Template>("Prefabs/Tower")->Root().ChildAt(0).GetComponent<Holder>()->label, "none")
        << "an override never changes the template";
}

// Each broken file holds one fault; it must give exactly one report entry at its spot.
struct BrokenFile {
    // Also used as the test's name, so it may hold only letters, digits and underscores and must
    // be unique in the table.
    const char *name;
    const char *text;
    // A JSON pointer from the top of the file. It is empty when the text cannot be parsed, since
    // there is no node to point to.
    const char *pointer;
    // Only a fragment of the message, so the wording around it can change without breaking the
    // row.
    const char *messagePart;

    // The test framework finds this function through the argument's type and prints the row's name
    // instead of its raw bytes.
    friend void PrintTo(const BrokenFile &row, std::ostream *out) { *out << row.name; }
};

class BrokenContent : public ContentFixture, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenContent, GivesOneEntryWithFileAndPointer) {
    const BrokenFile &row = GetParam();
    // These two files are needed only by the rows that refer to them. Without them a reference to
    // "Game/Def" would be reported as a missing asset, not as one of another type.
    world.files.Add("Prefabs/Ok.json", R"({"root": {}})");
    world.files.Add("Game/Def.json", R"({"type": "Definition"})");
    world.files.Add("Prefabs/Broken.json", row.text);
    // Has to exist before the load, because the log line is written while the file is being read.
    LogCapture log;
    // Loaded without a type, because some rows hold a template and others a definition. The result
    // is not used, as the report alone is checked.
    world.resources.LoadAsset("Prefabs/Broken");
    const auto &problems = world.resources.Report().Problems();
    ASSERT_EQ(problems.size(), 1u) << world.resources.Report().ToString();
    EXPECT_EQ(problems[0].file, "Prefabs/Broken.json");
    EXPECT_EQ(problems[0].pointer, row.pointer);
    EXPECT_NE(problems[0].message.find(row.messagePart), std::string::npos) << problems[0].message;
    EXPECT_TRUE(log.Contains("[ContentReport] Prefabs/Broken.json")) << "each problem is logged";
}

// Several rows put valid content beside the fault, such as a good Holder after the unknown
// component type, so one fault must not set off further entries. A broken reference is reported at
// the field that holds it, not at the file it names, and a fault in a list includes the index:
// "amounts/1/units" is the second element.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenContent,
    ::testing::Values(
        BrokenFile{"NotJson", R"({"root": )", "", "not valid JSON"},
        BrokenFile{"TextForInteger", R"({"root": {"components": [{"type": "Holder", "fields": {"count": "free"}}]}})",
                   "/root/components/0/fields/count", "\"free\""},
        BrokenFile{"FractionForInteger", R"({"root": {"components": [{"type": "Holder", "fields": {"count": 1.5}}]}})",
                   "/root/components/0/fields/count", "integer"},
        BrokenFile{"UnknownField", R"({"root": {"components": [{"type": "Holder", "fields": {"cuont": 1}}]}})",
                   "/root/components/0/fields/cuont", "no field"},
        BrokenFile{"UnknownComponentType", R"({"root": {"components": [{"type": "Nope"}, {"type": "Holder"}]}})",
                   "/root/components/0/type", "unknown component type"},
        BrokenFile{"BadColour", R"({"root": {"components": [{"type": "Holder", "fields": {"tint": "red"}}]}})",
                   "/root/components/0/fields/tint", "#rrggbbaa"},
        BrokenFile{"UnknownEnumValue",
                   R"({"root": {"components": [{"type": "Holder", "fields": {"side": "Neutral"}}]}})",
                   "/root/components/0/fields/side", "Side"},
        BrokenFile{"UnknownLayer", R"({"root": {"children": [{"layer": "Walls"}]}})", "/root/children/0/layer",
                   "layer"},
        BrokenFile{"ShortVector", R"({"root": {"transform": {"position": [1, 2]}}})", "/root/transform/position",
                   "[x, y, z]"},
        BrokenFile{"MissingObjectPath",
                   R"({"root": {"components": [{"type": "Holder", "fields": {"target": "Broken/Nobody"}}]}})",
                   "/root/components/0/fields/target", "no object"},
        BrokenFile{"MissingAsset",
                   R"({"root": {"components": [{"type": "Holder", "fields": {"spawn": "Prefabs/Missing"}}]}})",
                   "/root/components/0/fields/spawn", "no asset"},
        BrokenFile{"UnknownComponentKey",
                   R"({"root": {"components": [{"type": "Holder", "fields": {"spawn": "Prefabs/Ok"}, "extra": 1}]}})",
                   "/root/components/0/extra", "unknown key"},
        BrokenFile{"AssetOfAnotherType",
                   R"({"root": {"components": [{"type": "Holder", "fields": {"spawn": "Game/Def"}}]}})",
                   "/root/components/0/fields/spawn", "another type"},
        BrokenFile{
            "ListElement",
            R"({"root": {"components": [{"type": "Holder", "fields": {"amounts": [{"units": 1}, {"units": "x"}]}}]}})",
            "/root/components/0/fields/amounts/1/units", "integer"},
        BrokenFile{"UnknownDefinitionType", R"({"type": "Missing", "fields": {}})", "/type", "unknown definition type"},
        BrokenFile{"DefinitionField", R"({"type": "Definition", "fields": {"isXp": 1}})", "/fields/isXp",
                   "true or false"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ContentFixture, BadFieldKeepsItsDefault) {
    world.files.Add("Prefabs/Odd.json",
                    R"({"root": {"components": [{"type": "Holder", "fields": {"count": "free", "speed": 9}}]}})");
    auto *odd = world.resources.Load<Template>("Prefabs/Odd");
    ASSERT_NE(odd, nullptr);
    // The text "free" is refused, so the member keeps 7, the value it starts with. The field after
    // it is still read.
    EXPECT_EQ(odd->Root().GetComponent<Holder>()->count, 7);
    EXPECT_EQ(odd->Root().GetComponent<Holder>()->speed, 9.0f) << "the rest of the object still loads";
}

TEST_F(ContentFixture, DefinitionAssetsLoadAndClone) {
    // The "next" field names the file that is still being loaded. The loader must be able to find
    // the unfinished asset, or it would load the same path again and again.
    world.files.Add(
        "Game/Currency/Wood.json",
        R"({"type": "SpecialDefinition", "fields": {"startValue": 5, "bonus": 0.5, "next": "Game/Currency/Wood",
                        "costs": [{"currency": "Gold", "units": 2}]}})");
    auto *wood = world.resources.Load<SpecialDefinition>("Game/Currency/Wood");
    ASSERT_NE(wood, nullptr);
    EXPECT_TRUE(world.resources.Report().IsEmpty()) << world.resources.Report().ToString();
    EXPECT_EQ(wood->Name(), "Wood");
    EXPECT_EQ(wood->Path(), "Game/Currency/Wood");
    EXPECT_EQ(wood->startValue, 5) << "base fields come through Base<>";
    EXPECT_FLOAT_EQ(wood->bonus, 0.5f);
    EXPECT_EQ(wood->next, wood) << "an asset may refer to itself";
    EXPECT_EQ(world.resources.Load<Definition>("Game/Currency/Wood"), wood) << "one instance per path";

    // The caller owns the clone, and later changes to it must not reach the loaded asset, which is
    // shared by everyone who loads that path.
    std::unique_ptr<SpecialDefinition> copy = world.registry.Clone(*wood);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Wood(Clone)");
    EXPECT_EQ(copy->startValue, 5);
    EXPECT_FLOAT_EQ(copy->bonus, 0.5f);
    ASSERT_EQ(copy->costs.size(), 1u);
    EXPECT_EQ(copy->costs[0].currency, "Gold");
    copy->startValue = 1;
    EXPECT_EQ(wood->startValue, 5);
}

TEST_F(ContentFixture, TemplateHoldingItselfIsReportedNotRecursed) {
    // The nested path is the file that is being loaded at that moment. The child is dropped, which
    // leaves a root without children, and the one entry points to the "template" value.
    world.files.Add("Prefabs/Loop.json", R"({"root": {"children": [{"template": "Prefabs/Loop"}]}})");
    LogCapture log;
    auto *loop = world.resources.Load<Template>("Prefabs/Loop");
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->Root().ChildCount(), 0u);
    ASSERT_EQ(world.resources.Report().Count(), 1u);
    EXPECT_EQ(world.resources.Report().Problems()[0].pointer, "/root/children/0/template");
}

TEST(TypeRegistry, RefusesSecondRegistration) {
    TypeRegistry registry;
    registry.Type<Amount>("Amount").Field("units", &Amount::units);
    LogCapture log;
    // The same C++ type under a second name is refused. The call must still return something that
    // Field can be called on, and the field count of 1 below shows that "currency" was not added
    // to the first registration.
    registry.Type<Amount>("Other").Field("currency", &Amount::currency);
    // The opposite clash: another type under a name already taken.
    registry.Type<Definition>("Amount");
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    ASSERT_NE(registry.Find("Amount"), nullptr);
    EXPECT_EQ(registry.Find("Amount")->fields.size(), 1u);
    EXPECT_EQ(registry.Find("Other"), nullptr);
}

TEST(Color, HexText) {
    // Two hex digits per channel, divided by 255: 80 is 128, so green is 128/255, or about 0.502.
    EXPECT_EQ(Color::FromHex("#ff8000ff"), (Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
    // Without the last two digits alpha is 1, and upper-case digits are accepted.
    EXPECT_EQ(Color::FromHex("#00FF00")->a, 1.0f);
    // In order: empty, no leading #, too few digits, a letter that is no hex digit, and too many
    // digits.
    for (const char *bad : {"", "ff8000ff", "#ff80", "#gg0000ff", "#ff8000ff00"}) {
        EXPECT_FALSE(Color::FromHex(bad).has_value()) << bad;
    }
    // Channels are rounded, not cut off: 0.5 * 255 = 127.5 gives 128 (80), and 0.25 * 255 = 63.75
    // gives 64 (40).
    EXPECT_EQ((Color{1.0f, 0.5f, 0.0f, 0.25f}).ToHex(), "#ff800040");
}

} // namespace
