/*
 * Computes upgraded stat values, raises levels and keeps those levels in the saved game. An
 * entry's level counts bought steps, while the step lookups take a zero-based index, so
 * GetCurrentApplyValue turns one into the other. Initialize binds the prices of the loaded
 * sequences. SetLoadedData supplies the saved game that UpgradeCharacter and UpgradeUnits later
 * write to; until then, raises change the live objects but are not recorded.
 */
#include "game/buildings/upgrades/UpgradeSequenceController.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcProductionCharacter.h"
#include "game/buildings/upgrades/UpgradeSequence.h"
#include "game/characters/CharacterView.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/Placeholders.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/signals/AppSignals.h"

#include "engine/kernel/Log.h"
#include "engine/scene/Resources.h"
#include "engine/signals/SignalBus.h"

#include <string>

namespace game {

using engine::Log;

namespace {

// Null entries are skipped, and of two sequences for the same stat the first in the list wins.
const UpgradeSequence *FindSequence(const std::vector<const UpgradeSequence *> &list, EUpgradeSequenceType type) {
    for (const UpgradeSequence *sequence : list) {
        if (sequence != nullptr && sequence->Type() == type)
            return sequence;
    }
    return nullptr;
}

float BaseValue(const CharacterData &characterData, EUpgradeSequenceType type) {
    // GetValue takes a format string as well; only the number is used here.
    std::string format;
    return characterData.GetValue(type, format);
}

// Null when the component has no entity, or its entity carries no building view; callers test for
// it.
BuildingView *BuildingOf(const ObjectComponent &component) {
    GameEntity *entity = component.Entity();
    return entity != nullptr && entity->hasBuildingView() ? entity->buildingView().BuildingView.Get() : nullptr;
}

} // namespace

UpgradeSequenceController::UpgradeSequenceController(engine::SignalBus &signalBus,
                                                     IBuildingsProvider &buildingsProvider,
                                                     engine::Resources *resources,
                                                     ICurrencyController *currencyController)
    : _signalBus(signalBus), _buildingsProvider(buildingsProvider), _resources(resources),
      _currencyController(currencyController) {}

void UpgradeSequenceController::InitUpgradeSequenceDto(std::vector<std::shared_ptr<UpgradeSequenceDto>> &list,
                                                       const std::vector<const UpgradeSequence *> &sequences) {
    for (const UpgradeSequence *sequence : sequences) {
        // Level 0 means nothing bought yet. Entries are appended without clearing the list, so a
        // second call with the same sequences would duplicate them.
        if (sequence != nullptr)
            list.push_back(std::make_shared<UpgradeSequenceDto>(UpgradeSequenceDto{sequence->Type(), 0}));
    }
}

const UpgradeSequenceItem *
UpgradeSequenceController::GetUpgradeSequenceItemByLevel(const std::vector<const UpgradeSequence *> &list,
                                                         EUpgradeSequenceType type, int32_t level) {
    const UpgradeSequence *sequence = FindSequence(list, type);
    // Here level is an index: with 3 steps, 0 to 2 find one, while -1 and 3 give null. The
    // returned pointer points into the sequence's own vector, so it is valid only while that
    // vector is unchanged.
    if (sequence == nullptr || level < 0 || static_cast<size_t>(level) >= sequence->Sequence().size())
        return nullptr;
    return &sequence->Sequence()[static_cast<size_t>(level)];
}

float UpgradeSequenceController::GetApplyValue(EUpgradeSequenceType type, int32_t level,
                                               const CharacterData &characterData) {
    const float base = BaseValue(characterData, type);
    const UpgradeSequence *sequence = FindSequence(characterData.UpgradeSequenceList(), type);
    const UpgradeSequenceItem *step = GetUpgradeSequenceItemByLevel(characterData.UpgradeSequenceList(), type, level);
    if (step == nullptr) {
        Log::Error(kOwner, Log::Format("GetApplyValue error : no step {0} of {1} for {2}", level,
                                       UpgradeSequenceTypeName(type), characterData.Name()));
        return base;
    }
    // A step was found, so its sequence exists and needs no null test of its own.
    return UpgradeSequence::Apply(sequence->ApplyType(), base, step->value);
}

float UpgradeSequenceController::GetCurrentApplyValue(const UpgradeSequenceDto &entry,
                                                      const CharacterData &characterData) {
    // Index 0 already holds the first bought step, so an entry with nothing bought has to be
    // answered from the base value.
    if (entry.Level == 0)
        return BaseValue(characterData, entry.Type);
    // A damaged save may name a level its sequence does not have: the
    // nearest value that exists is used and the entry is left as it is.
    const UpgradeSequence *sequence = FindSequence(characterData.UpgradeSequenceList(), entry.Type);
    const std::string stat = UpgradeSequenceTypeName(entry.Type);
    if (sequence == nullptr || entry.Level < 0) {
        Log::Error(kOwner, Log::Format("GetCurrentApplyValue error : level {0} of {1} has no step; base value used",
                                       entry.Level, stat));
        return BaseValue(characterData, entry.Type);
    }
    const auto length = static_cast<int32_t>(sequence->Sequence().size());
    if (entry.Level > length) {
        Log::Error(kOwner,
                   Log::Format("GetCurrentApplyValue error : level {0} of {1} past its {2} steps; last step used",
                               entry.Level, stat, length));
        // Without steps there is no last one to fall back on, and length - 1 would be -1.
        if (length == 0)
            return BaseValue(characterData, entry.Type);
        // For example, level 7 of a 4-step sequence reads index 3.
        return GetApplyValue(entry.Type, length - 1, characterData);
    }
    // Level 3 reads index 2. That step is applied to the base value, not to the result of level 2,
    // so earlier steps do not add up.
    return GetApplyValue(entry.Type, entry.Level - 1, characterData);
}

void UpgradeSequenceController::UpgradeCharacter(CharacterView &characterView, EUpgradeSequenceType type) {
    const SavedList<std::shared_ptr<UpgradeSequenceDto>> &own = characterView.UpgradeSequenceDtoList();
    UpgradeSequenceDto *entry = nullptr;
    if (own != nullptr) {
        for (const auto &candidate : *own) {
            if (candidate != nullptr && candidate->Type == type) {
                entry = candidate.get();
                break;
            }
        }
    }
    if (entry == nullptr) {
        Log::Error(kOwner, "UpgradeCharacter error : no entry of " + UpgradeSequenceTypeName(type));
        return;
    }
    // Raised before the event goes out, so a subscriber reading the entry sees the new level.
    // UpgradesCharacter() returns the new list only after the subscribers have run.
    ++entry->Level;
    _onCharacterUpgrade.OnNext(CharacterUpgradeEventData{&characterView, type});
    // A fresh list sharing the character's entries, so later raises show in the save too.
    _upgradesCharacter = std::make_shared<std::vector<std::shared_ptr<UpgradeSequenceDto>>>(*own);
    // With no saved game loaded, the new list is still kept for UpgradesCharacter().
    if (_gameData != nullptr)
        _gameData->MainPlayerUpgrades = _upgradesCharacter;
    // Fired last, so a handler that saves at once finds the raised level in the game data.
    _signalBus.Fire(SignalSaveGame{});
}

void UpgradeSequenceController::UpgradeUnits(OcProductionCharacter &productionCharacter) {
    // The barracks raises its own level first and the result is read back below. If recording is
    // then impossible, the raise itself still stands.
    productionCharacter.UpgradeUnits();
    BuildingView *building = BuildingOf(productionCharacter);
    if (building == nullptr || _gameData == nullptr) {
        Log::Error(kOwner, "UpgradeUnits error : no building or saved game for " + productionCharacter.ObjectName());
        return;
    }
    if (_gameData->UnitsUpgrades == nullptr)
        _gameData->UnitsUpgrades = NewTable<std::string, int32_t>();
    // Stores the resulting level, not the increase, under the building's Guid, the key
    // SetLoadedData looks up.
    _gameData->UnitsUpgrades->Set(building->Guid(), productionCharacter.UpgradeUnitsLevel());
}

void UpgradeSequenceController::Initialize() {
    if (_resources == nullptr)
        return;
    for (UpgradeSequence *sequence : _resources->LoadAll<UpgradeSequence>(UpgradeSequence::kFolder)) {
        // A reference into the loaded asset, so the bound prices replace the asset's own pointers
        // and later readers of the sequence get them.
        std::vector<UpgradeSequenceItem> &steps = sequence->sequence;
        for (size_t index = 0; index < steps.size(); ++index) {
            // Must come before the check, or a price that so far has only an id would be reported
            // as invalid.
            BindById(steps[index].price);
            if (steps[index].price == nullptr || !steps[index].price->IsValid())
                Log::Error(kOwner, Log::Format("CheckData error : currency is not valid id : {0}; index = {1}",
                                               sequence->Name(), index));
        }
    }
}

void UpgradeSequenceController::BindById(CurrencyAmountPtr &price) const {
    // Leaves alone a price that is missing, already valid or without an id.
    if (price == nullptr || price->IsValid() || price->Id().empty() || _currencyController == nullptr)
        return;
    // Makes a new amount with the same quantity instead of editing the old one, so other holders
    // of the old pointer keep theirs unchanged.
    if (const CurrencyData *currency = _currencyController->GetCurrencyDataById(price->Id()))
        price = std::make_shared<CurrencyAmount>(currency, price->Amount());
}

void UpgradeSequenceController::SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool isDefaultData) {
    (void)isDefaultData;
    _gameData = gameData;
    if (_gameData == nullptr)
        return;
    // Shares the saved list instead of copying it; the first UpgradeCharacter call replaces it in
    // both places.
    _upgradesCharacter = _gameData->MainPlayerUpgrades;
    // Created when absent, so the loop below can search it without a null test.
    if (_gameData->UnitsUpgrades == nullptr)
        _gameData->UnitsUpgrades = NewTable<std::string, int32_t>();
    for (GameEntity *entity : _buildingsProvider.GetProductionsCharacter()) {
        OcProductionCharacter *barracks =
            entity != nullptr && entity->hasProductionCharacter() ? entity->productionCharacter().Data.Get() : nullptr;
        BuildingView *building = barracks != nullptr ? BuildingOf(*barracks) : nullptr;
        if (building == nullptr)
            continue;
        // A building with no saved level keeps the one its barracks already has. The level is set
        // directly, not replayed through UpgradeUnits.
        if (const int32_t *level = _gameData->UnitsUpgrades->Find(building->Guid()))
            barracks->SetUpgradeUnitsLevel(*level);
    }
}

} // namespace game
