// Owned polymorphic fields: one object of a row type named in content, held
// and freed by its holder, deep-copied with asset and object clones.

#include "SceneTestTypes.h"

#include "engine/kernel/Log.h"
#include "engine/scene/Owned.h"
#include "engine/scene/Template.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;
using namespace scene_test;

namespace {

class IShape {
public:
    // Being virtual, it lets a holder delete any shape through this interface, and it adds one for
    // each shape destroyed, whatever its concrete type.
    virtual ~IShape() { ++Freed(); }
    virtual float Area() const = 0;
    // One counter for the whole program, never set back to zero, so a test has to compare the
    // values before and after a step.
    static int &Freed() {
        static int count = 0;
        return count;
    }
};

class Circle : public IShape {
public:
    float radius = 1.0f;
    const Definition *paint = nullptr; // an asset reference inside the owned object
    float Area() const override { return 3.0f * radius * radius; }
};

class Square : public IShape {
public:
    float side = 1.0f;
    ObjectRef<Transform> corner; // an object reference inside the owned object
    float Area() const override { return side * side; }
};

// A registered row that is no shape.
struct Label {
    std::string text;
};

// A row holding an owned field: not copy-assignable, copied field by field.
struct Layer {
    Owned<IShape> shape;
};

// Holds owned objects in three ways: directly, as list elements and inside rows of a list. Cloning
// has to deep-copy each of them.
class Pattern : public Asset {
public:
    Owned<IShape> shape;
    std::vector<Owned<IShape>> extras;
    std::vector<Layer> layers;
};

// The component counterpart, whose owned object is copied when a scene object is instantiated, not
// by cloning an asset.
class Stamp : public Component {
public:
    Owned<IShape> shape;
};

class OwnedFields : public ::testing::Test {
protected:
    // The types are registered before a test loads content that names them. Implements<IShape> is
    // what allows a type name in an Owned<IShape> field. Label goes without it, so that a row can
    // name a registered type that does not fit.
    OwnedFields() {
        world.registry.Type<Circle>("Circle")
            .Implements<IShape>()
            .Field("radius", &Circle::radius)
            .Field("paint", &Circle::paint);
        world.registry.Type<Square>("Square")
            .Implements<IShape>()
            .Field("side", &Square::side)
            .Field("corner", &Square::corner);
        world.registry.Type<Label>("Label").Field("text", &Label::text);
        world.registry.Type<Layer>("Layer").Field("shape", &Layer::shape);
        world.registry.Type<Pattern>("Pattern")
            .Field("shape", &Pattern::shape)
            .Field("extras", &Pattern::extras)
            .Field("layers", &Pattern::layers);
        world.registry.Type<Stamp>("Stamp").Field("shape", &Stamp::shape);
        world.files.Add("Game/Paint/Red.json", R"({"type": "Definition", "fields": {"startValue": 3}})");
    }
    // The scene objects, with the shapes their components own, go before the rest of the world.
    void TearDown() override { world.scenes.reset(); }

    // Wraps the given JSON object as the fields of a Pattern. The path is fixed and the loader
    // keeps one instance per path, so a test should call this once.
    Pattern *LoadPattern(const std::string &fields) {
        world.files.Add("Game/Patterns/P.json", R"({"type": "Pattern", "fields": )" + fields + "}");
        return world.resources.Load<Pattern>("Game/Patterns/P");
    }

    World world;
};

TEST_F(OwnedFields, AssetHoldsTheNamedTypeAndItsCloneACopyOfItsOwn) {
    // The extras cover three cases: an object with fields, null for no object, and a type name
    // alone, which gives an object with its default values.
    Pattern *pattern = LoadPattern(R"({
        "shape": {"type": "Circle", "fields": {"radius": 2, "paint": "Game/Paint/Red"}},
        "extras": [{"type": "Square", "fields": {"side": 3}}, null, {"type": "Circle"}],
        "layers": [{"shape": {"type": "Square", "fields": {"side": 4}}}]})");
    ASSERT_NE(pattern, nullptr);
    EXPECT_TRUE(world.resources.Report().IsEmpty()) << world.resources.Report().ToString();
    auto *circle = dynamic_cast<Circle *>(pattern->shape.Get());
    ASSERT_NE(circle, nullptr) << "the type named in content";
    EXPECT_FLOAT_EQ(circle->radius, 2.0f);
    EXPECT_EQ(circle->paint, world.resources.Load<Definition>("Game/Paint/Red")) << "asset references bind inside";
    ASSERT_EQ(pattern->extras.size(), 3u);
    EXPECT_FLOAT_EQ(pattern->extras[0]->Area(), 9.0f);
    EXPECT_FALSE(pattern->extras[1]) << "null is none";
    EXPECT_FLOAT_EQ(dynamic_cast<Circle *>(pattern->extras[2].Get())->radius, 1.0f) << "no fields: the defaults";

    std::unique_ptr<Pattern> copy = world.registry.Clone(*pattern);
    ASSERT_NE(copy, nullptr);
    auto *copied = dynamic_cast<Circle *>(copy->shape.Get());
    ASSERT_NE(copied, nullptr) << "the copy keeps the concrete type";
    EXPECT_NE(copied, circle) << "a deep copy, not a shared object";
    EXPECT_FLOAT_EQ(copied->radius, 2.0f);
    EXPECT_EQ(copied->paint, circle->paint) << "assets are shared, not copied";
    ASSERT_EQ(copy->extras.size(), 3u);
    EXPECT_NE(copy->extras[0].Get(), pattern->extras[0].Get());
    EXPECT_FALSE(copy->extras[1]);
    ASSERT_EQ(copy->layers.size(), 1u);
    EXPECT_NE(copy->layers[0].shape.Get(), pattern->layers[0].shape.Get()) << "rows copy their owned fields too";
    // The row's square has side 4, so its area is 16.
    EXPECT_FLOAT_EQ(copy->layers[0].shape->Area(), 16.0f);
    circle->radius = 5.0f;
    EXPECT_FLOAT_EQ(copied->radius, 2.0f) << "changing the original leaves the copy";

    // The copy owns four shapes: one in "shape", two in "extras", where the null adds nothing, and
    // one in the single layer.
    const int freedBefore = IShape::Freed();
    // From here on "copied" points to a freed object and must not be used.
    copy.reset();
    EXPECT_EQ(IShape::Freed() - freedBefore, 4) << "the holder frees what it owns, through the interface";
}

TEST_F(OwnedFields, EachInstanceOfATemplateOwnsItsObjectWithInnerRefsRemapped) {
    // The square names "Sign/Corner" before that child is described, and it does so from inside an
    // owned object. The loader must bind such nested references late too, as it does for plain
    // fields.
    world.files.Add("Prefabs/Sign.json", R"({"root": {
        "components": [{"type": "Stamp", "fields": {"shape": {"type": "Square", "fields": {
            "side": 2, "corner": "Sign/Corner"}}}}],
        "children": [{"name": "Corner"}]}})");
    auto *sign = world.resources.Load<Template>("Prefabs/Sign");
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(world.resources.Report().IsEmpty()) << world.resources.Report().ToString();
    const auto *original = dynamic_cast<const Square *>(sign->Root().GetComponent<Stamp>()->shape.Get());
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->corner.Get(), &sign->Root().ChildAt(0).GetTransform()) << "bound once the file's objects exist";

    // Two instances are made so that sharing would show both between a copy and the template and
    // between the copies themselves.
    SceneObject *first = world.scenes->Instantiate(*sign);
    SceneObject *second = world.scenes->Instantiate(*sign);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto *a = dynamic_cast<Square *>(first->GetComponent<Stamp>()->shape.Get());
    auto *b = dynamic_cast<Square *>(second->GetComponent<Stamp>()->shape.Get());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(a, original);
    EXPECT_FLOAT_EQ(b->side, 2.0f);
    EXPECT_EQ(a->corner.Get(), &first->ChildAt(0).GetTransform()) << "a reference inside points into its copy";
    EXPECT_EQ(b->corner.Get(), &second->ChildAt(0).GetTransform());
    // If both held the same square, b would now read 7 instead of 2.
    a->side = 7.0f;
    EXPECT_FLOAT_EQ(b->side, 2.0f);
}

struct BadOwned {
    const char *name;
    // The JSON value of the "shape" field, put into the asset's text as it stands.
    const char *shape;
    const char *pointer; // where the one problem is reported
    bool keepsObject;    // a bad inner field still leaves the object in place
};

void PrintTo(const BadOwned &row, std::ostream *out) {
    *out << row.name;
}

// Takes over the registered types from the base fixture, and each row gets a fresh world, so its
// problem count starts at zero.
class BadOwnedField : public OwnedFields, public ::testing::WithParamInterface<BadOwned> {};

TEST_P(BadOwnedField, IsReportedAtItsPathAndLeftEmpty) {
    const BadOwned &row = GetParam();
    LogCapture log;
    // The explicit std::string is needed because two string literals or character pointers cannot
    // be joined with +.
    Pattern *pattern = LoadPattern(std::string(R"({"shape": )") + row.shape + "}");
    ASSERT_NE(pattern, nullptr) << "the rest of the asset still loads";
    const auto &problems = world.resources.Report().Problems();
    ASSERT_EQ(problems.size(), 1u) << world.resources.Report().ToString();
    EXPECT_EQ(problems[0].file, "Game/Patterns/P.json");
    EXPECT_EQ(problems[0].pointer, row.pointer) << problems[0].message;
    // An object of an unusable type is not created at all, while a bad field inside a valid object
    // costs only that field.
    EXPECT_EQ(static_cast<bool>(pattern->shape), row.keepsObject);
    EXPECT_TRUE(log.Contains("Game/Patterns/P.json")) << "each problem is logged";
}

// The pointer shows how far the loader got. An unusable type name is reported at "type", a value
// with no type name at the shape itself, and a bad radius at the field inside the object.
INSTANTIATE_TEST_SUITE_P(
    Rows, BadOwnedField,
    ::testing::Values(BadOwned{"UnknownType", R"({"type": "Hexagon"})", "/fields/shape/type", false},
                      BadOwned{"RowOfAnotherBase", R"({"type": "Label", "fields": {"text": "x"}})",
                               "/fields/shape/type", false},
                      BadOwned{"AssetTypeName", R"({"type": "Definition"})", "/fields/shape/type", false},
                      BadOwned{"NoTypeName", R"({"fields": {"radius": 2}})", "/fields/shape", false},
                      BadOwned{"PlainNumber", "4", "/fields/shape", false},
                      BadOwned{"BadInnerField", R"({"type": "Circle", "fields": {"radius": "big"}})",
                               "/fields/shape/fields/radius", true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
