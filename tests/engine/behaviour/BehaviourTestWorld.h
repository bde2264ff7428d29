#pragma once
// A scene with a graph library and the small tasks the behaviour tests
// register, each writing what it does into a shared journal.

#include "engine/behaviour/GraphLibrary.h"
#include "engine/behaviour/GraphOwner.h"
#include "engine/behaviour/TaskRegistry.h"
#include "engine/files/MemoryContentFiles.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TextAsset.h"
#include "engine/scene/TypeRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace behaviour_test {

using namespace engine;

inline std::vector<std::string> *&Journal() {
    static std::vector<std::string> *journal = nullptr;
    return journal;
}
inline void Note(const std::string &line) {
    if (Journal() != nullptr)
        Journal()->push_back(line);
}

// The component graphs call operations on.
class Health : public Component {
public:
    float shown = -1.0f;
    int deaths = 0;
    void SetHealth(float value) {
        shown = value;
        Note("SetHealth " + std::to_string(static_cast<int>(value)));
    }
    void Death() {
        ++deaths;
        Note("Death");
    }
};

enum class Mood { Calm, Angry };

class FlagCondition : public ConditionTask {
public:
    Param<bool> Value;

protected:
    bool Check() override { return Value.Get(); }
};

// Runs until it has updated `EndAfter` times in one run (never when negative).
class RecordAction : public ActionTask {
public:
    Param<std::string> Label;
    Param<int> EndAfter{-1};
    int runs = 0; // kept between runs

protected:
    void OnStart() override {
        ++runs;
        _updatesThisRun = 0;
        Note(Label.Get() + ".start#" + std::to_string(runs));
        if (EndAfter.Get() == 0)
            EndAction(true);
    }
    void OnUpdate(float) override {
        ++_updatesThisRun;
        Note(Label.Get() + ".update");
        if (EndAfter.Get() > 0 && _updatesThisRun >= EndAfter.Get())
            EndAction(true);
    }
    void OnStop() override { Note(Label.Get() + ".stop"); }

private:
    int _updatesThisRun = 0;
};

// Has no start step: updates from the first tick until it has run `Ticks` times, then fails.
class FailAfterAction : public ActionTask {
public:
    Param<int> Ticks{1};

protected:
    void OnUpdate(float) override {
        Note("FailAfter.update");
        if (++_count >= Ticks.Get()) {
            _count = 0;
            EndAction(false);
        }
    }

private:
    int _count = 0;
};

// Writes what its reference parameter looks like.
class ProbeCondition : public ConditionTask {
public:
    Param<std::string> Label;
    Param<SceneObject *> Target;

protected:
    bool Check() override {
        Note(Label.Get() + (Target.IsMissing() ? ": missing" : ": set") + (Target.IsEmpty() ? ", empty" : ", holds"));
        return true;
    }
};

// Needs the Health agent; adds one to what it shows every tick.
class PulseAction : public ActionTaskOf<Health> {
protected:
    void OnUpdate(float) override {
        Agent().shown += 1.0f;
        Note("Pulse.update");
    }
};

// Stops its own graph from inside a step.
class StopOwnerAction : public ActionTask {
protected:
    void OnStart() override {
        Note("StopOwner.start");
        Owner().Stop();
    }
    void OnUpdate(float) override { Note("StopOwner.update"); }
    void OnStop() override { Note("StopOwner.stop"); }
};

// Runs until someone outside the graph's tick ends it, as a flight's completion does.
class LatchAction : public ActionTask {
public:
    static LatchAction *&Last() {
        static LatchAction *last = nullptr;
        return last;
    }
    void Finish() { EndAction(true); }

protected:
    void OnStart() override {
        Last() = this;
        Note("Latch.start");
    }
    void OnUpdate(float) override { Note("Latch.update"); }
    void OnStop() override { Note("Latch.stop"); }
};

class BehaviourWorld : public ::testing::Test {
protected:
    BehaviourWorld() {
        GraphOwner::RegisterTypes(registry);
        registry.Enum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
        tasks.Type<Health>("Health");
        tasks.Type<Mood>("Mood");
        tasks.Condition<FlagCondition>("Flag").Param("Value", &FlagCondition::Value);
        tasks.Action<RecordAction>("Record")
            .Param("Label", &RecordAction::Label)
            .Param("EndAfter", &RecordAction::EndAfter);
        tasks.Action<FailAfterAction>("FailAfter").Param("Ticks", &FailAfterAction::Ticks);
        tasks.Condition<ProbeCondition>("Probe")
            .Param("Label", &ProbeCondition::Label)
            .Param("Target", &ProbeCondition::Target);
        tasks.Action<PulseAction>("Pulse");
        tasks.Action<StopOwnerAction>("StopOwner");
        tasks.Action<LatchAction>("Latch");
        tasks.Operation("SetHealth", &Health::SetHealth);
        tasks.Operation("Death", &Health::Death);
        tasks.Operation<Health>("Refuse", [](Health &) { return false; });
        tasks.Operation<Health>("Trigger", [](Health &, const std::string &trigger, Mood mood) {
            Note("Trigger " + trigger + (mood == Mood::Angry ? " angrily" : " calmly"));
        });
    }
    void SetUp() override { Journal() = &journal; }
    void TearDown() override {
        scenes.reset();
        Journal() = nullptr;
    }

    // A unit with a Health component and an owner of the graph at `path`.
    GraphOwner &Spawn(const std::string &path, bool withHealth = true) {
        SceneObject &unit = scenes->CreateObject("Unit");
        if (withHealth)
            unit.AddComponent<Health>();
        auto &owner = unit.AddComponent<GraphOwner>();
        owner.SetGraph(resources.LoadText(path));
        return owner;
    }
    GraphOwner &SpawnWith(const std::string &graphJson) {
        files.Add("Behaviours/Test.json", graphJson);
        return Spawn("Behaviours/Test");
    }

    void Frame(float dt = 0.1f) {
        journal.push_back("--");
        scenes->Update(dt);
        scenes->LateUpdate(dt);
        scenes->EndOfFrame();
    }
    // The journal since the last call, without frame marks.
    std::vector<std::string> Take() {
        std::vector<std::string> lines;
        for (const std::string &line : journal)
            if (line != "--")
                lines.push_back(line);
        journal.clear();
        return lines;
    }

    TypeRegistry registry;
    MemoryContentFiles files;
    Resources resources{files, registry};
    TaskRegistry tasks;
    GraphLibrary library{resources, tasks};
    std::unique_ptr<SceneManager> scenes = std::make_unique<SceneManager>(resources);
    std::vector<std::string> journal;
};

using Lines = std::vector<std::string>;

} // namespace behaviour_test
