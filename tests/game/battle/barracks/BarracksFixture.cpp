/*
 * Builds the units, layouts and buildings that barracks tests run on, and records what happens to
 * them. The fixture gives the registry double its unit factory, which looks up definitions made
 * earlier by the test, so a definition must exist before its id is spawned. Spawning then places,
 * pays for, lists and announces the unit, while buildings and layouts are assembled in the scene
 * before being injected into the battle scope. The remaining helpers advance the clock and filter
 * the journal, log and layout slots for comparison.
 */
#include "BarracksFixture.h"

#include "game/battle/MapGuid.h"
#include "game/buildings/components/BuildingComponentTypes.h"
#include "game/core/signals/AppSignals.h"
#include "game/ui_framework/UiView.h"

#include "engine/di/Injectors.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Template.h"

#include <algorithm>

namespace barracks_test {

// Whether the price can be afforded is left to the caller; this only spends it, and a definition
// without a price costs nothing. The save flag has no effect beyond the journal line. The unit
// joins its side before created fires, so a subscriber already finds it in the list.
game::CharacterView *SpawningRegistry::SpawnCharacterInSquadFormation(const std::string &id, const glm::vec3 &position,
                                                                      bool spendResources,
                                                                      game::SquadFormation *squadFormation, bool save) {
    TestCharacterView &unit = make(id);
    unit.engine::Component::GetTransform().SetPosition(position);
    if (spendResources && unit.CharacterData()->Price())
        _wallet.SpendCurrency(unit.CharacterData()->Price(), false);
    unit.SetSquadFormation(squadFormation);
    if (squadFormation != nullptr)
        squadFormation->SetIndicator(unit);
    unit.SetCanBattle(false);
    // Counted after make has used the number in the unit's name, so the first unit of "Soldier" is
    // "Soldier 0".
    ++spawns;
    _journal.push_back("spawn " + id + (spendResources ? " spend" : "") + (save ? " save" : ""));
    (unit.IsEnemy() ? enemies : players).emplace_back(&unit);
    created.OnNext(&unit);
    return &unit;
}

// Matches by address in both lists and keeps the order of the rest. A unit in neither list changes
// nothing, and the unit itself is not destroyed.
void SpawningRegistry::Remove(const game::CharacterView &unit) {
    for (CharacterList *side : {&players, &enemies})
        side->erase(std::remove_if(side->begin(), side->end(), [&](const auto &ref) { return ref.Get() == &unit; }),
                    side->end());
}

BarracksFixture::BarracksFixture() {
    game::UiView::RegisterType(registry);
    game::RegisterBuildingComponentTypes(registry);
    spawnSound.SetIdentity("SoundsData/SoundFx/SoundUnitSpawn", "SoundUnitSpawn");
    spawning.make = [this](const std::string &id) -> TestCharacterView & {
        // at throws for an id that was not registered through Definition, so a mistyped id fails
        // here instead of producing a unit without data.
        game::CharacterData *definition = definitionsById.at(id);
        UnitOptions options;
        // The side comes from the id alone: "EnemySoldier1" becomes an enemy, "Soldier1" a player
        // unit.
        options.isEnemy = id.rfind("Enemy", 0) == 0;
        TestCharacterView &unit = Unit(id + " " + std::to_string(spawning.spawns), options);
        unit.characterData = definition;
        return unit;
    };
    bus.GetStream<game::SignalPlaySoundFx>()
        .Subscribe([this](const game::SignalPlaySoundFx &signal) {
            // The const is cast away so that tests can compare the entries with the plain pointers
            // held by definitions; the data is not modified here.
            soundsPlayed.push_back(const_cast<game::SoundFxData *>(signal.SoundFxData));
        })
        .AddTo(taps);
}

BarracksFixture::~BarracksFixture() = default;

BarracksFixture::Building BarracksFixture::MakeBuilding(const std::string &name, int32_t level,
                                                        const std::function<void(engine::SceneObject &)> &setUp) {
    Building building;
    building.object = &scenes->CreateObject(name);
    // Kept inactive until setUp has finished, so the object is switched on with its components and
    // fields complete.
    building.object->SetActive(false);
    building.object->AddComponent<game::MapGuid>().SetGuid("guid-" + name);
    engine::SceneObject &look = scenes->CreateObject(name + " Look");
    look.GetTransform().SetParent(&building.object->GetTransform(), false);
    auto &levels = look.AddComponent<game::LevelView>();
    // Four default entries, giving valid indices 0 to 3.
    levels.levels.resize(4);
    building.view = &building.object->AddComponent<game::BuildingView>();
    building.view->levelView = &levels;
    building.view->level = level;
    // Runs once the BuildingView exists, so setUp may fetch it from the object and change its
    // starting state.
    setUp(*building.object);
    building.object->SetActive(true);
    EXPECT_EQ(engine::Injectors::Shared().Inject<engine::Component>(*battle, *building.view),
              engine::InjectResult::Injected);
    building.entity = building.view->Entity();
    return building;
}

// Each definition is held by its own unique_ptr, so the returned reference stays valid while the
// vector grows. A price of zero or less leaves the price pointer empty. Reusing an id redirects
// the lookup to the newer definition, but the older one stays alive.
game::CharacterData &BarracksFixture::Definition(const std::string &id, int32_t price, int sortOrder) {
    game::CharacterData &definition = *definitions.emplace_back(std::make_unique<game::CharacterData>());
    definition.SetIdentity("Game/Characters/" + id, id);
    if (price > 0)
        definition.price = std::make_shared<game::CurrencyAmount>(gold, price);
    definition.formationSortOrder = sortOrder;
    definition.soundUnitSpawn = &spawnSound;
    definitionsById[id] = &definition;
    return definition;
}

// The template's unit keeps a pointer to the definition, which must therefore outlive it; the
// template itself is owned by the fixture.
const engine::Template &BarracksFixture::SoldierTemplate(game::CharacterData &definition, bool isEnemy) {
    auto root = std::make_unique<engine::SceneObject>(definition.Id());
    root->SetLayer(engine::Layers::NameToLayer(isEnemy ? "Enemy" : "Player"));
    root->AddComponent<game::CharacterView>().characterData = &definition;
    return *ownedTemplates.emplace_back(std::make_unique<engine::Template>(std::move(root)));
}

// The slots are in place before the layout component is added and injected. They stand one unit
// apart along x, so three slots lie at 0, 1 and 2.
game::SquadFormation &BarracksFixture::LayoutUnder(engine::SceneObject &parent, const std::string &name, int slots) {
    engine::SceneObject &root = scenes->CreateObject(name);
    root.GetTransform().SetParent(&parent.GetTransform(), false);
    for (int i = 0; i < slots; ++i) {
        engine::SceneObject &slot = scenes->CreateObject(name + " slot " + std::to_string(i));
        slot.GetTransform().SetParent(&root.GetTransform(), false);
        slot.GetTransform().SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
    }
    auto &layout = root.AddComponent<game::SquadFormation>();
    Inject(layout);
    return layout;
}

// Puts a unit in place without payment, journal line or created event, so it looks like one from
// before the test began. The spawn count still rises to keep later names distinct, and the unit
// joins the players whatever its id says.
TestCharacterView &BarracksFixture::Standing(game::CharacterData &definition, game::SquadFormation &layout) {
    TestCharacterView &unit = spawning.make(definition.Id());
    ++spawning.spawns;
    unit.SetSquadFormation(&layout);
    layout.SetIndicator(unit);
    unit.SetCanBattle(false);
    spawning.players.emplace_back(&unit);
    return unit;
}

// The clock advances first and the systems then execute in list order, so they see the new frame's
// time.
void BarracksFixture::Run(const std::vector<engine::IExecuteSystem *> &systems, int frames) {
    for (int i = 0; i < frames; ++i) {
        Step();
        for (engine::IExecuteSystem *system : systems)
            system->Execute();
    }
}

int BarracksFixture::Errors(const std::string &text) const {
    int count = 0;
    for (const engine::LogLine &line : log.Lines())
        count += line.level == engine::LogLevel::Error && line.text.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// Keeps lines that start with "spawn " or "reassign " and drops the other entries of the shared
// journal.
Journal BarracksFixture::Spawns() const {
    Journal lines;
    for (const std::string &line : journal)
        if (line.rfind("spawn ", 0) == 0 || line.rfind("reassign ", 0) == 0)
            lines.push_back(line);
    return lines;
}

// An empty slot yields "-" rather than being skipped, so the position in the result equals the
// slot index.
std::vector<std::string> BarracksFixture::SquadNames(const game::SquadFormationBase &layout) const {
    std::vector<std::string> names;
    for (const game::CharactersTargets &slot : layout.CharactersIndicators())
        names.push_back(slot.Character.Get() != nullptr ? slot.Character.Get()->Name() : "-");
    return names;
}

} // namespace barracks_test
