/*
 * Holds what a harvester bot knows about its work and publishes it on the entity. Injection has to
 * come before Init, which hands the localisation setter to the markers; SetData and
 * SetAllowedResources then supply the building's side. The building and zone are held by
 * ObjectRef, so the getters are read afresh and may answer null.
 */
#include "game/economy/bots/CcResourceHarvest.h"

#include "game/characters/CharacterView.h"
#include "game/core/ecs/GameEntity.h"
#include "game/economy/bots/BotMarkers.h"
#include "game/economy/bots/OcProductionResourcesBot.h"
#include "game/economy/production/IProductionCurrencyAddedReactiveSystem.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/screens/common/UiWorldCanvasViews.h"
#include "game/ui_framework/ILocalizationSetter.h"

#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace game {
namespace {

// Lets GetCollectedResources return a reference even when there is no source building; returning a
// temporary there would dangle.
const std::vector<CollectedResource *> kNoResources;

} // namespace

void CcResourceHarvest::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<CcResourceHarvest>("CcResourceHarvest")
        .Field("uiStockErrorView", &CcResourceHarvest::uiStockErrorView)
        .Field("uiStorageErrorView", &CcResourceHarvest::uiStorageErrorView)
        .Field("shouldDropInConverter", &CcResourceHarvest::shouldDropInConverter);
}

void CcResourceHarvest::Construct(IProductionCurrencyAddedReactiveSystem *productionCurrencyAddedReactiveSystem,
                                  ILocalizationSetter *localizationSetter) {
    _productionCurrencyAddedReactiveSystem = productionCurrencyAddedReactiveSystem;
    _localizationSetter = localizationSetter;
}

void CcResourceHarvest::Inject(engine::Scope &container) {
    container.Inject(*this);
}

void CcResourceHarvest::Init() {
    Entity()->AddCharacterResourceHarvest(this);
    CheckAndSetUi();
    Entity()->AddBotCanvasParent(_uiViewCanvasParents);
}

void CcResourceHarvest::CheckAndSetUi() {
    // A stand-in without a scene object has no children to search.
    if (!HasGameObject())
        return;
    // May write to the field: a marker found among the children replaces an empty reference, so
    // UiStockErrorView() then returns the found one.
    PrepareBotMarker(*this, uiStockErrorView, "CcResourceHarvest", "UiStockErrorView", _uiViewCanvasParents,
                     _localizationSetter);
    PrepareBotMarker(*this, uiStorageErrorView, "CcResourceHarvest", "UiStorageErrorView", _uiViewCanvasParents,
                     _localizationSetter);
}

OcProductionResourcesBot *CcResourceHarvest::Source() const {
    return _dataProductionResourcesBot.Get();
}

OcCollectionZone *CcResourceHarvest::CollectionZone() const {
    return _collectionZone.Get();
}

UiStockErrorView *CcResourceHarvest::UiStockErrorView() const {
    return uiStockErrorView.Get();
}

UiStorageErrorView *CcResourceHarvest::UiStorageErrorView() const {
    return uiStorageErrorView.Get();
}

void CcResourceHarvest::SetData(OcProductionResourcesBot &source, OcCollectionZone *collectionZone) {
    _dataProductionResourcesBot = &source;
    _collectionZone = collectionZone;
}

void CcResourceHarvest::SetAllowedResources(std::shared_ptr<std::vector<std::string>> allowedResources) {
    // The pointer is shared, not the strings copied, so a later change to the building's list is
    // seen by this bot at its next read.
    _allowedResources = std::move(allowedResources);
}

const std::vector<CollectedResource *> &CcResourceHarvest::GetCollectedResources() const {
    // Asked of the building on each call instead of being stored, so a building that has gone
    // yields the empty list.
    const OcProductionResourcesBot *source = _dataProductionResourcesBot.Get();
    return source != nullptr ? source->GetCollectedResources() : kNoResources;
}

void CcResourceHarvest::DropProcessInResourceConverter(OcResourceConverter &converter) {
    // The carried stack belongs to the CharacterView on the same object. Without it, or without
    // the injected system, the call does nothing and reports nothing.
    auto *view = GetComponent<CharacterView>();
    if (_productionCurrencyAddedReactiveSystem != nullptr && view != nullptr)
        _productionCurrencyAddedReactiveSystem->DropFromStack(converter, *view);
}

} // namespace game
