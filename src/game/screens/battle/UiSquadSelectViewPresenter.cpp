/*
 * Shows one shared panel for whichever zone is active and fills it with a row for each barracks
 * ready for production. Zone events drive it: an initialised zone takes the panel under its
 * canvas, an activated one schedules the show, a deactivated one hides it. The show event rebuilds
 * the rows from the entity group. A tap only raises the queue count on the row's entity, and Tick
 * reads the state back from the production system and the entity, so a row stores little beyond
 * its entity pointer.
 */
#include "game/screens/battle/UiSquadSelectViewPresenter.h"

#include "game/battle/barracks/BarracksRules.h"
#include "game/battle/barracks/IProduceZoneAddedReactiveSystem.h"
#include "game/battle/barracks/IProductionCharacterExecuteSystem.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcProduce.h"
#include "game/buildings/components/OcProductionCharacter.h"
#include "game/characters/CharacterData.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/AdConfig.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/ui_framework/ExtensionsUi.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {
namespace {

void Write(const engine::ObjectRef<engine::Text> &text, const std::string &value) {
    if (engine::Text *target = text.Get())
        target->SetText(value);
}

// The entity must have the productionCharacter component, which is read here without a check; the
// group's matcher requires it. The result is null when the barracks reference is empty.
const CharacterData *SoldierOf(const GameEntity &entity) {
    const OcProductionCharacter *barracks = entity.productionCharacter().Data.Get();
    return barracks != nullptr ? barracks::TemplateData(barracks->Character()) : nullptr;
}

// A null entity, a missing component and an empty reference all come back as null, so the zone
// handlers need a single test.
OcProduce *ZoneOf(GameEntity *entity) {
    return entity != nullptr && entity->hasProduceZone() ? entity->produceZone().Data.Get() : nullptr;
}

} // namespace

UiSquadSelectViewPresenter::UiSquadSelectViewPresenter(GameContext &context, const AdConfig &adConfig,
                                                       IProductionCharacterExecuteSystem &production,
                                                       IProduceZoneAddedReactiveSystem &zones,
                                                       ICurrencyController &currencyController)
    : _adConfig(adConfig), _production(production), _zones(zones), _currencyController(currencyController),
      _group(context.GetGroup(
          GameMatcher::AllOf({GameMatcher::ProductionCharacter()}).NoneOf({GameMatcher::Destroyed()}))) {}

void UiSquadSelectViewPresenter::Initialize() {
    UiPresenter::Initialize();
    UiSquadSelectView *view = View();
    if (view == nullptr)
        return;
    view->GameObject().SetActive(false);
    // The reward is written once here and not refreshed on later shows.
    SetReward();
    Disposables.Add(OnShow().Subscribe([this](UiPresenter<> *) {
        _currencyController.GetTicketCurrencyAmount(); // read, not used
        OnShowUpdate();
    }));
    Disposables.Add(_zones.OnInitZone().Subscribe([this](GameEntity *entity) {
        const OcProduce *zone = ZoneOf(entity);
        UiSquadSelectView *target = View();
        // One panel serves all zones, so when several are initialised it stays under the canvas of
        // the last one.
        if (zone != nullptr && zone->Canvas() != nullptr && target != nullptr)
            target->GetTransform().SetParent(&zone->Canvas()->GetTransform(), false);
    }));
    Disposables.Add(_zones.OnActivateZone().Subscribe([this](GameEntity *entity) {
        if (OcProduce *zone = ZoneOf(entity)) {
            // The pending delay is kept on the zone itself, so a second activation of the same
            // zone restarts the wait instead of adding another show.
            if (zone->CameraDelay)
                zone->CameraDelay->Kill();
            zone->CameraDelay = engine::TweenRunner::Main().DelayedCall(kShowDelay, [this] { Show(); });
        }
    }));
    Disposables.Add(_zones.OnDeactivateZone().Subscribe([this](GameEntity *) { Hide(); }));
}

void UiSquadSelectViewPresenter::SetReward() {
    // The view is used unchecked, so this may run only once a view exists; Initialize calls it
    // after its own null check.
    UiCurrencyView *reward = View()->currencyView.Get();
    if (reward == nullptr)
        return;
    const CurrencyAmountPtr &gold = _adConfig.RewardSquadAddGold();
    // The icon below goes through Currency() on the strength of this test alone. An invalid reward
    // shows no icon and the amount 0, and logs an error.
    const bool isValid = gold != nullptr && gold->IsValid();
    if (engine::Image *icon = reward->icon.Get())
        icon->sprite = isValid ? gold->Currency()->Icon() : nullptr;
    if (engine::Text *text = reward->textAmount.Get())
        text->SetText(isValid ? ExtensionsUi::FormatNumber(gold->Amount()) : "0");
    if (!isValid)
        engine::Log::Error("", "adConfig.RewardMarketAddGold is not valid");
}

void UiSquadSelectViewPresenter::OnShowUpdate() {
    CollectionCharacterSelectItem *rows = View()->collectionCharacterSelectItems.Get();
    if (rows == nullptr)
        return;
    // Old rows go first, otherwise each show would add the same barracks again.
    rows->Clear();
    _group.GetEntities(_buffer);
    for (GameEntity *entity : _buffer) {
        // Readiness is tested only while the rows are built, so a barracks that becomes ready with
        // the panel open gets its row at the next show.
        if (_production.ReadyForProduction(*entity))
            CreateButton(*entity);
    }
}

void UiSquadSelectViewPresenter::CreateButton(GameEntity &entity) {
    UiCharacterSelectItem *row = View()->collectionCharacterSelectItems->AddItem();
    if (row == nullptr)
        return;
    // This has to be set before the Refresh at the end, which dereferences the row's entity
    // without a check.
    row->Entity = &entity;
    if (engine::Button *button = row->buttonSelect.Get()) {
        button->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        // The row can be cleared by a later show while the click subscription is still held, so
        // the handler resolves a reference and ignores the tap if the row is gone.
        engine::ObjectRef<UiCharacterSelectItem> ref(*row);
        Disposables.Add(button->OnClick().Subscribe([this, ref] {
            if (UiCharacterSelectItem *target = ref.Get())
                Select(*target);
        }));
    }
    const BuildingView *building = entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
    // The level is written only here, so a change of level appears when the rows are next rebuilt.
    // A barracks without a building view shows 0.
    Write(row->textLevel, std::to_string(building != nullptr ? building->Level() : 0));
    Refresh(*row, _production.Check(entity));
}

void UiSquadSelectViewPresenter::Select(UiCharacterSelectItem &item) {
    // The check is repeated at the tap because the button's state dates from the last refresh.
    // Only the queue grows, say from 2 to 3, and no currency is touched; the next Tick writes the
    // new count into the row.
    if (item.Entity != nullptr && _production.Check(*item.Entity))
        ++item.Entity->productionCharacter().QueueProduction;
}

void UiSquadSelectViewPresenter::Tick() {
    // Tick is called for a hidden panel too, and there is nothing to refresh until it is shown.
    if (!IsShow())
        return;
    CollectionCharacterSelectItem *rows = View()->collectionCharacterSelectItems.Get();
    if (rows == nullptr)
        return;
    for (UiCharacterSelectItem *row : rows->GetItems()) {
        if (row->Entity == nullptr)
            continue;
        // One result serves the whole row, so the button, the slider's visibility and its progress
        // agree within a frame.
        const bool canProduce = _production.Check(*row->Entity);
        Refresh(*row, canProduce);
        // Refresh has already hidden the slider when production is not possible, so progress is
        // asked for only when it can be seen.
        if (engine::Slider *slider = row->slider.Get(); slider != nullptr && canProduce)
            slider->SetValue(_production.GetProgress(*row->Entity));
    }
}

// Expects a row whose Entity is set; both callers make sure of that first.
void UiSquadSelectViewPresenter::Refresh(UiCharacterSelectItem &item, bool canProduce) {
    if (engine::Button *button = item.buttonSelect.Get())
        button->interactable = canProduce;
    if (engine::Slider *slider = item.slider.Get())
        slider->GameObject().SetActive(canProduce);
    Write(item.textCount, std::to_string(item.Entity->productionCharacter().QueueProduction));
    const CharacterData *soldier = SoldierOf(*item.Entity);
    // A missing soldier or price is shown as 0 with no currency icon. The amount is written
    // unformatted, unlike the reward, so 1500 appears as 1500.
    const CurrencyAmountPtr price = soldier != nullptr ? soldier->Price() : nullptr;
    Write(item.textPrice, price != nullptr ? std::to_string(price->Amount()) : std::string("0"));
    if (engine::Image *icon = item.imageCurrencyIcon.Get())
        icon->sprite = price != nullptr && price->Currency() != nullptr ? price->Currency()->Icon() : nullptr;
    if (engine::Image *icon = item.imageIconCharacter.Get())
        icon->sprite = soldier != nullptr ? soldier->Icon() : nullptr;
}

} // namespace game
