#pragma once
// The definition of one kind of unit: stats, prices, rewards, attack
// settings, behaviour tuning and effects. Its id is the asset's name. Play
// never changes it; only the characters table does, when it is applied. A
// unit copies the changeable stats into its behaviour graph's blackboard.

#include "game/characters/EFriendHelpMode.h"
#include "game/characters/IUpgradeValues.h"
#include "game/characters/attack/IAttackSettings.h"
#include "game/config/currencies/CurrencyAmount.h"

#include "engine/scene/Asset.h"
#include "engine/scene/Owned.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Sprite;
class Template;
class TypeRegistry;
} // namespace engine

namespace game {

class CharacterUpgradeData;
struct CharacterScheme;
class GameConfig;
class SoundFxData;
class UpgradeSequence;

class CharacterData : public engine::Asset, public IUpgradeValues {
public:
    static constexpr const char *kCaptionKeyPrefix = "character_caption_";

    static void RegisterType(engine::TypeRegistry &registry);

    const std::string &Id() const { return Name(); }
    // The localisation key of the unit's caption.
    std::string GetCaptionTemplateLocalize() const { return kCaptionKeyPrefix + Id(); }

    // IUpgradeValues
    float GetValue(EUpgradeSequenceType type, std::string &format) const override;
    std::string GetValueFormat(EUpgradeSequenceType type) const override;

    // Applies one row of the characters table: the stats, then the reward
    // when the row names a currency, an amount above 0 and a known id.
    void SetData(const CharacterScheme &row, GameConfig &gameConfig);

    // Read-only properties, in field order.
    const engine::Sprite *Icon() const { return icon; }
    const CurrencyAmountPtr &Price() const { return price; }
    const CurrencyAmountPtr &RewardOnDeath() const { return rewardOnDeath; }
    bool ShouldUseStack() const { return shouldUseStack; }
    const CurrencyAmountPtr &PriceUpgrade() const { return priceUpgrade; }
    const CharacterUpgradeData *UpgradeData() const { return upgradeData; }
    const std::vector<const UpgradeSequence *> &UpgradeSequenceList() const { return upgradeSequenceList; }
    float SquadPower() const { return squadPower; }
    IAttackSettings *AttackSettings() const { return _attackSettings.Get(); }
    float SpeedMove() const { return speedMove; }
    float NavMeshAngularSpeed() const { return navMeshAngularSpeed; }
    float NavMeshAcceleration() const { return navMeshAcceleration; }
    float SpeedRotate() const { return speedRotate; }
    float MaxHealth() const { return maxHealth; }
    float HealAmount() const { return healAmount; }
    float TimeToStartHealing() const { return timeToStartHealing; }
    float CollectDistance() const { return collectDistance; }
    float DamageObjects() const { return damageObjects; }
    int32_t MaxStack() const { return maxStack; }
    float DamageCharacters() const { return damageCharacters; }
    float AttackSpeed() const { return attackSpeed; }
    float AttackDistance() const { return attackDistance; }
    float IdleAgroDistance() const { return idleAgroDistance; }
    float BattleAgroDistance() const { return battleAgroDistance; }
    EFriendHelpMode FriendHelpMode() const { return friendHelpMode; }
    float FriendHelpDistance() const { return friendHelpDistance; }
    float MaxRouteToTarget() const { return maxRouteToTarget; }
    float MaxDistanceFromBase() const { return maxDistanceFromBase; }
    float KingAgroRadiusMult() const { return kingAgroRadiusMult; }
    float LeaderKeepDistance() const { return leaderKeepDistance; }
    int32_t AgroRating() const { return agroRating; }
    const std::vector<const CharacterData *> &PriorityTargets() const { return priorityTargets; }
    float PriorityTargetAttackMultiplier() const { return priorityTargetAttackMultiplier; }
    bool SwitchToAttacker() const { return switchToAttacker; }
    int32_t FormationSortOrder() const { return formationSortOrder; }
    float BotDurationSleep() const { return botDurationSleep; }
    const SoundFxData *SoundUnitSpawn() const { return soundUnitSpawn; }
    const SoundFxData *SoundDamageUnit() const { return soundDamageUnit; }
    const engine::Template *ReSpawnVfx() const { return reSpawnVfx; }
    const engine::Template *RestoreHpVfx() const { return restoreHpVfx; }
    const engine::Template *DeathVfx() const { return deathVfx; }
    const engine::Template *ShieldVfx() const { return shieldVfx; }

    // Fields in declaration order, with a new asset's values. Public for the
    // type registry and for tests; game code reads the properties.
    const engine::Sprite *icon = nullptr;
    CurrencyAmountPtr price;
    CurrencyAmountPtr rewardOnDeath; // dropped where the unit dies
    bool shouldUseStack = false;     // the dropped reward goes into the leader's stack
    CurrencyAmountPtr priceUpgrade;
    const CharacterUpgradeData *upgradeData = nullptr; // the forge's damage steps
    std::vector<const UpgradeSequence *> upgradeSequenceList;
    float squadPower = 0.0f;
    engine::Owned<IAttackSettings> _attackSettings; // how the unit attacks without a weapon
    float speedMove = 10.0f;
    float navMeshAngularSpeed = 300.0f;
    float navMeshAcceleration = 500.0f;
    float speedRotate = 7.0f;
    float maxHealth = 100.0f;
    float healAmount = 10.0f; // each recovery step restores maxHealth / healAmount
    float timeToStartHealing = 3.0f;
    float collectDistance = 5.0f;
    float damageObjects = 5.0f;
    int32_t maxStack = 5;
    float damageCharacters = 8.0f;
    float attackSpeed = 1.0f; // seconds per attack
    float attackDistance = 2.0f;
    float idleAgroDistance = 5.0f;
    float battleAgroDistance = 5.0f;
    EFriendHelpMode friendHelpMode = EFriendHelpMode::Ignore;
    float friendHelpDistance = 0.0f; // 0: no limit
    float maxRouteToTarget = 5.0f;
    float maxDistanceFromBase = 0.0f;
    float kingAgroRadiusMult = 1.0f;
    float leaderKeepDistance = 2.0f;
    int32_t agroRating = 0; // the highest wins among candidates
    std::vector<const CharacterData *> priorityTargets;
    float priorityTargetAttackMultiplier = 1.0f;
    bool switchToAttacker = false;
    int32_t formationSortOrder = 0;
    float botDurationSleep = 1.0f;
    const SoundFxData *soundUnitSpawn = nullptr;
    const SoundFxData *soundDamageUnit = nullptr;
    const engine::Template *reSpawnVfx = nullptr;
    const engine::Template *restoreHpVfx = nullptr;
    const engine::Template *deathVfx = nullptr;
    const engine::Template *shieldVfx = nullptr;
};

} // namespace game
