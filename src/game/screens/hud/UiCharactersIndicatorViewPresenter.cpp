/*
 * Keeps the indicator layer in step with the world: a health bar for the leader, bars for building
 * targets, floating numbers for damage and collected resources, and one stack-full marker. Signals
 * and character events add items, and the presenter keeps a list entry or reference for those it
 * must find again. The leader's bar is updated by its health subscription, whereas building bars
 * are polled in LateTick, which also places the bars and the marker on screen. Numbers move
 * themselves by tweens and are removed when these complete. Callbacks that capture the presenter
 * must be stopped in Dispose.
 */
#include "game/screens/hud/UiCharactersIndicatorViewPresenter.h"

#include "game/buildings/components/OcBuildingTarget.h"
#include "game/characters/CharacterView.h"
#include "game/characters/attack/ITargetDamage.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/ICameraProvider.h"
#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/core/signals/LevelSignals.h"
#include "game/ui_framework/ExtensionsUi.h"
#include "game/ui_framework/UiViewExtensions.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

namespace game {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// The raise, the two bar offsets and the damage rise are world distances along kUp, applied before
// projection, so their size on screen depends on the camera.
constexpr float kMarkerRaise = 0.6f;
constexpr float kCharacterBarOffset = 0.5f;
constexpr float kBuildingBarOffset = -1.0f;
constexpr float kSliderTime = 0.15f;
constexpr float kDamageRise = 5.0f;
constexpr int kDamageFontSize = 25;
// Hits on several targets are spread by up to 1.5 units downwards and 0.1 seconds in time, which
// keeps their numbers from appearing in lockstep.
constexpr float kHitLowerMost = -1.5f;
constexpr float kHitDelayMost = 0.1f;

// Skips the call when the state already matches, because LateTick asks for a state on every pass.
void SetActive(engine::SceneObject *object, bool value) {
    if (object != nullptr && object->ActiveSelf() != value)
        object->SetActive(value);
}

// A progress from 0 to 1 over `duration` of scaled time, tied to the item.
engine::Tween Progress(UiView &item, float duration, std::function<void(float)> step) {
    engine::Tween tween = UiViewExtensions::Runner().Float(0.0f, 1.0f, duration, std::move(step));
    engine::TieTo(tween, item.GameObject());
    return tween;
}

} // namespace

UiCharactersIndicatorViewPresenter::UiCharactersIndicatorViewPresenter(const GameConfig &gameConfig,
                                                                       ICameraProvider &cameraProvider,
                                                                       ICharactersController &charactersController,
                                                                       ICurrencyController &currencyController)
    : _gameConfig(gameConfig), _cameraProvider(cameraProvider), _charactersController(charactersController),
      _currencyController(currencyController) {}

void UiCharactersIndicatorViewPresenter::Initialize() {
    // Without bars and numbers nothing is wired, not even the view's base setup.
    if (_gameConfig.ShowHealthBars() == EShowHealthBars::Never)
        return;
    UiPresenter::Initialize();
    Disposables.Add(_signalBus->GetStream<SignalShowResourceIndicator>().Subscribe(
        [this](const SignalShowResourceIndicator &s) { ShowPlayerResourceIndicator(s); }));
    Disposables.Add(_signalBus->GetStream<SignalShowSingleDamageIndicator>().Subscribe(
        [this](const SignalShowSingleDamageIndicator &s) { ShowSingleDamageIndicator(s); }));
    Disposables.Add(_signalBus->GetStream<SignalShowMultiplyDamageIndicator>().Subscribe(
        [this](const SignalShowMultiplyDamageIndicator &s) { ShowMultiplyDamageIndicator(s); }));
    // Both events pass the same character pointer, and RemoveCharacterIndicator relies on that to
    // find the entry AddCharacterIndicator made.
    Disposables.Add(_charactersController.OnCreateCharacter().Subscribe(
        [this](CharacterView *character) { AddCharacterIndicator(character); }));
    Disposables.Add(_charactersController.OnDeathCharacter().Subscribe(
        [this](CharacterView *character) { RemoveCharacterIndicator(character); }));
}

// The health subscriptions live in the character entries and not in Disposables, so they need
// their own disposal here; their callbacks capture this presenter.
void UiCharactersIndicatorViewPresenter::Dispose() {
    for (CharacterItem &entry : _characterItemViews)
        entry.health.Dispose();
    _tweenHide.Kill();
    _indicatorDelayTween.Kill();
    // Delayed numbers and moving numbers call back into this presenter.
    UiViewExtensions::Runner().KillAll(this);
    UiPresenter::Dispose();
}

// Character bars.

void UiCharactersIndicatorViewPresenter::AddCharacterIndicator(CharacterView *character) {
    // Just the main player gets a bar, and a repeated create event for a character whose bar still
    // exists adds no second one.
    if (character == nullptr || !character->IsMainPlayer() || CharacterBar(*character) != nullptr)
        return;
    CollectionUiHealthBarIndicators *bars = Collection(&UiCharactersIndicatorView::collectionUiHealthBarIndicators);
    UiHealthBarIndicatorView *bar = bars != nullptr ? bars->AddItem() : nullptr;
    if (bar == nullptr)
        return;
    bar->SetSliderColor(_gameConfig.PlayerColor());
    engine::ObjectRef<UiHealthBarIndicatorView> barRef(bar);
    // The raw address serves as the entry's identity, so the entry can still be matched when the
    // character reference no longer resolves.
    const CharacterView *key = character;
    CharacterItem entry{engine::ObjectRef<CharacterView>(character), key, barRef, {}};
    entry.health = character->Health.Subscribe([this, barRef, key](float health) {
        if (UiHealthBarIndicatorView *shown = barRef.Get())
            OnCharacterHealthChange(*shown, *key, health);
    });
    _characterItemViews.push_back(std::move(entry));
    // In this mode a new bar starts hidden. The next health change below the maximum switches it
    // on in OnCharacterHealthChange.
    if (_gameConfig.ShowHealthBars() == EShowHealthBars::HealthNotFull)
        SetActive(&bar->GameObject(), false);
}

// The text is written even while the bar is hidden. Visibility is settled next, and the punch and
// the slider move follow only if the bar is active after that.
void UiCharactersIndicatorViewPresenter::OnCharacterHealthChange(UiHealthBarIndicatorView &item,
                                                                 const CharacterView &character, float health) {
    if (engine::Text *text = item.TextHealth.Get())
        text->SetText(ExtensionsUi::FormatWhole(health));
    // 30 health of 120 gives 0.25. A maximum of zero gives 0 instead of a division by zero.
    const float ratio = character.MaxHealth() > 0.0f ? health / character.MaxHealth() : 0.0f;
    engine::SceneObject &object = item.GameObject();
    if (_gameConfig.ShowHealthBars() == EShowHealthBars::HealthNotFull) {
        // Any damage calls off a pending hide, also while the bar is still
        // shown: otherwise a hit soon after healing hides the bar of a hurt leader.
        if (ratio < 1.0f) {
            if (!object.ActiveSelf())
                object.SetActive(true);
            _tweenHide.Kill();
        }
        // Full health hides the bar after a delay, not at once. The IsActive test means further
        // full-health notices don't restart the wait, so the bar goes away counted from the first
        // of them.
        if (health == character.MaxHealth() && object.ActiveSelf() && !_tweenHide.IsActive()) {
            engine::ObjectRef<UiHealthBarIndicatorView> ref(item);
            _tweenHide = UiViewExtensions::Runner().DelayedCall(_gameConfig.HideHealthBarTime(), [this, ref] {
                if (UiHealthBarIndicatorView *bar = ref.Get())
                    bar->GameObject().SetActive(false);
                // Empties the handle so that it no longer refers to the finished call.
                _tweenHide = {};
            });
            // The callback captures this presenter, and the target lets KillAll(this) in Dispose
            // stop it.
            _tweenHide.SetTarget(this);
        }
    }
    // A hidden bar gets no animation, so its slider keeps the old value and moves on from there at
    // the next visible change.
    if (!object.ActiveSelf())
        return;
    // Plays on any change reported while the bar is active, healing included.
    item.ShowEffectApplyDamage();
    if (engine::Slider *slider = item.slider.Get()) {
        engine::TweenRunner &runner = UiViewExtensions::Runner();
        runner.KillAll(slider); // the newest change wins
        engine::ObjectRef<engine::Slider> ref(slider);
        engine::Tween move = runner.Float(slider->Value(), ratio, kSliderTime, [ref](float value) {
            if (engine::Slider *bar = ref.Get())
                bar->SetValue(value);
        });
        // The target is the slider, which lets the KillAll above find the previous move. Dispose's
        // KillAll(this) doesn't match this tween, which is why its callback holds just a slider
        // reference and nothing of the presenter.
        move.SetTarget(slider);
        engine::TieTo(move, slider->GameObject());
    }
}

void UiCharactersIndicatorViewPresenter::RemoveCharacterIndicator(CharacterView *character) {
    auto found = std::find_if(_characterItemViews.begin(), _characterItemViews.end(),
                              [character](const CharacterItem &entry) { return entry.key == character; });
    if (found == _characterItemViews.end())
        return;
    // Disposing first stops health changes from reaching a bar that is about to go. The bar is
    // then read out before erase, which destroys the entry holding it.
    found->health.Dispose();
    UiHealthBarIndicatorView *bar = found->bar.Get();
    _characterItemViews.erase(found);
    RemoveBar(bar);
}

// Clears the character bars alone; building bars and the stack marker stay until their own remove
// calls.
void UiCharactersIndicatorViewPresenter::Reset() {
    for (CharacterItem &entry : _characterItemViews) {
        entry.health.Dispose();
        RemoveBar(entry.bar.Get());
    }
    _characterItemViews.clear();
}

// Shared by character and building bars. It doesn't touch the entry lists, so callers drop their
// own entries.
void UiCharactersIndicatorViewPresenter::RemoveBar(UiHealthBarIndicatorView *bar) {
    if (bar == nullptr)
        return;
    // A punch may still be running on the body, so its tweens are killed before the collection
    // removes the item.
    if (engine::RectTransform *body = bar->Body.Get())
        engine::KillTweensOf(UiViewExtensions::Runner(), body->GetTransform());
    if (auto *bars = Collection(&UiCharactersIndicatorView::collectionUiHealthBarIndicators))
        bars->RemoveItem(bar);
}

// Null means either that there is no entry or that the entry's bar has been destroyed; callers
// treat both as having no bar.
UiHealthBarIndicatorView *UiCharactersIndicatorViewPresenter::CharacterBar(const CharacterView &character) const {
    for (const auto &entry : _characterItemViews) {
        if (entry.key == &character)
            return entry.bar.Get();
    }
    return nullptr;
}

// Building bars.

void UiCharactersIndicatorViewPresenter::AddBuildingIndicator(GameEntity &entity) {
    if (BuildingBar(entity) != nullptr)
        return;
    CollectionUiHealthBarIndicators *bars = Collection(&UiCharactersIndicatorView::collectionUiHealthBarIndicators);
    UiHealthBarIndicatorView *bar = bars != nullptr ? bars->AddItem() : nullptr;
    // No health subscription is made here, unlike for characters: LateTick reads the building's
    // health on each pass and fills in the bar. The address is the key for lookups, while the
    // EntityRef tells whether the entity can still be used.
    if (bar != nullptr)
        _buildingItemViews.push_back({engine::EntityRef<GameEntity>(&entity), &entity, bar});
}

void UiCharactersIndicatorViewPresenter::RemoveBuildingIndicator(GameEntity &entity) {
    auto found = std::find_if(_buildingItemViews.begin(), _buildingItemViews.end(),
                              [&entity](const BuildingItem &entry) { return entry.key == &entity; });
    if (found == _buildingItemViews.end())
        return;
    // Taken before erase, since the entry that holds the reference is gone afterwards.
    UiHealthBarIndicatorView *bar = found->bar.Get();
    _buildingItemViews.erase(found);
    RemoveBar(bar);
}

UiHealthBarIndicatorView *UiCharactersIndicatorViewPresenter::BuildingBar(const GameEntity &entity) const {
    for (const auto &entry : _buildingItemViews) {
        if (entry.key == &entity)
            return entry.bar.Get();
    }
    return nullptr;
}

// Stack-full marker.

void UiCharactersIndicatorViewPresenter::ShowMaxStackIndicator(engine::Transform &target) {
    // A second call with a different target is ignored while the marker lives; to move the marker
    // to another target, hide it first.
    if (_characterStackIndicator.Get() != nullptr)
        return;
    CollectionUiMaxStackIndicator *markers = Collection(&UiCharactersIndicatorView::collectionUiMaxStackIndicator);
    UiMaxStackIndicatorView *marker = markers != nullptr ? markers->AddItem() : nullptr;
    if (marker == nullptr)
        return;
    marker->Target = engine::ObjectRef<engine::Transform>(target);
    _characterStackIndicator = marker;
}

void UiCharactersIndicatorViewPresenter::HideMaxStackIndicator() {
    // The pointer is taken before the reference is reset, as the removal below still needs it.
    // With no marker the method does nothing visible, so calling it twice is harmless.
    UiMaxStackIndicatorView *marker = _characterStackIndicator.Get();
    _characterStackIndicator.Reset();
    CollectionUiMaxStackIndicator *markers = Collection(&UiCharactersIndicatorView::collectionUiMaxStackIndicator);
    if (marker != nullptr && markers != nullptr)
        markers->RemoveItem(marker);
}

// Placing.

void UiCharactersIndicatorViewPresenter::LateTick() {
    // Positions are worked out again on each pass because both the target and the camera may have
    // moved. A marker whose target is gone stays where it was last placed.
    if (UiMaxStackIndicatorView *marker = _characterStackIndicator.Get()) {
        if (engine::Transform *target = marker->Target.Get())
            PlaceAt(marker->GetTransform(), target->Position() + kUp * kMarkerRaise);
    }
    for (const CharacterItem &entry : _characterItemViews) {
        CharacterView *character = entry.character.Get();
        UiHealthBarIndicatorView *bar = entry.bar.Get();
        if (character != nullptr && bar != nullptr)
            ApplyPosition(character->UnitTransform(), bar->GetTransform(), kCharacterBarOffset, 1.0f);
    }
    for (const BuildingItem &entry : _buildingItemViews) {
        GameEntity *entity = entry.entity.Get();
        UiHealthBarIndicatorView *bar = entry.bar.Get();
        // The entry remains in the list when the entity or its target component can't be used; it
        // is skipped on this pass and removed by RemoveBuildingIndicator.
        if (entity == nullptr || bar == nullptr || !entity->hasBuildingTarget())
            continue;
        const OcBuildingTarget *target = entity->buildingTarget().Data.Get();
        if (target == nullptr)
            continue;
        const float fraction = target->GetHealthSlider();
        // Comes before the placing below, because ApplyPosition ignores inactive items: a bar that
        // becomes visible now is placed in the same pass. A fraction of 0.4 shows the bar with its
        // slider at 0.4, and 1 hides it and skips the rest.
        SetActive(&bar->GameObject(), fraction < 1.0f);
        if (fraction >= 1.0f)
            continue;
        if (engine::Slider *slider = bar->slider.Get())
            slider->SetValue(fraction);
        if (engine::Text *text = bar->TextHealth.Get())
            text->SetText(ExtensionsUi::FormatWhole(target->CurrentHealth()));
        if (target->HasGameObject())
            ApplyPosition(&target->GetTransform(), bar->GetTransform(), kBuildingBarOffset, 1.0f);
    }
}

void UiCharactersIndicatorViewPresenter::ApplyPosition(engine::Transform *object, engine::Transform &item, float offset,
                                                       float scale) const {
    // Hidden items aren't projected. They keep their old position until a pass finds them active.
    if (object == nullptr || !item.GameObject().ActiveSelf())
        return;
    item.SetLocalScale(glm::vec3(scale));
    // An object at height 2 with the building offset of -1 is projected from height 1, and with
    // the character offset of 0.5 from height 2.5.
    PlaceAt(item, object->Position() + kUp * offset);
}

void UiCharactersIndicatorViewPresenter::PlaceAt(engine::Transform &item, glm::vec3 worldPosition) const {
    // The projected point is written directly as the item's position, with depth fixed at 0.
    item.SetPosition(glm::vec3(_cameraProvider.GetScreenPosition(worldPosition), 0.0f));
}

// Numbers.

UiResourceIndicatorView *UiCharactersIndicatorViewPresenter::AddNumber() {
    // Yields null when the layer has no number collection or the collection gives no item, so
    // callers must check before filling it in.
    CollectionUiResourceIndicator *numbers = Collection(&UiCharactersIndicatorView::collectionUiResourceIndicator);
    return numbers != nullptr ? numbers->AddItem() : nullptr;
}

void UiCharactersIndicatorViewPresenter::RemoveNumber(UiResourceIndicatorView *item) {
    CollectionUiResourceIndicator *numbers = Collection(&UiCharactersIndicatorView::collectionUiResourceIndicator);
    if (numbers != nullptr && item != nullptr)
        numbers->RemoveItem(item);
}

void UiCharactersIndicatorViewPresenter::ShowSingleDamageIndicator(const SignalShowSingleDamageIndicator &data) {
    ShowDamageIndicator(data.HitData.DamageData.Damage, data.WorldPosition);
}

void UiCharactersIndicatorViewPresenter::ShowMultiplyDamageIndicator(const SignalShowMultiplyDamageIndicator &data) {
    // The list is a member reused between signals, so it must be emptied first. Points are copied
    // out now because the delayed calls below may run after a target has been destroyed.
    _damageTargetPoints.clear();
    for (const ITargetDamage *target : data.HitData.Targets()) {
        if (target != nullptr && !target->TargetGo().IsDestroyPending())
            _damageTargetPoints.push_back(target->GetTargetPoint());
    }
    const float damage = data.HitData.DamageData.Damage;
    for (const glm::vec3 &point : _damageTargetPoints) {
        const float lower = engine::Random::Range(kHitLowerMost, 0.0f);
        const float delay = engine::Random::Range(0.0f, kHitDelayMost);
        // A point at height 3 gives a start between 1.5 and 3.
        const glm::vec3 at = point + kUp * lower;
        // Damage and position are captured by value, since the signal's data needn't outlive this
        // method. The delay ignores the time scale, and the target lets Dispose cancel numbers
        // that haven't appeared yet.
        UiViewExtensions::Runner()
            .DelayedCall(delay, [this, damage, at] { ShowDamageIndicator(damage, at); })
            .SetIgnoreTimeScale()
            .SetTarget(this);
    }
}

void UiCharactersIndicatorViewPresenter::ShowDamageIndicator(float damage, glm::vec3 worldPosition) {
    UiResourceIndicatorView *item = AddNumber();
    if (item == nullptr)
        return;
    if (engine::Text *text = item->textCount.Get()) {
        text->SetText("-" + ExtensionsUi::FloatText(damage));
        text->fontSize = kDamageFontSize;
    }
    // Damage and resource numbers come from the same collection; for damage the icon and the plus
    // object are switched off, leaving the text.
    if (engine::Image *icon = item->imageIcon.Get())
        icon->GameObject().SetActive(false);
    SetActive(item->plusGo.Get(), false);
    item->worldPosition = worldPosition;
    // Places the number right away, so it doesn't wait for the first tween step to reach its spot.
    PlaceAt(item->GetTransform(), worldPosition);
    engine::ObjectRef<UiResourceIndicatorView> ref(item);
    const float life = AnimationHelperStatic::GetAnimationDuration(item->animator.Get(), "");
    Progress(*item, life, [this, ref](float progress) {
        UiResourceIndicatorView *shown = ref.Get();
        if (shown == nullptr)
            return;
        // Both ends are projected again at each step, which keeps the number fixed to its world
        // point while the camera moves. The blend itself is done on screen: halfway between (100,
        // 200) and (100, 300) is (100, 250).
        const glm::vec2 from = _cameraProvider.GetScreenPosition(shown->worldPosition);
        const glm::vec2 to = _cameraProvider.GetScreenPosition(shown->worldPosition + kUp * kDamageRise);
        shown->GetTransform().SetPosition(glm::vec3(glm::mix(from, to, std::clamp(progress, 0.0f, 1.0f)), 0.0f));
    }).OnComplete([this, ref] {
          RemoveNumber(ref.Get());
      }).SetTarget(this);
}

void UiCharactersIndicatorViewPresenter::ShowPlayerResourceIndicator(const SignalShowResourceIndicator &data) {
    if (data.CurrencyAmount == nullptr)
        return;
    _accumulatedIndicatorCurrency.push_back({data.CurrencyAmount, data.WorldPosition});
    if (_indicatorDelayTween.IsActive())
        return;
    _indicatorDelayTween =
        UiViewExtensions::Runner().DelayedCall(_gameConfig.ResourceIndicatorTimeSpawnLimit(), [this] {
            // Must run before the clear, since it sums the gathered records. With the handle
            // emptied as well, the next signal starts a new wait.
            ShowResourceIndicator();
            _indicatorDelayTween = {};
            _accumulatedIndicatorCurrency.clear();
        });
    _indicatorDelayTween.SetTarget(this);
}

void UiCharactersIndicatorViewPresenter::ShowResourceIndicator() {
    _signalShowResourceIndicatorCache.clear();
    // Walking the currencies fixes the order of the numbers and groups the records by id. A record
    // whose id isn't among them produces no number.
    for (const auto &balance : *_currencyController.Currencies()) {
        const CurrencyData *currency = nullptr;
        int32_t sum = 0;
        glm::vec3 position{0.0f};
        for (const PendingNumber &record : _accumulatedIndicatorCurrency) {
            if (record.amount->Id() != balance.first)
                continue;
            currency = record.amount->Currency();
            // Amounts add up while the position is overwritten, so pickups of 3 and then 5 of one
            // currency show 8 at the place of the second.
            sum += record.amount->Amount();
            position = record.position;
        }
        if (currency != nullptr)
            _signalShowResourceIndicatorCache.push_back({std::make_shared<CurrencyAmount>(currency, sum), position});
    }
    const float spacing = _gameConfig.ResourceIndicatorTimeSpawnLimit();
    // The first number appears now and the others one spacing apart: three currencies with a
    // spacing of 0.2 appear at 0, 0.2 and 0.4 seconds.
    for (size_t k = 0; k < _signalShowResourceIndicatorCache.size(); ++k) {
        const PendingNumber &entry = _signalShowResourceIndicatorCache[k];
        if (k == 0) {
            CreateIndicator(entry.amount, entry.position);
            continue;
        }
        // The amount and position are copied into the callback, because the cache is cleared by
        // the next batch and may be refilled before the delay ends.
        UiViewExtensions::Runner()
            .DelayedCall(
                static_cast<float>(k) * spacing,
                [this, amount = entry.amount, position = entry.position] { CreateIndicator(amount, position); })
            .SetIgnoreTimeScale()
            .SetTarget(this);
    }
}

void UiCharactersIndicatorViewPresenter::CreateIndicator(const std::shared_ptr<CurrencyAmount> &currencyAmount,
                                                         glm::vec3 position) {
    // Text and icon below are both taken from the converted amount, so they agree when the
    // conversion changes the currency.
    const std::shared_ptr<CurrencyAmount> converted = _currencyController.GetConverted(currencyAmount);
    UiResourceIndicatorView *item = AddNumber();
    if (item == nullptr || converted == nullptr)
        return;
    if (engine::Text *text = item->textCount.Get())
        text->SetText(ExtensionsUi::FormatNumber(converted->Amount()));
    engine::Image *icon = item->imageIcon.Get();
    if (icon != nullptr && converted->Currency() != nullptr)
        icon->sprite = converted->Currency()->Icon();
    // The signal's position is the fallback: it stays in use when following is off or when there
    // is no leader at the moment.
    item->worldPosition = position;
    const bool followLeader = _gameConfig.UsePlayerMainForIndicatorCollectResources();
    if (followLeader) {
        if (CharacterView *leader = Leader())
            item->worldPosition = leader->GetIndicatorSpawnPoint();
    }
    PlaceAt(item->GetTransform(), item->worldPosition);
    engine::ObjectRef<UiResourceIndicatorView> ref(item);
    const float life = AnimationHelperStatic::GetAnimationDuration(item->animator.Get(), "");
    const float follow = _gameConfig.FollowFactorIndicatorPlayerMain();
    Progress(*item, life, [this, ref, followLeader, follow](float progress) {
        UiResourceIndicatorView *shown = ref.Get();
        if (shown == nullptr)
            return;
        // Without following, the number is held at its world point and just projected again as the
        // camera moves; any further motion is up to its animation.
        if (!followLeader) {
            PlaceAt(shown->GetTransform(), shown->worldPosition);
            return;
        }
        // Looked up at each step instead of captured, since the leader may change or vanish during
        // the number's life. With no leader the number stays at its last screen position.
        CharacterView *leader = Leader();
        if (leader == nullptr)
            return;
        const glm::vec2 from = _cameraProvider.GetScreenPosition(shown->worldPosition);
        const glm::vec2 to = _cameraProvider.GetScreenPosition(leader->GetIndicatorSpawnPoint());
        // The follow factor sets how soon the number reaches the leader. At 2 it is there at half
        // its life and the clamp then holds it on the leader; at 0.5 it ends halfway.
        shown->GetTransform().SetPosition(
            glm::vec3(glm::mix(from, to, std::clamp(follow * progress, 0.0f, 1.0f)), 0.0f));
    }).OnComplete([this, ref] {
          RemoveNumber(ref.Get());
      }).SetTarget(this);
}

// May be null, so callers check the result before using it.
CharacterView *UiCharactersIndicatorViewPresenter::Leader() const {
    return _charactersController.PlayerMain();
}

} // namespace game
