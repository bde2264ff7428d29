/*
 * Gives the scene tests their components, assets and a ready-made world to run them in. Components
 * report hook calls by appending strings to one process-wide journal, so a test can compare the
 * order of calls across several objects. World builds a registry, fills it with the types
 * registered here and puts a scene manager on top. A test then creates objects through the manager
 * and advances them a frame at a time.
 */
#pragma once
// Small component, asset and row types shared by the scene tests.

#include "engine/files/MemoryContentFiles.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace scene_test {

using namespace engine;

// Writes "<object>.<Hook>" for every lifecycle call into a shared journal.
class Recorder : public Component {
public:
    int updates = 0;

    // Returns a reference to the pointer itself, so a test attaches its own vector by assigning to
    // the result. The static lasts for the whole process: a test that attaches a local vector has
    // to set this back to null before the vector dies, or the next hook writes through a dangling
    // pointer.
    static std::vector<std::string> *&DefaultJournal() {
        static std::vector<std::string> *journal = nullptr;
        return journal;
    }

protected:
    void OnCreate() override { Note("OnCreate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnStart() override { Note("OnStart"); }
    void OnUpdate(float) override {
        ++updates;
        Note("OnUpdate");
    }
    void OnLateUpdate(float) override { Note("OnLateUpdate"); }
    void OnFixedUpdate(float) override { Note("OnFixedUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char *hook) { Write(*this, hook); }

public:
    // Public and static so that components not derived from Recorder write to the same journal in
    // the same format. While no journal is attached the call does nothing. An object named "A"
    // being enabled adds "A.OnEnable".
    static void Write(const Component &component, const std::string &hook) {
        if (auto *out = DefaultJournal())
            out->push_back(component.Name() + "." + hook);
    }
};

// Overrides no update hook: the scene starts it and calls it no more.
class Inert : public Component {
protected:
    void OnEnable() override { Recorder::Write(*this, "OnEnable"); }
    void OnDisable() override { Recorder::Write(*this, "OnDisable"); }
    void OnStart() override { Recorder::Write(*this, "OnStart"); }
};

// Overrides the late hook only.
class LateOnly : public Component {
protected:
    void OnLateUpdate(float) override { Recorder::Write(*this, "OnLateUpdate"); }
};

// Writes the hierarchy hooks, with the object's child count at the time.
class HierarchyWatcher : public Component {
protected:
    void OnParentChanged() override { Note("OnParentChanged"); }
    void OnChildrenChanged() override { Note("OnChildrenChanged"); }

private:
    void Note(const char *hook) {
        Recorder::Write(*this, std::string(hook) + "(" + std::to_string(GameObject().ChildCount()) + ")");
    }
};

enum class Side { Player, Enemy };

struct Amount {
    std::string currency;
    int units = 0;
};

// A component with one field of every kind the registry reads.
class Holder : public Component {
public:
    bool flag = false;
    // Starts at a value other than zero, as do speed and label, so a field that was never read can
    // be told from one that was read as zero or empty.
    int count = 7;
    float speed = 1.5f;
    std::string label = "none";
    glm::vec3 offset{0.0f};
    Color tint;
    Side side = Side::Player;
    LayerMask mask;
    ObjectRef<SceneObject> target;
    ObjectRef<Holder> peer;
    ObjectRef<Transform> anchor;
    const Template *spawn = nullptr;
    std::vector<Amount> amounts;
    std::vector<ObjectRef<SceneObject>> slots;
};

class Definition : public Asset {
public:
    int startValue = 0;
    bool isXp = false;
    std::vector<Amount> costs;
    const Definition *next = nullptr;
};

class SpecialDefinition : public Definition {
public:
    float bonus = 0.0f;
};

// Has to run on a registry before that registry is asked for these types. The strings are the
// names the data uses, so renaming a C++ member leaves data readable as long as its string stays.
inline void RegisterTestTypes(TypeRegistry &registry) {
    registry.Type<Recorder>("Recorder");
    registry.Type<Inert>("Inert");
    registry.Enum<Side>("Side", {{"Player", Side::Player}, {"Enemy", Side::Enemy}});
    registry.Type<Amount>("Amount").Field("currency", &Amount::currency).Field("units", &Amount::units);
    registry.Type<Holder>("Holder")
        .Field("flag", &Holder::flag)
        .Field("count", &Holder::count)
        .Field("speed", &Holder::speed)
        .Field("label", &Holder::label)
        .Field("offset", &Holder::offset)
        .Field("tint", &Holder::tint)
        .Field("side", &Holder::side)
        .Field("mask", &Holder::mask)
        .Field("target", &Holder::target)
        .Field("peer", &Holder::peer)
        .Field("anchor", &Holder::anchor)
        .Field("spawn", &Holder::spawn)
        .Field("amounts", &Holder::amounts)
        .Field("slots", &Holder::slots);
    registry.Type<Definition>("Definition")
        .Field("startValue", &Definition::startValue)
        .Field("isXp", &Definition::isXp)
        .Field("costs", &Definition::costs)
        .Field("next", &Definition::next);
    // Base links to the Definition entry, so startValue, isXp, costs and next need no second
    // listing here.
    registry.Type<SpecialDefinition>("SpecialDefinition").Base<Definition>().Field("bonus", &SpecialDefinition::bonus);
}

// A registry, in-memory content and a scene manager over them.
struct World {
    // The order of these members matters. Resources is built from files and registry, and the
    // manager from resources, so each must follow what it uses. Destruction runs in reverse, which
    // takes the scenes down while resources and registry still exist.
    TypeRegistry registry;
    MemoryContentFiles files;
    Resources resources{files, registry};
    std::unique_ptr<SceneManager> scenes = std::make_unique<SceneManager>(resources);

    // The body runs after the members are built, so resources and the manager are constructed over
    // a still empty registry and the types arrive before a test can create anything.
    World() { RegisterTestTypes(registry); }

    // One frame of the game loop.
    void Frame(float dt = 1.0f / 60.0f) {
        // Late updates follow the updates of the same frame, and EndOfFrame closes it. Tests that
        // check hook order depend on this sequence.
        scenes->Update(dt);
        scenes->LateUpdate(dt);
        scenes->EndOfFrame();
    }
};

} // namespace scene_test
