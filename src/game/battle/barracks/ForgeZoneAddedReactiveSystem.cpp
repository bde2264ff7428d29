/*
 * Gives a forge a stock that one payment fills and new player soldiers use up. Entities that gain
 * a forge zone pass Filter into Prepare, which creates an empty stock, hides the forge's parts and
 * subscribes the handlers; after that, events drive the work. Building activation leads to Open,
 * the trigger zone to Pay and a new character to Upgrade. Pay and Upgrade share the stock in
 * currencyCurrent and the record's CanProduce flag. Both change the stock without testing it for
 * null, so Prepare has to create it before a handler can run.
 */
#include "game/battle/barracks/ForgeZoneAddedReactiveSystem.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcForgeZone.h"
#include "game/buildings/upgrades/CharacterUpgradeData.h"
#include "game/characters/CharacterData.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/ui_framework/ExtensionsUi.h"

#include "engine/kernel/Log.h"
#include "engine/scene/ActiveSwitch.h"
#include "engine/scene/SceneObject.h"

#include <memory>

namespace game {
namespace {

constexpr const char *kOwner = "ForgeZoneAddedReactiveSystem";

// Null means either no forge zone component or a reference that no longer yields a forge. Open,
// Pay and Upgrade dereference the result, so call them only for an entity whose forge is present.
OcForgeZone *ForgeOf(const GameEntity &entity) {
    return entity.hasForgeZone() ? entity.forgeZone().Data.Get() : nullptr;
}

void ShowStock(OcForgeZone &forge, const std::string &text) {
    if (engine::Text *amount = forge.TextAmount())
        amount->SetText(text);
}

int32_t Stock(const OcForgeZone &forge) {
    return forge.currencyCurrent ? forge.currencyCurrent->Amount() : 0;
}

// The level-0 step of the soldier's table with a price, or none.
const CharacterUpgradeParameters *UpgradeStep(const CharacterView &soldier) {
    const CharacterData *data = soldier.CharacterData();
    const CharacterUpgradeData *table = data != nullptr ? data->UpgradeData() : nullptr;
    const CharacterUpgradeParameters *step = table != nullptr ? table->GetForLevels(0) : nullptr;
    // A step without a price is treated as no step, which lets Upgrade read currencyAmount without
    // a test of its own.
    return step != nullptr && step->currencyAmount ? step : nullptr;
}

} // namespace

ForgeZoneAddedReactiveSystem::ForgeZoneAddedReactiveSystem(GameContext &context,
                                                           ICharactersController &charactersController,
                                                           ICurrencyController &currency)
    : ReactiveSystem(context.CreateCollector({GameMatcher::ForgeZone().Added()})),
      _charactersController(charactersController), _currency(currency) {}

// The building view is required because Prepare reads it and ties two of its subscriptions to the
// view's lifetime.
bool ForgeZoneAddedReactiveSystem::Filter(GameEntity &entity) {
    return entity.hasForgeZone() && entity.hasBuildingView() && !entity.isDestroyed();
}

void ForgeZoneAddedReactiveSystem::Execute(std::vector<GameEntity *> &entities) {
    for (GameEntity *entity : entities)
        Prepare(*entity);
}

void ForgeZoneAddedReactiveSystem::Prepare(GameEntity &entity) {
    OcForgeZone *forge = ForgeOf(entity);
    BuildingView *view = entity.buildingView().BuildingView.Get();
    if (forge == nullptr || view == nullptr)
        return;
    // Comes before the stock is created, because the stock takes its currency from the bound
    // requirement. Without a requirement the stock still exists, with a null currency and amount
    // 0.
    BindRequired(*forge);
    const CurrencyData *currency = forge->CurrencyRequired() ? forge->CurrencyRequired()->Currency() : nullptr;
    forge->currencyCurrent = std::make_shared<CurrencyAmount>(currency, 0);
    SetActive(forge->ResourceTriggerZone(), false);
    SetActive(forge->WorkIndicator(), false);
    SetActive(forge->TextAmount(), false);

    // The handlers outlive this call, so they hold a reference and resolve it on each event. An
    // entity that is gone resolves to null and the event is dropped.
    engine::EntityRef<GameEntity> ref(&entity);
    if (TriggerZone *zone = forge->ResourceTriggerZone()) {
        zone->OnActivate()
            .Subscribe([this, ref](engine::Collider *) {
                if (GameEntity *found = ref.Get())
                    Pay(*found);
            })
            .AddTo(zone->Lifetime());
    }
    // Each forge listens to the same stream of created characters, so one new soldier reaches the
    // handler of every prepared forge. Enemies and null characters are dropped here, before
    // Upgrade.
    _charactersController.OnCreateCharacter()
        .Subscribe([this, ref](CharacterView *soldier) {
            GameEntity *found = ref.Get();
            if (found != nullptr && soldier != nullptr && !soldier->IsEnemy())
                Upgrade(*found, *soldier);
        })
        .AddTo(view->Lifetime());
    view->OnActive()
        .Subscribe([this, ref](bool isActive) {
            GameEntity *found = ref.Get();
            if (found != nullptr && isActive)
                Open(*found);
        })
        .AddTo(view->Lifetime());
    // A building activated before this first frame (restored from the save) has no activation left to hear.
    if (view->IsActive())
        Open(entity);
}

void ForgeZoneAddedReactiveSystem::BindRequired(OcForgeZone &forge) {
    // Content names the forge's currency by id; the currency service knows the definition.
    CurrencyAmountPtr &required = forge.currencyRequired;
    // Nothing to do when the forge has no requirement or its currency is already resolved.
    if (!required || required->IsValid())
        return;
    // Replaces the whole amount object but keeps its number, so a requirement of 100 stays 100. If
    // the id is unknown, the invalid object stays in place and Pay turns away on it.
    if (const CurrencyData *currency = _currency.GetCurrencyDataById(required->Id()))
        required = std::make_shared<CurrencyAmount>(currency, required->Amount());
    else
        engine::Log::Error(kOwner, "no currency \"" + required->Id() + "\" for the forge " + forge.ObjectName());
}

void ForgeZoneAddedReactiveSystem::Open(GameEntity &entity) {
    OcForgeZone &forge = *ForgeOf(entity);
    SetActive(forge.ResourceTriggerZone(), true);
    SetActive(forge.TextAmount(), true);
    ShowStock(forge, "0");
}

// Tops the stock up to the required amount and charges only the gap. With 100 required and 30 in
// stock, need is 70; after the payment the stock is 100 again.
void ForgeZoneAddedReactiveSystem::Pay(GameEntity &entity) {
    OcForgeZone &forge = *ForgeOf(entity);
    const CurrencyAmountPtr &required = forge.CurrencyRequired();
    if (!required || !required->IsValid())
        return;
    auto need = std::make_shared<CurrencyAmount>(required->Currency(), required->Amount() - Stock(forge));
    // All or nothing: a leader who cannot pay the whole gap pays nothing.
    if (!_currency.HasCurrency(*need))
        return;
    _currency.SpendCurrency(need, true);
    forge.currencyCurrent->AddAmount(need->Amount());
    SetActive(forge.WorkIndicator(), true);
    // Reopens the forge for Upgrade, which ignores soldiers while this flag is false.
    entity.forgeZone().CanProduce = true;
    ShowStock(forge, ExtensionsUi::FormatNumber(Stock(forge)));
}

// Charges one soldier's price per call. With a stock of 25 and a price of 10, two soldiers leave
// 15 and then 5; the third finds 5 below 10, gets nothing, and the forge stops until the next Pay.
void ForgeZoneAddedReactiveSystem::Upgrade(GameEntity &entity, CharacterView &soldier) {
    auto &record = entity.forgeZone();
    OcForgeZone &forge = *ForgeOf(entity);
    if (!record.CanProduce)
        return;
    const CharacterUpgradeParameters *step = UpgradeStep(soldier);
    // Currencies are matched by id, not by object. A soldier with no price, or with a price in
    // another currency, passes by without using stock or stopping the forge.
    if (step == nullptr || !forge.CurrencyRequired() || step->currencyAmount->Id() != forge.CurrencyRequired()->Id())
        return;
    const int32_t price = step->currencyAmount->Amount();
    if (Stock(forge) < price) {
        SetActive(forge.WorkIndicator(), false);
        record.CanProduce = false;
        return;
    }
    soldier.UpgradeDamage(0);
    forge.currencyCurrent->RemoveAmount(price);
    ShowStock(forge, ExtensionsUi::FormatNumber(Stock(forge)));
    record.CanProduce = Stock(forge) > 0;
}

} // namespace game
