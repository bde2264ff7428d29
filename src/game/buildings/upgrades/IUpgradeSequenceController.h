#pragma once
// Character stat upgrades by sequence, and the unit-upgrade level of each
// barracks, kept in the saved game.

#include "game/buildings/upgrades/CharacterUpgradeEventData.h"
#include "game/core/save/SavedCollections.h"
#include "game/core/save/SavedRecords.h"

#include "engine/reactive/Observable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

class CharacterData;
class CharacterView;
class OcProductionCharacter;
class UpgradeSequence;
struct UpgradeSequenceItem;

class IUpgradeSequenceController {
public:
    virtual ~IUpgradeSequenceController() = default;

    // One event per raise, after the level has risen.
    virtual engine::Observable<CharacterUpgradeEventData> OnCharacterUpgrade() const = 0;
    // The leader's saved upgrade state; none on a new profile until the first raise.
    virtual SavedList<std::shared_ptr<UpgradeSequenceDto>> UpgradesCharacter() const = 0;
    // Appends an entry at level 0 per sequence, in order; the list is not emptied.
    virtual void InitUpgradeSequenceDto(std::vector<std::shared_ptr<UpgradeSequenceDto>> &list,
                                        const std::vector<const UpgradeSequence *> &sequences) = 0;
    // The step at index `level` of the first sequence of the type; null past the end or without one.
    virtual const UpgradeSequenceItem *GetUpgradeSequenceItemByLevel(const std::vector<const UpgradeSequence *> &list,
                                                                     EUpgradeSequenceType type, int32_t level) = 0;
    // The base value with the step at index `level` applied.
    virtual float GetApplyValue(EUpgradeSequenceType type, int32_t level, const CharacterData &characterData) = 0;
    // The value at the entry's level: the base value at level 0.
    virtual float GetCurrentApplyValue(const UpgradeSequenceDto &entry, const CharacterData &characterData) = 0;
    // Raises one stat of the character by one step, publishes it and saves.
    virtual void UpgradeCharacter(CharacterView &characterView, EUpgradeSequenceType type) = 0;
    // Raises the barracks' unit-upgrade level and records it, without a save.
    virtual void UpgradeUnits(OcProductionCharacter &productionCharacter) = 0;
};

} // namespace game
