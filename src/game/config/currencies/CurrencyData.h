#pragma once
// The definition of one currency (coins, wood, experience, tickets...), one
// asset per currency under "Game/Currency". Its id is its asset name.

#include "engine/scene/Asset.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Sprite;
class Template;
} // namespace engine

namespace game {

class LootData;
class SoundFxData;

class CurrencyData : public engine::Asset {
public:
    // What the asset names by reference; the loader resolves these to the
    // pointers below once every asset of the run is known.
    struct References {
        std::string icon;
        std::string iconBg;
        std::string model3d;
        std::string lootData;
        std::string soundGetCurrency;
        std::string soundSpendCurrency;
        std::string convertToCurrency;
    };

    // The asset name, cached on first read.
    const std::string &Id() const;
    // Localisation key of the caption: "currency_caption_" + Id.
    std::string GetCaptionForLocalize() const;

    int32_t StartValue() const { return _startValue; }
    const engine::Sprite *Icon() const { return _icon; }
    const engine::Sprite *IconBg() const { return _iconBg; }
    const engine::Template *Model3d() const { return _model3d; }
    const LootData *GetLootData() const { return _lootData; }
    const SoundFxData *SoundGetCurrency() const { return _soundGetCurrency; }
    const SoundFxData *SoundSpendCurrency() const { return _soundSpendCurrency; }
    bool IsXp() const { return _isXp; }
    bool IsBallistaXp() const { return _isBallistaXp; }
    bool IsTicket() const { return _isTicket; }
    bool IsImportant() const { return _isImportant; }
    bool HasXp() const { return _isXp || _isBallistaXp; }
    bool ShouldPlayerStack() const { return _shouldPlayerStack; }
    int32_t ItemFlyRate() const { return _itemFlyRate; }
    bool ConvertOnPickup() const { return _convertOnPickup; }
    const CurrencyData *ConvertToCurrency() const { return _convertToCurrency; }
    float ConversionRate() const { return _conversionRate; }
    int32_t PoolCount() const { return _poolCount; }
    int32_t PoolCreateAtStartCount() const { return _poolCreateAtStartCount; }

    // Reads the asset file, {"type": "CurrencyData", "fields": {...}}, with
    // references as resource paths or asset names. A member of the wrong type
    // rejects the whole text and adds "<file> <json path>: <problem>" lines
    // to `errors`; the definition is then left as it was.
    bool ReadJson(std::string_view text, std::string_view file, std::vector<std::string> &errors);
    const References &Refs() const { return _refs; }

    // Linking, done by the loader once the referenced assets exist.
    void SetIcon(const engine::Sprite *sprite) { _icon = sprite; }
    void SetIconBg(const engine::Sprite *sprite) { _iconBg = sprite; }
    void SetModel3d(const engine::Template *model) { _model3d = model; }
    void SetLootData(const LootData *loot) { _lootData = loot; }
    void SetSoundGetCurrency(const SoundFxData *sound) { _soundGetCurrency = sound; }
    void SetSoundSpendCurrency(const SoundFxData *sound) { _soundSpendCurrency = sound; }
    void SetConvertToCurrency(const CurrencyData *currency) { _convertToCurrency = currency; }

private:
    mutable std::string _id;
    int32_t _startValue = 0;
    const engine::Sprite *_icon = nullptr;
    const engine::Sprite *_iconBg = nullptr;
    const engine::Template *_model3d = nullptr;
    const LootData *_lootData = nullptr;
    const SoundFxData *_soundGetCurrency = nullptr;
    const SoundFxData *_soundSpendCurrency = nullptr;
    bool _isXp = false;
    bool _isBallistaXp = false;
    bool _isTicket = false;
    bool _isImportant = false;
    bool _shouldPlayerStack = false;
    int32_t _itemFlyRate = 5;
    bool _convertOnPickup = false;
    const CurrencyData *_convertToCurrency = nullptr;
    float _conversionRate = 0.0f;
    int32_t _poolCount = 0;
    int32_t _poolCreateAtStartCount = 0;
    References _refs;
};

} // namespace game
