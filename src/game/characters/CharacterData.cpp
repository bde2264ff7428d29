/*
 * Describes a unit definition to the type registry, serves five of its stats by upgrade type, and
 * overwrites some of its stats from a table row. GetValue picks the stat and its number format,
 * and GetValueFormat builds on it to produce display text. SetData writes fields that GetValue
 * reads, so applying a row also changes the values returned for damage, health and speed.
 */
#include "game/characters/CharacterData.h"

#include "game/buildings/upgrades/CharacterUpgradeData.h"
#include "game/buildings/upgrades/UpgradeSequence.h"
#include "game/config/currencies/CurrencyAmountField.h"
#include "game/config/tables/CharactersData.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/services/SoundFxData.h"
#include "game/ui_framework/ExtensionsUi.h"

#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Sprite.h"

#include <stdexcept>

namespace game {

void CharacterData::RegisterType(engine::TypeRegistry &registry) {
    registry.Enum<EFriendHelpMode>(
        "EFriendHelpMode",
        {{"Ignore", EFriendHelpMode::Ignore}, {"Anyone", EFriendHelpMode::Anyone}, {"Squad", EFriendHelpMode::Squad}});
    CharacterUpgradeData::RegisterType(registry); // the forge's table a definition names
    using C = CharacterData;
    // The strings are the registered field names and are independent of the member names beside
    // them. Renaming a member leaves its registered name alone, while editing a string changes the
    // name data has to use.
    registry.Type<CharacterData>("CharacterData")
        .Field("icon", &C::icon)
        .Field("price", &C::price)
        .Field("rewardOnDeath", &C::rewardOnDeath)
        .Field("shouldUseStack", &C::shouldUseStack)
        .Field("priceUpgrade", &C::priceUpgrade)
        .Field("upgradeData", &C::upgradeData)
        .Field("upgradeSequenceList", &C::upgradeSequenceList)
        .Field("squadPower", &C::squadPower)
        .Field("_attackSettings", &C::_attackSettings)
        .Field("speedMove", &C::speedMove)
        .Field("navMeshAngularSpeed", &C::navMeshAngularSpeed)
        .Field("navMeshAcceleration", &C::navMeshAcceleration)
        .Field("speedRotate", &C::speedRotate)
        .Field("maxHealth", &C::maxHealth)
        .Field("healAmount", &C::healAmount)
        .Field("timeToStartHealing", &C::timeToStartHealing)
        .Field("collectDistance", &C::collectDistance)
        .Field("damageObjects", &C::damageObjects)
        .Field("maxStack", &C::maxStack)
        .Field("damageCharacters", &C::damageCharacters)
        .Field("attackSpeed", &C::attackSpeed)
        .Field("attackDistance", &C::attackDistance)
        .Field("idleAgroDistance", &C::idleAgroDistance)
        .Field("battleAgroDistance", &C::battleAgroDistance)
        .Field("friendHelpMode", &C::friendHelpMode)
        .Field("friendHelpDistance", &C::friendHelpDistance)
        .Field("maxRouteToTarget", &C::maxRouteToTarget)
        .Field("maxDistanceFromBase", &C::maxDistanceFromBase)
        .Field("kingAgroRadiusMult", &C::kingAgroRadiusMult)
        .Field("leaderKeepDistance", &C::leaderKeepDistance)
        .Field("agroRating", &C::agroRating)
        .Field("priorityTargets", &C::priorityTargets)
        .Field("priorityTargetAttackMultiplier", &C::priorityTargetAttackMultiplier)
        .Field("switchToAttacker", &C::switchToAttacker)
        .Field("formationSortOrder", &C::formationSortOrder)
        .Field("botDurationSleep", &C::botDurationSleep)
        .Field("soundUnitSpawn", &C::soundUnitSpawn)
        .Field("soundDamageUnit", &C::soundDamageUnit)
        .Field("reSpawnVfx", &C::reSpawnVfx)
        .Field("restoreHpVfx", &C::restoreHpVfx)
        .Field("deathVfx", &C::deathVfx)
        .Field("shieldVfx", &C::shieldVfx);
}

// Returns the definition's own value, without a unit's upgrades. `format` is an output and is
// overwritten whatever it held, even when the call then throws.
float CharacterData::GetValue(EUpgradeSequenceType type, std::string &format) const {
    format = type == EUpgradeSequenceType::Speed ? "#.#" : "#";
    switch (type) {
    case EUpgradeSequenceType::Damage:
        return damageCharacters;
    case EUpgradeSequenceType::ObjectsDamage:
        return damageObjects;
    case EUpgradeSequenceType::Health:
        return maxHealth;
    case EUpgradeSequenceType::Speed:
        return speedMove;
    case EUpgradeSequenceType::MaxStack:
        return static_cast<float>(maxStack);
    }
    // The switch has no default, so a value outside the five cases, such as a bad integer cast to
    // the enum, ends here instead of passing for a stat of 0.
    throw std::out_of_range("type");
}

std::string CharacterData::GetValueFormat(EUpgradeSequenceType type) const {
    std::string format;
    const float value = GetValue(type, format);
    // The format string doubles as the selector: a speed of 4.5 takes the one-decimal path, a
    // stack limit of 5 the whole-number one.
    return format == "#.#" ? ExtensionsUi::FormatOneDecimal(value) : ExtensionsUi::FormatWhole(value);
}

// Stats the row does not carry, such as damageObjects and maxStack, keep the values they had.
void CharacterData::SetData(const CharacterScheme &row, GameConfig &gameConfig) {
    attackDistance = row.AttackDistance;
    damageCharacters = row.AttackDamage;
    attackSpeed = row.AttackSpeed;
    maxHealth = row.MaxHealth;
    speedMove = row.MoveSpeed;
    squadPower = static_cast<float>(row.SquadPower);
    // A null result means the row brings no reward, and the one already in the definition stays;
    // applying such a row does not clear it.
    if (CurrencyAmountPtr reward = gameConfig.DeserializeCurrencyAmount(row.RewOnDeathCur, row.RewOnDeathValue))
        rewardOnDeath = std::move(reward);
}

} // namespace game
