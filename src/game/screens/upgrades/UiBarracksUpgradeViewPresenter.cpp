/*
 * Drives the barracks upgrade panel from opening to the next level and back. Open reads the price
 * and the upgrade verdict from the providers, stores the building and a copy of its price, then
 * fills in the buttons, stars, squad preview and blocking condition. Paid clicks go straight to
 * LevelUp, while a watched advertisement or a ticket goes through Reward first. LevelUp signals
 * the upgrade, charges if it was paid, and calls Open again on the same building, so the panel
 * refreshes without closing. _hasUpgradeBefore links these steps: it selects the animated refresh
 * and keeps Close from asking for an interstitial.
 */
#include "game/screens/upgrades/UiBarracksUpgradeViewPresenter.h"

#include "game/battle/formations/PrototypeSquadFormation.h"
#include "game/battle/formations/SquadFormation.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcBuildingCharacterLevel.h"
#include "game/buildings/components/OcProductionAdvancedCharacter.h"
#include "game/buildings/upgrades/ProductionAdvanceCharacterData.h"
#include "game/characters/CharacterData.h"
#include "game/characters/CharacterView.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/RequiredBuildingData.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/level/PoolController.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/providers/IUpgradeProvider.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/monetisation/AnalyticsCounters.h"
#include "game/monetisation/IAdController.h"
#include "game/screens/common/ButtonRewardSmart.h"
#include "game/screens/common/CollectionUiViews.h"
#include "game/screens/common/EUiOfferAction.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/common/UiHelper.h"
#include "game/ui_framework/CompositeFormat.h"
#include "game/ui_framework/ExtensionsUi.h"
#include "game/ui_framework/ILocalizationProvider.h"

#include "engine/anim/Animator.h"
#include "engine/behaviour/GraphOwner.h"
#include "engine/di/Injectors.h"
#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace game {
namespace {

// The panel for production buildings repeats these two place strings in its own source, so a
// change to either has to be made in both.
constexpr const char *kPlaceClose = "ad_interstitial_ui_barrack_close";
constexpr const char *kPlaceUpgraded = "ad_interstitial_event_building_upgraded";
// Click-through events carry this place, while their count is read under AdPlacement; the two
// strings differ and are not interchangeable.
constexpr const char *kClickThroughPlace = "none_ad_rewarded_upgrade_building_level";

// An unset reference turns the call into a no-op, as in the two helpers below, so a panel layout
// may leave out any element that is reached through them.
void Switch(const engine::ObjectRef<engine::SceneObject> &object, bool value) {
    if (engine::SceneObject *target = object.Get())
        target->SetActive(value);
}

void SwitchButton(const engine::ObjectRef<engine::Button> &button, bool value) {
    if (engine::Button *target = button.Get())
        target->GameObject().SetActive(value);
}

void WriteText(const engine::ObjectRef<engine::Text> &text, const std::string &value) {
    if (engine::Text *target = text.Get())
        target->SetText(value);
}

// The first entry of the price, as every paid button shows it.
void WritePrice(UiCurrencyView *view, const CurrencyAmount &first) {
    // A missing currency leaves the old icon in place, but the amount is still written.
    if (view == nullptr)
        return;
    if (engine::Image *icon = view->icon.Get(); icon != nullptr && first.Currency() != nullptr)
        icon->sprite = first.Currency()->Icon();
    if (engine::Text *amount = view->textAmount.Get())
        amount->SetText(ExtensionsUi::FormatNumber(first.Amount()));
}

// The preview squad only stands and animates: off the navigation mesh and
// out of its behaviour graph, so it neither walks nor looks for enemies.
void MakeStill(engine::SceneObject &soldier) {
    // Agents and graphs are switched off one by one rather than by deactivating the object, since
    // the soldier has to stay visible and its animators have to keep running.
    for (engine::NavAgent *agent : soldier.GetComponentsInChildren<engine::NavAgent>(true))
        agent->SetEnabled(false);
    for (engine::GraphOwner *graph : soldier.GetComponentsInChildren<engine::GraphOwner>(true))
        graph->SetEnabled(false);
}

// Recursion stops at an inactive object, so that object and everything below it keep their layers.
// Whatever should be drawn with the preview must therefore be attached and active before this is
// called.
void SetLayerOfActive(engine::SceneObject &object, int layer) {
    if (!object.ActiveSelf())
        return;
    object.SetLayer(layer);
    engine::Transform &transform = object.GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i)
        SetLayerOfActive(transform.GetChild(i).GameObject(), layer);
}

} // namespace

// Only stores references, so every service passed in must outlive the presenter. Nothing touches
// the view until Initialize.
UiBarracksUpgradeViewPresenter::UiBarracksUpgradeViewPresenter(
    engine::Scope &container, GameConfig &gameConfig, ICurrencyController &currencyController,
    IUpgradeProvider &upgradeProvider, PoolController &poolController, IAdController &adController,
    IBuildingsProvider &buildingsProvider, engine::IPreferences &preferences)
    : _container(container), _gameConfig(gameConfig), _currencyController(currencyController),
      _upgradeProvider(upgradeProvider), _poolController(poolController), _adController(adController),
      _buildingsProvider(buildingsProvider), _preferences(preferences) {}

// Hides the panel and wires its buttons once. The handlers read _entity at click time instead of
// capturing a building, so they serve whichever one Open stored last. Each subscription goes into
// Disposables, because the lambdas capture this and must not outlive the presenter.
void UiBarracksUpgradeViewPresenter::Initialize() {
    UiPresenter::Initialize();
    UiBarracksUpgradeView *view = View();
    if (view == nullptr)
        return;
    view->GameObject().SetActive(false);
    for (const auto *close : {&view->buttonClose, &view->buttonCloseBack}) {
        if (engine::Button *button = close->Get())
            Disposables.Add(button->OnClick().Subscribe([this] { Close(); }));
    }
    // The three paid buttons share one handler. Each lambda holds a reference to its own button,
    // so a click is judged by the interactable state of the button that was pressed, which Open
    // sets from price, balance and rules.
    for (const auto *paid : {&view->buttonUpgrade, &view->buttonUpgradeHuge, &view->buttonUpgradeHugeNormal}) {
        engine::Button *button = paid->Get();
        if (button == nullptr)
            continue;
        engine::ObjectRef<engine::Button> ref(*button);
        Disposables.Add(button->OnClick().Subscribe([this, ref] {
            GameEntity *entity = _entity.Get();
            if (ref && ref->IsInteractable() && entity != nullptr)
                LevelUp(*entity, false);
        }));
    }
    if (ButtonRewardSmart *free = view->buttonUpgradeFree.Get())
        Disposables.Add(free->OnRewardClick(AdPlacement, [this] { RewardedUpgrade(); }));
    // No interactable check is made here; Reward asks the upgrade provider itself before it takes
    // the ticket.
    if (engine::Button *tickets = view->buttonUpgradeTickets.Get())
        Disposables.Add(tickets->OnClick().Subscribe([this] { Reward(true); }));
    // The offer event is sent only when the player has no tickets, matching the panel, which shows
    // the ticket button in place of the advertisement when there are some. A missing ticket
    // currency counts as having none.
    Disposables.Add(view->OnShow().Subscribe([this](UiView *) {
        const CurrencyData *ticket = _currencyController.GetTicketCurrencyData();
        if (ticket == nullptr || _currencyController.GetAmount(ticket->Id()) <= 0)
            _signalBus->Fire(SignalAnalyticsCustomSend{"rewarded_offer", EventData{{"place", AdPlacement}}});
    }));
}

// The power count and the star delays call back into this object, so they are killed before the
// base class is disposed.
void UiBarracksUpgradeViewPresenter::Dispose() {
    _showAfterUpgradeActions.Kill();
    _powerCount.Kill();
    for (engine::Tween &star : _pendingStars)
        star.Kill();
    UiPresenter::Dispose();
}

// Fills the panel for one building, both on a fresh opening and as the refresh after LevelUp. The
// order matters: ShowLevelsInfo builds the squad and sums its power before PlayAfterUpgrade
// animates them, and CountOffer comes last because it reads which buttons ShowPrice and
// ShowRewardButtons left active.
void UiBarracksUpgradeViewPresenter::Open(GameEntity &entity, bool hasUpgradeBeforeOpen) {
    UiBarracksUpgradeView *view = View();
    if (view == nullptr)
        return;
    view->GameObject().GetTransform().SetAsLastSibling();
    // A delayed call left over from an earlier upgrade would bring the stats back too soon;
    // PlayAfterUpgrade schedules a new one.
    _showAfterUpgradeActions.Kill();
    _powerCount.Kill(); // a count still running would write over the new power
    if (UiHelper *stats = view->statsUiHelper.Get())
        stats->Deactivate();

    // HasUpgradePrice hands back a pointer to a list held elsewhere. A false result or a null
    // pointer both mean there is no price, which the panel shows as the maximum rank.
    const std::vector<CurrencyAmountPtr> *price = nullptr;
    const bool hasPrice = _currencyController.HasUpgradePrice(entity, price) && price != nullptr;
    bool hasNextLevel = false;
    const bool canUpgrade = _upgradeProvider.CanUpgrade(entity, hasNextLevel);
    // The list is copied because LevelUp charges from _price after the upgrade signal, when the
    // building may already point at the next level's price. It is also stored ahead of the balance
    // check below, which reads _price.
    if (hasPrice) {
        _hasUpgradeBefore = hasUpgradeBeforeOpen;
        _price = *price;
        _entity = &entity;
        ShowPrice(entity, *price);
    }
    // Paid buttons only with a price and an upgrade that may happen.
    const bool canPay = hasPrice && canUpgrade && _currencyController.HasCurrency(_price);
    for (const auto *paid : {&view->buttonUpgrade, &view->buttonUpgradeHuge, &view->buttonUpgradeHugeNormal}) {
        if (engine::Button *button = paid->Get())
            button->interactable = canPay;
    }
    // The advertisement and the ticket replace the price, so these two buttons depend on the
    // upgrade rules alone and stay usable with an empty balance.
    if (ButtonRewardSmart *free = view->buttonUpgradeFree.Get(); free != nullptr && free->Button)
        free->Button->interactable = canUpgrade;
    if (engine::Button *tickets = view->buttonUpgradeTickets.Get())
        tickets->interactable = canUpgrade;

    // Both markers are set before ShowCondition, which may switch maxRankRoot off again when a
    // required building is what blocks the upgrade.
    Switch(view->maxRankRoot, !hasPrice);
    Switch(view->maxLvlRoot, !canUpgrade);
    if (!canUpgrade)
        ShowCondition(entity);
    ShowLevelsInfo(entity);
    // After an upgrade the panel is already open, so only the upgrade effects play and the show
    // animation is not repeated.
    if (hasUpgradeBeforeOpen)
        PlayAfterUpgrade();
    else
        view->ShowAnimation(this, {});
    ShowRewardButtons();
    CountOffer();
}

// Writes the first price entry into all three paid buttons, then leaves one of them visible
// according to the building's level. The caller must already have checked the view.
void UiBarracksUpgradeViewPresenter::ShowPrice(GameEntity &entity, const std::vector<CurrencyAmountPtr> &price) {
    UiBarracksUpgradeView &view = *View();
    if (!price.empty() && price.front() != nullptr) {
        WritePrice(view.currencyView.Get(), *price.front());
        WritePrice(view.currencyViewHuge.Get(), *price.front());
        WritePrice(view.currencyViewHugeNormal.Get(), *price.front());
    }
    // A building without a view counts as level 0, and a missing advertisement config as limit 0.
    const BuildingView *building = entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
    const int level = building != nullptr ? building->Level() : 0;
    const AdConfig *ads = _gameConfig.GetAdConfigData();
    const int limit = ads != nullptr ? ads->UnitUpgradeRwLevelMax() : 0;
    // Every fourth level gets the huge button, whatever the limit is. With a limit of 6, level 4
    // shows buttonUpgradeHuge, level 5 shows buttonUpgrade and level 7 shows
    // buttonUpgradeHugeNormal. Level 0 also divides evenly, so it takes the huge button. The three
    // conditions exclude one another, and CountOffer relies on that choice.
    const bool huge = level % 4 == 0;
    SwitchButton(view.buttonUpgradeHuge, huge);
    SwitchButton(view.buttonUpgrade, !huge && level <= limit);
    SwitchButton(view.buttonUpgradeHugeNormal, !huge && level > limit);
}

// Explains a refused upgrade by naming the building level it waits for. If the required buildings
// are all in place, or none is reported, the markers set by Open stay as they are.
void UiBarracksUpgradeViewPresenter::ShowCondition(GameEntity &entity) {
    UiBarracksUpgradeView &view = *View();
    const RequiredBuildingData *required = nullptr;
    if (_upgradeProvider.CheckRequiredBuildings(entity, required) || required == nullptr)
        return;
    UiConditionBarracksView *condition = view.uiConditionBarracksView.Get();
    if (condition == nullptr)
        return;
    BuildingView *building = _buildingsProvider.GetBuildingViewById(required->BuildingId());
    const std::string level = std::to_string(required->Level);
    std::string text;
    // A building with its own character level shows the required number beside the star icon, so
    // the sentence leaves the number out. Other buildings get it inside the text: with the words
    // "Need" and "Lvl", a caption "Farm" and level 3, the result is "Need Farm Lvl 3".
    if (building != nullptr && building->GetComponent<OcBuildingCharacterLevel>() != nullptr) {
        text = _localization->Get("general_need", {}) + " " + _localization->Get("general_level", {});
        Switch(condition->rootIconLevelStar, true);
        WriteText(condition->textLevelNumber, level);
    } else {
        const std::string caption = building != nullptr ? building->GetCaptionLocalize() : std::string();
        text = CompositeFormat("{0} {1} {2} {3}", {_localization->Get("general_need", {}), caption,
                                                   _localization->Get("general_lvl", {}), level});
        Switch(condition->rootIconLevelStar, false);
    }
    WriteText(condition->textCaption, text);
    // A building waiting for another one has not reached its last rank, so that marker must not
    // appear next to the condition.
    Switch(view.maxRankRoot, false);
}

// Takes everything from the data row of the barracks' current level, so after an upgrade it shows
// the new stars and squad. The null checks on the component and the row also protect
// BuildSquadPreview, which dereferences the barracks without checking it again.
void UiBarracksUpgradeViewPresenter::ShowLevelsInfo(GameEntity &entity) {
    if (!entity.hasProductionAdvancedCharacter())
        return;
    const OcProductionAdvancedCharacter *barracks = entity.productionAdvancedCharacter().Data.Get();
    const ProductionAdvanceCharacterData *row =
        barracks != nullptr ? barracks->GetCurrentProductionAdvancedCharacterData() : nullptr;
    if (row == nullptr)
        return;
    SetStars(row->StarsCount, _hasUpgradeBefore);
    BuildSquadPreview(entity);
    // The caption is read from the unit template's root, so it does not depend on any soldier
    // having been spawned.
    const engine::Template *unit = barracks->Character();
    const CharacterView *character = unit != nullptr ? unit->Root().GetComponent<CharacterView>() : nullptr;
    if (character != nullptr && character->CharacterData() != nullptr)
        WriteText(View()->textCaption,
                  _localization->Get(character->CharacterData()->GetCaptionTemplateLocalize(), {}));
}

// Rebuilds the star row from nothing, either at once or one star at a time.
void UiBarracksUpgradeViewPresenter::SetStars(int count, bool animated) {
    CollectionUiViews *stars = View()->collectionStars.Get();
    if (stars == nullptr)
        return;
    // Stars still waiting from the previous call would otherwise be added to the new row and make
    // it too long.
    for (engine::Tween &star : _pendingStars)
        star.Kill();
    _pendingStars.clear();
    stars->Clear();
    for (int i = 0; i < count; ++i) {
        if (!animated) {
            AddStar(false);
            continue;
        }
        // Star i waits i times starShowDuration: at 0.2 seconds, three stars appear at 0, 0.2 and
        // 0.4. The delay ignores the time scale, so the row also fills while the game is paused,
        // and it is tied to the panel's object because the callback needs the view.
        engine::Tween star = engine::TweenRunner::Main().DelayedCall(View()->starShowDuration * static_cast<float>(i),
                                                                     [this] { AddStar(true); });
        star.SetIgnoreTimeScale();
        engine::TieTo(star, View()->GameObject());
        _pendingStars.push_back(star);
    }
}

// The collection is checked again here, since an animated star is added some time after SetStars
// looked at it.
void UiBarracksUpgradeViewPresenter::AddStar(bool animated) {
    UiBarracksUpgradeView &view = *View();
    UiView *star = view.collectionStars ? view.collectionStars->AddItem() : nullptr;
    if (star == nullptr)
        return;
    // Only the helper restart depends on the flag; the animator trigger below fires for both kinds
    // of star.
    if (animated) {
        if (UiHelper *helper = star->GameObject().GetComponent<UiHelper>())
            helper->DeactivateAndActivate();
    }
    if (engine::Animator *animator = star->GameObject().GetComponent<engine::Animator>())
        animator->SetTrigger(view.animationTriggerUpgradeFrame);
}

// Replaces the preview with a fresh squad: takes the layout object from the formation, spawns one
// soldier per slot under it, then moves the whole layout to the panel's spawn point. _squadPower
// is summed along the way. Call it only from ShowLevelsInfo or after the same null checks.
void UiBarracksUpgradeViewPresenter::BuildSquadPreview(GameEntity &entity) {
    UiBarracksUpgradeView &view = *View();
    DestroySquadPreview();
    const OcProductionAdvancedCharacter *barracks = entity.productionAdvancedCharacter().Data.Get();
    // The cast gives null both for a missing formation and for one of another type; either way the
    // panel opens with an empty preview, a warning and a power of 0.
    auto *formation = dynamic_cast<SquadFormation *>(barracks->GetSquadFormation());
    PrototypeSquadFormation *prototype = formation != nullptr ? formation->GetPrototypeSquadFormation() : nullptr;
    _squadPower = 0.0f;
    if (prototype == nullptr) {
        engine::Log::Warning(kLogOwner, "the barracks has no squad layout to show");
        return;
    }
    _prototypeSquadFormation = engine::ObjectRef<PrototypeSquadFormation>(*prototype);
    // This covers the layout before any soldier exists; each soldier is stilled separately once it
    // has been spawned.
    MakeStill(prototype->GameObject());
    const int layer = engine::Layers::NameToLayer(kCharacterRenderLayer);
    for (const CharactersTargets &slot : prototype->CharactersIndicators()) {
        engine::Transform *place = slot.Transform.Get();
        engine::SceneObject *soldier = _poolController.Spawn(barracks->Character(), &prototype->GetTransform());
        if (soldier == nullptr || place == nullptr)
            continue;
        // Soldiers are placed in world space while the layout is still where the formation created
        // it. Being its children, they keep their arrangement when the layout is moved below.
        soldier->GetTransform().SetPosition(place->Position());
        MakeStill(*soldier);
        auto *character = soldier->GetComponent<CharacterView>();
        if (character != nullptr && engine::Injectors::Shared().Inject<engine::Component>(_container, *character) !=
                                        engine::InjectResult::Injected)
            engine::Log::Error(kLogOwner, "a soldier of the preview could not be injected");
        // The effect is attached before the layer is set, so that SetLayerOfActive reaches it
        // along with the soldier.
        if (_hasUpgradeBefore)
            SpawnUpgradeEffect(soldier->GetTransform());
        SetLayerOfActive(*soldier, layer);
        if (character != nullptr && character->CharacterData() != nullptr)
            _squadPower += character->CharacterData()->SquadPower();
    }
    // After an upgrade the number is left alone, because PlayAfterUpgrade counts it up from zero
    // and the final value would flash first.
    if (!_hasUpgradeBefore)
        WriteSquadPower(_squadPower);
    if (engine::Transform *spawnPoint = view.spawnPointSquad.Get()) {
        engine::Transform &transform = prototype->GetTransform();
        // The local transform is reset after the new parent is set, so position, rotation and
        // scale come from the spawn point alone.
        transform.SetParent(spawnPoint, false);
        transform.SetLocalPosition(glm::vec3(0.0f));
        transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        transform.SetLocalScale(glm::vec3(1.0f));
    }
}

// The soldiers hang under the layout object, so no separate list of them is kept. The reference is
// cleared so that a second call, for example from Open after Close, does nothing.
void UiBarracksUpgradeViewPresenter::DestroySquadPreview() {
    if (PrototypeSquadFormation *previous = _prototypeSquadFormation.Get())
        engine::Destroy(previous->GameObject());
    _prototypeSquadFormation = {};
}

// The copy gets the pool's default effect lifetime, so nothing here has to remove it. Without a
// configured effect the upgrade simply shows none.
void UiBarracksUpgradeViewPresenter::SpawnUpgradeEffect(engine::Transform &at) {
    const engine::Template *effect = _gameConfig.VfxPrefabCharacterUpgrade();
    if (effect == nullptr)
        return;
    engine::SceneObject *copy = _poolController.Spawn(effect, &at, _poolController.VfxDefaultLifeTime());
    if (copy != nullptr)
        copy->GetTransform().SetPosition(at.Position());
}

// Needs the preview and _squadPower of the new level, so it must follow ShowLevelsInfo. The
// soldiers' animators are triggered at once, while the stats wait for the delay.
void UiBarracksUpgradeViewPresenter::PlayAfterUpgrade() {
    UiBarracksUpgradeView &view = *View();
    if (PrototypeSquadFormation *preview = _prototypeSquadFormation.Get();
        preview != nullptr && !view.animationTriggerCharacterUpgrade.empty()) {
        for (engine::Animator *animator : preview->GameObject().GetComponentsInChildren<engine::Animator>())
            animator->SetTrigger(view.animationTriggerCharacterUpgrade);
    }
    // The delayed call captures a reference to the view instead of this, and does nothing if the
    // view has gone by then.
    engine::ObjectRef<UiBarracksUpgradeView> viewRef(view);
    _showAfterUpgradeActions = engine::TweenRunner::Main().DelayedCall(view.delayShowAfterUpgradeActions, [viewRef] {
        if (!viewRef)
            return;
        if (UiHelper *stats = viewRef->statsUiHelper.Get())
            stats->DeactivateAndActivate();
        if (engine::Animator *animator = viewRef->statsAnimator.Get())
            animator->SetTrigger(viewRef->statsUpgradeTrigger);
    });
    engine::TieTo(_showAfterUpgradeActions, view.GameObject());
    _powerCount.Kill();
    // The count lasts exactly as long as the delay above, so the number reaches its final value
    // about when the stats appear. For a power of 120 it passes 60 halfway if the tween runs
    // linearly.
    _powerCount = engine::TweenRunner::Main().Float(0.0f, _squadPower, view.delayShowAfterUpgradeActions,
                                                    [this](float value) { WriteSquadPower(value); });
    engine::TieTo(_powerCount, view.GameObject());
}

// The fraction is cut off, not rounded: three soldiers of 12.5 sum to 37.5 and show as 37. This
// also keeps the running count in whole numbers.
void UiBarracksUpgradeViewPresenter::WriteSquadPower(float value) {
    WriteText(View()->textSquadPower, ExtensionsUi::FormatNumber(static_cast<int32_t>(std::trunc(value))));
}

// Tickets take precedence over the advertisement, so the two buttons are never switched on
// together.
void UiBarracksUpgradeViewPresenter::ShowRewardButtons() {
    UiBarracksUpgradeView &view = *View();
    const bool hasTickets = _currencyController.HasTickets();
    if (ButtonRewardSmart *free = view.buttonUpgradeFree.Get())
        free->GameObject().SetActive(!hasTickets);
    SwitchButton(view.buttonUpgradeTickets, hasTickets);
}

// Records an offer only when the advertisement button is really visible and neither huge button
// is. Since ShowPrice shows one paid button at a time, that leaves the levels that use the plain
// buttonUpgrade.
void UiBarracksUpgradeViewPresenter::CountOffer() {
    UiBarracksUpgradeView &view = *View();
    auto isShown = [](const auto &ref) { return ref && ref->GameObject().ActiveInHierarchy(); };
    if (!isShown(view.buttonUpgradeFree) || isShown(view.buttonUpgradeHugeNormal) || isShown(view.buttonUpgradeHuge))
        return;
    // The counter is raised before the events, because SendClickThrough reads it back as their
    // count.
    AnalyticsCounters::IncrementAdShowCount(_preferences, AdPlacement);
    SendClickThrough(EUiOfferAction::show);
    SendClickThrough(EUiOfferAction::click);
}

void UiBarracksUpgradeViewPresenter::SendClickThrough(EUiOfferAction action) {
    _signalBus->Fire(SignalAnalyticsCustomSend{
        "custom_ctr", EventData{{"count", AnalyticsCounters::GetAdShowCount(_preferences, AdPlacement)},
                                {"place", kClickThroughPlace},
                                {"action_type", ToString(action)}}});
}

// Both close buttons end here. The IsShow check keeps a second call from repeating the hide
// animation and the interstitial.
void UiBarracksUpgradeViewPresenter::Close() {
    UiBarracksUpgradeView *view = View();
    if (view == nullptr || !view->IsShow())
        return;
    view->HideAnimation(this, {});
    DestroySquadPreview();
    // An upgrade, paid or free, suppresses the closing interstitial; a paid one has already asked
    // for its own in LevelUp.
    if (!_hasUpgradeBefore)
        _signalBus->Fire(SignalShowInterstitial{kPlaceClose});
}

// The claim is reported before any check, so it counts the press even when no advertisement
// follows. The building is checked first, to avoid showing an advertisement for an upgrade that
// would be refused.
void UiBarracksUpgradeViewPresenter::RewardedUpgrade() {
    SendClickThrough(EUiOfferAction::claim);
    if (UpgradableEntity(_entity.Get(), "a rewarded upgrade") == nullptr)
        return;
    if (!_adController.IsRewardedAvailable(AdPlacement))
        return;
    _adController.ShowRewarded(AdPlacement, [this](bool success) {
        if (!success)
            return;
        // Income is reported once the advertisement has been watched; Reward then checks the
        // building again, since its state may have changed in the meantime.
        SendClickThrough(EUiOfferAction::income);
        Reward(false);
    });
}

// The check comes before the spending, so a refused upgrade costs no ticket. LevelUp is told the
// upgrade is free in both cases, which keeps it from charging the price as well.
void UiBarracksUpgradeViewPresenter::Reward(bool spendTicket) {
    GameEntity *entity = UpgradableEntity(_entity.Get(), spendTicket ? "a ticket upgrade" : "a free upgrade");
    if (entity == nullptr)
        return;
    if (spendTicket)
        _currencyController.SpendTicketReward();
    LevelUp(*entity, true);
}

void UiBarracksUpgradeViewPresenter::ButtonUpgrade() {
    if (GameEntity *entity = _entity.Get())
        LevelUp(*entity, false);
}

// Uses the same trigger name that AddStar sends to the stars, so renaming it affects both
// animators.
void UiBarracksUpgradeViewPresenter::PlayFrameAnimation() {
    UiBarracksUpgradeView *view = View();
    engine::SceneObject *frame = view != nullptr ? view->frameUnits.Get() : nullptr;
    if (engine::Animator *animator = frame != nullptr ? frame->GetComponent<engine::Animator>() : nullptr)
        animator->SetTrigger(view->animationTriggerUpgradeFrame);
}

// Shared gate of the paid, rewarded and ticket paths. A null building is refused like a blocked
// one, and the text passed in tells the log which attempt it was.
GameEntity *UiBarracksUpgradeViewPresenter::UpgradableEntity(GameEntity *entity, const char *what) {
    bool hasNextLevel = false;
    if (entity != nullptr && _upgradeProvider.CanUpgrade(*entity, hasNextLevel))
        return entity;
    engine::Log::Warning(kLogOwner, std::string(what) + " refused: the barracks cannot be upgraded");
    return nullptr;
}

// Common end of all upgrade paths. It signals the upgrade, charges the stored price if it was
// paid, then reopens the panel to read the new level.
void UiBarracksUpgradeViewPresenter::LevelUp(GameEntity &entity, bool isFree) {
    if (UpgradableEntity(&entity, isFree ? "a free upgrade" : "a paid upgrade") == nullptr)
        return;
    // Set here as well as in Open, because Open stores the flag only when there is a price; after
    // the last level the stars and the preview still need it.
    _hasUpgradeBefore = true;
    _signalBus->Fire(SignalStartBuildingUpgrade{&entity});
    if (!isFree) {
        // Every entry is charged, although the buttons display only the first.
        for (const CurrencyAmountPtr &amount : _price)
            _currencyController.SpendCurrency(amount, true);
        _signalBus->Fire(SignalShowInterstitial{kPlaceUpgraded});
    }
    Open(entity, true);
}

} // namespace game
