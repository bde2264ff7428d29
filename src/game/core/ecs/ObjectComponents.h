#pragma once
// The scene components that add a record to their entity, as far as the
// entity world needs them. Their subsystems fill them in, keeping the names;
// the buildings' own are in game/buildings/components/BuildingComponents.h,
// production and collection in game/economy/production/.

#include "game/core/ecs/ObjectComponent.h"
#include "game/economy/trade/OcTradeTent.h"

#include "engine/scene/ObjectRef.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Scope;
class Transform;
class TypeRegistry;
} // namespace engine

namespace game {

struct CharacterStockData;
class CharacterFormation;
class CurrencyAmount;
using CurrencyAmountPtr = std::shared_ptr<CurrencyAmount>;
class IBuildingsProvider;
class ICurrencyController;
class ILocalizationSetter;
class IProductionCurrencyAddedReactiveSystem;
class ITradeTentAddedReactiveSystem;
class OcCollectionZone;
class OcProductionTraderBot;
class OcResourceConverter;
class TriggerZone;
class UiInteractView;
class UiResourcesDisposeView;
class UiStockErrorView;
class UiStorageErrorView;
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

// A market customer bot: the building that spawned it, where it returns to,
// the tents it may visit, its price multiplier, and the tent, queue and slot
// it holds now. The queue-slot search and the customer tasks
// (game/economy/trade/TraderTasks.h) read and write it.
class CcTrader : public ObjectComponent {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    void Construct(ICurrencyController *currencyController, ITradeTentAddedReactiveSystem *tradeTentAddedReactiveSystem,
                   IBuildingsProvider *buildingsProvider);
    void Inject(engine::Scope &container) override;

    // Once, by the spawner, when the character exists.
    virtual void SetData(OcProductionTraderBot *data, engine::Transform *spawnPoint,
                         const std::vector<engine::ObjectRef<OcTradeTent>> &tradeTents);
    virtual void SetPurchaseMult(float value) { _purchaseMult = value; }
    // The least busy built tent with room in its shortest queue, and that
    // queue; keeps the old choice's queue when no tent qualifies.
    virtual void SetTradeTent();
    void SetCharacterStockData(game::CharacterStockData *slot) { _characterStockData = slot; }
    void SetUsedCharacterFormation(CharacterFormation *formation) { usedCharacterFormation = formation; }

    OcProductionTraderBot *Data() const;
    game::CharacterStockData *CharacterStockData() const { return _characterStockData; }
    OcTradeTent *TradeTent() const { return tradeTent.Get(); }
    engine::Transform *SpawnPointTransform() const;
    CharacterFormation *UsedCharacterFormation() const { return usedCharacterFormation; }
    ICurrencyController *CurrencyController() const { return _currencyController; }
    ITradeTentAddedReactiveSystem *TradeTentAddedReactiveSystem() const { return _tradeTentAddedReactiveSystem; }
    float PurchaseMult() const { return _purchaseMult; }
    const std::vector<engine::ObjectRef<OcTradeTent>> &AvailableTradeTents() const { return _availableTradeTents; }

    engine::ObjectRef<OcTradeTent> tradeTent;
    CharacterFormation *usedCharacterFormation = nullptr; // the queue at its tent

protected:
    void Init() override;

private:
    engine::ObjectRef<OcProductionTraderBot> _data;
    game::CharacterStockData *_characterStockData = nullptr; // its queue slot, when it holds one
    engine::ObjectRef<engine::Transform> _spawnPointTransform;
    ICurrencyController *_currencyController = nullptr;
    ITradeTentAddedReactiveSystem *_tradeTentAddedReactiveSystem = nullptr;
    IBuildingsProvider *_buildingsProvider = nullptr;
    std::vector<engine::ObjectRef<OcTradeTent>> _availableTradeTents;
    float _purchaseMult = 1.0f;
};

// A seller bot: the tents it may serve and the tent and queue it claimed.
// A claimed queue records its seller for good.
class CcSeller : public ObjectComponent {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    void Construct(IBuildingsProvider *buildingsProvider);
    void Inject(engine::Scope &container) override;

    virtual void SetAvailableTradeTents(const std::vector<engine::ObjectRef<OcTradeTent>> &tradeTents) {
        _availableTradeTents = tradeTents;
    }
    // Claims the first queue without a seller of the first built tent that
    // has one; without one, nothing changes.
    virtual void SetTradeTentWithoutSeller();

    OcTradeTent *TradeTent() const { return tradeTent.Get(); }
    CharacterFormation *GetCharacterFormation() const;
    void SetTradeTent(OcTradeTent *tent) { tradeTent = tent; }
    void SetCharacterFormation(CharacterFormation *formation);

    engine::ObjectRef<OcTradeTent> tradeTent;
    engine::ObjectRef<CharacterFormation> characterFormation;

protected:
    void Init() override;

private:
    std::vector<engine::ObjectRef<OcTradeTent>> _availableTradeTents;
    IBuildingsProvider *_buildingsProvider = nullptr;
};

// A transporter bot: the collection zones, tents and converters of its
// building, the zone it fetches from and the tent or converter it delivers
// to now, and its two world-space markers. Its tasks are in
// game/economy/bots/TransporterTasks.h.
class CcResourceTransporter : public ObjectComponent {
public:
    using CollectionZones = std::vector<engine::ObjectRef<OcCollectionZone>>;
    using TradeTents = std::vector<engine::ObjectRef<OcTradeTent>>;
    using ResourceConverters = std::vector<engine::ObjectRef<OcResourceConverter>>;

    static void RegisterType(engine::TypeRegistry &registry);

    void Construct(ITradeTentAddedReactiveSystem *tradeTentAddedReactiveSystem,
                   IProductionCurrencyAddedReactiveSystem *productionCurrencyAddedReactiveSystem,
                   ILocalizationSetter *localizationSetter);
    void Inject(engine::Scope &container) override;

    // Once, when the bot is delivered.
    virtual void SetAvailableZones(const CollectionZones &collectionZones, const TradeTents &tradeTents,
                                   const ResourceConverters &resourceConverters);

    // --- Deliveries ---
    void DropProcessInTradeTent(OcTradeTent &tent);
    void DropProcessInResourceConverter(OcResourceConverter &converter);

    // --- Lookups; the inputs list is one buffer, refilled by each call ---
    bool HasSetResourcesConverter() const { return !_availableResourceConverter.empty(); }
    const std::vector<CurrencyAmountPtr> &
    GetCurrencyAmountsFromResourceConverters(const OcResourceConverter &converter);
    bool HasCurrencyInActualCollectZone(const std::vector<CurrencyAmountPtr> &amounts,
                                        const OcCollectionZone &zone) const;
    bool HasCurrencyInResourcesConverter(const OcResourceConverter *converter);
    bool HasCurrencyInResourcesConverter(const CurrencyAmount &amount, const OcResourceConverter &converter);

    // --- Choices, from the bot's position ---
    // The nearest zone whose stock holds an input of a built converter, with
    // that converter (converters outer, zones inner on ties); none and none.
    void SetActualCollectZoneAndActualResourceConverter(const glm::vec3 &position);
    // The nearest built zone, stock not consulted.
    void SetActualCollectZone(const glm::vec3 &position);
    // The nearest built tent or the nearest converter wanting the zone's
    // stock; a fair draw when both are there.
    void SetActualDropZone(const glm::vec3 &position);
    OcTradeTent *GetTradeTent(const glm::vec3 &position) const;
    OcResourceConverter *GetProductionCurrency(const glm::vec3 &position);

    // --- The nothing-to-fetch marker ---
    void ShowUiError();
    void HideUiError();

    OcCollectionZone *ActualCollectZone() const;
    OcTradeTent *ActualTradeTent() const;
    OcResourceConverter *ActualResourceConverter() const;
    void SetActualCollectZone(OcCollectionZone *zone);
    void SetActualResourceConverter(OcResourceConverter *converter);
    game::UiStockErrorView *UiStockErrorView() const;

    engine::ObjectRef<game::UiStockErrorView> uiStockErrorView;
    engine::ObjectRef<game::UiStorageErrorView> uiStorageErrorView;
    std::vector<UiViewCanvasParent *> uiViewCanvasParents; // the prepared markers

protected:
    // Adds the record, prepares the markers, then adds the marker list.
    void Init() override;

private:
    CollectionZones _availableCollectionZones;
    TradeTents _availableTradeTents;
    ResourceConverters _availableResourceConverter;
    bool _hasAvailableZones = false;
    engine::ObjectRef<OcCollectionZone> _actualCollectZone;
    engine::ObjectRef<OcTradeTent> _actualTradeTent;
    engine::ObjectRef<OcResourceConverter> _actualResourceConverter;
    ITradeTentAddedReactiveSystem *_tradeTentAddedReactiveSystem = nullptr;
    IProductionCurrencyAddedReactiveSystem *_productionCurrencyAddedReactiveSystem = nullptr;
    ILocalizationSetter *_localizationSetter = nullptr;
    std::vector<CurrencyAmountPtr> _currencyAmountsFromResourcesConverter;
};

} // namespace game
