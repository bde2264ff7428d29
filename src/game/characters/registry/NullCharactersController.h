/*
 * Answers the whole controller interface with fixed results: pointer queries give null, list
 * queries give empty lists, and commands have empty bodies. The streams come from two subjects
 * that nothing in this class feeds, so a subscriber hears nothing unless a derived class supplies
 * its own stream. One operation does act: the bot spawn still calls its completion callback, so a
 * caller waiting for it can go on. The members are private, so a derived double overrides the
 * getter instead of filling the list behind it.
 */
#pragma once
// A registry with no units: every list is empty, every query answers none
// and every operation does nothing. Tools and tests derive their doubles
// from it and override what they need.

#include "game/characters/registry/ICharactersController.h"

#include "engine/reactive/Subject.h"

namespace game {

class NullCharactersController : public ICharactersController {
public:
    // Creation and death share one subject. That works only while nothing is sent through it,
    // since a value would reach the subscribers of both.
    engine::Observable<CharacterView *> OnCreateCharacter() const override { return _noCharacters.AsObservable(); }
    engine::Observable<CharacterView *> OnDeathCharacter() const override { return _noCharacters.AsObservable(); }
    engine::Observable<CurrencyAmountPtr> OnStack() const override { return _noStack.AsObservable(); }
    ISceneController *SceneController() const override { return nullptr; }
    const CharacterList &Enemies() const override { return _none; }
    const CharacterList &Players() const override { return _none; }
    CharacterView *PlayerMain() const override { return nullptr; }
    game::LeaderSquadFormation *LeaderSquadFormation() const override { return nullptr; }
    void CreateCharactersFromSceneData() override {}
    const std::vector<ITargetDamage *> &GetTargetsDamage(bool) override { return _noTargets; }
    const std::vector<CharacterView *> &GetTargets(bool) override { return _noUnits; }
    void ActivatePlayersBattleNonSquadFormation() override {}
    void ActivatePlayersBattleInSquadFormation(SquadFormation &, float) override {}
    void ActivateAllEnemies() override {}
    void AddCharacterInLogic(CharacterView &, const glm::vec3 &, bool) override {}
    CollectedResource *GetNearestMiningResource(const glm::vec3 &) override { return nullptr; }
    CollectedResource *GetNearestMiningResourceByAngleRange(const glm::vec3 &, const glm::vec3 &, float,
                                                            float) override {
        return nullptr;
    }
    OcBuildingTarget *GetNearestPriorityBuilding(const glm::vec3 &, bool) override { return nullptr; }
    void KillAllEnemies() override {}
    void ReAssignPlayerPosition(SquadFormationBase &) override {}
    void RespawnMainCharacter() override {}
    CharacterList GetCharactersEnemyInSquad(const Squad *) const override { return {}; }
    // The origin is an ordinary point, so a caller cannot tell this answer from a real spawn point
    // at (0, 0, 0).
    glm::vec3 GetPlayerMainSpawnPoint() const override { return glm::vec3(0.0f); }
    const std::vector<OcBuildingTarget *> &GetNearestPriorityBuildings(bool) override { return _noBuildings; }
    OcBuildingTarget *GetNearestBuilding(const glm::vec3 &, bool) override { return nullptr; }
    const std::vector<OcBuildingTarget *> &GetNearestBuildings(const glm::vec3 &, bool) override {
        return _noBuildings;
    }
    CharacterView *SpawnCharacterInSquadFormation(const std::string &, const glm::vec3 &, bool, SquadFormation *,
                                                  bool) override {
        return nullptr;
    }
    void SpawnCharacterBot(const std::string &, engine::Transform &, CompleteSpawn completeSpawn) override {
        // The callback may be empty, hence the test. It runs before this method returns and gets
        // null in place of a unit, so it must accept null and must not count on being called
        // later.
        if (completeSpawn)
            completeSpawn(nullptr);
    }
    int32_t GetStackAmount(const CurrencyData &) const override { return 0; }
    void ReapplyMainPlayerNavmeshPosition() override {}
    void RespawnCharacter(CharacterView &, bool) override {}
    void SpawnCharacterFromSaveData(CharacterView &) override {}
    void CheckBattleComplete() override {}
    void CheckSquadDefeated(Squad *, bool) override {}
    void StartPlayVictoryAnimationLoopPlayers() override {}
    engine::Transform *PlayerMainTransform() const override { return nullptr; }

private:
    engine::Subject<CharacterView *> _noCharacters;
    engine::Subject<CurrencyAmountPtr> _noStack;
    // The lists are members because the getters return references; a local list would be gone by
    // the time the caller read it.
    CharacterList _none;
    std::vector<CharacterView *> _noUnits;
    std::vector<ITargetDamage *> _noTargets;
    std::vector<OcBuildingTarget *> _noBuildings;
};

} // namespace game
