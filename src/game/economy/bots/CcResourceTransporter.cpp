// The transporter component; declared with the other record owners.
#include "game/core/ecs/ObjectComponents.h"

#include "game/battle/formations/StockFormation.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/StockZone.h"
#include "game/characters/CharacterView.h"
#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/core/ecs/GameEntity.h"
#include "game/economy/bots/BotMarkers.h"
#include "game/economy/production/IProductionCurrencyAddedReactiveSystem.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/economy/production/OcResourceConverter.h"
#include "game/economy/production/ProductionCurrencyLevelData.h"
#include "game/economy/trade/ITradeTentAddedReactiveSystem.h"
#include "game/screens/common/UiWorldCanvasViews.h"

#include "engine/di/Scope.h"
#include "engine/scene/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"

#include <glm/geometric.hpp>

#include <limits>

namespace game {
namespace {

// Gives 0 when the entity or its building view is missing, so such a component counts as not
// built.
int32_t BuildingLevelOf(const ObjectComponent &component) {
    const GameEntity *entity = component.Entity();
    const BuildingView *view =
        entity != nullptr && entity->hasBuildingView() ? entity->buildingView().BuildingView.Get() : nullptr;
    return view != nullptr ? view->Level() : 0;
}

// Accepts null, which lets the searches pass in an expired reference directly.
bool IsBuilt(const ObjectComponent *component) {
    return component != nullptr && BuildingLevelOf(*component) >= 1;
}

// Measures from the point's projection on y = 0 to the candidate's position. From (3, 7, 0) to a
// candidate at (0, 0, 4) the point becomes (3, 0, 0) and the distance is 5.
float DistanceFrom(glm::vec3 position, const ObjectComponent &candidate) {
    position.y = 0.0f;
    return glm::distance(position, candidate.GetTransform().Position());
}

// Looks at the pieces lying in the zone's formation and compares currency ids, so one matching
// piece is enough. A zone without a stock or a formation counts as holding nothing.
bool StockHolds(const OcCollectionZone &zone, const std::string &currencyId) {
    const StockZone *stock = zone.StockZone();
    const StockFormation *formation = stock != nullptr ? stock->stockFormation.Get() : nullptr;
    if (formation == nullptr)
        return false;
    for (const auto &item : formation->LootAnimations()) {
        const LootAnimation *piece = item.Get();
        if (piece != nullptr && piece->GetCurrencyAmount() != nullptr && piece->GetCurrencyAmount()->Id() == currencyId)
            return true;
    }
    return false;
}

// The nearest built candidate passing `wanted`; the first on equal distances.
template <class T, class Wanted>
T *Nearest(const std::vector<engine::ObjectRef<T>> &list, const glm::vec3 &position, Wanted wanted) {
    T *best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto &ref : list) {
        T *candidate = ref.Get();
        if (!IsBuilt(candidate) || !wanted(*candidate))
            continue;
        const float distance = DistanceFrom(position, *candidate);
        // The null test admits the first fitting candidate whatever its distance; after that only
        // a strictly smaller one replaces it. For distances 5, 3, 3 the second is returned.
        if (best == nullptr || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

void CcResourceTransporter::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<CcResourceTransporter>("CcResourceTransporter")
        .Field("uiStockErrorView", &CcResourceTransporter::uiStockErrorView)
        .Field("uiStorageErrorView", &CcResourceTransporter::uiStorageErrorView);
}

void CcResourceTransporter::Construct(ITradeTentAddedReactiveSystem *tradeTentAddedReactiveSystem,
                                      IProductionCurrencyAddedReactiveSystem *productionCurrencyAddedReactiveSystem,
                                      ILocalizationSetter *localizationSetter) {
    _tradeTentAddedReactiveSystem = tradeTentAddedReactiveSystem;
    _productionCurrencyAddedReactiveSystem = productionCurrencyAddedReactiveSystem;
    _localizationSetter = localizationSetter;
}

void CcResourceTransporter::Inject(engine::Scope &container) {
    container.Inject(*this);
}

void CcResourceTransporter::Init() {
    Entity()->AddCharacterResourceTransporter(this);
    // A stand-in without a scene object has no children to search.
    if (HasGameObject()) {
        PrepareBotMarker(*this, uiStockErrorView, "CcResourceTransporter", "UiStockErrorView", uiViewCanvasParents,
                         _localizationSetter);
        PrepareBotMarker(*this, uiStorageErrorView, "CcResourceTransporter", "UiStorageErrorView", uiViewCanvasParents,
                         _localizationSetter);
    }
    Entity()->AddBotCanvasParent(uiViewCanvasParents);
}

void CcResourceTransporter::SetAvailableZones(const CollectionZones &collectionZones, const TradeTents &tradeTents,
                                              const ResourceConverters &resourceConverters) {
    // The three lists are replaced together, and the flag marks them as delivered. Until then the
    // two position-based collect searches return early and leave the present targets as they are,
    // instead of clearing them.
    _availableCollectionZones = collectionZones;
    _availableTradeTents = tradeTents;
    _availableResourceConverter = resourceConverters;
    _hasAvailableZones = true;
}

void CcResourceTransporter::DropProcessInTradeTent(OcTradeTent &tent) {
    // The loot comes from the CharacterView on this same object; without it or the injected system
    // nothing is dropped.
    auto *view = GetComponent<CharacterView>();
    if (_tradeTentAddedReactiveSystem != nullptr && view != nullptr)
        _tradeTentAddedReactiveSystem->DropInTradeTentFromCharacterStack(tent, *view);
}

void CcResourceTransporter::DropProcessInResourceConverter(OcResourceConverter &converter) {
    // Same path as the tent drop, but through the production system, which is also the one the
    // harvester uses for converters.
    auto *view = GetComponent<CharacterView>();
    if (_productionCurrencyAddedReactiveSystem != nullptr && view != nullptr)
        _productionCurrencyAddedReactiveSystem->DropFromStack(converter, *view);
}

const std::vector<CurrencyAmountPtr> &
CcResourceTransporter::GetCurrencyAmountsFromResourceConverters(const OcResourceConverter &converter) {
    // The result lives in one member buffer that every call refills. A caller must be done with
    // one converter's inputs before asking for another's, and must not keep the reference.
    _currencyAmountsFromResourcesConverter.clear();
    const ProductionCurrencyConvertLevelData *row = converter.GetDataByBuildingLevel(BuildingLevelOf(converter));
    // With no row for the building's level the list stays empty, which the callers read as a
    // converter that takes nothing. Null currencies are left out here, so the loops over the
    // result may dereference each entry.
    if (row != nullptr)
        for (const ProductionCurrencyConvertData &input : row->RequiredCurrency())
            if (input.RequiredCurrency() != nullptr)
                _currencyAmountsFromResourcesConverter.push_back(input.RequiredCurrency());
    return _currencyAmountsFromResourcesConverter;
}

bool CcResourceTransporter::HasCurrencyInActualCollectZone(const std::vector<CurrencyAmountPtr> &amounts,
                                                           const OcCollectionZone &zone) const {
    // One input found in the stock is enough; the zone need not hold them all, nor any particular
    // amount. An empty list gives false. Entries must not be null.
    for (const CurrencyAmountPtr &amount : amounts)
        if (StockHolds(zone, amount->Id()))
            return true;
    return false;
}

bool CcResourceTransporter::HasCurrencyInResourcesConverter(const OcResourceConverter *converter) {
    // Depends on the collect zone chosen earlier: with none set, no converter qualifies.
    const OcCollectionZone *zone = ActualCollectZone();
    if (zone == nullptr || converter == nullptr)
        return false;
    return HasCurrencyInActualCollectZone(GetCurrencyAmountsFromResourceConverters(*converter), *zone);
}

// Unlike the other overload this ignores the collect zone and asks only whether the converter's
// current level takes the given currency.
bool CcResourceTransporter::HasCurrencyInResourcesConverter(const CurrencyAmount &amount,
                                                            const OcResourceConverter &converter) {
    for (const CurrencyAmountPtr &input : GetCurrencyAmountsFromResourceConverters(converter))
        if (input->Id() == amount.Id())
            return true;
    return false;
}

void CcResourceTransporter::SetActualCollectZoneAndActualResourceConverter(const glm::vec3 &position) {
    if (!_hasAvailableZones)
        return;
    // Looks for a pair: a built converter and a built zone that stocks one of its inputs. Only the
    // distance to the zone is compared. If a zone 4 units away serves two converters, the second
    // also measures 4, is not smaller, and the converter listed first is kept.
    OcCollectionZone *bestZone = nullptr;
    OcResourceConverter *bestConverter = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto &converterRef : _availableResourceConverter) {
        OcResourceConverter *converter = converterRef.Get();
        if (!IsBuilt(converter))
            continue;
        // The reference stays valid through the inner loop because nothing there refills the
        // shared buffer. Calling GetCurrencyAmountsFromResourceConverters inside that loop would
        // change the inputs being compared.
        const std::vector<CurrencyAmountPtr> &inputs = GetCurrencyAmountsFromResourceConverters(*converter);
        for (const auto &zoneRef : _availableCollectionZones) {
            OcCollectionZone *zone = zoneRef.Get();
            if (!IsBuilt(zone) || !HasCurrencyInActualCollectZone(inputs, *zone))
                continue;
            const float distance = DistanceFrom(position, *zone);
            if (bestZone == nullptr || distance < bestDistance) {
                bestZone = zone;
                bestConverter = converter;
                bestDistance = distance;
            }
        }
    }
    // Both targets are written even when no pair was found, so a failed search clears the previous
    // choice instead of leaving the bot on a stale one.
    _actualCollectZone = bestZone;
    _actualResourceConverter = bestConverter;
}

void CcResourceTransporter::SetActualCollectZone(const glm::vec3 &position) {
    if (!_hasAvailableZones)
        return;
    // Takes the nearest built zone whatever it holds, and leaves the actual converter untouched.
    // With no built zone the target becomes null.
    _actualCollectZone = Nearest(_availableCollectionZones, position, [](const OcCollectionZone &) { return true; });
}

OcTradeTent *CcResourceTransporter::GetTradeTent(const glm::vec3 &position) const {
    return Nearest(_availableTradeTents, position, [](const OcTradeTent &) { return true; });
}

OcResourceConverter *CcResourceTransporter::GetProductionCurrency(const glm::vec3 &position) {
    // The filter reads the actual collect zone, so that zone has to be set before this search. It
    // keeps only converters that take something lying there.
    return Nearest(_availableResourceConverter, position, [this](const OcResourceConverter &converter) {
        return HasCurrencyInResourcesConverter(&converter);
    });
}

void CcResourceTransporter::SetActualDropZone(const glm::vec3 &position) {
    // Both targets are cleared first, so at most one is set on return and a reader can tell tent
    // from converter by which is not null.
    _actualTradeTent = nullptr;
    _actualResourceConverter = nullptr;
    OcTradeTent *tent = GetTradeTent(position);
    OcResourceConverter *converter = GetProductionCurrency(position);
    if (tent != nullptr && converter != nullptr) {
        // When both kinds of target are available a random draw decides between them; which is
        // nearer plays no part.
        if (engine::Random::Range(0, 2) == 0)
            _actualTradeTent = tent;
        else
            _actualResourceConverter = converter;
    } else if (tent != nullptr) {
        _actualTradeTent = tent;
    } else {
        // The converter may be null here, in which case the bot ends up with no drop target at
        // all.
        _actualResourceConverter = converter;
    }
}

void CcResourceTransporter::ShowUiError() {
    game::UiStockErrorView *marker = uiStockErrorView.Get();
    if (!HasSetResourcesConverter() || marker == nullptr)
        return;
    // The icon comes from the first built converter in list order that has any input, and from its
    // first input. The search stops there, however near the other converters are.
    const CurrencyData *icon = nullptr;
    for (const auto &ref : _availableResourceConverter) {
        const OcResourceConverter *converter = ref.Get();
        if (!IsBuilt(converter))
            continue;
        const std::vector<CurrencyAmountPtr> &inputs = GetCurrencyAmountsFromResourceConverters(*converter);
        if (!inputs.empty()) {
            icon = inputs.front()->Currency();
            break;
        }
    }
    // A marker already shown is left alone, so its icon is chosen only at the moment it appears.
    // With no icon to show the marker stays hidden.
    if (icon == nullptr || marker->IsShow())
        return;
    marker->Show(true);
    if (engine::Image *image = marker->icon.Get())
        image->sprite = icon->Icon();
}

void CcResourceTransporter::HideUiError() {
    // Show is called only when the marker is visible, so repeated calls cost nothing and do not
    // hide it twice.
    game::UiStockErrorView *marker = uiStockErrorView.Get();
    if (marker != nullptr && marker->IsShow())
        marker->Show(false);
}

OcCollectionZone *CcResourceTransporter::ActualCollectZone() const {
    return _actualCollectZone.Get();
}

OcTradeTent *CcResourceTransporter::ActualTradeTent() const {
    return _actualTradeTent.Get();
}

OcResourceConverter *CcResourceTransporter::ActualResourceConverter() const {
    return _actualResourceConverter.Get();
}

void CcResourceTransporter::SetActualCollectZone(OcCollectionZone *zone) {
    _actualCollectZone = zone;
}

// Leaves the tent target as it is. Only SetActualDropZone makes the two exclusive, so a caller
// setting the converter directly must take care of the tent itself.
void CcResourceTransporter::SetActualResourceConverter(OcResourceConverter *converter) {
    _actualResourceConverter = converter;
}

game::UiStockErrorView *CcResourceTransporter::UiStockErrorView() const {
    return uiStockErrorView.Get();
}

} // namespace game
