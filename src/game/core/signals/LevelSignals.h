#pragma once
// The signals declared in the level scope, in declaration order. They exist
// only while the level scope lives.
//
// Scene objects, components and entities are non-owning pointers, valid while
// the signal is delivered; an observer that keeps one stores a weak handle.
// `SignalLevelPrepareComplete`, `SignalReBuildNavMesh` and
// `SignalBuildingUpgrade` are made anew for every firing.

#include "game/characters/HitData.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class FeedbackPlayer;
class SignalBus;
} // namespace engine

namespace game {

class BuildingView;
class CharacterView;
class CollectedResource;
class CurrencyAmount;
class GameEntity;
class TutorialStep;

struct SignalCharacterDeath {
    static constexpr const char *kName = "SignalCharacterDeath";
    ::game::CharacterView *CharacterView = nullptr;
    bool IsDeathSelf = false; // the character removed itself rather than being killed
};

struct SignalBuildingActivate {
    static constexpr const char *kName = "SignalBuildingActivate";
    BuildingView *Building = nullptr;
};

struct SignalBuildingBuild {
    static constexpr const char *kName = "SignalBuildingBuild";
    BuildingView *Building = nullptr; // just built
};

struct SignalBuildingBuildPrepare {
    static constexpr const char *kName = "SignalBuildingBuildPrepare";
    BuildingView *Building = nullptr; // about to be built
};

struct SignalBuildingLevelUp {
    static constexpr const char *kName = "SignalBuildingLevelUp";
    BuildingView *Building = nullptr;
    bool IsRestore = false; // the level comes from the saved game
};

struct SignalBuildingDestroyInProcess {
    static constexpr const char *kName = "SignalBuildingDestroyInProcess";
    std::string Guid; // of the building being destroyed
};

struct SignalBuildingDestroyComplete {
    static constexpr const char *kName = "SignalBuildingDestroyComplete";
};

struct SignalBuildingDestroyAllEnemies {
    static constexpr const char *kName = "SignalBuildingDestroyAllEnemies";
};

struct SignalBuildingCastleMainDestroy {
    static constexpr const char *kName = "SignalBuildingCastleMainDestroy";
    GameEntity *Entity = nullptr; // the main castle's entity
};

struct SignalLevelStart {
    static constexpr const char *kName = "SignalLevelStart";
    int32_t LevelIndex = 0;
};

struct SignalLevelComplete {
    static constexpr const char *kName = "SignalLevelComplete";
};

struct SignalBattleComplete {
    static constexpr const char *kName = "SignalBattleComplete";
    bool IsWin = false;
};

struct SignalCompleteTutorialSteps {
    static constexpr const char *kName = "SignalCompleteTutorialSteps";
    TutorialStep *Owner = nullptr; // the step that completed the level
};

struct SignalGamePause {
    static constexpr const char *kName = "SignalGamePause";
    bool Pause = false; // true to pause, false to resume
};

struct SignalHpLeaderLimit {
    static constexpr const char *kName = "SignalHpLeaderLimit";
    bool IsCriticalDamage = false;
};

struct SignalLevelPrepareComplete {
    static constexpr const char *kName = "SignalLevelPrepareComplete";
};

struct SignalShowResourceIndicator {
    static constexpr const char *kName = "SignalShowResourceIndicator";
    std::shared_ptr<::game::CurrencyAmount> CurrencyAmount; // the amount gained
    glm::vec3 WorldPosition{0.0f};
};

struct SignalShowSingleDamageIndicator {
    static constexpr const char *kName = "SignalShowSingleDamageIndicator";
    ::game::HitData HitData;
    glm::vec3 WorldPosition{0.0f};
};

struct SignalShowMultiplyDamageIndicator {
    static constexpr const char *kName = "SignalShowMultiplyDamageIndicator";
    ::game::HitData HitData;
    glm::vec3 WorldPosition{0.0f};
};

struct SignalCollectedResourceDestroyGuid {
    static constexpr const char *kName = "SignalCollectedResourceDestroyGuid";
    std::string Guid; // of a used-up collectable
};

struct SignalCollectedResourceDestroy {
    static constexpr const char *kName = "SignalCollectedResourceDestroy";
    ::game::CollectedResource *CollectedResource = nullptr; // its scene object is being destroyed
};

struct SignalCollectedResourceCreate {
    static constexpr const char *kName = "SignalCollectedResourceCreate";
    ::game::CollectedResource *CollectedResource = nullptr; // just injected
};

struct SignalPlayersSoldiersOver {
    static constexpr const char *kName = "SignalPlayersSoldiersOver";
};

struct SignalPlayFeedback {
    static constexpr const char *kName = "SignalPlayFeedback";
    engine::FeedbackPlayer *Feedback = nullptr;
};

struct SignalUpgradeCastleLevelUpRaw {
    static constexpr const char *kName = "SignalUpgradeCastleLevelUpRaw";
    // The castle levels gained; the replay of saved level-ups hands over the
    // saved list itself, which the level-up screen empties as it goes.
    std::shared_ptr<std::vector<int32_t>> Level;
};

struct SignalReBuildNavMesh {
    static constexpr const char *kName = "SignalReBuildNavMesh";
};

struct SignalUpgradeAvailable {
    static constexpr const char *kName = "SignalUpgradeAvailable";
    GameEntity *Entity = nullptr; // the building whose upgrade became available
};

struct SignalBuildingUpgrade {
    static constexpr const char *kName = "SignalBuildingUpgrade";
    ::game::BuildingView *BuildingView = nullptr;
};

struct SignalStartBuildingUpgrade {
    static constexpr const char *kName = "SignalStartBuildingUpgrade";
    GameEntity *Entity = nullptr; // the building to upgrade
};

struct SignalPremiumEnable {
    static constexpr const char *kName = "SignalPremiumEnable";
    bool IsEnable = false; // the no-ads state
};

// Declares the thirty level signals on a level scope's bus.
void DeclareLevelSignals(engine::SignalBus &bus);

} // namespace game
