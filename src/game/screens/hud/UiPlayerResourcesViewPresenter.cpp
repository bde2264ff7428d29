/*
 * Creates a pill when a currency is initialised and keeps it in step with the balance afterwards.
 * _resourceItemViews links the two paths: CurrencyInit fills it, and OnResourcesChange ignores ids
 * it doesn't hold. Both paths store the amount through SetAmountAndCheckShowItem, which also
 * decides visibility, while only a change to a visible pill goes on to Animate.
 */
#include "game/screens/hud/UiPlayerResourcesViewPresenter.h"

#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/ui_framework/ExtensionsUi.h"
#include "game/ui_framework/UiViewExtensions.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace game {
namespace {

constexpr float kCountDuration = 0.3f;
constexpr float kPunch = 0.1f;
// Shorter than the count, so the punch is over by the time the count's end sets the icon scale
// back to 1.
constexpr float kPunchDuration = 0.2f;
constexpr int kPunchVibrato = 10;
constexpr float kPunchElasticity = 1.0f;

void SetIconScale(UiResourceItemView &item, float scale) {
    if (engine::Image *icon = item.imageIcon.Get())
        icon->GetTransform().SetLocalScale(glm::vec3(scale));
}

void WriteAmount(UiResourceItemView &item, int32_t value) {
    if (engine::Text *text = item.textAmount.Get())
        text->SetText(ExtensionsUi::FormatNumber(value));
}

} // namespace

UiPlayerResourcesViewPresenter::UiPlayerResourcesViewPresenter(ICurrencyController &currencies,
                                                               ISceneController &sceneController)
    : _currencies(currencies), _sceneController(sceneController) {}

void UiPlayerResourcesViewPresenter::Initialize() {
    UiPresenter::Initialize();
    UiPlayerResourcesView *view = View();
    // Returning before the subscriptions means no pill is created on a travel level, and
    // GetResourceItems stays empty there.
    if (_sceneController.IsTravelLevel()) {
        if (view != nullptr)
            view->GameObject().SetActive(false);
        return;
    }
    Disposables.Add(_currencies.OnCurrencyInit().Subscribe([this](const std::string &id) { CurrencyInit(id); }));
    Disposables.Add(_currencies.OnCurrencyChange().Subscribe([this](const std::string &id) { OnResourcesChange(id); }));
}

void UiPlayerResourcesViewPresenter::ShowPanel() {
    if (UiPlayerResourcesView *view = View())
        view->Show(true);
}

void UiPlayerResourcesViewPresenter::HidePanel() {
    if (UiPlayerResourcesView *view = View())
        view->Hide();
}

// Unknown currencies, those with XP and those that stack on the player get no pill. Both currency
// handlers use this filter, so they agree on which ids count.
bool UiPlayerResourcesViewPresenter::HasItem(const CurrencyData *currency) {
    return currency != nullptr && !currency->HasXp() && !currency->ShouldPlayerStack();
}

void UiPlayerResourcesViewPresenter::CurrencyInit(const std::string &id) {
    const CurrencyData *currency = _currencies.GetCurrencyDataById(id);
    UiPlayerResourcesView *view = View();
    // A repeated init for the same id stops here; a second pill would replace the first in the map
    // and leave it on the bar without updates.
    if (!HasItem(currency) || view == nullptr || _resourceItemViews.count(id) != 0)
        return;
    const int32_t amount = _currencies.GetAmount(id);
    CollectionResourceItem *collection =
        currency->IsImportant() ? view->collectionImportantResourceItems.Get() : view->collectionResourceItems.Get();
    UiResourceItemView *item = collection != nullptr ? collection->AddItem() : nullptr;
    if (item == nullptr)
        return;
    item->IsImportant = currency->IsImportant();
    // The background icon is used only for an important currency that has one; otherwise the plain
    // icon is shown.
    const bool useBackground = item->IsImportant && currency->IconBg() != nullptr;
    if (engine::Image *icon = item->imageIcon.Get())
        icon->sprite = useBackground ? currency->IconBg() : currency->Icon();
    WriteAmount(*item, amount);
    item->CurrencyId = id;
    // Stored before the amount is set, because UpdateNormalRoot looks through this map: a first
    // normal currency with a balance would otherwise leave the root hidden.
    _resourceItemViews[id] = item;
    if (!item->IsImportant)
        item->GameObject().SetActive(false);
    SetAmountAndCheckShowItem(*item, amount);
}

// Important items only have their amount stored. A normal item appears at its first non-zero
// amount and is never hidden again here: going 0, 5, 0, 3 activates it and signals once, at 5.
void UiPlayerResourcesViewPresenter::SetAmountAndCheckShowItem(UiResourceItemView &item, int32_t value) {
    item.Amount = value;
    if (item.IsImportant)
        return;
    if (value != 0 && !item.HasSetValueNotZero) {
        item.GameObject().SetActive(true);
        item.HasSetValueNotZero = true;
        _onHasSetValueNotZero.OnNext(item.CurrencyId);
    }
    UpdateNormalRoot();
}

// Hides the whole normal group when its amounts are all zero. With items at 5 and 0 the root is
// shown; once the 5 is spent the root goes, although the first item itself stays active.
void UiPlayerResourcesViewPresenter::UpdateNormalRoot() {
    UiPlayerResourcesView *view = View();
    CollectionResourceItem *collection = view != nullptr ? view->collectionResourceItems.Get() : nullptr;
    engine::Transform *root = collection != nullptr ? collection->CollectionRoot() : nullptr;
    if (root == nullptr)
        return;
    bool anyNonZero = false;
    for (const auto &[id, item] : _resourceItemViews)
        anyNonZero = anyNonZero || (!item->IsImportant && item->Amount != 0);
    root->GameObject().SetActive(anyNonZero);
}

void UiPlayerResourcesViewPresenter::OnResourcesChange(const std::string &id) {
    if (!HasItem(_currencies.GetCurrencyDataById(id)))
        return;
    auto found = _resourceItemViews.find(id);
    if (found == _resourceItemViews.end())
        return;
    UiResourceItemView &item = *found->second;
    // Read before the new value overwrites it, as the count starts from here.
    const int32_t previous = item.Amount;
    const int32_t *balance = _currencies.Currencies() ? _currencies.Currencies()->Find(id) : nullptr;
    // A currency without an entry in the balances counts as 0.
    const int32_t value = balance != nullptr ? *balance : 0;
    // Must come before the visibility check below: it may switch the item or its root on, so a
    // first gain is animated, or switch the root off, so spending the last normal resource isn't.
    SetAmountAndCheckShowItem(item, value);
    // A hidden item keeps its old text until a change while it is shown.
    if (!item.GameObject().ActiveInHierarchy())
        return;
    Animate(item, previous, value);
}

void UiPlayerResourcesViewPresenter::Animate(UiResourceItemView &item, int32_t previous, int32_t value) {
    // Completing runs the running count's own end: its item's final number and icon scale.
    if (_tweenAmount.IsActive())
        _tweenAmount.Complete();
    // The handles are shared by all items, so the punch of the previous change, perhaps on another
    // icon, ends here.
    _tweenScale.Kill();
    engine::TweenRunner &runner = UiViewExtensions::Runner();
    if (engine::Image *icon = item.imageIcon.Get()) {
        // The new punch starts from normal size, whatever scale an interrupted one left.
        icon->GetTransform().SetLocalScale(glm::vec3(1.0f));
        _tweenScale = engine::PunchScale(runner, icon->GetTransform(), glm::vec3(kPunch), kPunchDuration, kPunchVibrato,
                                         kPunchElasticity);
        engine::TieTo(_tweenScale, icon->GameObject());
    }
    // The callbacks go through this reference and check it each time, since the item may be
    // destroyed while the count runs.
    engine::ObjectRef<UiResourceItemView> ref(item);
    // Counts in floats and writes the nearest whole number: going from 10 to 13, a counted 11.5 is
    // shown as 12.
    _tweenAmount =
        runner.Float(static_cast<float>(previous), static_cast<float>(value), kCountDuration, [ref](float counted) {
            if (UiResourceItemView *shown = ref.Get())
                WriteAmount(*shown, static_cast<int32_t>(std::lround(counted)));
        });
    _tweenAmount.OnComplete([this, ref] {
        if (UiResourceItemView *shown = ref.Get())
            SetIconScale(*shown, 1.0f);
        // Drops the finished handle, so the next Animate finds no active count to complete.
        _tweenAmount = {};
    });
    engine::TieTo(_tweenAmount, item.GameObject());
}

} // namespace game
