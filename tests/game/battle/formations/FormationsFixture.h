#pragma once
// Squads on a small level: the character view's fixture (real units with
// agents, blackboards and graphs on a 10 x 10 ground) whose ground is baked
// as "WalkableFormation", a registry double that lists the enemies and
// answers the nearest enemy building, the formation templates loaded from
// content text, and a battle scope that injects the formations.

#include "game/battle/formations/AttackSquadFormation.h"
#include "game/battle/formations/FormationTypes.h"
#include "game/battle/formations/LeaderSquadFormation.h"
#include "game/battle/formations/PrototypeSquadFormation.h"
#include "game/battle/formations/SquadFormation.h"
#include "game/buildings/components/OcBuildingTarget.h"
#include "game/characters/registry/NullCharactersController.h"
#include "game/core/providers/BuildingsProvider.h"
#include "game/core/providers/TargetBuildingProvider.h"

#include "../../characters/CharacterViewFixture.h"

#include "engine/nav/NavSurface.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace formations_test {

class FakeRegistry : public game::NullCharactersController {
public:
    std::vector<game::CharacterView *> enemies;
    std::vector<game::CharacterView *> players;
    game::OcBuildingTarget *nearestBuilding = nullptr;
    std::vector<glm::vec3> buildingSearches; // every point a building was asked for
    game::LeaderSquadFormation *leader = nullptr;

    game::CharacterView *PlayerMain() const override { return nullptr; }
    engine::Transform *PlayerMainTransform() const override { return nullptr; }
    void ReapplyMainPlayerNavmeshPosition() override {}
    void SpawnCharacterFromSaveData(game::CharacterView &) override {}
    const std::vector<game::CharacterView *> &GetTargets(bool isEnemy) override { return isEnemy ? players : enemies; }
    game::OcBuildingTarget *GetNearestBuilding(const glm::vec3 &position, bool isEnemy) override {
        if (isEnemy)
            buildingSearches.push_back(position);
        return isEnemy ? nearestBuilding : nullptr;
    }
    game::LeaderSquadFormation *LeaderSquadFormation() const override { return leader; }
};

class FormationsFixture : public character_test::CharacterViewFixture {
protected:
    static constexpr float kRadius = 1.0f; // the squad radius the tests give the attack formation

    FormationsFixture();
    ~FormationsFixture() override;

    // A barracks layout at `position` with `slots` children one unit apart.
    game::SquadFormation &Layout(int slots, glm::vec3 position = glm::vec3(0.0f));
    // A started soldier at `position`, of the given formation order.
    character_test::TestCharacterView &Soldier(const std::string &name, int sortOrder = 0,
                                               glm::vec3 position = glm::vec3(0.0f));
    character_test::TestCharacterView &Enemy(const std::string &name, glm::vec3 position);
    game::OcBuildingTarget &Building(const std::string &name, glm::vec3 position);
    // A new battle scope whose formations ask `registry` (the double by default).
    void BindBattle(game::ICharactersController &registry);
    // Injects a formation as the level does.
    void Inject(game::SquadFormationBase &formation);
    // The barracks squad moved into its attack formation, as the registry does at a battle start.
    game::AttackSquadFormation &StartBattle(game::SquadFormation &layout,
                                            const std::vector<character_test::TestCharacterView *> &soldiers);

    static engine::Transform *SquadTarget(const game::CharacterView &soldier);
    static void SetTarget(game::CharacterView &soldier, game::CharacterView *target);
    static engine::NavAvoidance Avoidance(const game::CharacterView &soldier);

    FakeRegistry registryDouble;
    game::TargetBuildingProvider targetBuildings{context};
    game::BuildingsProvider buildings{context};
    std::unique_ptr<engine::Scope> battle;
    std::optional<game::AttackSquadFormation::Factory> attackFactory;
    std::optional<game::PrototypeSquadFormation::Factory> prototypeFactory;
    const engine::Template *attackTemplate = nullptr;
    const engine::Template *prototypeTemplate = nullptr;
    std::vector<std::unique_ptr<game::CharacterData>> orders;
};

} // namespace formations_test
