/*
 * Lends out scene objects from two maps of pools, effects keyed by template root name and loot by
 * currency id, both filled by Initialize. SpawnGameObject takes an effect and records its timed
 * return in _pendingReturns, which lets ReleaseGameObject bring the return forward and Dispose
 * cancel it. Loot has no timer and comes back through ReleaseLootAnimation. Whatever has no pool,
 * as before Initialize, is copied or made by the factory and destroyed after use.
 */
#include "game/core/level/PoolController.h"

#include "game/characters/CharacterView.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ILootAnimationFactory.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/PoolItem.h"
#include "game/core/scenes/GameSceneConfig.h"
#include "game/core/scenes/ISceneController.h"

#include "engine/kernel/Log.h"
#include "engine/kernel/Scheduler.h"

#include <algorithm>

namespace game {
namespace {

constexpr const char *kOwner = "PoolController";
// Only reserves room in the two scratch lists used while filling pools; longer fills still grow
// them.
constexpr size_t kPreInitCapacity = 50;

} // namespace

PoolController::PoolController(GameSceneConfig &gameSceneConfig, GameConfig &gameConfig,
                               ISceneController &sceneController, ILootAnimationFactory &lootAnimationFactory,
                               engine::SceneManager &scenes, engine::Scheduler &scheduler)
    : _poolRoot(gameSceneConfig.PoolRoot()), _gameConfig(&gameConfig), _sceneController(&sceneController),
      _lootAnimationFactory(&lootAnimationFactory), _scenes(&scenes), _scheduler(&scheduler) {
    _lootAnimationsPreInit.reserve(kPreInitCapacity);
    _poolItemsPreInit.reserve(kPreInitCapacity);
}

PoolController::~PoolController() {
    Dispose();
}

void PoolController::Initialize() {
    // A default-constructed controller has no config and none of the other services, so this one
    // test covers them all.
    if (_gameConfig == nullptr)
        return;
    for (const PoolItem *item : _gameConfig->PoolItems()) {
        if (item == nullptr || item->PoolItemGameObject == nullptr)
            continue;
        const std::string &name = item->PoolItemGameObject->Root().Name();
        // Checked before building, since a second pool under the same name would make its copies
        // only for emplace to reject it.
        if (_poolGameObjects.contains(name)) {
            engine::Log::WarningF(kOwner, "pool item {0} is listed again; the first entry is kept", name);
            continue;
        }
        CreateEffectPool(*item->PoolItemGameObject, item->Count);
    }
    // Effect pools exist by now; without loot pools, SpawnLootAnimation falls back to the factory.
    if (_sceneController->IsTravelLevel())
        return;
    for (const CurrencyData *currency : _gameConfig->CurrencyDataInLoadOrder()) {
        if (currency == nullptr || currency->PoolCount() <= 0)
            continue;
        engine::Log::InfoF(kOwner, "add pool for {0} pool count {1}", currency->Id(), currency->PoolCount());
        CreateLootPool(*currency);
    }
    _lootAnimationsPreInit.clear();
}

void PoolController::CreateEffectPool(const engine::Template &original, int count) {
    const size_t capacity = static_cast<size_t>(std::max(count, 0));
    // The pool keeps a reference to the template, which therefore has to outlive it. A negative
    // count has become a capacity of 0, so nothing is made in advance.
    auto pool = std::make_unique<EffectPool>(
        [this, &original] { return engine::ObjectRef<engine::SceneObject>(Copy(original.Root(), PoolRoot())); },
        [](engine::ObjectRef<engine::SceneObject> &object) {
            if (object)
                object->SetActive(true);
        },
        [this](engine::ObjectRef<engine::SceneObject> &object) {
            if (!object)
                return;
            object->SetActive(false);
            // Takes the object off the parent it was spawned under. ReleaseGameObject also relies
            // on this, as it knows a resting copy by being inactive under the pool root.
            object->GetTransform().SetParent(PoolRoot());
        },
        capacity, capacity);
    _poolItemsPreInit.clear();
    // All are taken before any is returned; returning each at once would hand the same object out
    // again. A count of 5 thus leaves five resting copies, not one.
    for (size_t i = 0; i < capacity; ++i)
        _poolItemsPreInit.push_back(pool->Take());
    for (auto &object : _poolItemsPreInit)
        pool->Return(object);
    _poolGameObjects.emplace(original.Root().Name(), std::move(pool));
}

void PoolController::CreateLootPool(const CurrencyData &currency) {
    // Initialize passes only currencies with a positive count, so the cast cannot wrap.
    const size_t capacity = static_cast<size_t>(currency.PoolCount());
    auto pool = std::make_unique<LootPool>(
        [this, &currency] {
            LootAnimation *piece = _lootAnimationFactory->Create(currency);
            // The id is what ReleaseLootAnimation uses to find the pool a piece belongs to.
            if (piece != nullptr)
                piece->SetPoolCurrencyDataId(currency.Id());
            return engine::ObjectRef<LootAnimation>(piece);
        },
        [](engine::ObjectRef<LootAnimation> &piece) {
            if (!piece)
                return;
            piece->Init();
            piece->GameObject().SetActive(true);
        },
        [](engine::ObjectRef<LootAnimation> &piece) {
            if (!piece)
                return;
            // Clears what the last use left on the piece, so the next one starts at normal scale.
            piece->GetTransform().SetLocalScale(glm::vec3(1.0f));
            piece->ClearLayer();
            piece->GameObject().SetActive(false);
            piece->GetTransform().SetParent(nullptr);
        },
        capacity, capacity * 2);
    _lootAnimationsPreInit.clear();
    // The number made in advance is set apart from the pool's capacity; zero or less makes none.
    for (int i = 0; i < currency.PoolCreateAtStartCount(); ++i)
        _lootAnimationsPreInit.push_back(pool->Take());
    for (auto &piece : _lootAnimationsPreInit)
        pool->Return(piece);
    _poolLootAnimations.emplace(currency.Id(), std::move(pool));
}

size_t PoolController::PendingReturnCount() const {
    return _pendingReturns.size();
}

void PoolController::Dispose() {
    for (auto &[id, pool] : _poolLootAnimations)
        pool->Dispose();
    _poolLootAnimations.clear();
    // Set for spawns that come after this: the effect pools stay in their map, but SpawnGameObject
    // no longer keeps a timed return.
    _isDisposed = true;
    // The timers hold raw pool pointers, so they must be cancelled before the pools are destroyed
    // with the controller.
    for (PendingReturn &pending : _pendingReturns)
        pending.handle.Cancel();
    _pendingReturns.clear();
}

LootAnimation *PoolController::SpawnLootAnimation(const CurrencyData &currency) {
    auto found = _poolLootAnimations.find(currency.Id());
    if (found != _poolLootAnimations.end()) {
        // A resting piece destroyed with its scene reads as none; take the next one.
        engine::ObjectRef<LootAnimation> piece = found->second->Take();
        // If two of three resting pieces are gone, this skips both and gets the third. If all are
        // gone, it stops with none resting and the Take below makes a new piece.
        while (!piece && found->second->RestingCount() > 0)
            piece = found->second->Take();
        if (!piece)
            piece = found->second->Take();
        return piece.Get();
    }
    return _lootAnimationFactory == nullptr ? nullptr : _lootAnimationFactory->Create(currency);
}

void PoolController::ReleaseLootAnimation(LootAnimation &piece) {
    // A piece whose id matches no pool was made straight by the factory, so it is destroyed
    // instead.
    auto found = _poolLootAnimations.find(piece.PoolCurrencyDataId());
    if (found != _poolLootAnimations.end()) {
        found->second->Return(engine::ObjectRef<LootAnimation>(piece));
        return;
    }
    engine::Destroy(piece.GameObject());
}

engine::SceneObject *PoolController::TakeEffect(EffectPool &pool) {
    engine::ObjectRef<engine::SceneObject> object = pool.Take();
    // Skips destroyed objects as SpawnLootAnimation does, with the last Take making a new copy
    // once none rest.
    while (!object && pool.RestingCount() > 0)
        object = pool.Take();
    if (!object)
        object = pool.Take();
    return object.Get();
}

engine::SceneObject *PoolController::SpawnGameObject(const engine::Template *original, engine::Transform *root,
                                                     float lifetime) {
    if (original == nullptr)
        return nullptr;
    // The match is by root name, not by template, so a different template of the same name gets
    // copies of the one listed first.
    auto found = _poolGameObjects.find(original->Root().Name());
    if (found == _poolGameObjects.end())
        return Spawn(original, root, lifetime);
    EffectPool *pool = found->second.get();
    engine::SceneObject *object = TakeEffect(*pool);
    if (object == nullptr)
        return nullptr;
    object->GetTransform().SetParent(root, true);
    engine::ObjectRef<engine::SceneObject> ref(object);
    // The reference reads as empty if the object is destroyed before the time is up, and the
    // pool's return callback then leaves it alone. The time is scaled, so it follows the game's
    // time scale.
    engine::CallHandle handle =
        _scheduler->Delay(lifetime, engine::TimeKind::Scaled, [pool, ref] { pool->Return(ref); });
    if (_isDisposed) {
        handle.Cancel();
    } else {
        std::erase_if(_pendingReturns, [](const PendingReturn &pending) { return !pending.handle.IsActive(); });
        _pendingReturns.push_back({std::move(handle), ref, pool});
    }
    return object;
}

void PoolController::ReleaseGameObject(engine::SceneObject &copy) {
    // A reused copy can have an older, finished entry ahead of its running one, so a finished
    // match is only noted and the search goes on.
    bool isPooled = false;
    for (PendingReturn &pending : _pendingReturns) {
        if (pending.object.Get() != &copy)
            continue;
        isPooled = true;
        if (pending.handle.IsActive()) {
            // Cancelled before the return, or the timer would later give back an object that may
            // already be in use again.
            pending.handle.Cancel();
            pending.pool->Return(pending.object);
            return;
        }
    }
    // A pooled copy already back at rest is the pool's, never destroyed here.
    const bool isResting = !copy.ActiveSelf() && copy.GetTransform().Parent() == PoolRoot() && PoolRoot() != nullptr;
    // A finished entry may have been erased by a later spawn, so the resting test still recognises
    // such a copy. It demands a pool root because otherwise any inactive object without a parent
    // would match.
    if (isPooled || isResting || _scenes == nullptr)
        return;
    _scenes->Destroy(copy);
}

engine::SceneObject *PoolController::Copy(const engine::SceneObject &source, engine::Transform *root) {
    // A controller without a scene manager gets null here, so the timed Spawn never reaches its
    // own use of _scenes.
    if (_scenes == nullptr)
        return nullptr;
    return _scenes->Instantiate(source, root);
}

void PoolController::DestroyCharacter(CharacterView &character) {
    character.DestroyObject();
}

bool PoolController::HasItemInPool(const engine::Template *original) const {
    return original != nullptr && _poolGameObjects.contains(original->Root().Name());
}

engine::SceneObject *PoolController::GetGameObject(engine::Object *object) {
    // Each cast gives null for a null object, so null passes through all three and comes back as
    // null.
    if (auto *sceneObject = dynamic_cast<engine::SceneObject *>(object))
        return sceneObject;
    if (auto *component = dynamic_cast<engine::Component *>(object))
        return &component->GameObject();
    if (auto *transform = dynamic_cast<engine::Transform *>(object))
        return &transform->GameObject();
    return nullptr;
}

float PoolController::VfxDefaultLifeTime() const {
    // The 3 seconds apply only to a controller built without a config.
    return _gameConfig == nullptr ? 3.0f : _gameConfig->VfxDefaultLifeTime();
}

} // namespace game
