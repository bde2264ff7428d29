/*
 * Moves one loot item through its life, from an arc out of its source to a pool or to destruction.
 * Motion runs as tweens on a shared runner, and the completion of one stage starts the next: arc,
 * then flight or settling, then a wait for the leader, then arrival in FlyComplete. Arrival tells
 * the subscribers first and then pools, keeps or stacks the item, unless a subscriber has already
 * ended it. Tweens are tagged with the item so that ResetState can stop them together, and a use
 * counter marks the end of a use. SetData must come before a motion, because the arcs read the
 * settings it copies.
 */
#include "game/config/currencies/LootAnimation.h"

#include "game/battle/IBattleController.h"
#include "game/battle/formations/StockFormation.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/characters/tasks/CharactersHelper.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/core/level/PoolController.h"
#include "game/core/providers/ICameraProvider.h"
#include "game/core/signals/LevelSignals.h"
#include "game/screens/hud/UiCastleProgressView.h"
#include "game/screens/hud/UiPlayerResourcesView.h"

#include "engine/anim/Animator.h"
#include "engine/behaviour/Blackboard.h"
#include "engine/camera/Camera.h"
#include "engine/di/Injectors.h"
#include "engine/kernel/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {
namespace {

constexpr const char *kOwner = "LootAnimation";
constexpr const char *kSpeedVariable = "CurrentNormalizedSpeed";
// Flights to the leader or to a set target aim one unit above its origin. Stack flights work out
// their own offset instead.
const glm::vec3 kTargetOffset{0.0f, 1.0f, 0.0f};

float RangeOf(const glm::vec2 &range) {
    return engine::Random::Range(range.x, range.y);
}

// Gives an independent speed per axis, in degrees per second where the caller multiplies it by
// elapsed seconds.
glm::vec3 DrawSpin(const glm::vec2 &x, const glm::vec2 &y, const glm::vec2 &z) {
    return {RangeOf(x), RangeOf(y), RangeOf(z)};
}

// Turns a transform about its own axes.
void TurnLocal(engine::Transform &transform, const glm::vec3 &degrees) {
    // The new turn is multiplied on the right, which applies it in the transform's own frame. On
    // the left it would turn about the parent's axes.
    transform.SetLocalRotation(transform.LocalRotation() * engine::Transform::EulerToQuat(degrees));
}

} // namespace

// ---- factory ----

LootAnimation::Factory::Factory(const engine::Template *itemTemplate, engine::SceneManager &scenes, Injector inject)
    : _itemTemplate(itemTemplate), _scenes(scenes), _inject(std::move(inject)) {}

LootAnimation *LootAnimation::Factory::Create() {
    if (_itemTemplate == nullptr) {
        engine::Log::Error(kOwner, "no loot item template to make an item from");
        return nullptr;
    }
    engine::SceneObject *object = _scenes.Instantiate(*_itemTemplate);
    if (object == nullptr)
        return nullptr;
    auto *item = object->GetComponent<LootAnimation>();
    if (item == nullptr) {
        engine::Log::ErrorF(kOwner, "the loot item template {0} holds no LootAnimation", _itemTemplate->Name());
        // The instance is already in the scene at this point, so returning without destroying it
        // would leave an object that nobody holds.
        engine::Destroy(*object);
        return nullptr;
    }
    // Injection comes after the component check, so a template without an item is never injected.
    // The injector may be empty, and calling an empty std::function would throw.
    if (_inject)
        _inject(*object);
    return item;
}

// ---- set-up ----

void LootAnimation::Construct(engine::SignalBus &signalBus, ICharactersController *charactersController,
                              PoolController *poolController, ICameraProvider *cameraProvider,
                              UiPlayerResourcesView *uiPlayerResourcesView, UiCastleProgressView *uiCastleProgressView,
                              IBattleController *battleController) {
    _signalBus = &signalBus;
    _charactersController = charactersController;
    _poolController = poolController;
    _cameraProvider = cameraProvider;
    _uiPlayerResourcesView = uiPlayerResourcesView;
    _uiCastleProgressView = uiCastleProgressView;
    _battleController = battleController;
    // An item without a pool id is destroyed at its end, so the id has to be set after injection
    // for the item to be reused.
    _poolCurrencyDataId.clear();
}

// Subscribe anew for each use: ResetState completes the current stream. After a reset without
// `init` there is no stream, and an empty observable is returned until Init runs.
engine::Observable<LootAnimation *> LootAnimation::OnFlyComplete() const {
    if (_onFlyComplete == nullptr)
        return engine::Observable<LootAnimation *>();
    return _onFlyComplete->AsObservable();
}

// The four parts are copied into the item, and running arcs hold references to those copies, so
// calling this during an arc changes that arc. The pointer itself is also kept and read later for
// the stack size and the effect, so the data must outlive the item's use.
void LootAnimation::SetData(const LootData *lootData, engine::SceneObject *model) {
    _lootData = lootData;
    if (lootData == nullptr) {
        engine::Log::ErrorF(kOwner, "{0} has no loot data; default motions are used", Name());
    } else {
        _lootDropData = lootData->lootDropData;
        _lootDropSpendData = lootData->lootDropOnSpendData;
        _lootDropOnGroundData = lootData->lootDropOnGroundData;
        _lootFlyToResourceData = lootData->lootFlyToResourceData;
    }
    // The animator stays off while tweens drive the item. Settle turns it on once the item lies on
    // the ground.
    _animator = model == nullptr ? nullptr : model->GetComponent<engine::Animator>();
    if (_animator)
        _animator->SetEnabled(false);
}

engine::Animator *LootAnimation::Animator() const {
    return _animator.Get();
}

CharacterView *LootAnimation::OwnerCharacterView() const {
    return _ownerCharacterView.Get();
}

// Clears the fixed point even when the target is null. The item then has no destination, and the
// flight after the arc ends at a ground point.
void LootAnimation::SetTarget(engine::Transform *target) {
    _target = target;
    _flyPosition.reset();
}

void LootAnimation::SetFlyPosition(const glm::vec3 &point) {
    _flyPosition = point;
    _target.Reset();
}

// False does not withdraw a feedback request made earlier; ResetState or SetNeedPlayFeedback does
// that.
void LootAnimation::SetShouldStack(bool shouldStack) {
    _shouldStack = shouldStack;
    if (shouldStack)
        _needPlayFeedback = true;
}

void LootAnimation::SetOwnerCharacterView(CharacterView *owner) {
    _ownerCharacterView = owner;
}

// ---- helpers ----

engine::TweenRunner &LootAnimation::Runner() const {
    return engine::TweenRunner::Main();
}

// The tag set here is what ResetState's KillAll(this) looks for, so a tween started without Own
// would run on into the item's next use. Bound tweens follow the item's object, which is why their
// callbacks may capture `this` directly.
template <class TweenT> TweenT &LootAnimation::Own(TweenT &tween, bool bound) {
    tween.SetTarget(this);
    if (bound) {
        engine::TieTo(tween, GameObject());
    } else {
        // Reaches the item through a weak handle: stops, without arriving, once it is gone.
        engine::ObjectRef<LootAnimation> self(this);
        tween.SetLink([self] { return static_cast<bool>(self); });
    }
    return tween;
}

// The point starts as the given position, so the item stays at its own height if the helper writes
// nothing.
glm::vec3 LootAnimation::GroundPoint(const glm::vec3 &position) const {
    glm::vec3 point = position;
    CharactersHelper::HasPositionOnNavMesh(GameObject().Manager(), position, point);
    return point;
}

// Returns a leader only when its transform exists too, which lets CheckPickUp dereference
// LeaderTransform() without a test of its own.
CharacterView *LootAnimation::Leader() const {
    if (_charactersController == nullptr)
        return nullptr;
    CharacterView *leader = _charactersController->PlayerMain();
    return leader != nullptr && _charactersController->PlayerMainTransform() != nullptr ? leader : nullptr;
}

engine::Transform *LootAnimation::LeaderTransform() const {
    return _charactersController == nullptr ? nullptr : _charactersController->PlayerMainTransform();
}

bool LootAnimation::IsBattleWinInTravel() const {
    return _battleController != nullptr && _battleController->IsBattleWinInTravel();
}

// ---- arcs ----

glm::vec3 LootAnimation::FlightDirection() const {
    const glm::vec3 position = GetTransform().Position();
    glm::vec3 direction;
    if (engine::Transform *target = _target.Get()) {
        direction = target->Position() - position;
    } else if (_flyPosition) {
        direction = *_flyPosition - position;
    } else {
        // With no destination the arc follows the item's own facing. That is how the random yaw of
        // DropOnTheGround becomes a random direction.
        return GetTransform().Forward();
    }
    // Height is dropped so that a target above or below does not tilt the arc; the rise comes from
    // the drop curve.
    direction.y = 0.0f;
    return direction;
}

// A durationDrop of 0.6 with a random part of 0.1 gives 0.5 to 0.7 seconds. Callers draw it once
// and share the result, so arc, spin and scale stay in step.
float LootAnimation::ArcDuration(const LootDropData &settings) const {
    return settings.durationDrop + engine::Random::Range(-settings.durationDropRandom, settings.durationDropRandom);
}

// Adds forward, upward and sideways parts to the fixed start. With a target 4 units from the
// start, a forward multiplier of 1 and an item now 1 unit along, progress 0.5 places it 3 * 0.5 =
// 1.5 units along. _randomValue, from -1 to 1, picks the side and strength of the drift and stays
// the same for the whole arc.
void LootAnimation::PlaceOnArc(const LootDropData &settings, float progress) {
    engine::Transform &transform = GetTransform();
    // The direction is taken from where the item is now, not normalised: the
    // forward reach shrinks as the item nears its target.
    const glm::vec3 position = _startPos + FlightDirection() * progress * settings.curveForwardMult +
                               transform.Up() * settings.dropCurve.Evaluate(progress) * settings.curveUpMult +
                               transform.Right() * settings.randomWidthMultiplier * progress * _randomValue;
    transform.SetPosition(position);
}

// Turns the model and not the item, because PlaceOnArc reads the item's up and right axes each
// frame and a spinning root would twist the path.
void LootAnimation::Spin(const LootDropData &settings, float duration) {
    const glm::vec3 speed = DrawSpin(settings.xRotationRandom, settings.yRotationRandom, settings.zRotationRandom);
    // The tween runs linearly from 0 to `duration` over `duration` seconds, so its value is the
    // elapsed time and the difference from the last value is the frame's step. At 180 degrees per
    // second, a step of 0.02 turns the model 3.6 degrees. The value is shared so that it survives
    // copies of the callback.
    auto elapsed = std::make_shared<float>(0.0f);
    engine::Tween spin = Runner()
                             .Float(0.0f, duration, duration,
                                    [this, speed, elapsed](float at) {
                                        const float delta = at - *elapsed;
                                        *elapsed = at;
                                        if (engine::Transform *model = view.Get())
                                            TurnLocal(*model, speed * delta);
                                    })
                             .SetEase(engine::Ease::Linear);
    Own(spin);
}

// The curve is a factor on the scale the model has now: a start scale of 2 and a curve value of
// 0.5 give 1. The curve is copied into the callback, so it need not outlive this call.
void LootAnimation::ScaleView(const engine::KeyedCurve &curve, float duration) {
    engine::Transform *model = view.Get();
    if (model == nullptr)
        return;
    _startScale = model->LocalScale();
    engine::Tween scale = Runner().Float(0.0f, 1.0f, duration, [this, curve](float progress) {
        if (engine::Transform *target = view.Get())
            target->SetLocalScale(_startScale * curve.Evaluate(progress));
    });
    Own(scale);
}

void LootAnimation::Drop(bool isSpend) {
    _needPlayFeedback = true;
    glm::vec3 direction = FlightDirection();
    direction.y = 0.0f;
    // An item already above or below its destination has no heading, so it keeps its rotation.
    // Otherwise yaw is measured from +z: a direction of (1, 0, 0) gives 90 degrees and (0, 0, 1)
    // gives 0.
    if (glm::dot(direction, direction) > 1e-12f) {
        const float yaw = glm::degrees(std::atan2(direction.x, direction.z));
        GetTransform().SetRotation(engine::Transform::EulerToQuat({0.0f, yaw, 0.0f}));
    }
    _startPos = GetTransform().Position();
    _randomValue = engine::Random::Range(-1.0f, 1.0f);
    // This must refer to a member and not to a local copy, since the arc's callbacks use the
    // reference long after Drop has returned.
    const LootDropData &settings = isSpend ? _lootDropSpendData : _lootDropData;
    const float duration = ArcDuration(settings);
    engine::Tween arc =
        Runner()
            .Float(0.0f, 1.0f, duration, [this, &settings](float progress) { PlaceOnArc(settings, progress); })
            .SetEase(settings.dropCurveEase)
            .OnComplete([this, &settings] { FlyToTargetOrPosition(settings); });
    Own(arc);
    // Spin and scale cover both legs: an arc of 0.6 seconds and a flight of 0.3 give 0.9, so the
    // model keeps moving across the hand-over.
    Spin(settings, duration + settings.durationFlyToTarget);
    ScaleView(settings.scaleCurve, duration + settings.durationFlyToTarget);
}

void LootAnimation::DropOnTheGround(CurrencyAmountPtr amount) {
    _currencyAmount = std::move(amount);
    engine::Transform &transform = GetTransform();
    _startPos = transform.Position();
    glm::vec3 angles = transform.EulerAngles();
    angles.y = engine::Random::Range(0.0f, 360.0f);
    transform.SetEulerAngles(angles);
    _randomValue = engine::Random::Range(-1.0f, 1.0f);
    const LootDropData &settings = _lootDropOnGroundData.lootDropData;
    const float duration = ArcDuration(settings);
    engine::Tween arc =
        Runner()
            .Float(0.0f, 1.0f, duration, [this, &settings](float progress) { PlaceOnArc(settings, progress); })
            .SetEase(settings.dropCurveEase)
            .OnComplete([this] { Settle(); });
    Own(arc);
    // The spin ends with the arc because Settle then levels the model itself, and two tweens would
    // fight over its rotation. The scale runs on until the item has settled.
    Spin(settings, duration);
    ScaleView(settings.scaleCurve, duration + _lootDropOnGroundData.durationFlyToGround);
}

// ---- ground ----

void LootAnimation::Settle() {
    const float duration = _lootDropOnGroundData.durationFlyToGround;
    // The ground is sampled where the arc ended, and the offset then lifts the resting place above
    // it.
    const glm::vec3 rest =
        GroundPoint(GetTransform().Position()) + glm::vec3(0.0f, _lootDropOnGroundData.groundOffsetY, 0.0f);
    engine::Tween move = engine::MoveTo(Runner(), GetTransform(), rest, duration).SetEase(engine::Ease::Linear);
    // The pick-up wait starts only after the move is done, so the leader cannot collect an item
    // that is still settling.
    move.OnComplete([this] {
        if (engine::Animator *animator = _animator.Get()) {
            animator->SetEnabled(true);
            animator->SetTrigger(kTriggerOnGround);
        }
        StartPickUpWait();
    });
    Own(move);
    if (engine::Transform *model = view.Get()) {
        // The quaternion's x and z read as degrees: the model ends within about a degree of level.
        const glm::quat from = model->LocalRotation();
        const glm::quat to = engine::Transform::EulerToQuat({from.x, 1.0f, from.z});
        engine::ObjectRef<engine::Transform> viewRef(model);
        engine::Tween turn = Runner()
                                 .Float(0.0f, 1.0f, duration,
                                        [viewRef, from, to](float progress) {
                                            if (engine::Transform *target = viewRef.Get())
                                                target->SetLocalRotation(glm::slerp(from, to, progress));
                                        })
                                 .SetEase(engine::Ease::Linear);
        Own(turn, false);
    }
}

void LootAnimation::StartPickUpWait() {
    _isPicked = false;
    const LootDropOnGroundData &ground = _lootDropOnGroundData;
    // A delay of 0.5 with a random part of 0.3 gives 0.5 to 0.8 seconds. After a won battle the
    // random part is left out, so items wait exactly 0.5.
    const float delay = IsBattleWinInTravel()
                            ? ground.lootStartDelay
                            : ground.lootStartDelay + engine::Random::Range(0.0f, ground.lootStartDelayRandom);
    engine::Tween wait = Runner().DelayedCall(delay, [this] {
        // An endless tween whose update is the per-frame check.
        _checkPlayerMainDisposable = Runner().Float(0.0f, 1.0f, 1.0f, [](float) {}).SetEase(engine::Ease::Linear);
        _checkPlayerMainDisposable.SetLoops(-1).OnUpdate([this] { CheckPickUp(); });
        // Owning the endless tween matters most here: ResetState must be able to stop it, or a
        // pooled item would go on checking for the leader.
        Own(_checkPlayerMainDisposable);
    });
    // The delay runs on unscaled time, so slowing or pausing the game's time does not lengthen it.
    wait.SetIgnoreTimeScale(true);
    Own(wait);
}

void LootAnimation::EndPickUpCheck() {
    _checkPlayerMainDisposable.Kill();
}

// Runs on each update until the item is taken. A failed condition just returns, leaving the check
// alive for the next frame.
void LootAnimation::CheckPickUp() {
    CharacterView *leader = Leader();
    if (leader == nullptr)
        return;
    engine::Transform &leaderTransform = *LeaderTransform();
    if (_needCheckPlayerMainDropTriggerZoneActive && !leader->HasDropTriggerZoneActive)
        return;
    const bool battleWon = IsBattleWinInTravel();
    const LootDropOnGroundData &ground = _lootDropOnGroundData;
    // After a won battle neither distance nor speed holds an item back: the unlimited radius
    // brings in items from anywhere.
    const float radius = battleWon ? std::numeric_limits<float>::max() : ground.dropRadius;
    if (!battleWon) {
        // A leader without a blackboard counts as standing still, so with a minimum speed of 0 the
        // strict comparison still refuses the pick-up.
        const float speed = leader->Blackboard() != nullptr ? leader->Blackboard()->Get<float>(kSpeedVariable) : 0.0f;
        if (!(speed > ground.minMoveCharacterNormalizeSpeed))
            return;
    }
    if (!(glm::distance(GetTransform().Position(), leaderTransform.Position()) < radius) || _isPicked)
        return;

    const float duration = ground.lootDropData.durationFlyToTarget;
    if (!_shouldStack) {
        // The check is stopped before the flight begins; otherwise the next frame would start the
        // flight again from the new position.
        EndPickUpCheck();
        _isPicked = true;
        if (engine::Animator *animator = _animator.Get())
            animator->SetEnabled(false);
        FlyToTarget(leaderTransform, kTargetOffset, duration);
        return;
    }
    // A leader who cannot stack now may be able to later, so the check keeps running.
    if (!leader->CanStack())
        return;
    EndPickUpCheck();
    _ownerCharacterView = leader;
    engine::Transform *stackRoot = leader->stackRoot.Get();
    engine::Transform &anchor = stackRoot != nullptr ? *stackRoot : leaderTransform;
    // The stack place is stored relative to the anchor so that it follows a walking leader. With
    // the anchor at (10, 0, 0) and the place at (10, 1.5, 0) the offset is (0, 1.5, 0); when the
    // anchor reaches (12, 0, 0), the goal is (12, 1.5, 0). The place is asked for before it is
    // reserved, so this item's own reservation is not counted.
    const glm::vec3 offset =
        leader->GetStackPosition(_lootData != nullptr ? _lootData->sizeInStack : 0.5f) - anchor.Position();
    leader->ReserveStackPlace(*this);
    FlyToTarget(anchor, offset, duration);
}

// ---- flights ----

void LootAnimation::FlyToTarget(engine::Transform &target, const glm::vec3 &offset, float duration) {
    const glm::vec3 start = GetTransform().Position();
    engine::ObjectRef<engine::Transform> targetRef(target);
    // One such flight runs at a time. A leftover one would write the position too and report a
    // second arrival.
    _flyToTargetTween.Kill();
    _flyToTargetTween = Runner()
                            .Float(0.0f, 1.0f, duration,
                                   [this, start, targetRef, offset](float progress) {
                                       engine::Transform *goal = targetRef.Get();
                                       // A vanished target counts as an arrival at the current
                                       // position, so the item still reaches its end. The tween is
                                       // killed first so that it cannot complete afterwards.
                                       if (goal == nullptr) {
                                           _flyToTargetTween.Kill();
                                           FlyComplete();
                                           return;
                                       }
                                       const float p = std::clamp(progress, 0.0f, 1.0f);
                                       // The start is fixed but the goal is read anew, so the item
                                       // meets a moving target at progress 1. From 0 towards 10,
                                       // progress 0.25 gives 2.5; if the goal has moved to 20 by
                                       // progress 0.5, the item is at 10.
                                       GetTransform().SetPosition(start + (goal->Position() + offset - start) * p);
                                   })
                            .SetEase(engine::Ease::Linear)
                            .OnComplete([this] { FlyComplete(); });
    Own(_flyToTargetTween);
}

// The destination is read when the arc ends, so one set or lost during the arc is taken into
// account.
void LootAnimation::FlyToTargetOrPosition(const LootDropData &settings) {
    if (engine::Transform *target = _target.Get()) {
        FlyToTarget(*target, kTargetOffset, settings.durationFlyToTarget);
        return;
    }
    const glm::vec3 point = _flyPosition ? *_flyPosition : GroundPoint(GetTransform().Position());
    engine::ObjectRef<engine::Transform> self(GetTransform());
    // This tween is not tied to the object, so it reads and writes the position through a weak
    // handle.
    engine::Tween move = Runner().To<glm::vec3>([self] { return self ? self->Position() : glm::vec3(0.0f); },
                                                [self](glm::vec3 at) {
                                                    if (self)
                                                        self->SetPosition(at);
                                                },
                                                point, settings.durationFlyToTarget);
    move.OnComplete([this] { FlyComplete(); });
    Own(move, false);
}

void LootAnimation::DropInCharacterStack(CurrencyAmountPtr amount, CharacterView &character) {
    _ownerCharacterView = &character;
    _currencyAmount = std::move(amount);
    _startPos = GetTransform().Position();
    if (engine::Transform *model = view.Get())
        _startScale = model->LocalScale();
    _shouldStack = true;
    _needPlayFeedback = true;
    engine::Transform *stackRoot = character.stackRoot.Get();
    // Without a root no place is reserved and no flight starts, so subscribers hear of no arrival.
    if (stackRoot == nullptr) {
        engine::Log::ErrorF(kOwner, "{0} has no stack root; the item stays where it is", Name());
        return;
    }
    const glm::vec3 offset =
        character.GetStackPosition(_lootData != nullptr ? _lootData->sizeInStack : 0.5f) - stackRoot->Position();
    character.ReserveStackPlace(*this);
    FlyToTarget(*stackRoot, offset, _lootDropOnGroundData.lootDropData.durationFlyToTarget);
}

void LootAnimation::FlyComplete() {
    // Noted before subscribers run, since they may end the item. From 7, returning it to its pool
    // leaves 9: DestroyProcess adds one and ResetState another. The mismatch stops this arrival
    // from ending it again.
    const uint32_t generation = _useGeneration;
    if (_onFlyComplete != nullptr) {
        auto *stream = _onFlyComplete;
        stream->OnNext(this);
    }
    // A subscriber has ended or reset the item: this arrival is over.
    if (generation != _useGeneration)
        return;
    if (!_shouldStack) {
        if (_blockDestroy) {
            // The item stays where it is for its new holder, but the reset clears _blockDestroy
            // along with the other flags, so a later flight must ask for it again.
            ResetState(true);
            return;
        }
        CharacterView *leader = Leader();
        if (_currencyAmount && leader != nullptr && !_blockShowResourceIndicator && _signalBus != nullptr) {
            _signalBus->Fire(SignalShowResourceIndicator{_currencyAmount, leader->GetIndicatorSpawnPoint()});
        }
        DestroyProcess();
        return;
    }
    CharacterView *owner = _ownerCharacterView.Get();
    if (owner == nullptr)
        return; // stays where it arrived
    // The model is squared up before the character takes the item, so no leftover spin is carried
    // into the stack.
    ResetVisual();
    owner->StackLootAnimation(*this);
    _flyToTargetTween.Kill();
    // Ends this flight's subscriptions without a full reset, so the stack flag and the owner
    // remain set.
    Init();
}

// ---- top bar ----

void LootAnimation::FlyToResourcesPanel(engine::Transform *parent, std::function<void(LootAnimation &)> complete) {
    engine::Transform &transform = GetTransform();
    transform.SetParent(nullptr, true);
    _startPos = transform.Position();
    _panelDuration = _lootFlyToResourceData.durationDrop;
    // Drawn once per flight, so the path bends to one side by a steady amount instead of
    // jittering.
    _panelBow = RangeOf(_lootFlyToResourceData.randomCurveModificator);
    if (engine::Transform *model = view.Get())
        _startScale = model->LocalScale();
    _panelComplete = std::move(complete);

    _panelTarget.Reset();
    if (_uiPlayerResourcesView != nullptr)
        _panelTarget = _uiPlayerResourcesView->CollectPoint;
    // Currencies with experience go to the castle progress view, which overrides the resources
    // panel chosen above.
    if (_currencyAmount && _currencyAmount->Currency() != nullptr && _currencyAmount->Currency()->HasXp() &&
        _uiCastleProgressView != nullptr) {
        _panelTarget = _uiCastleProgressView->CollectPoint;
    }

    auto elapsed = std::make_shared<float>(0.0f);
    _flyToResourcesPanelTween = Runner()
                                    .Float(0.0f, _panelDuration, _panelDuration,
                                           [this, elapsed](float at) {
                                               const float delta = at - *elapsed;
                                               *elapsed = at;
                                               UpdatePanelFlight(at, delta);
                                           })
                                    .SetEase(engine::Ease::Linear)
                                    .OnComplete([this] { FinishPanelFlight(); });
    Own(_flyToResourcesPanelTween);

    // The effect is spawned on its own with the pool's default lifetime, so it can outlast the
    // item.
    if (_lootData != nullptr && _lootData->fvxDestroyFromStack != nullptr && _poolController != nullptr) {
        engine::SceneObject *effect =
            _poolController->Spawn(_lootData->fvxDestroyFromStack, parent, _poolController->VfxDefaultLifeTime());
        if (effect != nullptr)
            effect->GetTransform().SetPosition(_startPos);
    }
}

void LootAnimation::UpdatePanelFlight(float elapsed, float delta) {
    if (_isDestroy)
        return;
    const LootFlyToResourceData &fly = _lootFlyToResourceData;
    // The tween itself is linear because its value doubles as the clock for the spin, so easing is
    // applied here. A duration of zero counts as finished, which avoids dividing by zero.
    const float p = _panelDuration > 0.0f ? engine::Evaluate(fly.dropCurveEase, elapsed / _panelDuration) : 1.0f;
    // The curve scales the eased progress: 0.5 with a curve value of 0.8 gives 0.4, so a goal 10
    // units away puts the item 4 units along before the bow is added.
    const float q = fly.timeScaleCurve.Evaluate(p) * p;
    glm::vec3 goal = _startPos;
    engine::Transform *target = _panelTarget.Get();
    if (target != nullptr && _cameraProvider != nullptr) {
        // The collect point's position is taken as screen coordinates and converted on every
        // update, so the flight keeps up with a moving camera or panel.
        const glm::vec3 screen = target->Position();
        goal = _cameraProvider->GetWorldPosition3dFxCamera(glm::vec2(screen.x, screen.y));
    }
    glm::vec3 cameraRight(1.0f, 0.0f, 0.0f);
    if (_cameraProvider != nullptr && _cameraProvider->MainCamera() != nullptr) {
        cameraRight = _cameraProvider->MainCamera()->GetTransform().Right();
    }
    GetTransform().SetPosition(_startPos + (goal - _startPos) * q -
                               cameraRight * fly.dropCurve.Evaluate(q) * q * _panelBow);
    if (engine::Transform *model = view.Get()) {
        model->SetLocalScale(_startScale * fly.scaleCurve.Evaluate(q));
        // Spin speeds are drawn anew every frame on this flight.
        const glm::vec3 spin = DrawSpin(fly.xRotationRandom, fly.yRotationRandom, fly.zRotationRandom);
        // The spin grows with progress: 360 degrees per second at q = 0.5 over 0.02 seconds turns
        // the model 3.6 degrees.
        TurnLocal(*model, spin * q * delta);
    }
}

void LootAnimation::FinishPanelFlight() {
    if (_currencyAmount && _currencyAmount->Currency() != nullptr && _currencyAmount->Currency()->IsXp() &&
        _uiCastleProgressView != nullptr) {
        PunchCastleProgress();
    }
    _flyToResourcesPanelTween = engine::Tween();
    // The callback is moved out and the member cleared before the call, because the callback may
    // reset the item or start another panel flight that stores a new one.
    auto complete = std::move(_panelComplete);
    _panelComplete = nullptr;
    if (complete)
        complete(*this);
}

void LootAnimation::PunchCastleProgress() {
    if (engine::Transform *punch = _uiCastleProgressView->punchScaleTransform.Get()) {
        // Scale is restored and running tweens are killed before the new punch, so items landing
        // in quick succession do not add up to a growing counter. The caller has already checked
        // that the view exists.
        punch->SetLocalScale(glm::vec3(1.0f));
        engine::KillTweensOf(Runner(), *punch);
        engine::PunchScale(Runner(), *punch, glm::vec3(0.05f), 0.5f, 10, 1.0f);
    }
    if (_uiCastleProgressView->punchScaleUiHelper != nullptr)
        _uiCastleProgressView->punchScaleUiHelper->DeactivateAndActivate();
}

// ---- ends ----

void LootAnimation::DestroyFromFlyToPanel() {
    if (_isDestroy)
        return;
    // Set before the end so that late panel updates are ignored. For a pooled item, ResetState
    // lowers it again for the next use.
    _isDestroy = true;
    DestroyProcess();
}

void LootAnimation::DestroyProcess() {
    // Released once per use: a second end would hand the same item out twice.
    if (_isReleased)
        return;
    ++_useGeneration;
    // Both the id and the pool controller are needed to return an item; lacking either, it is
    // destroyed.
    if (_poolCurrencyDataId.empty() || _poolController == nullptr) {
        _isReleased = true;
        engine::Destroy(GameObject());
        return;
    }
    ResetVisual();
    _poolController->ReleaseLootAnimation(*this);
    GetTransform().SetParent(_poolController->PoolRoot());
    ResetState(true);
    // This must come last: ResetState(true) runs Init, which lowers the flag. Raised earlier, it
    // would be lost and a second end could release the item again.
    _isReleased = true;
}

// Leaves the currency amount, owner, copied settings, pool id and remembered layers as they are,
// so the next user must set whichever of these should differ.
void LootAnimation::ResetState(bool init) {
    ++_useGeneration;
    // Motions stop before the fields they use are cleared. Their completion callbacks are dropped
    // with them, and the panel callback below is discarded uncalled.
    Runner().KillAll(this);
    _flyToTargetTween = engine::Tween();
    _flyToResourcesPanelTween = engine::Tween();
    _checkPlayerMainDisposable = engine::Tween();
    _panelComplete = nullptr;
    ReleaseFlyCompleteStream();
    _isPicked = false;
    _flyPosition.reset();
    _target.Reset();
    _isDestroy = false;
    _blockDestroy = false;
    _shouldStack = false;
    _needPlayFeedback = false;
    _blockShowResourceIndicator = false;
    _stockData = nullptr;
    _needCheckPlayerMainDropTriggerZoneActive = false;
    const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
    GetTransform().SetLocalRotation(identity);
    if (engine::Transform *model = view.Get())
        model->SetLocalRotation(identity);
    if (engine::Animator *animator = _animator.Get()) {
        animator->GetTransform().SetLocalRotation(identity);
        animator->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    }
    if (init)
        Init();
}

void LootAnimation::ResetVisual() {
    if (engine::Animator *animator = _animator.Get(); animator != nullptr && animator->Enabled()) {
        animator->SetEnabled(false);
    }
    engine::Transform *model = view.Get();
    if (model == nullptr)
        return;
    // The model takes the item's world rotation, which undoes the spin while keeping the way the
    // item faces.
    const glm::quat facing = GetTransform().Rotation();
    model->SetRotation(facing);
    if (model->ChildCount() == 0)
        return;
    engine::Transform &shape = model->GetChild(0);
    shape.SetRotation(facing);
    shape.SetLocalPosition(glm::vec3(0.0f));
    shape.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    shape.SetLocalScale(glm::vec3(1.0f));
}

// ---- layers ----

void LootAnimation::SetLayer(std::string_view layerName) {
    const int layer = engine::Layers::NameToLayer(layerName);
    // An unknown name leaves the layers and the remembered values untouched.
    if (layer < 0) {
        engine::Log::ErrorF(kOwner, "no render layer is named {0}", std::string(layerName));
        return;
    }
    // The list is built once, counting inactive meshes too. If no mesh is found it stays empty, so
    // the next call searches again.
    if (_layers.empty()) {
        auto *mesh = GameObject().GetComponentInChildren<engine::MeshRenderer>(true);
        if (mesh == nullptr)
            return;
        std::vector<engine::SceneObject *> stack{&mesh->GameObject()};
        while (!stack.empty()) {
            engine::SceneObject *object = stack.back();
            stack.pop_back();
            _layers.emplace_back(engine::ObjectRef<engine::SceneObject>(object), object->Layer());
            // Children are pushed in reverse so that they are popped in their own order: for A and
            // B, B is pushed first and A is visited first.
            for (size_t i = object->ChildCount(); i > 0; --i)
                stack.push_back(&object->ChildAt(i - 1));
        }
    }
    for (auto &[object, remembered] : _layers) {
        engine::SceneObject *target = object.Get();
        if (target == nullptr)
            continue;
        // Layers are remembered only on the first change. Going from 0 to 5 and then to 7 keeps 0,
        // so ClearLayer restores 0 and not 5.
        if (!_hasLayers)
            remembered = target->Layer();
        target->SetLayer(layer);
    }
    _hasLayers = true;
}

void LootAnimation::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<LootAnimation>("LootAnimation").Field("view", &LootAnimation::view);
    // Items made at run time get their services through the factory's inject step.
    engine::Injectors::Shared().Register<LootAnimation>();
}

} // namespace game
