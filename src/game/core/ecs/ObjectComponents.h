#pragma once
// The scene components that add a record to their entity, as far as the
// entity world needs them. Their subsystems fill them in, keeping the names;
// the buildings' own are in game/buildings/components/BuildingComponents.h,
// production and collection in game/economy/production/.

#include "game/core/ecs/ObjectComponent.h"
#include "game/economy/trade/OcTradeTent.h"

#include "engine/scene/ObjectRef.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Scope;
class Transform;
} // namespace engine

namespace game {

struct CharacterStockData;
class CharacterFormation;
class ILocalizationSetter;
class OcCollectionZone;
class OcProductionTraderBot;
class OcResourceConverter;
class TriggerZone;
class UiInteractView;
class UiResourcesDisposeView;
class UiView;
class UiViewCanvasParent;

// The worker-bot spawners, the per-level bot setters and the harvester are
// in game/economy/bots/.

// One fixed exchange of the market's sell panel: `Rate` units of the target
// currency per unit of the source currency. Scene content names currencies
// by id; the panel resolves them through the currency service.
struct ResourceExchangeData {
    std::string SourceCurrency;
    std::string TargetCurrency;
    float Rate = 1.0f;
};

// The market's exchange: its rates and the zone that publishes the building
// for the sell panel. The exchanger system in game/economy/production/ runs it.
class OcResourceExchanger : public ObjectComponent {
public:
    TriggerZone *ActivateTriggerZone() const;
    const std::vector<game::ResourceExchangeData> &ResourceExchangeData() const { return resourceExchangeData; }

    engine::ObjectRef<TriggerZone> activateTriggerZone;
    std::vector<game::ResourceExchangeData> resourceExchangeData; // in display order
    engine::ObjectRef<UiView> uiItemSellView;                     // the sell panel's view; not read here

protected:
    void Init() override;
};

// A disposal building: the zone that opens its panel, the zone where the
// leader gives resources up, and the panel. The disposal system in
// game/economy/production/ runs it.
class OcResourcesDispose : public ObjectComponent {
public:
    // Registers the panel for its texts (a scope without texts has no setter).
    void Construct(ILocalizationSetter *localizationSetter);
    void Inject(engine::Scope &container) override;

    TriggerZone *ActivateUiTriggerZone() const;
    TriggerZone *DropTriggerZone() const;
    game::UiResourcesDisposeView *UiResourcesDisposeView() const;

    engine::ObjectRef<TriggerZone> activateUiTriggerZone;
    engine::ObjectRef<TriggerZone> dropTriggerZone;
    engine::ObjectRef<game::UiResourcesDisposeView> uiResourcesDisposeView;

protected:
    // Adds the ResourcesDispose record and switches the panel off.
    void Init() override;
};

// The weapon a character must wield to hit a target; a value's name is a
// weapon id. The weapon selectors are in game/characters/attack/.
enum class EWeaponType { Default = 0, Sword = 1, Axe = 2, Pickaxe = 3, Scissors = 4, FishingRod = 5 };

class OcWeaponTarget : public ObjectComponent {
public:
    EWeaponType WeaponType() const { return weaponType; }

    EWeaponType weaponType = EWeaponType::Default;

protected:
    void Init() override;
};

// The hold-to-collect process of a collectable. The collectables' module
// drives its progress view (StartProcess, SetProgress, EndProcess).
class InteractiveObjectExtendProcess : public ObjectComponent {
public:
    // Shows the progress view with an empty bar.
    void StartProcess();
    // The bar's fill, 0..1.
    void SetProgress(float progress);
    // Hides the progress view.
    void EndProcess();

    float ProcessDuration() const { return processDuration; }
    const std::string &StartCharacterTrigger() const { return startCharacterTrigger; }
    const std::string &StartCharacterAnimationClip() const { return startCharacterAnimationClip; }
    const std::string &IdleCharacterTrigger() const { return idleCharacterTrigger; }
    const std::string &IdleCharacterAnimationClip() const { return idleCharacterAnimationClip; }
    const std::string &EndCharacterTrigger() const { return endCharacterTrigger; }
    const std::string &EndCharacterAnimationClip() const { return endCharacterAnimationClip; }

    engine::ObjectRef<UiInteractView> uiInteractView;
    float processDuration = 0.0f;
    std::string startCharacterTrigger;
    std::string startCharacterAnimationClip;
    std::string idleCharacterTrigger;
    std::string idleCharacterAnimationClip;
    std::string endCharacterTrigger;
    std::string endCharacterAnimationClip;

protected:
    void Init() override;
};

// Placeholder: a market customer bot, with what the queue-slot search
// uses: its tent, its queue and its slot. The trade owner fills it in.
class CcTrader : public ObjectComponent {
public:
    OcTradeTent *TradeTent() const { return tradeTent.Get(); }
    CharacterFormation *UsedCharacterFormation() const { return usedCharacterFormation; }
    game::CharacterStockData *CharacterStockData() const { return _characterStockData; }
    void SetCharacterStockData(game::CharacterStockData *slot) { _characterStockData = slot; }
    // Chooses a tent again.
    virtual void SetTradeTent() {}
    // Placeholders until the customers are built: its home building, where it
    // appeared and the tents it may visit; its price multiplier.
    virtual void SetData(OcProductionTraderBot *source, engine::Transform *spawnPoint,
                         const std::vector<engine::ObjectRef<OcTradeTent>> &tradeTents) {
        (void)source;
        (void)spawnPoint;
        (void)tradeTents;
    }
    virtual void SetPurchaseMult(float value) { (void)value; }

    engine::ObjectRef<OcTradeTent> tradeTent;
    CharacterFormation *usedCharacterFormation = nullptr; // the queue at its tent

protected:
    void Init() override;

private:
    game::CharacterStockData *_characterStockData = nullptr; // its queue slot, when it holds one
};

// Placeholder: a seller bot; the sellers' owner fills it in.
class CcSeller : public ObjectComponent {
public:
    virtual void SetAvailableTradeTents(const std::vector<engine::ObjectRef<OcTradeTent>> &tradeTents) {
        (void)tradeTents;
    }
    virtual void SetTradeTentWithoutSeller() {}

protected:
    void Init() override;
};

// Placeholder: a transporter bot, which also records its world-space canvases.
class CcResourceTransporter : public ObjectComponent {
public:
    virtual void SetAvailableZones(const std::vector<engine::ObjectRef<OcCollectionZone>> &collectionZones,
                                   const std::vector<engine::ObjectRef<OcTradeTent>> &tradeTents,
                                   const std::vector<engine::ObjectRef<OcResourceConverter>> &resourceConverters) {
        (void)collectionZones;
        (void)tradeTents;
        (void)resourceConverters;
    }

    std::vector<UiViewCanvasParent *> uiViewCanvasParents;

protected:
    void Init() override;
};

} // namespace game
