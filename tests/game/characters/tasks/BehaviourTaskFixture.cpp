/*
 * Turns a registered task name into a live task attached to a unit, and fills the level with the
 * units, resources, buildings and piles a test places around it. Host hands the fixture's
 * registry, the unit's graph owner and its scene object to TaskHost, whose constructor creates and
 * attaches the task. Set, SetEmpty and Get all go through Variable, which binds a parameter the
 * first time it is named, so inputs and outputs must be named before the step that uses them.
 */
#include "BehaviourTaskFixture.h"

namespace task_test {

TaskHost::TaskHost(const engine::TaskRegistry &tasks, const std::string &name, engine::GraphOwner &owner,
                   engine::SceneObject &agentObject)
    : _info(tasks.FindTask(name)) {
    // An unknown name leaves _task null. Check then reports a failure of its own, but Begin,
    // Update and Task need a registered task.
    if (_info == nullptr) {
        ADD_FAILURE() << "no task \"" << name << "\" is registered";
        return;
    }
    _task = _info->create();
    // A null findAgent marks a task type that takes no agent, so a null agent is an error only
    // when findAgent exists.
    engine::Object *agent = _info->findAgent != nullptr ? _info->findAgent(agentObject) : nullptr;
    EXPECT_TRUE(_info->findAgent == nullptr || agent != nullptr) << name << ": the unit lacks the agent";
    engine::TaskAccess::Attach(*_task, owner, agent, _info->findAgent != nullptr);
}

TaskHost &TaskHost::SetEmpty(const std::string &param) {
    Variable(param).value = engine::RefValue{};
    return *this;
}

engine::Variable &TaskHost::Variable(const std::string &param) {
    auto found = _variables.find(param);
    if (found != _variables.end())
        return *found->second;
    const engine::TaskParamInfo *info = _info != nullptr ? _info->FindParam(param) : nullptr;
    // The binding refers to this variable, so it gets its own allocation and keeps its address
    // when the pointer moves into the map.
    auto variable = std::make_unique<engine::Variable>();
    variable->name = param;
    if (info == nullptr) {
        ADD_FAILURE() << "no parameter \"" << param << "\"";
    } else {
        variable->key = info->key;
        variable->value = engine::DefaultValue(info->key.kind);
        info->access(*_task).BindVariable(*variable);
    }
    // A variable for an unknown parameter is stored too, unbound, so the caller still gets a valid
    // reference and a repeated name fails only once.
    return *_variables.emplace(param, std::move(variable)).first->second;
}

bool TaskHost::Check() {
    auto *condition = dynamic_cast<engine::ConditionTask *>(_task.get());
    if (condition == nullptr) {
        ADD_FAILURE() << "not a condition";
        return false;
    }
    return engine::TaskAccess::Check(*condition);
}

engine::ActionTask &TaskHost::Action() {
    // The reference cast throws std::bad_cast if the hosted task is a condition.
    return dynamic_cast<engine::ActionTask &>(*_task);
}

BehaviourTaskFixture::BehaviourTaskFixture() {
    scenes->FindObjectOfType<engine::NavSurface>()->Bake();
    units.scene = &sceneController;
}

character_test::TestCharacterView &BehaviourTaskFixture::UnitAt(const std::string &name, glm::vec3 position,
                                                                UnitOptions options) {
    character_test::TestCharacterView &view = MakeUnit(name, options);
    // The unit is placed before it is injected and created, so both steps already find it at its
    // position. With options.start false it stays injected but not created.
    view.GetTransform().SetPosition(position);
    Inject(view);
    if (options.start)
        factory.Create(view, nullptr, characters);
    return view;
}

TaskHost BehaviourTaskFixture::Host(const std::string &task, game::CharacterView &unit) {
    return TaskHost(tasks, task, *unit.GraphOwner(), unit.engine::Component::GameObject());
}

TestResource &BehaviourTaskFixture::Resource(glm::vec3 position, float health) {
    engine::SceneObject &object = scenes->CreateObject("Tree");
    object.GetTransform().SetPosition(position);
    auto &resource = object.AddComponent<TestResource>();
    resource.SetHealthForTest(health);
    return resource;
}

game::OcBuildingTarget &BehaviourTaskFixture::Building(glm::vec3 position, float attackOffset) {
    engine::SceneObject &object = scenes->CreateObject("Tower");
    object.GetTransform().SetPosition(position);
    auto &building = object.AddComponent<game::OcBuildingTarget>();
    building.attackDistanceOffset = attackOffset;
    return building;
}

game::StockZone &BehaviourTaskFixture::Pile(glm::vec3 position) {
    engine::SceneObject &object = scenes->CreateObject("Pile");
    object.GetTransform().SetPosition(position);
    return object.AddComponent<game::StockZone>();
}

bool BehaviourTaskFixture::PathTo(engine::NavAgent &agent, glm::vec3 destination) {
    if (!agent.SetDestination(destination))
        return false;
    // Planning happens in the crowd's updates, not in SetDestination; the limit of four keeps a
    // path that never resolves from hanging the test.
    for (int i = 0; i < 4 && agent.PathPending(); ++i)
        nav->Update(kFrame);
    return agent.HasPath();
}

} // namespace task_test
