/*
 * Builds a small level for squad tests. Component types are registered, the templates are loaded
 * from the content text below, and the ground is baked for formations before a battle scope ties
 * the providers and factories together. The helpers put layouts, soldiers, enemies and buildings
 * into that level, and StartBattle carries soldiers from a layout over to its attack formation.
 * The scope is given addresses of the fixture's own members, so it has to be disposed before they
 * go.
 */
#include "FormationsFixture.h"

#include "game/characters/CharacterData.h"

#include "engine/behaviour/Blackboard.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/RenderTypes.h"

namespace formations_test {
namespace {

const char *kMarker = R"({"root": {"name": "Marker", "components": [{"type": "MeshRenderer",
    "fields": {"primitive": "Cylinder"}}]}})";
// The agent field names the object itself, since the NavAgent sits on the same root. The indicator
// is given by its content path without the .json ending, as in the Load calls.
const char *kAttack = R"({"root": {"name": "Attack", "components": [
    {"type": "NavAgent", "fields": {"radius": 1.0, "speed": 3.0}},
    {"type": "AttackSquadFormation", "fields": {"agent": "Attack", "formationIndicator": "Prefabs/Marker"}}]}})";
const char *kPrototype = R"({"root": {"name": "Prototype", "components": [
    {"type": "NavAgent"},
    {"type": "PrototypeSquadFormation", "fields": {"agent": "Prototype", "formationIndicator": "Prefabs/Marker"}}]}})";

} // namespace

FormationsFixture::FormationsFixture() {
    // The templates name their components as text, so the types are registered before any template
    // is loaded.
    engine::NavSurface::RegisterTypes(registry);
    engine::RegisterRenderTypes(registry);
    game::RegisterFormationTypes(registry);
    files.Add("Prefabs/Marker.json", kMarker);
    files.Add("Prefabs/Attack.json", kAttack);
    files.Add("Prefabs/Prototype.json", kPrototype);
    attackTemplate = resourcesCache.Load<engine::Template>("Prefabs/Attack");
    prototypeTemplate = resourcesCache.Load<engine::Template>("Prefabs/Prototype");

    engine::NavSurface *ground = scenes->FindObjectOfType<engine::NavSurface>();
    // The area is set before the bake, because the bake is what puts it into the mesh.
    ground->defaultArea = engine::NavAreas::kWalkableFormation;
    EXPECT_TRUE(ground->Bake());

    BindBattle(registryDouble);
}

void FormationsFixture::BindBattle(game::ICharactersController &registry) {
    // An earlier scope is disposed first: the emplace calls below destroy the factories whose
    // addresses it was given.
    if (battle)
        battle->Dispose();
    battle = scope.CreateChild("Battle");
    // Each factory refers to the new scope, so the scope must exist before them, and they must
    // exist before they are bound.
    attackFactory.emplace(attackTemplate, *scenes, *battle);
    prototypeFactory.emplace(prototypeTemplate, *scenes, *battle);
    battle->Bind<game::ICharactersController>().FromInstance(&registry);
    battle->Bind<game::ITargetBuildingProvider>().FromInstance(&targetBuildings);
    battle->Bind<game::IBuildingsProvider>().FromInstance(&buildings);
    battle->Bind<game::AttackSquadFormation::Factory>().FromInstance(&*attackFactory);
    battle->Bind<game::PrototypeSquadFormation::Factory>().FromInstance(&*prototypeFactory);
    battle->Build();
}

FormationsFixture::~FormationsFixture() {
    // The factories are declared after the scope and so are destroyed before it. Disposing here
    // ends the scope while everything bound to it is still alive.
    battle->Dispose();
}

game::SquadFormation &FormationsFixture::Layout(int slots, glm::vec3 position) {
    engine::SceneObject &root = scenes->CreateObject("Barracks layout");
    root.GetTransform().SetPosition(position);
    for (int i = 0; i < slots; ++i) {
        engine::SceneObject &slot = scenes->CreateObject("Slot " + std::to_string(i));
        slot.GetTransform().SetParent(&root.GetTransform(), false);
        // Rows of three, filled from the front and centred on the root: slot 0 lies at (-1, 0, 0),
        // slot 4 at (0, 0, -1).
        slot.GetTransform().SetLocalPosition({static_cast<float>(i % 3) - 1.0f, 0.0f, -static_cast<float>(i / 3)});
    }
    auto &layout = root.AddComponent<game::SquadFormation>();
    Inject(layout);
    return layout;
}

character_test::TestCharacterView &FormationsFixture::Soldier(const std::string &name, int sortOrder,
                                                              glm::vec3 position) {
    character_test::TestCharacterView &view = Unit(name);
    // Each record is allocated on its own, so the pointer kept in the view stays valid when the
    // vector grows.
    auto &order = *orders.emplace_back(std::make_unique<game::CharacterData>());
    order.formationSortOrder = sortOrder;
    view.characterData = &order; // the sort reads it; the stats were seeded from the shared definition
    view.engine::Component::GetTransform().SetPosition(position);
    return view;
}

character_test::TestCharacterView &FormationsFixture::Enemy(const std::string &name, glm::vec3 position) {
    UnitOptions options;
    options.isEnemy = true;
    character_test::TestCharacterView &view = Unit(name, options);
    view.engine::Component::GetTransform().SetPosition(position);
    // Formations see the enemy through the registry's target list; a view that is only created
    // would not be in it.
    registryDouble.enemies.push_back(&view);
    return view;
}

game::OcBuildingTarget &FormationsFixture::Building(const std::string &name, glm::vec3 position) {
    engine::SceneObject &object = scenes->CreateObject(name);
    object.GetTransform().SetPosition(position);
    return object.AddComponent<game::OcBuildingTarget>();
}

void FormationsFixture::Inject(game::SquadFormationBase &formation) {
    EXPECT_EQ(engine::Injectors::Shared().Inject<engine::Component>(*battle, formation),
              engine::InjectResult::Injected);
}

game::AttackSquadFormation &
FormationsFixture::StartBattle(game::SquadFormation &layout,
                               const std::vector<character_test::TestCharacterView *> &soldiers) {
    game::AttackSquadFormation *attack = layout.GetAttackSquadFormation();
    EXPECT_NE(attack, nullptr);
    // Each soldier gets his attack slot and membership before his barracks slot is freed.
    // LinkCharacterComplete follows the loop because the squad's speed is the mean over all linked
    // members.
    for (character_test::TestCharacterView *soldier : soldiers) {
        attack->SetIndicator(*soldier);
        attack->LinkCharacter(*soldier);
        layout.FreeIndicator(*soldier);
    }
    attack->LinkCharacterComplete();
    attack->SetAgentRadius(kRadius);
    return *attack;
}

engine::Transform *FormationsFixture::SquadTarget(const game::CharacterView &soldier) {
    return soldier.Blackboard()->Get<engine::Transform *>("SquadTarget");
}

void FormationsFixture::SetTarget(game::CharacterView &soldier, game::CharacterView *target) {
    // A null target makes the soldier one without a target again.
    soldier.Blackboard()->Set<game::CharacterView *>("Target", target);
}

engine::NavAvoidance FormationsFixture::Avoidance(const game::CharacterView &soldier) {
    return soldier.Agent()->params.avoidance;
}

} // namespace formations_test
