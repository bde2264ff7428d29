/*
 * Connects the resource tab's widgets to the currency, scene, building, character, save and
 * ballista controllers. The selected currency id is the shared state: the list sets it,
 * UpdateCurrencySelect displays it, and Add and Spend act on it. Both of those go through
 * GetAmountForCurrency, which decides between a typed amount and a change scaled to the balance.
 * Construct must run before Initialize, which queries the scene controller and reads balances
 * right away. CheckButton offers keyboard shortcuts that use the same currency and victory code.
 */
#include "game/screens/console/UiDebugResourcesView.h"

#include "game/battle/ballista/IBallistaService.h"
#include "game/buildings/IBuildingsController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/CompleteLevelTriggerZone.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/characters/CharacterView.h"
#include "game/characters/HitData.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/characters/tasks/CharactersHelper.h"
#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/screens/console/ConsoleText.h"

#include "engine/reactive/Subscription.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <memory>
#include <utility>
#include <vector>

namespace game {
namespace {

constexpr const char *kDefaultCurrency = "RegularCoins";
constexpr const char *kCastleId = "Castle";
// Balance that Add sets when no positive amount is typed and the current balance is zero or less.
constexpr int32_t kAddWhenEmpty = 100;
constexpr int32_t kShortcutAmount = 100;

// Subscribes a copy of the action for as long as the owner's lifetime lasts. An unset button is
// skipped. The owner is a parameter because list rows own their subscriptions separately from the
// tab.
template <class T> void OnClick(const engine::ObjectRef<engine::Button> &button, const UiView &owner, T action) {
    if (engine::Button *b = button.Get())
        b->OnClick().Subscribe([action](engine::Unit) { action(); }).AddTo(owner.Lifetime());
}

void SetShown(const engine::ObjectRef<engine::Button> &button, bool value) {
    if (engine::Button *b = button.Get())
        b->GameObject().SetActive(value);
}

} // namespace

void UiDebugCurrencyItem::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiDebugCurrencyItem>("UiDebugCurrencyItem")
        .Base<UiView>()
        .Field("buttonSelect", &UiDebugCurrencyItem::buttonSelect)
        .Field("icon", &UiDebugCurrencyItem::icon)
        .Field("caption", &UiDebugCurrencyItem::caption);
}

void CollectionDebugCurrencyItem::RegisterType(engine::TypeRegistry &registry) {
    auto type = registry.Type<CollectionDebugCurrencyItem>("CollectionDebugCurrencyItem");
    AddFields(type);
}

void UiDebugItemCurrencyView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiDebugItemCurrencyView;
    registry.Type<U>("UiDebugItemCurrencyView")
        .Base<UiView>()
        .Field("buttonAdd", &U::buttonAdd)
        .Field("buttonSpend", &U::buttonSpend)
        .Field("textAmount", &U::textAmount)
        .Field("icon", &U::icon)
        .Field("dropdown", &U::dropdown)
        .Field("inputField", &U::inputField)
        .Field("buttonCurrency", &U::buttonCurrency)
        .Field("collectionDebugCurrencyItem", &U::collectionDebugCurrencyItem);
}

void UiDebugResourcesView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiDebugResourcesView;
    registry.Type<U>("UiDebugResourcesView")
        .Base<UiView>()
        .Field("uiDebugItemCurrencyView", &U::uiDebugItemCurrencyView)
        .Field("buttonBallistaResetLevel", &U::buttonBallistaResetLevel)
        .Field("buttonRestartLevel", &U::buttonRestartLevel)
        .Field("buttonBuildAllBuildings", &U::buttonBuildAllBuildings)
        .Field("buttonKillAllEnemies", &U::buttonKillAllEnemies)
        .Field("buttonDestroyAllEnemyBuildings", &U::buttonDestroyAllEnemyBuildings)
        .Field("buttonWinNow", &U::buttonWinNow)
        .Field("buttonAdd500", &U::buttonAdd500)
        .Field("buttonKillMainPlayer", &U::buttonKillMainPlayer)
        .Field("buttonResetProfile", &U::buttonResetProfile);
}

void UiDebugResourcesView::Construct(ICurrencyController &currencyController, ISceneController &sceneController,
                                     IBuildingsController &buildingsController,
                                     ICharactersController &charactersController,
                                     IGameDataController &gameDataController, IBallistaService &ballistaService) {
    _currencyController = &currencyController;
    _sceneController = &sceneController;
    _buildingsController = &buildingsController;
    _charactersController = &charactersController;
    _gameDataController = &gameDataController;
    _ballistaService = &ballistaService;
}

void UiDebugResourcesView::Initialize() {
    OnShow()
        .Subscribe([this](UiView *) {
            // Each opening starts with the currency list closed and the balance reread, which
            // covers changes ignored while hidden.
            ShowList(false);
            UpdateCurrencySelect();
        })
        .AddTo(Lifetime());
    // Checked once during setup, so these battle buttons keep the visibility chosen here.
    const bool isTravelLevel = _sceneController->IsTravelLevel();
    for (const auto *button : {&buttonKillAllEnemies, &buttonKillMainPlayer, &buttonWinNow, &buttonBallistaResetLevel,
                               &buttonDestroyAllEnemyBuildings})
        SetShown(*button, isTravelLevel);
    UpdateCurrencySelect();
    UiDebugItemCurrencyView *item = uiDebugItemCurrencyView.Get();
    if (item != nullptr) {
        // Zero is not a positive amount, so until something else is typed Add and Spend work from
        // the balance.
        if (engine::InputField *input = item->inputField.Get())
            input->SetText("0");
        OnClick(item->buttonCurrency, *this, [this] {
            // The list object is activated first and then rebuilt, so its rows follow the balances
            // at the time of the click.
            ShowList(true);
            UpdateCurrenciesList();
        });
        OnClick(item->buttonAdd, *this, [this] { Add(); });
        OnClick(item->buttonSpend, *this, [this] { Spend(); });
    }
    _currencyController->OnCurrencyChange()
        .Subscribe([this](const std::string &) {
            // The changed id is ignored: whichever currency changed, the selected one is redrawn,
            // and only while the tab is visible.
            if (IsShow())
                UpdateCurrencySelect();
        })
        .AddTo(Lifetime());
    OnClick(buttonBallistaResetLevel, *this, [this] { _ballistaService->Reset(); });
    OnClick(buttonRestartLevel, *this, [this] { _sceneController->Restart(); });
    OnClick(buttonBuildAllBuildings, *this, [this] { _buildingsController->BuildAllBuildings(); });
    OnClick(buttonKillAllEnemies, *this, [this] { _charactersController->KillAllEnemies(); });
    OnClick(buttonDestroyAllEnemyBuildings, *this, [this] { _buildingsController->DestroyAllEnemyBuildings(); });
    OnClick(buttonWinNow, *this, [this] { Victory(); });
    OnClick(buttonAdd500, *this, [this] { AddAllCurrencies(); });
    OnClick(buttonKillMainPlayer, *this, [this] { KillMainPlayer(); });
    OnClick(buttonResetProfile, *this, [this] { _gameDataController->Reset(); });
}

void UiDebugResourcesView::UpdateCurrencySelect() {
    // Chosen on first use and then kept, so a later refresh does not replace the player's
    // selection.
    if (_lastSelectedCurrencyId.empty())
        _lastSelectedCurrencyId = DefaultCurrencyId();
    UiDebugItemCurrencyView *item = uiDebugItemCurrencyView.Get();
    if (item == nullptr)
        return;
    if (engine::Text *amount = item->textAmount.Get())
        amount->text = std::to_string(_currencyController->GetAmount(_lastSelectedCurrencyId));
    if (engine::Image *icon = item->icon.Get()) {
        const CurrencyData *data = _currencyController->GetCurrencyDataById(_lastSelectedCurrencyId);
        // A currency without data clears the icon, so the previous currency's picture does not
        // remain.
        icon->sprite = data != nullptr ? data->Icon() : nullptr;
    }
}

std::string UiDebugResourcesView::DefaultCurrencyId() const {
    // Content without that currency would leave the tab acting on nothing:
    // then the first ordinary currency of the balances.
    const auto &balances = _currencyController->Currencies();
    // The usual currency wins when its data exists. It is also the answer when there is no balance
    // table to search.
    if (_currencyController->GetCurrencyDataById(kDefaultCurrency) != nullptr || !balances)
        return kDefaultCurrency;
    for (const auto &balance : *balances) {
        const CurrencyData *currency = _currencyController->GetCurrencyDataById(balance.first);
        // Experience and ticket currencies are passed over. If the table holds only those, the
        // loop finds nothing and the default id is returned after all.
        if (currency != nullptr && !currency->HasXp() && !currency->IsTicket())
            return balance.first;
    }
    return kDefaultCurrency;
}

void UiDebugResourcesView::UpdateCurrenciesList() {
    UiDebugItemCurrencyView *view = uiDebugItemCurrencyView.Get();
    CollectionDebugCurrencyItem *list = view != nullptr ? view->collectionDebugCurrencyItem.Get() : nullptr;
    if (list == nullptr || !_currencyController->Currencies())
        return;
    // Old rows go first; otherwise each opening would append another full set.
    list->Clear();
    for (const auto &balance : *_currencyController->Currencies()) {
        UiDebugCurrencyItem *item = list->AddItem();
        if (item == nullptr)
            continue;
        // Copied, because the click handler runs long after this loop and needs its own id.
        const std::string id = balance.first;
        if (engine::Text *caption = item->caption.Get())
            caption->text = id;
        if (engine::Image *icon = item->icon.Get()) {
            const CurrencyData *data = _currencyController->GetCurrencyDataById(id);
            icon->sprite = data != nullptr ? data->Icon() : nullptr;
        }
        // The row owns this subscription, not the tab, so rebuilding the list does not pile up
        // handlers in the tab's lifetime.
        OnClick(item->buttonSelect, *item, [this, id] {
            _lastSelectedCurrencyId = id;
            ShowList(false);
            UpdateCurrencySelect();
        });
    }
}

void UiDebugResourcesView::ShowList(bool isShown) {
    UiDebugItemCurrencyView *view = uiDebugItemCurrencyView.Get();
    CollectionDebugCurrencyItem *list = view != nullptr ? view->collectionDebugCurrencyItem.Get() : nullptr;
    if (list != nullptr)
        list->GameObject().SetActive(isShown);
}

// Returns true with the typed number when it is positive. Otherwise it returns false and puts the
// current balance in amount, so the callers must check the result before they know what amount
// means. A field with 50 gives true and 50; a field with 0, or text that does not parse, gives
// false and the balance.
bool UiDebugResourcesView::GetAmountForCurrency(int32_t &amount) const {
    UiDebugItemCurrencyView *view = uiDebugItemCurrencyView.Get();
    engine::InputField *input = view != nullptr ? view->inputField.Get() : nullptr;
    int32_t parsed = 0;
    if (input != nullptr && ConsoleText::TryParseInt(input->GetText(), parsed) && parsed > 0) {
        amount = parsed;
        return true;
    }
    amount = _currencyController->GetAmount(_lastSelectedCurrencyId);
    return false;
}

void UiDebugResourcesView::Add() {
    const CurrencyData *currency = _currencyController->GetCurrencyDataById(_lastSelectedCurrencyId);
    if (currency == nullptr)
        return;
    int32_t amount = 0;
    if (GetAmountForCurrency(amount)) {
        _currencyController->AddCurrency(std::make_shared<CurrencyAmount>(currency, amount));
        return;
    }
    // Without a typed amount the balance is doubled: 250 becomes 500, while 0 becomes 100, since
    // doubling zero would change nothing. SetCurrency is used because this is the new total, not a
    // difference.
    const int32_t balance = amount <= 0 ? kAddWhenEmpty : amount * 2;
    _currencyController->SetCurrency(std::make_shared<CurrencyAmount>(currency, balance));
}

void UiDebugResourcesView::Spend() {
    const CurrencyData *currency = _currencyController->GetCurrencyDataById(_lastSelectedCurrencyId);
    if (currency == nullptr)
        return;
    int32_t amount = 0;
    if (GetAmountForCurrency(amount)) {
        _currencyController->SpendCurrency(std::make_shared<CurrencyAmount>(currency, amount));
        return;
    }
    // Without a typed amount the balance is halved with integer division: 250 becomes 125, 5
    // becomes 2 and 1 becomes 0. A balance of zero or less is left alone.
    if (amount > 0)
        _currencyController->SetCurrency(std::make_shared<CurrencyAmount>(currency, amount / 2));
}

void UiDebugResourcesView::AddAllCurrencies() {
    if (!_currencyController->Currencies())
        return;
    // A copy: adding may convert into other currencies and change the table.
    std::vector<std::string> ids;
    for (const auto &balance : *_currencyController->Currencies())
        ids.push_back(balance.first);
    for (const std::string &id : ids) {
        const CurrencyData *currency = _currencyController->GetCurrencyDataById(id);
        // Skips ids without data and the same experience and ticket currencies that
        // DefaultCurrencyId passes over.
        if (currency == nullptr || currency->HasXp() || currency->IsTicket())
            continue;
        _currencyController->AddCurrency(std::make_shared<CurrencyAmount>(currency, kGrantAmount));
    }
}

void UiDebugResourcesView::AddById(const std::string &id, int32_t amount) {
    // An id the content does not define is ignored, so the shortcuts do nothing for a currency
    // that is absent.
    if (const CurrencyData *currency = _currencyController->GetCurrencyDataById(id))
        _currencyController->AddCurrency(std::make_shared<CurrencyAmount>(currency, amount));
}

void UiDebugResourcesView::Victory() {
    // Enemies are killed before the lookups, so this happens even when the castle or the player
    // cannot be found.
    _charactersController->KillAllEnemies();
    // A missing building and a building of another type both give null here, and the player is
    // then not moved.
    auto *castle = dynamic_cast<CompleteLevelTriggerZone *>(_buildingsController->GetBuildingById(kCastleId));
    engine::Transform *leader = _charactersController->PlayerMainTransform();
    TriggerZone *trigger = castle != nullptr ? castle->TriggerZone() : nullptr;
    if (trigger == nullptr || leader == nullptr)
        return;
    leader->SetPosition(trigger->GameObject().GetTransform().Position());
    // Runs after the move because it receives only the transform and so works from the new
    // position.
    CharactersHelper::SetOnNavMeshPosition(*leader);
}

void UiDebugResourcesView::KillMainPlayer() {
    // The damage equals the health left at this moment, so a player with 80 health takes 80.
    if (CharacterView *leader = _charactersController->PlayerMain())
        leader->ApplyDamage(DamageData{leader->Health.Value(), nullptr});
}

void UiDebugResourcesView::CheckButton(int64_t frame, bool isWHeld, bool isSHeld, bool isVHeld) {
    // Lets the shortcuts act at most once per frame number, even if this is called several times
    // in a frame. A key that stays held acts again on the next frame.
    if (_lastFrameKeyPressed == frame)
        return;
    if (isWHeld) {
        _lastFrameKeyPressed = frame;
        AddById("Wood", kShortcutAmount);
    }
    // The keys are tested independently, so W and S held together grant both currencies in the
    // same call.
    if (isSHeld) {
        _lastFrameKeyPressed = frame;
        AddById("Stone", kShortcutAmount);
    }
    if (isVHeld) {
        _lastFrameKeyPressed = frame;
        Victory();
    }
}

} // namespace game
