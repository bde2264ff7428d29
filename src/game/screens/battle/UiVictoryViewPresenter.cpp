/*
 * Runs the battle result screen from its opening to the load of the next scene. Initialize wires
 * the buttons and a lost travel to Open, which resets the screen and schedules the reward tiles,
 * the experience bar and the close button through Later. A press must first pass TakePress, which
 * locks the buttons through the shared _pressed flag; it then leads to PaySingle or PayDoubled,
 * both ending in FinishPayment, and at last to Close. The delayed calls and slider tweens hold a
 * pointer to the presenter or act on its view, so Dispose has to kill them.
 */
#include "game/screens/battle/UiVictoryViewPresenter.h"

#include "game/battle/IBattleController.h"
#include "game/battle/IProgressBattleController.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/currencies/IPlayerService.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/MissionsData.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataLoadController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/guidance/IMissionsController.h"
#include "game/monetisation/AnalyticsCounters.h"
#include "game/monetisation/IAdController.h"
#include "game/screens/IUiBattleActivateMapViewPresenter.h"
#include "game/screens/common/ButtonRewardSmart.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/common/UiHelper.h"
#include "game/screens/common/UiStarsView.h"
#include "game/ui_framework/ExtensionsUi.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <memory>

namespace game {
namespace {

void SetShown(const engine::ObjectRef<engine::SceneObject> &object, bool value) {
    if (engine::SceneObject *target = object.Get())
        target->SetActive(value);
}

void SetText(const engine::ObjectRef<engine::Text> &text, const std::string &value) {
    if (engine::Text *target = text.Get())
        target->SetText(value);
}

// An empty reference gives null, so callers can treat a missing smart button and a smart button
// without its inner Button alike.
engine::Button *ButtonOf(const engine::ObjectRef<ButtonRewardSmart> &smart) {
    return smart ? smart->Button.Get() : nullptr;
}

} // namespace

UiVictoryViewPresenter::UiVictoryViewPresenter(IBattleController &battle, IProgressBattleController &progress,
                                               ICurrencyController &currency, IPlayerService &player,
                                               GameConfig &gameConfig, ICharactersController &characters,
                                               IAdController &ads, ISceneController &sceneController,
                                               IGameDataLoadController &gameDataLoad, IMissionsController &missions,
                                               engine::IPreferences &preferences,
                                               IUiBattleActivateMapViewPresenter *map)
    : _services(Services{battle, progress, currency, player, gameConfig, characters, ads, sceneController, gameDataLoad,
                         missions, preferences, map}) {}

void UiVictoryViewPresenter::Initialize() {
    // A double built with the default constructor has no _services, so nothing below is wired for
    // it.
    UiPresenter::Initialize();
    UiVictoryView *view = View();
    if (view == nullptr || !_services)
        return;
    view->GameObject().SetActive(false);
    // OnRewardClick passes a click on only while a rewarded ad is ready, so PressReward does not
    // run for clicks made during the button's wait.
    if (ButtonRewardSmart *reward = view->buttonReward.Get())
        Disposables.Add(reward->OnRewardClick(AdPlacement, [this] { PressReward(); }));
    if (engine::Button *tickets = view->buttonTickets.Get())
        Disposables.Add(tickets->OnClick().Subscribe([this] { PressTickets(); }));
    if (engine::Button *close = view->buttonClose.Get())
        Disposables.Add(close->OnClick().Subscribe([this] { PressClose(); }));
    // The ad offer is reported only when the player has no tickets, because with tickets the
    // ticket button takes the place of the ad button.
    Disposables.Add(OnShow().Subscribe([this](UiPresenter<> *) {
        if (_services->currency.GetTicketCurrencyAmount() <= 0)
            _signalBus->Fire(SignalAnalyticsCustomSend{"rewarded_offer", EventData{{"place", AdPlacement}}});
    }));
    Disposables.Add(_services->battle.OnTravelLose().Subscribe([this] { Open(); }));
}

void UiVictoryViewPresenter::Dispose() {
    // The delayed calls capture this presenter, so they must not fire once it is gone.
    for (engine::Tween &delay : _delays)
        delay.Kill();
    _delays.clear();
    _sliderAdd.Kill();
    _slider.Kill();
    // A fade still running would call back into this presenter.
    if (UiVictoryView *view = View())
        view->Tween.Kill();
    UiPresenter::Dispose();
}

// Unscaled time lets the screen go on while the game is slowed or paused through the time scale.
// The handle is kept so that Dispose can cancel the call; handles of finished calls stay in the
// list until then.
void UiVictoryViewPresenter::Later(float delay, std::function<void()> call) {
    engine::Tween tween = engine::TweenRunner::Main().DelayedCall(delay, std::move(call));
    tween.SetIgnoreTimeScale();
    _delays.push_back(tween);
}

void UiVictoryViewPresenter::Open() {
    UiVictoryView *view = View();
    if (view == nullptr || !_services)
        return;
    // The stars are saved and the collecting is stopped before anything here reads the resource
    // lists, so the tiles and the payment start from a battle that no longer gathers.
    _services->battle.SaveCompleteLevelStarsCount();
    _services->progress.StopCollectResource();

    view->GameObject().GetTransform().SetAsLastSibling();
    // The presenter can be opened more than once, so the lock left by the last press is lifted
    // together with the buttons it disabled.
    _pressed = false;
    SetButtonsInteractable(true);
    // Tickets and the ad are two ways to the same doubled pay, and exactly one of the two buttons
    // is shown.
    const bool hasTickets = _services->currency.HasTickets();
    if (engine::Button *tickets = view->buttonTickets.Get())
        tickets->GameObject().SetActive(hasTickets);
    if (ButtonRewardSmart *reward = view->buttonReward.Get())
        reward->GameObject().SetActive(!hasTickets);

    if (UiStarsView *stars = view->starsView.Get())
        stars->SetStarsCount(_services->progress.GetCurrentStarsCount(), true);

    // The close button is hidden at first and comes back after showButtonCloseDelay, 2 seconds by
    // default. The delayed call holds an ObjectRef, not a raw pointer, because the button may be
    // destroyed in the meantime.
    if (engine::Button *close = view->buttonClose.Get()) {
        close->GameObject().SetActive(false);
        engine::ObjectRef<engine::Button> ref(*close);
        // A press before the delay made every button unusable; the close stays so.
        Later(view->showButtonCloseDelay, [this, ref] {
            if (engine::Button *target = ref.Get()) {
                target->interactable = !_pressed;
                target->GameObject().SetActive(true);
            }
        });
    }

    if (CharacterView *leader = _services->characters.PlayerMain())
        leader->SetCanBeAttacked(false);
    _signalBus->Fire(SignalHideAllUi{});

    // All three forms start hidden, also after an earlier opening; ShowXp later turns on just one
    // of them.
    SetShown(view->progressBarXpRoot, false);
    SetShown(view->progressBarXpNextLevelRoot, false);
    SetShown(view->progressBarMaxLevel, false);
    view->ShowAnimation(this, {});

    // Both delays count from the opening. With the defaults, the first tile and the experience bar
    // appear at 0.5 seconds, well before the close button.
    Later(view->spawnResourcesDelay, [this] { ShowItems(); });
    Later(view->showXpDelay, [this] { ShowXp(); });

    // The counter is raised before the events are sent, because SendClickThrough reads it and the
    // count must include this showing.
    AnalyticsCounters::IncrementAdShowCount(_services->preferences, AdPlacement);
    // Both actions are sent on opening, with no press involved; claim and income come from
    // PressReward.
    SendClickThrough(EUiOfferAction::show);
    SendClickThrough(EUiOfferAction::click);
}

void UiVictoryViewPresenter::ShowItems() {
    UiVictoryView *view = View();
    CollectionUiDefeatResourceItem *collection = view != nullptr ? view->collectionUiDefeatResourceItem.Get() : nullptr;
    if (collection == nullptr)
        return;
    // Tiles of an earlier opening are removed, or the new ones would be added after them.
    collection->Clear();
    // Copied: the controller refills its list on the next query.
    const std::vector<CurrencyAmountPtr> amounts = _services->progress.GetCollectedResourcesWithReward();
    float delay = 0.0f;
    // Skipped entries do not advance the delay, so the tiles stay evenly spaced: three shown
    // rewards appear 0, 0.2 and 0.4 seconds after this call with the default step. Experience is
    // left out because ShowXp presents it.
    for (const CurrencyAmountPtr &amount : amounts) {
        if (amount == nullptr || !amount->IsValid() || amount->Currency()->HasXp())
            continue;
        engine::ObjectRef<CollectionUiDefeatResourceItem> ref(*collection);
        // The shared pointer is captured by value, which keeps the amount alive after the local
        // list is gone. The collection is looked up again when the call runs, since it may have
        // been destroyed.
        Later(delay, [this, ref, amount] {
            CollectionUiDefeatResourceItem *target = ref.Get();
            UiResourceItem *item = target != nullptr ? target->AddItem() : nullptr;
            if (item == nullptr)
                return;
            item->currencyAmount = amount;
            if (UiCurrencyView *currency = item->currencyView.Get()) {
                if (engine::Image *icon = currency->icon.Get())
                    icon->sprite = amount->Currency()->Icon();
                if (engine::Text *text = currency->textAmount.Get())
                    text->SetText(ExtensionsUi::FormatNumber(amount->Amount()));
            }
            if (UiHelper *helper = item->GameObject().GetComponent<UiHelper>())
                helper->DeactivateAndActivate();
        });
        delay += View()->spawnResourceItemDelay;
    }
}

void UiVictoryViewPresenter::ShowXp() {
    UiVictoryView *view = View();
    if (view == nullptr)
        return;
    // GetLevelByXp returns the level and fills span, which is used below as the experience the
    // current level needs.
    int32_t span = 0;
    const int32_t level = _services->player.GetLevelByXp(span);
    // At the top level there is nothing to fill, so only the level number is shown and the sliders
    // are not touched.
    if (level >= _services->gameConfig.PlayerMaxLevel()) {
        SetShown(view->progressBarMaxLevel, true);
        SetText(view->textMaxLevelXp, std::to_string(level));
        return;
    }
    int32_t gained = 0;
    // Only the first valid experience entry counts; without one, gained stays 0 and the bar does
    // not move.
    for (const CurrencyAmountPtr &amount : _services->progress.GetCollectedResourcesWithReward()) {
        if (amount != nullptr && amount->IsValid() && amount->Currency()->IsXp()) {
            gained = amount->Amount();
            break;
        }
    }
    const int32_t inLevel = _services->player.GetDifferenceXp();
    // A span of zero would divide by zero, so 1 stands in for it. With a span of 200 and 50
    // already in the level, both sliders start at 0.25.
    const float span0 = span > 0 ? static_cast<float>(span) : 1.0f;
    const float before = static_cast<float>(inLevel) / span0;
    for (const auto *slider : {&view->sliderXp, &view->sliderAddXp})
        if (engine::Slider *target = slider->Get())
            target->SetValue(before);
    // Reaching the span exactly already completes the level: with 50 of 200 in the level, a gain
    // of 150 selects this form, while 149 still selects the gaining form.
    if (gained + inLevel >= span) {
        SetShown(view->progressBarXpNextLevelRoot, true);
        SetText(view->textNextLevelXp, std::to_string(level));
        return;
    }
    SetShown(view->progressBarXpRoot, true);
    SetText(view->textLevelXp, std::to_string(level));
    SetText(view->textProgressXp, "+" + std::to_string(gained));
    // Continuing the example, a gain of 30 gives (30 + 50) / 200, so the sliders move from 0.25 to
    // 0.4.
    const float after = static_cast<float>(gained + inLevel) / span0;
    const float duration = view->sliderAnimationDuration;
    // The target and duration are captured by value because a copy of this lambda runs after
    // ShowXp has returned. The start is read from the slider when the tween is created.
    auto moveSlider = [after, duration](engine::Slider *slider) {
        engine::ObjectRef<engine::Slider> ref(*slider);
        return engine::TweenRunner::Main().FromTo<float>(slider->Value(), after, duration, [ref](float value) {
            if (engine::Slider *target = ref.Get())
                target->SetValue(value);
        });
    };
    // The added part moves at once and the main slider follows after showSliderDelay, so the gain
    // stands out between them. With the defaults the first runs from 0.5 to 1.5 seconds after
    // opening, the second from 1.7 to 2.7.
    if (engine::Slider *add = view->sliderAddXp.Get())
        _sliderAdd = moveSlider(add);
    if (engine::Slider *xp = view->sliderXp.Get()) {
        engine::ObjectRef<engine::Slider> ref(*xp);
        Later(view->showSliderDelay, [this, ref, moveSlider] {
            if (engine::Slider *target = ref.Get())
                _slider = moveSlider(target);
        });
    }
}

// Missing buttons are skipped, but the view itself must exist.
void UiVictoryViewPresenter::SetButtonsInteractable(bool value) {
    UiVictoryView *view = View();
    for (engine::Button *button : {view->buttonClose.Get(), ButtonOf(view->buttonReward), view->buttonTickets.Get()})
        if (button != nullptr)
            button->interactable = value;
}

// Every payment goes through this gate. The flag is set before the caller pays, so a second click,
// on the same button or another, cannot pay again until Open clears it.
bool UiVictoryViewPresenter::TakePress(const engine::ObjectRef<engine::Button> &button) {
    if (_pressed || !button || !button->IsInteractable())
        return false;
    _pressed = true;
    SetButtonsInteractable(false);
    return true;
}

void UiVictoryViewPresenter::PressReward() {
    engine::Button *button = ButtonOf(View()->buttonReward);
    // A missing button gives an empty reference, which TakePress refuses.
    if (!TakePress(button != nullptr ? engine::ObjectRef<engine::Button>(*button)
                                     : engine::ObjectRef<engine::Button>()))
        return;
    SendClickThrough(EUiOfferAction::claim);
    // Readiness is asked again through the ad controller; if it has no ad, the player still gets
    // the single pay and the screen closes.
    if (!_services->ads.IsRewardedAvailable(AdPlacement)) {
        PaySingle();
        Close();
        return;
    }
    // The buttons stay locked while the ad runs, and payment waits for its result. Both results
    // pay and close, but only a success doubles the pay and reports income.
    _services->ads.ShowRewarded(
        AdPlacement,
        [this](bool success) {
            if (success) {
                PayDoubled();
                SendClickThrough(EUiOfferAction::income);
            } else {
                PaySingle();
            }
            Close();
        },
        false);
}

void UiVictoryViewPresenter::PressTickets() {
    if (!TakePress(View()->buttonTickets))
        return;
    PayDoubled();
    _services->currency.SpendTicketReward();
    Close();
}

void UiVictoryViewPresenter::PressClose() {
    if (!TakePress(View()->buttonClose))
        return;
    PaySingle();
    Close();
    // Only this way out asks for an interstitial, and it does so after the pay has been credited.
    _signalBus->Fire(SignalShowInterstitial{AdCloseInterstitial});
}

// The tally sums by currency id, so two entries of 10 and 15 in one currency are recorded as 25.
void UiVictoryViewPresenter::Credit(const CurrencyData &currency, int32_t amount, Tally &tally) {
    _services->currency.AddCurrency(std::make_shared<CurrencyAmount>(&currency, amount), true);
    tally[currency.Id()] += amount;
}

void UiVictoryViewPresenter::PaySingle() {
    int32_t span = 0;
    // The level is read once before any credit, so experience added in the loop cannot change the
    // rule halfway.
    const bool atMaxLevel = _services->player.GetLevelByXp(span) >= _services->gameConfig.PlayerMaxLevel();
    Tally tally;
    for (const CurrencyAmountPtr &amount : _services->progress.GetRewardFromLevel()) {
        if (amount == nullptr || !amount->IsValid())
            continue;
        const CurrencyData &currency = *amount->Currency();
        if (currency.IsBallistaXp() || (currency.IsXp() && atMaxLevel))
            continue;
        Credit(currency, amount->Amount(), tally);
    }
    // Collected resources are only counted here, not credited; PayDoubled likewise treats them as
    // already in the balance. The tally still needs them for the mission record.
    for (const CurrencyAmountPtr &amount : _services->progress.GetCollectedResources())
        if (amount != nullptr && amount->IsValid())
            tally[amount->Currency()->Id()] += amount->Amount();
    FinishPayment(tally);
}

// Credits twice the combined list, then takes back what was collected. If the combined list holds
// 50 of a currency and the collected list 30, 100 is added and 30 taken, a net gain of 70, while
// the tally keeps 100. Experience is credited once, not twice.
void UiVictoryViewPresenter::PayDoubled() {
    int32_t span = 0;
    const bool atMaxLevel = _services->player.GetLevelByXp(span) >= _services->gameConfig.PlayerMaxLevel();
    Tally tally;
    // This list and the collected one below are copied, so a later query that refills the
    // controller's list cannot disturb the loops.
    const std::vector<CurrencyAmountPtr> withReward = _services->progress.GetCollectedResourcesWithReward();
    for (const CurrencyAmountPtr &amount : withReward) {
        if (amount == nullptr || !amount->IsValid())
            continue;
        const CurrencyData &currency = *amount->Currency();
        if (currency.IsBallistaXp() || (currency.IsXp() && atMaxLevel))
            continue;
        Credit(currency, amount->Amount() * (currency.IsXp() ? 1 : 2), tally);
    }
    const std::vector<CurrencyAmountPtr> collected = _services->progress.GetCollectedResources();
    for (const CurrencyAmountPtr &amount : collected)
        if (amount != nullptr && amount->IsValid() && !amount->Currency()->IsBallistaXp())
            TakeBack(*amount);
    FinishPayment(tally);
}

void UiVictoryViewPresenter::TakeBack(const CurrencyAmount &collected) {
    // The spend itself is unchecked: a take-back this payment did not cover
    // would otherwise leave the balance below zero.
    const int32_t balance = std::max(0, _services->currency.GetAmount(*collected.Currency()));
    const int32_t amount = std::min(collected.Amount(), balance);
    if (amount < collected.Amount())
        engine::Log::Warning(kLogOwner, "the take-back of " + collected.Currency()->Id() +
                                            " is limited to the balance " + std::to_string(balance) + " of " +
                                            std::to_string(collected.Amount()));
    if (amount > 0)
        _services->currency.SpendCurrency(std::make_shared<CurrencyAmount>(collected.Currency(), amount), true);
}

void UiVictoryViewPresenter::FinishPayment(const Tally &tally) {
    const std::shared_ptr<GameDataVo> &data = _services->gameDataLoad.CurrentGameData().GameDataVo;
    const MissionsData *table = _services->gameConfig.GetMissionsData();
    const MissionData *row = nullptr;
    if (data != nullptr && table != nullptr &&
        _services->missions.HasMissionData(table->MissionsDatas, data->MissionIndex, row) && row != nullptr &&
        row->MissionType == kResourceMissionType) {
        // A new table replaces the record of the previous battle, and only while the current
        // mission is of the resource type.
        auto record = NewTable<std::string, int32_t>();
        for (const auto &[id, amount] : tally)
            record->Set(id, amount);
        data->LastRewardCurrenciesInBattleForMissions = record;
    }
    // The save is requested whether or not a mission record was written, so the credited amounts
    // are covered too.
    _signalBus->Fire(SignalSaveGame{});
}

void UiVictoryViewPresenter::Close() {
    UiVictoryView *view = View();
    ISceneController &scenes = _services->sceneController;
    const int current = scenes.CurrentLevelIndex();
    const bool isWin = _services->battle.IsBattleWinInTravel();
    // A win raises the index in the scene controller and in the save data together, and asks for a
    // save before the hide animation starts. From 4, both become 5.
    if (isWin) {
        scenes.SetCurrentLevelIndex(current + 1);
        if (const std::shared_ptr<GameDataVo> &data = _services->gameDataLoad.CurrentGameData().GameDataVo)
            data->LastLevelIndex = current + 1;
        _signalBus->Fire(SignalSaveGame{});
    }
    // The old index is captured because the controller's own value may already be raised. After a
    // win the map gets the old index, 4 in the example; after a loss it gets 5 if stars are stored
    // under key 5, else 4.
    view->HideAnimation(this, [this, current, isWin] {
        int mapIndex = current;
        const std::shared_ptr<GameDataVo> &data = _services->gameDataLoad.CurrentGameData().GameDataVo;
        if (!isWin && data != nullptr && data->CompleteLevelStarsCount &&
            data->CompleteLevelStarsCount->Contains(current + 1))
            mapIndex = current + 1;
        ISceneController &sceneController = _services->sceneController;
        if (_services->map == nullptr) {
            sceneController.LoadGameLevel();
            return;
        }
        // The callback captures the scene controller and not this presenter, so loading the level
        // does not depend on the presenter still existing.
        _services->map->ShowMapExpandBorder(mapIndex, isWin, [&sceneController] { sceneController.LoadGameLevel(); });
    });
}

// The count is kept under AdPlacement while the event names kClickThroughPlace, so the two ids are
// not interchangeable.
void UiVictoryViewPresenter::SendClickThrough(EUiOfferAction action) {
    _signalBus->Fire(SignalAnalyticsCustomSend{
        "custom_ctr", EventData{{"count", AnalyticsCounters::GetAdShowCount(_services->preferences, AdPlacement)},
                                {"place", kClickThroughPlace},
                                {"action_type", ToString(action)}}});
}

} // namespace game
