#pragma once
// The level's stat-upgrade service: values of a stat from its sequence, the
// raises of the leader's stats and the barracks' unit-upgrade levels, kept
// in the saved game.

#include "game/buildings/upgrades/IUpgradeSequenceController.h"
#include "game/config/currencies/CurrencyAmount.h"
#include "game/core/scenes/ISetLoadedData.h"

#include "engine/di/Hooks.h"
#include "engine/reactive/Subject.h"

#include <memory>

namespace engine {
class Resources;
class SignalBus;
} // namespace engine

namespace game {

class IBuildingsProvider;
class ICurrencyController;
struct GameDataVo;

class UpgradeSequenceController final : public IUpgradeSequenceController,
                                        public ISetLoadedData,
                                        public engine::IInitializable {
public:
    static constexpr const char *kOwner = "UpgradeSequenceController";

    // `resources` may be null: the start-up check then has nothing to read.
    // Prices named by currency id are bound through `currencyController`.
    UpgradeSequenceController(engine::SignalBus &signalBus, IBuildingsProvider &buildingsProvider,
                              engine::Resources *resources = nullptr,
                              ICurrencyController *currencyController = nullptr);

    engine::Observable<CharacterUpgradeEventData> OnCharacterUpgrade() const override {
        return _onCharacterUpgrade.AsObservable();
    }
    SavedList<std::shared_ptr<UpgradeSequenceDto>> UpgradesCharacter() const override { return _upgradesCharacter; }
    void InitUpgradeSequenceDto(std::vector<std::shared_ptr<UpgradeSequenceDto>> &list,
                                const std::vector<const UpgradeSequence *> &sequences) override;
    const UpgradeSequenceItem *GetUpgradeSequenceItemByLevel(const std::vector<const UpgradeSequence *> &list,
                                                             EUpgradeSequenceType type, int32_t level) override;
    float GetApplyValue(EUpgradeSequenceType type, int32_t level, const CharacterData &characterData) override;
    float GetCurrentApplyValue(const UpgradeSequenceDto &entry, const CharacterData &characterData) override;
    void UpgradeCharacter(CharacterView &characterView, EUpgradeSequenceType type) override;
    void UpgradeUnits(OcProductionCharacter &productionCharacter) override;

    // Binds every sequence asset's prices named by id, then reports each step without a currency.
    void Initialize() override;
    void SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool isDefaultData) override;

private:
    // A price named by id gets its definition; an unknown id stays unbound.
    void BindById(CurrencyAmountPtr &price) const;

    engine::SignalBus &_signalBus;
    IBuildingsProvider &_buildingsProvider;
    engine::Resources *_resources;
    ICurrencyController *_currencyController;
    engine::Subject<CharacterUpgradeEventData> _onCharacterUpgrade;
    std::shared_ptr<GameDataVo> _gameData;
    SavedList<std::shared_ptr<UpgradeSequenceDto>> _upgradesCharacter;
};

} // namespace game
