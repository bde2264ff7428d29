#pragma once
// The definition of one kind of building, one asset per building under
// "Game/Buildings": its highest level, the price of building it, the
// currencies credited when it is built, the buildings that must stand first,
// and how it looks and sounds. Its id is its asset name.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/tables/BuildingsJson.h"
#include "game/config/tables/RequiredBuildingData.h"

#include "engine/scene/Asset.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Sprite;
} // namespace engine

namespace game {

class GameConfig;
class SoundFxData;

class BuildingData : public engine::Asset {
public:
    // What the asset names by reference; the loader resolves them. `data`
    // holds the level, prices and requirements as the file names them, with
    // currency and building ids.
    struct References {
        std::string soundNewBuilding;
        std::string icon;
        BuildingDataJson data;
    };

    const std::string &Id() const { return Name(); }

    int32_t MaxLevel() const { return maxLevel; }
    const std::vector<CurrencyAmountPtr> &PricesBuild() const { return pricesBuild; }
    const std::vector<CurrencyAmountPtr> &AddCurrencyOnBuild() const { return addCurrencyOnBuild; }
    const std::vector<RequiredBuildingData> &RequiredBuildings() const { return requiredBuildings; }
    bool ShouldTransfer() const { return shouldTransfer; }
    const SoundFxData *SoundNewBuilding() const { return soundNewBuilding; }
    const engine::Sprite *Icon() const { return icon; }

    // The setters copy: each given amount becomes a new amount of the same
    // currency and units, so callers may hand in a list they reuse.
    void SetPriceBuild(const std::vector<CurrencyAmountPtr> &amounts);
    void SetAddCurrencyOnBuild(const std::vector<CurrencyAmountPtr> &amounts);
    // New records whose building is looked up again by each item's id
    // (absent when no definition has it); the ids are not kept.
    void SetRequiredBuildings(const std::vector<RequiredBuildingData> &items, GameConfig &config);
    // Requirements whose buildings are already resolved, kept as given.
    void SetRequiredBuildings(std::vector<RequiredBuildingData> items) { requiredBuildings = std::move(items); }
    void SetMaxLevel(int32_t value) { maxLevel = value; }

    // Authoring: rewrite "Json/BuildingsData" from every definition, or apply
    // it to every definition.
    void ExportToJson();
    void ImportFromJson();

    // The asset file, {"type": "BuildingData", "fields": {...}}; the level,
    // prices and requirements wait in Refs().data for the loader. All or nothing.
    bool ReadJson(std::string_view text, std::string_view file, std::vector<std::string> &errors);
    const References &Refs() const { return _refs; }
    void SetSoundNewBuilding(const SoundFxData *sound) { soundNewBuilding = sound; }
    void SetIcon(const engine::Sprite *sprite) { icon = sprite; }

private:
    int32_t maxLevel = 0;
    std::vector<CurrencyAmountPtr> pricesBuild;
    std::vector<CurrencyAmountPtr> addCurrencyOnBuild;
    std::vector<RequiredBuildingData> requiredBuildings;
    bool shouldTransfer = false;
    const SoundFxData *soundNewBuilding = nullptr;
    const engine::Sprite *icon = nullptr;
    References _refs;
};

} // namespace game
