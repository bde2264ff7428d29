#pragma once
// One resource item moving through the world: a small scene object carrying
// a currency amount and the currency's model under its `view` child. It pops
// out of a source in an arc, flies to a target, a fixed point or a carried
// stack, lies on the ground until the leader walks past, or flies up into the
// top bar's counters; it tells its users of each arrival on its fly-complete
// stream. Items are made by the loot factory and reused through the
// currency pools.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/currencies/LootData.h"

#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Animator;
class SceneManager;
class SignalBus;
class Template;
class TweenRunner;
class TypeRegistry;
} // namespace engine

namespace game {

class CharacterView;
class IBattleController;
class ICameraProvider;
class ICharactersController;
class PoolController;
class StockData;
class UiCastleProgressView;
class UiPlayerResourcesView;

class LootAnimation : public engine::Component {
public:
    static constexpr const char *kTriggerOnGround = "onGround";
    static constexpr const char *kLayerFx = "3dFx";
    static constexpr float kNavSampleDistance = 10.0f;

    // Makes a new item from the loot-item template and injects it.
    class Factory {
    public:
        using Injector = std::function<void(engine::SceneObject &)>;

        Factory(const engine::Template *itemTemplate, engine::SceneManager &scenes, Injector inject);
        // Null (logged) without a template or when the template has no item.
        LootAnimation *Create();
        engine::SceneManager &Scenes() const { return _scenes; }

    private:
        const engine::Template *_itemTemplate;
        engine::SceneManager &_scenes;
        Injector _inject;
    };

    // --- Set-up ---
    // Starts with a fly-complete stream of its own. The pool service's
    // take and return steps (constructor, Init, ClearLayer) are defined here,
    // so the pools need no more than this header.
    LootAnimation() { Init(); }

    // Injection when the item is made; every service but the bus may be none.
    void Construct(engine::SignalBus &signalBus, ICharactersController *charactersController,
                   PoolController *poolController, ICameraProvider *cameraProvider,
                   UiPlayerResourcesView *uiPlayerResourcesView, UiCastleProgressView *uiCastleProgressView,
                   IBattleController *battleController);
    // A fresh fly-complete stream; earlier subscribers hear nothing of later flights.
    virtual void Init() {
        // A stream nobody watches is kept: a new one for every pool take would allocate.
        if (_onFlyCompleteOwner && !_onFlyCompleteOwner->IsCompleted() && !_onFlyCompleteOwner->HasObservers()) {
            _onFlyComplete = _onFlyCompleteOwner.get();
            _isReleased = false;
            return;
        }
        ReleaseFlyCompleteStream();
        _onFlyCompleteOwner = std::make_unique<engine::Subject<LootAnimation *>>();
        _onFlyComplete = _onFlyCompleteOwner.get();
        _isReleased = false;
    }
    // Keeps the settings and their four parts; the model root's animator is kept disabled.
    void SetData(const LootData *lootData, engine::SceneObject *model);
    void SetPoolCurrencyDataId(const std::string &id) { _poolCurrencyDataId = id; }

    // --- Destination and flags; a target and a fixed point exclude each other ---
    void SetTarget(engine::Transform *target);
    void SetFlyPosition(const glm::vec3 &point);
    // True also asks for the landing feedback.
    void SetShouldStack(bool shouldStack);
    void SetCurrencyAmount(CurrencyAmountPtr amount) { _currencyAmount = std::move(amount); }
    void SetBlockDestroy(bool block) { _blockDestroy = block; }
    void SetBlockShowResourceIndicator(bool block) { _blockShowResourceIndicator = block; }
    void SetNeedPlayFeedback(bool need) { _needPlayFeedback = need; }
    void SetOwnerCharacterView(CharacterView *owner);
    void SetNeedCheckPlayerMainDropTriggerZoneActive(bool need) { _needCheckPlayerMainDropTriggerZoneActive = need; }
    void SetStockData(StockData *stockData) { _stockData = stockData; }

    // --- Motions ---
    // The arc, then the flight to the target or the fixed point.
    void Drop(bool isSpend);
    // An arc in a random direction, the settle, the wait and the leader's pick-up.
    void DropOnTheGround(CurrencyAmountPtr amount);
    // Straight into the character's carried stack.
    void DropInCharacterStack(CurrencyAmountPtr amount, CharacterView &character);
    // Into the top bar's counter through the effects camera; `complete` gets the
    // item at the end, whose ending is the caller's.
    void FlyToResourcesPanel(engine::Transform *parent, std::function<void(LootAnimation &)> complete);

    // --- Ends ---
    // Back into its pool, or destroyed when it belongs to none. Once per use.
    void DestroyProcess();
    // Ends an item that flew to the top bar, once only.
    void DestroyFromFlyToPanel();
    // Stops every motion and clears the per-flight state; with `init` a fresh stream.
    void ResetState(bool init);
    // The model back to its rest pose under `view`.
    void ResetVisual();
    void PlayFeedback() {}

    // --- Render layers ---
    // The first call after ClearLayer remembers the layers it changes.
    void SetLayer(std::string_view layerName);
    virtual void ClearLayer() {
        if (!_hasLayers)
            return;
        for (auto &[object, layer] : _layers) {
            if (object)
                object->SetLayer(layer);
        }
        _hasLayers = false;
    }

    // --- Reads ---
    engine::Transform *View() const { return view.Get(); }
    engine::Observable<LootAnimation *> OnFlyComplete() const;
    const LootData *GetLootData() const { return _lootData; }
    StockData *GetStockData() const { return _stockData; }
    const CurrencyAmountPtr &GetCurrencyAmount() const { return _currencyAmount; }
    bool ShouldStack() const { return _shouldStack; }
    bool NeedPlayFeedback() const { return _needPlayFeedback; }
    bool IsPicked() const { return _isPicked; }
    CharacterView *OwnerCharacterView() const;
    const std::string &PoolCurrencyDataId() const { return _poolCurrencyDataId; }
    engine::Animator *Animator() const;

    // The component and its content field `view`.
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Transform> view;
    // Kept here by the trade tent's show and hide animations; never read by the item.
    engine::Tween TweenHide;
    engine::Tween TweenShow;

private:
    // Arcs (Drop and DropOnTheGround).
    glm::vec3 FlightDirection() const;
    void PlaceOnArc(const LootDropData &settings, float progress);
    float ArcDuration(const LootDropData &settings) const;
    void Spin(const LootDropData &settings, float duration);
    void ScaleView(const engine::KeyedCurve &curve, float duration);

    // Ground.
    void Settle();
    void StartPickUpWait();
    void CheckPickUp();
    void EndPickUpCheck();

    // Flights and arrival.
    void FlyToTarget(engine::Transform &target, const glm::vec3 &offset, float duration);
    void FlyToTargetOrPosition(const LootDropData &settings);
    void FlyComplete();
    void UpdatePanelFlight(float elapsed, float delta);
    void FinishPanelFlight();
    void PunchCastleProgress();

    // Tweens of the item, killed by ResetState. `bound` ties them to the item's object.
    template <class TweenT> TweenT &Own(TweenT &tween, bool bound = true);
    engine::TweenRunner &Runner() const;
    glm::vec3 GroundPoint(const glm::vec3 &position) const;
    CharacterView *Leader() const;
    engine::Transform *LeaderTransform() const;
    bool IsBattleWinInTravel() const;
    void ReleaseFlyCompleteStream() {
        _onFlyComplete = nullptr;
        if (!_onFlyCompleteOwner)
            return;
        // Observers of an ended stream hear nothing more; a delivery in
        // progress holds the stream's state itself.
        _onFlyCompleteOwner->OnCompleted();
        _onFlyCompleteOwner.reset();
    }

    engine::Subject<LootAnimation *> *_onFlyComplete = nullptr;
    std::unique_ptr<engine::Subject<LootAnimation *>> _onFlyCompleteOwner;
    LootDropData _lootDropData;
    LootDropData _lootDropSpendData;
    LootDropOnGroundData _lootDropOnGroundData;
    LootFlyToResourceData _lootFlyToResourceData;
    bool _isDestroy = false;    // ended its panel flight; later panel updates and ends are ignored
    bool _blockDestroy = false; // on arrival stays in place (a stock slot or a trade tent owns it)
    const LootData *_lootData = nullptr;
    StockData *_stockData = nullptr;
    engine::ObjectRef<engine::Transform> _target;
    glm::vec3 _startPos{0.0f};
    glm::vec3 _startScale{1.0f};
    float _randomValue = 0.0f;
    std::optional<glm::vec3> _flyPosition;
    engine::Tween _flyToTargetTween;
    engine::Tween _flyToResourcesPanelTween;
    bool _isPicked = false;
    engine::Tween _checkPlayerMainDisposable; // the per-frame pick-up check
    ICharactersController *_charactersController = nullptr;
    ICameraProvider *_cameraProvider = nullptr;
    UiPlayerResourcesView *_uiPlayerResourcesView = nullptr;
    UiCastleProgressView *_uiCastleProgressView = nullptr;
    IBattleController *_battleController = nullptr;
    CurrencyAmountPtr _currencyAmount;
    engine::SignalBus *_signalBus = nullptr;
    PoolController *_poolController = nullptr;
    bool _shouldStack = false;
    bool _needPlayFeedback = false;
    bool _blockShowResourceIndicator = false;
    bool _needCheckPlayerMainDropTriggerZoneActive = false;
    engine::ObjectRef<CharacterView> _ownerCharacterView;
    std::string _poolCurrencyDataId;
    engine::ObjectRef<engine::Animator> _animator;
    // The model's objects from its first mesh down, with the layers remembered
    // by the first SetLayer; found once, as the model never changes.
    std::vector<std::pair<engine::ObjectRef<engine::SceneObject>, int>> _layers;
    bool _hasLayers = false;

    // Panel flight state.
    engine::ObjectRef<engine::Transform> _panelTarget;
    std::function<void(LootAnimation &)> _panelComplete;
    float _panelDuration = 0.0f;
    float _panelBow = 0.0f;
    // Raised by every end and reset, so an arrival whose subscribers ended the
    // item does not end it a second time.
    uint32_t _useGeneration = 0;
    bool _isReleased = false; // back in its pool or destroyed, until taken again
};

} // namespace game
