/*
 * Fills the town hall panel and sells the town hall's next level. Entering the zone, a currency
 * change while the panel is shown, and a purchase all lead to Open, which rebuilds the tiles and
 * the button from the current state. Upgrade checks the level and price again, spends, raises the
 * building's level, calls Open and then plays a timed effect. The building cache is refilled on
 * each rebuild and keeps only entities with a view, which the sorting and tile code rely on.
 */
#include "game/screens/upgrades/UiTownHallUpgradeViewPresenter.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcTownHall.h"
#include "game/buildings/upgrades/ITownHallAddedReactiveSystem.h"
#include "game/buildings/zones/OcBuildTrigger.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/BuildingData.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/providers/IUpgradeProvider.h"
#include "game/screens/upgrades/ZonePanel.h"
#include "game/ui_framework/ExtensionsUi.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace game {
namespace {

// The state decides both the group a tile is listed in and the colours it gets.
enum class TileState { Built, Ready, Locked };

BuildingView *ViewOf(const GameEntity &entity) {
    return entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
}

void Switch(const engine::ObjectRef<engine::SceneObject> &object, bool value) {
    if (engine::SceneObject *target = object.Get())
        target->SetActive(value);
}

// A level above 0 means built, whatever the trigger says. At level 0 the building is ready only if
// its trigger zone is active along with its parents; a missing trigger or zone counts as locked.
TileState StateOf(const GameEntity &entity, const BuildingView &view) {
    if (view.Level() > 0)
        return TileState::Built;
    const OcBuildTrigger *trigger = entity.hasBuildTrigger() ? entity.buildTrigger().Data.Get() : nullptr;
    const TriggerZone *zone = trigger != nullptr ? trigger->BuildTriggerZone() : nullptr;
    return zone != nullptr && zone->GameObject().ActiveInHierarchy() ? TileState::Ready : TileState::Locked;
}

// The entity must have a building view, since it is dereferenced unchecked; AddBuildingTiles
// guarantees this by filtering before it sorts.
const std::string &NameOf(const GameEntity &entity) {
    return static_cast<const engine::Component &>(*ViewOf(entity)).GameObject().Name();
}

const engine::Sprite *IconOf(const BuildingView &view) {
    return view.BuildingData() != nullptr ? view.BuildingData()->Icon() : nullptr;
}

} // namespace

UiTownHallUpgradeViewPresenter::UiTownHallUpgradeViewPresenter(ITownHallAddedReactiveSystem &zones,
                                                               IUpgradeProvider &upgradeProvider,
                                                               IBuildingsProvider &buildingsProvider,
                                                               ICurrencyController &currencyController)
    : _zones(zones), _upgradeProvider(upgradeProvider), _buildingsProvider(buildingsProvider),
      _currencyController(currencyController) {}

void UiTownHallUpgradeViewPresenter::Initialize() {
    UiPresenter::Initialize();
    UiTownHallUpgradeView *view = View();
    if (view == nullptr)
        return;
    view->GameObject().SetActive(false);
    FollowZone(
        *this, *view, Disposables, _zones.OnActivateZone(), _zones.OnDeactivateZone(),
        {&view->buttonClose, &view->buttonCloseBack}, [this](GameEntity *) { Open(); }, ZoneOpen::AfterFade);
    if (engine::Button *upgrade = view->buttonUpgrade.Get())
        Disposables.Add(upgrade->OnClick().Subscribe([this] { Upgrade(); }));
    // The balance decides whether the upgrade button can be pressed, so a change rebuilds the
    // panel, but only while it is shown.
    Disposables.Add(_currencyController.OnCurrencyChange().Subscribe([this](const std::string &) {
        if (IsShow())
            Open();
    }));
}

void UiTownHallUpgradeViewPresenter::Dispose() {
    // The delayed hide and the view's tween are stopped before the base clean-up, so neither keeps
    // running after the panel is disposed.
    _hideFx.Kill();
    if (UiTownHallUpgradeView *view = View())
        view->Tween.Kill();
    UiPresenter::Dispose();
}

void UiTownHallUpgradeViewPresenter::Open() {
    UiTownHallUpgradeView *view = View();
    if (view == nullptr)
        return;
    // A rebuild ends any effect still showing, which is why Upgrade switches it on only after
    // calling Open.
    Switch(view->maxLevelFx, false);
    if (CollectionUiTownHallUpgradeItem *items = view->collectionItems.Get())
        items->Clear();
    // Real tiles must come before the filler, because AddFakeTiles counts what is already in the
    // collection.
    AddBuildingTiles();
    GameEntity *townHall = _buildingsProvider.GetTownHallEntity();
    ShowUpgradeButton(townHall);
    AddFakeTiles(townHall);
}

void UiTownHallUpgradeViewPresenter::AddBuildingTiles() {
    CollectionUiTownHallUpgradeItem *items = View()->collectionItems.Get();
    if (items == nullptr)
        return;
    _buildingsCache.clear();
    for (GameEntity *entity : _buildingsProvider.GetBuildTriggerEntities()) {
        const BuildingView *building = entity != nullptr ? ViewOf(*entity) : nullptr;
        // The town hall is left out of its own list, as are enemy buildings and entities without a
        // view.
        if (building != nullptr && !entity->hasTownHall() && !building->IsEnemy())
            _buildingsCache.push_back(entity);
    }
    // Ordinal, so the order does not follow the player's language.
    std::stable_sort(_buildingsCache.begin(), _buildingsCache.end(),
                     [](const GameEntity *a, const GameEntity *b) { return NameOf(*a) < NameOf(*b); });
    // One pass per state over the name-sorted cache groups the tiles and keeps name order within
    // each group: with A ready, B built and C locked the tiles run B, A, C.
    for (TileState state : {TileState::Built, TileState::Ready, TileState::Locked}) {
        for (const GameEntity *entity : _buildingsCache) {
            const BuildingView &building = *ViewOf(*entity);
            if (StateOf(*entity, building) != state)
                continue;
            UiTownHallUpgradeItem *tile = items->AddItem();
            if (tile == nullptr)
                return;
            Switch(tile->isBuildingGameObject, true);
            if (state == TileState::Built)
                tile->SetAvailable(IconOf(building));
            else if (state == TileState::Ready)
                tile->SetReady(IconOf(building));
            else
                tile->SetLock(IconOf(building));
        }
    }
}

void UiTownHallUpgradeViewPresenter::AddFakeTiles(const GameEntity *townHall) {
    const OcTownHall *hall = townHall != nullptr && townHall->hasTownHall() ? townHall->townHall().Data.Get() : nullptr;
    CollectionUiTownHallUpgradeItem *items = View()->collectionItems.Get();
    if (hall == nullptr || items == nullptr || !hall->ShowFakeItems())
        return;
    // With 9 real tiles and a target of 12, three fillers are added; with 12 or more real tiles
    // the loop does not run.
    const auto count = static_cast<int32_t>(items->GetItems().size());
    for (int32_t i = count; i < hall->TargetItemCount(); ++i) {
        UiTownHallUpgradeItem *tile = items->AddItem();
        if (tile == nullptr)
            return;
        Switch(tile->isBuildingGameObject, false);
    }
}

void UiTownHallUpgradeViewPresenter::ShowUpgradeButton(GameEntity *townHall) {
    UiTownHallUpgradeView *view = View();
    bool hasNextLevel = false;
    const BuildingView *building = townHall != nullptr ? ViewOf(*townHall) : nullptr;
    const std::vector<CurrencyAmountPtr> *price = nullptr;
    // The order matters: the null check guards the dereference of the town hall, and
    // HasUpgradePrice fills `price` before it is tested. The empty check protects the front() call
    // below.
    const bool canUpgrade = building != nullptr && _upgradeProvider.CanUpgrade(*townHall, hasNextLevel) &&
                            _currencyController.HasUpgradePrice(*townHall, price) && price != nullptr &&
                            !price->empty();
    // A missing town hall, view or price ends up here too, not only the top level.
    if (!canUpgrade) {
        // At the top the button stays where it is but can no longer be pressed.
        Switch(view->maxLevelGameObject, true);
        if (engine::Button *button = view->buttonUpgrade.Get())
            button->interactable = false;
        return;
    }
    Switch(view->maxLevelGameObject, false);
    const CurrencyAmount &first = *price->front();
    if (engine::Button *button = view->buttonUpgrade.Get()) {
        button->GameObject().SetActive(true);
        // The button needs the whole price to be covered, while the text and icon below show its
        // first amount.
        button->interactable = _currencyController.HasCurrency(*price);
    }
    if (engine::Text *text = view->textNextLevel.Get())
        text->SetText(std::to_string(building->Level() + 1));
    if (engine::Text *text = view->textPrice.Get())
        text->SetText(ExtensionsUi::FormatNumber(first.Amount()));
    if (engine::Image *icon = view->iconCurrency.Get())
        icon->sprite = first.Currency() != nullptr ? first.Currency()->Icon() : nullptr;
}

void UiTownHallUpgradeViewPresenter::Upgrade() {
    GameEntity *townHall = _buildingsProvider.GetTownHallEntity();
    BuildingView *building = townHall != nullptr ? ViewOf(*townHall) : nullptr;
    bool hasNextLevel = false;
    const std::vector<CurrencyAmountPtr> *price = nullptr;
    // Checked again at the click, so the purchase does not rely on what the button showed at the
    // last rebuild.
    if (building == nullptr || !_upgradeProvider.CanUpgrade(*townHall, hasNextLevel) ||
        !_currencyController.HasUpgradePrice(*townHall, price) || price == nullptr) {
        engine::Log::Warning(kLogOwner, "upgrade refused: the town hall has no next level");
        return;
    }
    // The whole price is tested before the first amount is spent, so a price only partly covered
    // costs nothing.
    if (!_currencyController.HasCurrency(*price)) {
        engine::Log::Warning(kLogOwner, "upgrade refused: the price is not covered");
        return;
    }
    // Copied: spending may refill the row's owner.
    const std::vector<CurrencyAmountPtr> row = *price;
    for (const CurrencyAmountPtr &amount : row)
        _currencyController.SpendCurrency(amount, true);
    building->Upgrade(building->Level() + 1);
    Open();
    UiTownHallUpgradeView *view = View();
    if (view == nullptr || view->maxLevelFx.Get() == nullptr)
        return;
    Switch(view->maxLevelFx, true);
    // The earlier hide must be cancelled: with purchases at 0 and 1.5 seconds, the first timer
    // would otherwise switch the second effect off at 2 seconds instead of 3.5.
    _hideFx.Kill();
    // The delayed call captures a copy of the object reference, so it needs neither the presenter
    // nor the view pointer when it runs.
    engine::ObjectRef<engine::SceneObject> fx = view->maxLevelFx;
    _hideFx = engine::TweenRunner::Main().DelayedCall(kMaxLevelFxSeconds, [fx] { Switch(fx, false); });
}

} // namespace game
