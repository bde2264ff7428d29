#pragma once
// Placeholder: character stat upgrades by sequence, with the operations the
// character view uses. Its owner replaces it.

#include "game/buildings/upgrades/CharacterUpgradeEventData.h"
#include "game/core/save/SavedCollections.h"
#include "game/core/save/SavedRecords.h"

#include "engine/reactive/Observable.h"

#include <memory>
#include <vector>

namespace game {

class CharacterData;
class UpgradeSequence;

class IUpgradeSequenceController {
public:
    virtual ~IUpgradeSequenceController() = default;

    virtual engine::Observable<CharacterUpgradeEventData> OnCharacterUpgrade() const {
        return engine::Observable<CharacterUpgradeEventData>();
    }
    // The leader's saved upgrade state; none on a new profile.
    virtual SavedList<std::shared_ptr<UpgradeSequenceDto>> UpgradesCharacter() const { return nullptr; }
    virtual void InitUpgradeSequenceDto(std::vector<std::shared_ptr<UpgradeSequenceDto>> &list,
                                        const std::vector<const UpgradeSequence *> &sequences) {
        (void)list;
        (void)sequences;
    }
    virtual float GetCurrentApplyValue(const UpgradeSequenceDto &entry, const CharacterData &characterData) {
        (void)entry;
        (void)characterData;
        return 0.0f;
    }
};

} // namespace game
