#pragma once
// A headless battle level for the character registry: the character view's
// level (real scene, signal bus, pool service, graphs and scheduler on a
// hand-ticked clock) with a flat baked mesh, the leader, two pre-placed
// soldiers in a squad, three enemies at growing distance from a capture
// zone, unit templates for squads and bots, real entity providers and
// collectables, and doubles of the currency service and the formations.

#include "../CharacterViewFixture.h"

#include "game/battle/formations/AttackSquadFormation.h"
#include "game/battle/formations/LeaderSquadFormation.h"
#include "game/battle/formations/PrototypeSquadFormation.h"
#include "game/battle/formations/Squad.h"
#include "game/battle/formations/SquadFormation.h"
#include "game/buildings/components/OcBuildingTarget.h"
#include "game/characters/registry/CharactersController.h"
#include "game/config/collectables/CollectedResourceController.h"
#include "game/core/providers/BuildingsProvider.h"
#include "game/core/providers/TargetBuildingProvider.h"

#include "engine/kernel/Log.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace registry_test {

using character_test::TestCharacterView;
using level_test::Journal;

// Every drop and payment goes into the journal.
class JournalCurrency final : public currency_test::RecordingCurrencyController {
public:
    explicit JournalCurrency(Journal &journal) : _journal(journal) {}
    void DropLootInGround(const game::CurrencyAmountPtr &amount, const glm::vec3 &, bool shouldStack,
                          int32_t maxInDrop) override {
        _journal.push_back("drop " + amount->ToString() + " max " + std::to_string(maxInDrop) +
                           (shouldStack ? " stacked" : ""));
    }
    void SpendCurrency(const game::CurrencyAmountPtr &amount, bool playSound) override {
        _journal.push_back("spend " + amount->ToString() + (playSound ? " with sound" : ""));
    }

private:
    Journal &_journal;
};

// The level's battle scope runs on a scheduler of its own; the fixture's frames run it too.
class ChildScheduler final : public engine::ITickable, public engine::ILateTickable {
public:
    engine::Scope *child = nullptr;
    void Tick() override {
        if (child != nullptr)
            child->GetScheduler().RunUpdate();
    }
    void LateTick() override {
        if (child != nullptr)
            child->GetScheduler().RunLateUpdate();
    }
};

class RegistryFixture : public character_test::CharacterViewFixture {
protected:
    RegistryFixture();
    ~RegistryFixture() override;

    // The level's scene units, in scene order; positions on the flat mesh.
    struct SceneUnits {
        TestCharacterView *leader = nullptr;
        TestCharacterView *soldierA = nullptr;
        TestCharacterView *soldierB = nullptr;
        TestCharacterView *enemyNear = nullptr; // 1 from the capture zone
        TestCharacterView *enemyMid = nullptr;  // 2
        TestCharacterView *enemyFar = nullptr;  // 3
    };
    // Builds the scene units (and the capture zone when asked) into the inventory.
    SceneUnits BuildLevel(bool withCaptureZone = true);
    TestCharacterView &SceneUnit(const std::string &name, glm::vec3 position, const UnitOptions &options);

    // A new registry over the fixture's services and the given save, hooks run as the level scope does.
    game::CharactersController &NewRegistry();
    game::CharactersController &Registry() { return *controllerUnderTest; }
    // The level start: the registry creates the scene's characters.
    void StartLevel() { Registry().CreateCharactersFromSceneData(); }

    // A template of a unit for squads, bots and the leader, listed under its definition's id.
    const engine::Template &UnitTemplate(const std::string &name, game::CharacterData &definition,
                                         const UnitOptions &options, bool isMainPlayer = false);
    game::CharacterData &Definition(const std::string &id);
    void ForceRemoveUnits(std::vector<int32_t> counts);
    // A building target of the enemy side, as an entity the providers find.
    game::OcBuildingTarget &EnemyBuilding(const std::string &name);
    // A squad-repair building naming the squad.
    void SquadRepair(game::Squad &squad);
    // Kills a unit through its graph: the hit lands, the graph ticks, the unit dies.
    void Kill(game::CharacterView &view, bool isDeathSelf = false);
    // A squad formation at `position` with `slots` children one unit apart, injected as the level does.
    game::SquadFormation &Formation(const std::string &name, glm::vec3 position, int slots = 3);
    // The leader's formation template of a travel level, with two slots.
    void LeaderFormationTemplate();
    static engine::Transform *SquadTarget(const game::CharacterView &unit);

    std::vector<std::string> Names(const game::ICharactersController::CharacterList &list) const;
    std::vector<std::string> ErrorLines() const;
    // An object of the active scene by name; none once destroyed.
    engine::SceneObject *FindObject(const std::string &name) const { return scenes->ActiveScene()->Find(name); }
    template <class Signal> void Note(const std::string &name);

    JournalCurrency registryCurrency{journal};
    game::BuildingsProvider buildingsProvider{context};
    game::TargetBuildingProvider targetBuildingProvider{context};
    std::unique_ptr<game::CollectedResourceController> collectables;
    std::shared_ptr<game::GameDataVo> gameData;
    std::unique_ptr<game::CharactersController> controllerUnderTest;
    // The registry's container: the level's services plus what formations are injected with.
    std::unique_ptr<engine::Scope> battle;
    ChildScheduler battleScheduler;
    std::optional<game::AttackSquadFormation::Factory> attackFactory;
    std::optional<game::PrototypeSquadFormation::Factory> prototypeFactory;
    engine::SceneObject *captureZone = nullptr;
    game::GameEntity *lastBuildingEntity = nullptr;
    game::Squad *squad = nullptr;
    std::vector<std::unique_ptr<game::CharacterData>> definitions;
    std::vector<game::CharacterTemplateInfo> templateInfos;
    engine::LogCapture log;
};

template <class Signal> void RegistryFixture::Note(const std::string &name) {
    bus.GetStream<Signal>().Subscribe([this, name] { journal.push_back(name); }).AddTo(taps);
}

} // namespace registry_test
