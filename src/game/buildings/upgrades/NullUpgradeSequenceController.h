#pragma once
// Character upgrades of a profile that never upgrades: no saved list, no
// event, no step found, every value 0. Tools and doubles derive from it.

#include "game/buildings/upgrades/IUpgradeSequenceController.h"

namespace game {

class NullUpgradeSequenceController : public IUpgradeSequenceController {
public:
    engine::Observable<CharacterUpgradeEventData> OnCharacterUpgrade() const override { return {}; }
    SavedList<std::shared_ptr<UpgradeSequenceDto>> UpgradesCharacter() const override { return nullptr; }
    void InitUpgradeSequenceDto(std::vector<std::shared_ptr<UpgradeSequenceDto>> &,
                                const std::vector<const UpgradeSequence *> &) override {}
    const UpgradeSequenceItem *GetUpgradeSequenceItemByLevel(const std::vector<const UpgradeSequence *> &,
                                                             EUpgradeSequenceType, int32_t) override {
        return nullptr;
    }
    float GetApplyValue(EUpgradeSequenceType, int32_t, const CharacterData &) override { return 0.0f; }
    float GetCurrentApplyValue(const UpgradeSequenceDto &, const CharacterData &) override { return 0.0f; }
    void UpgradeCharacter(CharacterView &, EUpgradeSequenceType) override {}
    void UpgradeUnits(OcProductionCharacter &) override {}
};

} // namespace game
