/*
 * Loads prefabs whose components leave out, empty or zero a field that was marked when its type
 * was registered, and counts the problems reported. A marked field without a usable value gives
 * one entry each, and the prefab still loads. Both table-driven fixtures register their types
 * first, then build the file text from the row and load it.
 */
#include "engine/files/MemoryContentFiles.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class Gate : public Component {
public:
    ObjectRef<SceneObject> hinge; // required
    std::string label;            // required
    int width = 1;
};

// Adds no fields, so whatever is reported for it comes from the registration of Gate.
class SideGate final : public Gate {};

struct RequiredCase {
    const char *name;
    const char *fields; // the component node's "fields" member, or "" for none
    // The number of entries expected, one for each field without a usable value.
    int problems;
};
void PrintTo(const RequiredCase &row, std::ostream *out) {
    *out << row.name;
}

class RequiredFieldTest : public ::testing::TestWithParam<RequiredCase> {
protected:
    // Required() marks the field named just before it, so the order of the chain matters. The
    // width stays unmarked and may be left out.
    void SetUp() override {
        registry.Type<Gate>("Gate")
            .Field("hinge", &Gate::hinge)
            .Required()
            .Field("label", &Gate::label)
            .Required()
            .Field("width", &Gate::width);
    }
    TypeRegistry registry;
    MemoryContentFiles files;
    // Built from references to the two members above, so it has to be declared after them.
    Resources resources{files, registry};
};

TEST_P(RequiredFieldTest, AComponentNodeWithoutARequiredValueIsReportedAtItsPointer) {
    // An empty string leaves out the "fields" member altogether, which is not the same as an empty
    // object.
    const std::string fields = GetParam().fields;
    // The child Hinge is there so that "Wall/Hinge" can be bound. Without it the BothGiven row
    // would report a missing object.
    files.Add("Prefabs/Wall.json", R"({"root": {"name": "Wall", "components": [{"type": "Gate")" +
                                       (fields.empty() ? std::string() : ", \"fields\": " + fields) +
                                       R"(}], "children": [{"name": "Hinge"}]}})");
    ASSERT_NE(resources.Load<Template>("Prefabs/Wall"), nullptr) << "the rest of the file still loads";
    EXPECT_EQ(static_cast<int>(resources.Report().Count()), GetParam().problems) << resources.Report().ToString();
    for (const ContentProblem &problem : resources.Report().Problems()) {
        // A value that was left out has no node of its own, so the entry points to the component.
        // The message then names the type.
        EXPECT_EQ(problem.pointer, "/root/components/0");
        EXPECT_NE(problem.message.find("Gate needs a value for"), std::string::npos) << problem.message;
    }
}

// A null reference and an empty text count as missing even though they are written in the file, so
// the last row expects 2.
INSTANTIATE_TEST_SUITE_P(Rows, RequiredFieldTest,
                         ::testing::Values(RequiredCase{"BothGiven", R"({"hinge": "Wall/Hinge", "label": "north"})", 0},
                                           RequiredCase{"NoFields", "", 2},
                                           RequiredCase{"OneLeftOut", R"({"label": "north"})", 1},
                                           RequiredCase{"NullAndEmptyText", R"({"hinge": null, "label": ""})", 2}),
                         [](const auto &info) { return std::string(info.param.name); });

// Runs once, outside the table, so it must not call GetParam.
TEST_F(RequiredFieldTest, ADerivedTypeInheritsTheMark) {
    // Gate is already registered by SetUp, and Base<Gate> brings in its fields together with their
    // marks. Only the width is given, so hinge and label make the two problems.
    registry.Type<SideGate>("SideGate").Base<Gate>();
    files.Add("Prefabs/Side.json", R"({"root": {"name": "Side", "components": [{"type": "SideGate",
        "fields": {"width": 2}}]}})");
    ASSERT_NE(resources.Load<Template>("Prefabs/Side"), nullptr);
    EXPECT_EQ(resources.Report().Count(), 2u) << resources.Report().ToString();
}

// A list that must not be empty and a number that must be above 0.
class Fence : public Component {
public:
    std::vector<int> posts; // required
    float height = 1.0f;    // above 0
};

// Shares the row type with the tests above, but here "fields" is always written, so each row has
// to supply a JSON object and not "".
class FenceFieldTest : public ::testing::TestWithParam<RequiredCase> {
protected:
    void SetUp() override {
        registry.Type<Fence>("Fence")
            .Field("posts", &Fence::posts)
            .Required()
            .Field("height", &Fence::height)
            .Positive();
    }
    TypeRegistry registry;
    MemoryContentFiles files;
    Resources resources{files, registry};
};

TEST_P(FenceFieldTest, AnEmptyRequiredListAndANumberNotAboveZeroAreReported) {
    files.Add("Prefabs/Fence.json", std::string(R"({"root": {"name": "Fence", "components": [{"type": "Fence",
        "fields": )") + GetParam().fields +
                                        "}]}}");
    ASSERT_NE(resources.Load<Template>("Prefabs/Fence"), nullptr);
    EXPECT_EQ(static_cast<int>(resources.Report().Count()), GetParam().problems) << resources.Report().ToString();
    // The pointer is not checked here, only that each message names Fence as the type lacking a
    // value.
    for (const ContentProblem &problem : resources.Report().Problems())
        EXPECT_NE(problem.message.find("Fence needs a value"), std::string::npos) << problem.message;
}

// A height left out passes, because its default of 1 is above zero. Zero itself fails just as -2
// does, and the two marks are counted separately, so BothWrong gives 2.
INSTANTIATE_TEST_SUITE_P(Rows, FenceFieldTest,
                         ::testing::Values(RequiredCase{"PostsAndHeight", R"({"posts": [1, 2], "height": 0.5})", 0},
                                           RequiredCase{"HeightLeftAtItsDefault", R"({"posts": [1]})", 0},
                                           RequiredCase{"EmptyPosts", R"({"posts": []})", 1},
                                           RequiredCase{"ZeroHeight", R"({"posts": [1], "height": 0})", 1},
                                           RequiredCase{"NegativeHeight", R"({"posts": [1], "height": -2})", 1},
                                           RequiredCase{"BothWrong", R"({"posts": [], "height": 0})", 2}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
