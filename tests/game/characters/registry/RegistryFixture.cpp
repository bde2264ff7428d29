/*
 * Builds a small battle level in code and runs a character registry against it. The constructor
 * registers component types, adds the prefab JSON, bakes the ground and starts journaling signals.
 * NewRegistry then makes a child scope holding the controller and its bindings, and StartLevel has
 * that controller create the characters. Scene units gather in sceneData, which NewRegistry hands
 * over, so BuildLevel comes before it. Formation injects from the battle scope and therefore needs
 * NewRegistry first. Signals and currency calls land in one journal, so a test can check their
 * order relative to each other.
 */
#include "RegistryFixture.h"

#include "game/battle/formations/FormationTypes.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcSquadRepair.h"
#include "game/buildings/zones/CompleteLevelTriggerZone.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/nav/NavSurface.h"
#include "engine/scene/ObjectCloner.h"

namespace registry_test {

namespace {

const char *kMarker = R"({"root": {"name": "Marker"}})";
// The indicator is named by resource path, so "Prefabs/Marker" has to match the Marker file the
// constructor adds, less its ".json" ending.
const char *kAttack = R"({"root": {"name": "Attack", "components": [
    {"type": "NavAgent", "fields": {"radius": 1.0, "speed": 3.0}},
    {"type": "AttackSquadFormation", "fields": {"agent": "Attack", "formationIndicator": "Prefabs/Marker"}}]}})";
const char *kPrototype = R"({"root": {"name": "Prototype", "components": [
    {"type": "NavAgent"},
    {"type": "PrototypeSquadFormation", "fields": {"agent": "Prototype", "formationIndicator": "Prefabs/Marker"}}]}})";
const char *kLeaderFormation = R"({"root": {"name": "Leader Formation", "components": [
    {"type": "NavAgent"}, {"type": "LeaderSquadFormation", "fields": {"agent": "Leader Formation"}}],
    "children": [{"name": "Slot 0", "transform": {"position": [1, 0, 0]}},
                 {"name": "Slot 1", "transform": {"position": [-1, 0, 0]}}]}})";

} // namespace

RegistryFixture::RegistryFixture() {
    // Unit templates are copies of units built here: their parts must copy.
    engine::NavSurface::RegisterTypes(registry);
    registry.Type<character_test::TestAnimationHelper>("TestAnimationHelper");
    game::RegisterFormationTypes(registry);
    files.Add("Prefabs/Marker.json", kMarker);
    files.Add("Prefabs/Attack.json", kAttack);
    files.Add("Prefabs/Prototype.json", kPrototype);
    files.Add("Prefabs/LeaderFormation.json", kLeaderFormation);
    // One object goes into both lists through its two interfaces. Until NewRegistry sets its
    // child, both calls do nothing, so frames can run without a registry.
    ticks.push_back(&battleScheduler);
    lateTicks.push_back(&battleScheduler);
    // Formation paths run over "WalkableFormation" only.
    engine::NavSurface *ground = scenes->FindObjectOfType<engine::NavSurface>();
    // Set before Bake, so that the baked mesh carries this area.
    ground->defaultArea = engine::NavAreas::kWalkableFormation;
    ground->Bake();
    resources.scenes = scenes.get();
    gameData = std::make_shared<game::GameDataVo>();
    gameData->LevelVo = std::make_shared<game::LevelVo>();
    collectables = std::make_unique<game::CollectedResourceController>(bus, *scenes);
    // Payload-free entry: only the name is journaled. The two subscriptions below need the
    // signal's content, so they are written out instead of using Note.
    Note<game::SignalPlayersSoldiersOver>("SignalPlayersSoldiersOver");
    bus.GetStream<game::SignalBattleComplete>()
        .Subscribe([this](const game::SignalBattleComplete &signal) {
            journal.push_back(signal.IsWin ? "SignalBattleComplete win" : "SignalBattleComplete loss");
        })
        .AddTo(taps);
    bus.GetStream<game::SignalAnalyticsCustomSend>()
        .Subscribe([this](const game::SignalAnalyticsCustomSend &signal) { journal.push_back(signal.ToString()); })
        .AddTo(taps);
}

RegistryFixture::~RegistryFixture() {
    // The scope's dispose hooks reach the registry, so the scope goes first.
    if (battle)
        battle->Dispose();
    controllerUnderTest.reset();
}

// The inventory refers to the view and doesn't build a second one. Units made through MakeUnit
// alone stay out of sceneData.
TestCharacterView &RegistryFixture::SceneUnit(const std::string &name, glm::vec3 position, const UnitOptions &options) {
    TestCharacterView &view = MakeUnit(name, options);
    view.GetTransform().SetPosition(position);
    sceneData.Characters.emplace_back(view);
    return view;
}

RegistryFixture::SceneUnits RegistryFixture::BuildLevel(bool withCaptureZone) {
    SceneUnits units;
    UnitOptions leader;
    leader.isLeader = true;
    leader.start = false;
    UnitOptions player;
    player.start = false;
    UnitOptions enemy;
    enemy.isEnemy = true;
    enemy.start = false;
    // Kept in a member so tests can reach the guards' squad; the raiders' squad is reachable only
    // through its units. The leader is put in neither.
    squad = &scenes->CreateObject("Guards").AddComponent<game::Squad>();
    game::Squad &raiders = scenes->CreateObject("Raiders").AddComponent<game::Squad>();
    units.leader = &SceneUnit("Leader", {0.0f, 0.0f, -3.0f}, leader);
    units.soldierA = &SceneUnit("Soldier A", {-1.0f, 0.0f, -2.0f}, player);
    units.soldierB = &SceneUnit("Soldier B", {1.0f, 0.0f, -2.0f}, player);
    // Scene order differs from the order of distance to the capture zone.
    units.enemyFar = &SceneUnit("Enemy Far", {0.0f, 0.0f, 1.0f}, enemy);
    units.enemyNear = &SceneUnit("Enemy Near", {0.0f, 0.0f, 3.0f}, enemy);
    units.enemyMid = &SceneUnit("Enemy Mid", {0.0f, 0.0f, 2.0f}, enemy);
    units.soldierA->SetSquad(squad);
    units.soldierB->SetSquad(squad);
    for (TestCharacterView *view : {units.enemyFar, units.enemyNear, units.enemyMid})
        view->SetSquad(&raiders);
    // Without the zone captureZone stays null, so tests must not dereference it.
    if (withCaptureZone) {
        captureZone = &scenes->CreateObject("Capture Zone");
        captureZone->GetTransform().SetPosition({0.0f, 0.0f, 4.0f});
        captureZone->AddComponent<game::CompleteLevelTriggerZone>();
    }
    return units;
}

// May be called again in one test: the old scope is disposed while its controller still lives,
// then both are replaced. gameData is the same object each time, so what was written to the save
// carries over to the next registry.
game::CharactersController &RegistryFixture::NewRegistry() {
    if (battle)
        battle->Dispose();
    controllerUnderTest.reset();
    battle = scope.CreateChild("Battle");
    // Repointed at once, because the assignment above destroyed the previous scope and a frame
    // must not tick it.
    battleScheduler.child = battle.get();
    // Both factories are built on *battle, so they are remade for each new scope and must exist
    // before their addresses are bound below.
    attackFactory.emplace(resourcesCache.Load<engine::Template>("Prefabs/Attack"), *scenes, *battle);
    prototypeFactory.emplace(resourcesCache.Load<engine::Template>("Prefabs/Prototype"), *scenes, *battle);
    controllerUnderTest = std::make_unique<game::CharactersController>(bus, *battle, factory, registryCurrency, *pools,
                                                                       config, sceneController, targetBuildingProvider,
                                                                       buildingsProvider, *collectables, *scenes);
    // Bound by raw pointer: the fixture keeps ownership, and these objects must outlive the
    // scope's use of them. Every binding has to precede Build.
    battle->Bind<game::ICharactersController>().FromInstance(controllerUnderTest.get());
    battle->Bind<game::ITargetBuildingProvider>().FromInstance(&targetBuildingProvider);
    battle->Bind<game::IBuildingsProvider>().FromInstance(&buildingsProvider);
    battle->Bind<game::ICollectedResourceController>().FromInstance(collectables.get());
    battle->Bind<game::AttackSquadFormation::Factory>().FromInstance(&*attackFactory);
    battle->Bind<game::PrototypeSquadFormation::Factory>().FromInstance(&*prototypeFactory);
    battle->Build(); // runs the registry's initialise hook
    // Scene and save data arrive after Build, so the initialise hook runs without them.
    controllerUnderTest->SetSceneData(sceneData);
    controllerUnderTest->SetLoadedData(gameData, false);
    return *controllerUnderTest;
}

// Each definition sits in its own heap allocation, so returned references stay valid as the vector
// grows. An id of "Archer" gets the path "Game/Characters/Archer". The stats are copied from data
// now; later changes to data don't reach it.
game::CharacterData &RegistryFixture::Definition(const std::string &id) {
    auto &definition = *definitions.emplace_back(std::make_unique<game::CharacterData>());
    definition.SetIdentity("Game/Characters/" + id, id);
    definition.maxHealth = data.maxHealth;
    definition.speedMove = data.speedMove;
    definition.maxStack = data.maxStack;
    return definition;
}

// Builds a live unit, clones it into a detached tree owned by the template, then destroys the live
// one so that it doesn't remain in the scene as an extra character.
const engine::Template &RegistryFixture::UnitTemplate(const std::string &name, game::CharacterData &definition,
                                                      const UnitOptions &options, bool isMainPlayer) {
    UnitOptions made = options;
    // Overrides the caller's choice on a copy, leaving the passed options untouched.
    made.withGuid = false;
    TestCharacterView &prototype = MakeUnit(name, made);
    // Set before cloning so the copy carries it. Only the pointer is stored, so the definition
    // must outlive the template.
    prototype.characterData = &definition;
    engine::SceneObject &object = static_cast<engine::Component &>(prototype).GameObject();
    std::unique_ptr<engine::SceneObject> root = engine::ObjectCloner(resourcesCache.Registry()).Clone(object);
    scenes->DestroyImmediate(object);
    const engine::Template &original =
        *ownedTemplates.emplace_back(std::make_unique<engine::Template>(std::move(root)));
    templateInfos.push_back({&original, name, &definition, isMainPlayer});
    // Assigned again after each addition so the list includes the new entry before InitCommonData
    // runs.
    resources.characterTemplates = templateInfos;
    config.InitCommonData();
    return original;
}

// Replaces the whole table with one row per count, in order: {2, 0} gives row 0 a value of 2 and
// row 1 a value of 0. An empty list leaves no rows.
void RegistryFixture::ForceRemoveUnits(std::vector<int32_t> counts) {
    islands.TableData.clear();
    for (int32_t count : counts) {
        game::IslandsScheme row;
        row.ForceRemoveUnits = count;
        islands.TableData.push_back(row);
    }
}

game::OcBuildingTarget &RegistryFixture::EnemyBuilding(const std::string &name) {
    engine::SceneObject &object = scenes->CreateObject(name);
    auto &view = object.AddComponent<game::BuildingView>();
    view.isEnemy = true;
    auto &target = object.AddComponent<game::OcBuildingTarget>();
    game::GameEntity *entity = context.CreateEntity();
    entity->AddBuildingView(&view);
    entity->AddBuildingTarget(&target);
    // Remembers only the latest enemy building; SquadRepair leaves it alone.
    lastBuildingEntity = entity;
    return target;
}

void RegistryFixture::SquadRepair(game::Squad &repaired) {
    engine::SceneObject &object = scenes->CreateObject("Repair Tent");
    auto &view = object.AddComponent<game::BuildingView>();
    auto &repair = object.AddComponent<game::OcSquadRepair>();
    repair.squad = &repaired;
    game::GameEntity *entity = context.CreateEntity();
    entity->AddBuildingView(&view);
    entity->AddBuildingSquadRepair(&repair);
}

// The hit is a fixed 1000, so a unit given more health than that may outlive it. Both branches
// then run two steps, so callers see the state after the graph has ticked.
void RegistryFixture::Kill(game::CharacterView &view, bool isDeathSelf) {
    if (isDeathSelf)
        view.DeathSelf();
    else
        view.ApplyDamage(game::DamageData{1000.0f, nullptr});
    Step();
    Step();
}

game::SquadFormation &RegistryFixture::Formation(const std::string &name, glm::vec3 position, int slots) {
    engine::SceneObject &root = scenes->CreateObject(name);
    root.GetTransform().SetPosition(position);
    for (int i = 0; i < slots; ++i) {
        engine::SceneObject &slot = scenes->CreateObject(name + " Slot " + std::to_string(i));
        slot.GetTransform().SetParent(&root.GetTransform(), false);
        // Local to the root: three slots lie at x = 0.5, 1.5 and 2.5, so an unrotated root at x =
        // 2 puts them at 2.5, 3.5 and 4.5.
        slot.GetTransform().SetLocalPosition({static_cast<float>(i) + 0.5f, 0.0f, 0.0f});
    }
    auto &formation = root.AddComponent<game::SquadFormation>();
    // Runs once the slots are parented. A failed injection marks the test as failed but doesn't
    // stop it, and the formation is still returned.
    EXPECT_EQ(engine::Injectors::Shared().Inject<engine::Component>(*battle, formation),
              engine::InjectResult::Injected);
    return formation;
}

// Sets both the travel flag and the config's formation list, so a test gets the two together.
void RegistryFixture::LeaderFormationTemplate() {
    sceneController.isTravelLevel = true;
    config.SetLeaderSquadFormations({resourcesCache.Load<engine::Template>("Prefabs/LeaderFormation")});
}

engine::Transform *RegistryFixture::SquadTarget(const game::CharacterView &unit) {
    return unit.Blackboard()->Get<engine::Transform *>("SquadTarget");
}

// Empty references keep their place as "(none)", so a name's index matches its index in the list.
std::vector<std::string> RegistryFixture::Names(const game::ICharactersController::CharacterList &list) const {
    std::vector<std::string> names;
    for (const auto &ref : list)
        names.push_back(ref ? ref->Name() : "(none)");
    return names;
}

// Keeps log order and drops other levels, so a test can compare against the exact errors it
// expects, or an empty list.
std::vector<std::string> RegistryFixture::ErrorLines() const {
    std::vector<std::string> lines;
    for (const engine::LogLine &line : log.Lines()) {
        if (line.level == engine::LogLevel::Error)
            lines.push_back(line.text);
    }
    return lines;
}

} // namespace registry_test
